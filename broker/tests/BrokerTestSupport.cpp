#include "BrokerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace brokertest {
namespace {

constexpr char kInstallDirKey[] = "SOFTWARE\\Kelvarin\\CapeOpen\\11.1\\Settings\\InstDir";

// Deletes a directory tree (test directories only hold files and subdirectories).
void removeTree(const std::string& dir)
{
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = dir + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

ComPtr<IThermoBroker> newBroker()
{
    ComPtr<IUnknown> created = testenv::createBroker();
    ComPtr<IThermoBroker> broker;
    if (created) {
        EXPECT_EQ(S_OK, created.queryInterface(IID_IThermoBroker, broker));
    }
    return broker;
}

Bstr bstr(const std::string& text)
{
    return Bstr::fromAnsi(text.c_str());
}

std::string narrow(BSTR text)
{
    std::string result;
    for (UINT i = 0; text && i < SysStringLen(text); ++i) result += static_cast<char>(text[i]);
    return result;
}

void makeStringList(const Strings& items, Variant& list, bool asVariants)
{
    SAFEARRAY* array = SafeArrayCreateVector(asVariants ? VT_VARIANT : VT_BSTR, 0,
                                             static_cast<ULONG>(items.size()));
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
        Bstr item = bstr(items[i]);
        if (asVariants) {
            VARIANT element;
            element.vt = VT_BSTR;
            element.bstrVal = item.get();
            SafeArrayPutElement(array, &i, &element);
        } else {
            SafeArrayPutElement(array, &i, item.get());
        }
    }
    VARIANT* v = list.put();
    v->vt = VT_ARRAY | (asVariants ? VT_VARIANT : VT_BSTR);
    v->parray = array;
}

Strings stringsOf(const VARIANT& list)
{
    Strings result;
    EXPECT_EQ(VT_ARRAY | VT_BSTR, list.vt);
    if (list.vt != (VT_ARRAY | VT_BSTR)) return result;
    EXPECT_EQ(1u, SafeArrayGetDim(list.parray));
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(list.parray, 1, &lower);
    SafeArrayGetUBound(list.parray, 1, &upper);
    EXPECT_EQ(0, lower);
    for (LONG i = lower; i <= upper; ++i) {
        BSTR item = nullptr;
        SafeArrayGetElement(list.parray, &i, &item);
        result.push_back(narrow(item));
        SysFreeString(item);
    }
    return result;
}

void InstallDirTest::SetUp()
{
    RegisteredBrokerTest::SetUp();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    m_dir = std::string(temp) + "broker-test-" + std::to_string(GetCurrentProcessId()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    removeTree(m_dir);
    ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), nullptr));
    setInstallDirValue(m_dir);
}

void InstallDirTest::TearDown()
{
    removeInstallDirValue();
    removeTree(m_dir);
}

void InstallDirTest::createPackageDirectory() const
{
    CreateDirectoryA(packageDirectory().c_str(), nullptr);
}

void InstallDirTest::writeFile(const std::string& path, const std::string& content) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

bool InstallDirTest::readFile(const std::string& path, std::string& content) const
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    content.clear();
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    std::fclose(file);
    return true;
}

void InstallDirTest::setInstallDirValue(const std::string& value, DWORD type) const
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, kInstallDirKey, &key));
    RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// The key and its parents, each removed only when nothing else lives under it.
void InstallDirTest::removeInstallDirValue() const
{
    for (const char* key : {kInstallDirKey, "SOFTWARE\\Kelvarin\\CapeOpen\\11.1\\Settings",
                            "SOFTWARE\\Kelvarin\\CapeOpen\\11.1", "SOFTWARE\\Kelvarin\\CapeOpen",
                            "SOFTWARE\\Kelvarin"})
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
}

}  // namespace brokertest
