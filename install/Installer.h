// Install and uninstall, each one step. Install copies the payload from the installer's own
// directory, registers both COM servers and both type libraries, points the broker at the
// installation directory, creates its package directories, puts the CAPE-OPEN type library on
// the search path and saves the "Default" package through the broker. Uninstall undoes exactly
// what the manifest records. Both report progress on stdout and throw SetupFailure.
#pragma once
#include <string>

namespace setup {

// The directory of the running installer, where the payload files are.
std::wstring installerDirectory();
// %ProgramFiles%\Orvex\Thermo Broker.
std::wstring defaultInstallDirectory();
// The installation directory the broker would use now (HKLM InstDir), or "" if none.
std::wstring registeredInstallDirectory();

// Checks and normalises a directory given by the user: absolute, not a drive root, short enough
// and in the ANSI code page the broker reads it with. Throws SetupFailure.
std::wstring checkedInstallDirectory(const std::wstring& directory);

// An installation already in `directory` (a manifest there) is uninstalled first. On failure
// everything done so far is undone.
void install(const std::wstring& directory, const std::wstring& payloadDirectory);
void uninstall(const std::wstring& directory);

}  // namespace setup
