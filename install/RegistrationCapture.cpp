/*
 * Lets registration code write its classes into a private key and then replays that key into the
 * machine's registry through the journal. Constructing a Redirection starts the capture,
 * registerAll() fills the scratch tree, and end() restores the normal mapping; copyTree() then
 * walks the scratch tree once for each target. The scratch tree must outlive the copying, which is
 * why ending the redirection and deleting the tree are separate steps. The override applies to
 * this process only, so registerAll() must do its writing in-process.
 */
#include "RegistrationCapture.h"

#include "InstallLayout.h"
#include "RegKey.h"

namespace setup {
namespace {

// Keys every class registration opens rather than creates; the scratch tree starts with them.
const wchar_t* const kCommonRoots[] = {L"CLSID", L"Interface", L"TypeLib", L"AppID"};

// The scratch tree below HKCU and the redirection of HKEY_CLASSES_ROOT to it, both undone on
// every path.
class Redirection {
public:
    Redirection()
    {
        // The process id keeps two installers running at once apart. A tree left behind under the
        // same id is deleted first, or its old content would be copied as if newly registered.
        m_path = L"Software\\thermo-setup capture " + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        LONG rc =
            RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, m_scratch.put(), nullptr);
        if (rc != ERROR_SUCCESS)
            throw SetupFailure{L"Cannot create the scratch key HKCU\\" + m_path + L" (" +
                               win32Message(static_cast<DWORD>(rc)) + L")"};
        for (const wchar_t* root : kCommonRoots) {
            RegKey child;
            RegCreateKeyExW(m_scratch.get(), root, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, child.put(), nullptr);
        }
        rc = RegOverridePredefKey(HKEY_CLASSES_ROOT, m_scratch.get());
        if (rc != ERROR_SUCCESS)
            throw SetupFailure{L"Cannot redirect HKEY_CLASSES_ROOT (" +
                               win32Message(static_cast<DWORD>(rc)) + L")"};
        m_redirected = true;
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;
    ~Redirection()
    {
        // The mapping is restored before the key it points to is closed and deleted. This also
        // covers a registerAll() that throws, when end() has not been called yet.
        end();
        m_scratch.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
    }

    void end()
    {
        // The flag makes a second call harmless: captureClassRegistrations() calls this and the
        // destructor does so again.
        if (m_redirected) RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        m_redirected = false;
    }
    HKEY scratch() const { return m_scratch.get(); }

private:
    std::wstring m_path;
    RegKey m_scratch;
    bool m_redirected = false;
};

// A string value with every occurrence of a replaced text (letter case ignored) replaced.
std::vector<BYTE> replaced(DWORD type, const std::vector<BYTE>& data, const ClassesCopy& copy)
{
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || copy.replacements.empty()) return data;
    // The length comes from the stored size, so a terminating null is part of the text and goes
    // back out with it.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    for (const auto& [from, to] : copy.replacements)
        for (size_t at = 0; at + from.size() <= text.size();) {
            if (_wcsnicmp(text.c_str() + at, from.c_str(), from.size()) != 0) {
                ++at;
                continue;
            }
            text.replace(at, from.size(), to);
            // Continues behind the inserted text, so a replacement that contains the searched text
            // is not replaced again. With "a.dll" replaced by "x64\a.dll" at 0, the search goes on
            // at 9. A later pair does see the results of earlier ones.
            at += to.size();
        }
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

void copyTree(Journal& journal, HKEY from, const std::wstring& target, const ClassesCopy& copy)
{
    // Creating the key before reading its values also carries over keys that have none. Keys
    // already present at the target are neither recorded nor changed.
    journal.createKeyPath(target, copy.view);
    DWORD maxName = 0, maxData = 0, maxSubkey = 0;
    RegQueryInfoKeyW(from, nullptr, nullptr, nullptr, nullptr, &maxSubkey, nullptr, nullptr,
                     &maxName, &maxData, nullptr, nullptr);
    // The reported name lengths exclude the terminating null, for which the enumeration needs
    // room.
    std::wstring name(maxName + 1, L'\0');
    std::vector<BYTE> data(maxData);
    for (DWORD i = 0;; ++i) {
        // Each call overwrites the lengths with those of the value it found, so they are set back
        // to the full buffer sizes every time.
        DWORD nameLength = maxName + 1, dataSize = maxData, type = REG_NONE;
        if (RegEnumValueW(from, i, name.data(), &nameLength, nullptr, &type,
                          data.empty() ? nullptr : data.data(), &dataSize) != ERROR_SUCCESS)
            break;
        journal.setValue(
            target, name.substr(0, nameLength), type,
            replaced(type, std::vector<BYTE>(data.begin(), data.begin() + dataSize), copy),
            copy.view);
    }
    std::wstring subkey(maxSubkey + 1, L'\0');
    for (DWORD i = 0;; ++i) {
        DWORD length = maxSubkey + 1;
        if (RegEnumKeyExW(from, i, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        const std::wstring childName = subkey.substr(0, length);
        RegKey child;
        if (RegOpenKeyExW(from, childName.c_str(), 0, KEY_READ, child.put()) != ERROR_SUCCESS)
            throw SetupFailure{L"Cannot read the captured key " + childName};
        copyTree(journal, child.get(), target + L"\\" + childName, copy);
    }
}

}  // namespace

void captureClassRegistrations(Journal& journal, const std::function<void()>& registerAll,
                               const std::vector<ClassesCopy>& copies)
{
    Redirection redirection;
    registerAll();
    // Ends the capture before copying; the scratch key itself stays open and readable until
    // `redirection` is destroyed.
    redirection.end();
    for (const ClassesCopy& copy : copies)
        copyTree(journal, redirection.scratch(), kClassesKey, copy);
}

}  // namespace setup
