// Component ids of a package file under a multibyte ANSI code page. A file may hold bytes that
// are no valid text of that code page; such an id comes back changed from the BSTR round trip a
// caller sees, while the file's bytes must survive a save. The test runs where the code page is
// multibyte: ctest runs it once more under a Japanese locale (material_tests_multibyte).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BrokerTestSupport.h"
#include "MaterialTestSupport.h"

namespace {

using namespace brokertest;

bool ansiCodePageIsMultibyte()
{
    CPINFO info = {};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
}

std::wstring fromAnsi(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &result[0], length);
    result.resize(result.size() - 1);
    return result;
}

std::string toAnsi(const std::wstring& text)
{
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &result[0], length, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

std::vector<std::wstring> wideStringsOf(const VARIANT& list)
{
    std::vector<std::wstring> result;
    EXPECT_EQ(VT_ARRAY | VT_BSTR, list.vt);
    if (list.vt != (VT_ARRAY | VT_BSTR)) return result;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(list.parray, 1, &lower);
    SafeArrayGetUBound(list.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        BSTR element = nullptr;
        SafeArrayGetElement(list.parray, &i, &element);
        result.emplace_back(element ? element : L"", element ? SysStringLen(element) : 0);
        SysFreeString(element);
    }
    return result;
}

class MultibyteIdTest : public InstallDirTest {
protected:
    void SetUp() override
    {
        InstallDirTest::SetUp();
        if (!ansiCodePageIsMultibyte()) {
            if (std::getenv("THERMO_EXPECT_MULTIBYTE"))
                FAIL() << "this run was to have a multibyte ANSI code page; it has " << GetACP();
            GTEST_SKIP() << "the ANSI code page (" << GetACP() << ") is single-byte";
        }
        createPackageDirectory();
        broker = newBroker();
        ASSERT_TRUE(broker);
    }

    ComPtr<IThermoBroker> broker;
};

TEST_F(MultibyteIdTest, IdsOfAPackageFileAnswerAsTheyAlwaysDid)
{
    // A lone lead byte at the end, a lead byte before a byte that continues no character, a
    // valid double-byte character (in code page 932), and plain text.
    const Strings fileIds = {"A\x81", "\x81 B", "\x82\xa0", "C"};
    std::string content = "mb\r\nd\r\np\r\n4\r\n";
    for (const std::string& id : fileIds) content += id + "\r\n";
    writeFile(packageFile("mb"), content + "0\r\n0\r\n");
    ASSERT_EQ(S_OK, broker->LoadPackage(bstr("mb").get()));

    // Handed out converted from the code page, as ever; the fixture has an id that does not
    // come back as its bytes.
    Variant listed;
    ASSERT_EQ(S_OK, broker->GetComponentIds(listed.get()));
    const std::vector<std::wstring> handedOut = wideStringsOf(*listed.get());
    ASSERT_EQ(fileIds.size(), handedOut.size());
    bool changedByTheRoundTrip = false;
    for (size_t i = 0; i < fileIds.size(); ++i) {
        EXPECT_EQ(fromAnsi(fileIds[i]), handedOut[i]) << i;
        if (toAnsi(handedOut[i]) != fileIds[i]) changedByTheRoundTrip = true;
    }
    ASSERT_TRUE(changedByTheRoundTrip) << "code page " << GetACP();

    // Values stored for the broker's components (VT_EMPTY ids) are the values of the ids the
    // broker hands out, given back as explicit ids.
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
    ComPtr<IDispatch> created;
    ASSERT_EQ(S_OK, materialTemplate->CreateMaterialObject(created.put()));
    ComPtr<ICapeThermoMaterialObject> material;
    ASSERT_EQ(S_OK, created.queryInterface(IID_ICapeThermoMaterialObject, material));
    const std::vector<double> fractions = {0.1, 0.2, 0.3, 0.4};
    Variant values, none;
    materialtest::makeDoubles(fractions, values);
    ASSERT_EQ(S_OK, material->SetProp(bstr("fraction").get(), bstr("Overall").get(), *none.get(),
                                      nullptr, nullptr, *values.get()));
    for (const VARIANT* ids : {listed.get(), none.get()}) {
        SCOPED_TRACE(ids->vt == VT_EMPTY ? "VT_EMPTY ids" : "the ids handed out");
        Variant result;
        ASSERT_EQ(S_OK, material->GetProp(bstr("fraction").get(), bstr("Overall").get(), *ids,
                                          nullptr, nullptr, result.get()));
        EXPECT_EQ(fractions, materialtest::doublesOf(*result.get()));
    }

    // Saved, the ids are the file's bytes.
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("saved").get()));
    std::string saved;
    ASSERT_TRUE(readFile(packageFile("saved"), saved));
    for (const std::string& id : fileIds)
        EXPECT_NE(std::string::npos, saved.find("\r\n" + id + "\r\n")) << id;
}

}  // namespace
