/*
 * Locates the user's databank folder under the installation directory named in the registry, loads
 * the bundled data with the user's files over it, and answers questions about its compounds and
 * pair parameters. loadUserDatabank has to run first, since the other two functions dereference
 * the data pointer it fills. A missing directory and a databank error both leave it as a
 * HostFailure with the Setup exit code, so callers get no half-filled databank.
 */
#include "UserDatabank.h"

#include <windows.h>

#include "HostFailure.h"
#include "NameChecks.h"
#include "ProductFacts.h"
#include "RegKey.h"
#include "ThermoError.h"
#include "Utf8.h"

namespace {

// The broker's rule (its GetInstallDir): HKLM's InstDir default value, a string that fits 256
// bytes with its terminator, read in the program's ANSI code page as the broker reads it.
std::string installationDirectory()
{
    constexpr DWORD kBufferSize = 256;
    RegKey key;
    char buffer[kBufferSize] = "";
    DWORD size = sizeof buffer, type = REG_NONE;
    const bool read =
        key.open(HKEY_LOCAL_MACHINE, product::kInstallDirKey, KEY_READ) == ERROR_SUCCESS &&
        RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ);
    // A registry string may be stored without its terminator, so one is dropped only if present:
    // "abc" with its terminator arrives as 4 bytes and leaves 3.
    if (read && size > 0 && buffer[size - 1] == '\0') --size;
    // 256 bytes without a terminator are refused too, since the terminator would no longer fit.
    if (!read || size == 0 || size >= kBufferSize)
        throw HostFailure{ExitCode::Setup,
                          L"The installation directory is not set (HKEY_LOCAL_MACHINE\\" +
                              std::wstring(product::kInstallDirKeyW) +
                              L"), so the user's databank cannot be found. Run thermo-setup."};
    return std::string(buffer, size);
}

std::wstring fromAnsi(const std::string& text)
{
    // The first call only measures. With an explicit source length the count holds no terminator;
    // an empty text or a failed conversion gives 0 and so an empty string.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                            length);
    return wide;
}

}  // namespace

UserDatabank loadUserDatabank()
{
    const std::string folder = installationDirectory() + "\\" + product::kDatabankDir;
    UserDatabank databank{fromAnsi(folder), nullptr};
    try {
        databank.data = thermo::databankWithUserDirectory(folder);
    } catch (const thermo::ThermoError& error) {
        throw HostFailure{ExitCode::Setup,
                          L"The user's databank cannot be read: " + fromUtf8(error.what())};
    }
    return databank;
}

void requireInDatabank(const UserDatabank& databank, const std::vector<std::wstring>& ids)
{
    std::vector<std::wstring> known;
    for (const thermo::EosComponent& c : databank.data->components())
        known.push_back(fromUtf8(c.id));
    requireKnown(ids, known, L"component", L"The databank",
                 L"'thermo-cli components --property-package PengRobinson' lists the compounds it "
                 L"holds; yours belong in " +
                     databank.folder + L"\\eos_components.csv.");
}

PairParameter pairParameter(const UserDatabank& databank, thermo::CubicFamily family,
                            const std::wstring& first, const std::wstring& second)
{
    const std::string a = utf8(first), b = utf8(second);
    const auto used = databank.data->interaction(family, a, b);
    if (!used) return {PairParameter::From::Nowhere, 0.0, L""};
    // A user's pair carries the file's name as its source, a shipped one the table's column.
    const auto shipped = thermo::bundledDatabank()->interaction(family, a, b);
    // Presence in the shipped table is not enough, as a user's file may override a shipped pair;
    // only an equal source marks the value as the shipped one.
    const bool isShipped = shipped && shipped->source == used->source;
    return {isShipped ? PairParameter::From::ShippedTable : PairParameter::From::UserFile,
            used->kij, fromUtf8(used->source)};
}
