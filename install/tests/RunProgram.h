// Test support shared by the installer's and thermo-cli's tests: running the built programs as
// a user does (a child process, its exit code, its stdout and stderr), the private directories
// and the registry snapshots the tests compare.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    DWORD exitCode;
    std::string out;     // stdout, UTF-8, lines ending in LF
    std::string err;     // stderr, likewise
    std::string rawOut;  // stdout byte for byte, line ends as written
};

// Runs the program at `path` with the arguments, in `directory` (or the current one), and waits
// for it. A program that cannot be started has exit code ~0u and the reason in `err`.
ProgramRun runProgram(const std::wstring& path, const std::vector<std::wstring>& args,
                      const std::wstring& directory = L"");
// The same for a program from dist/ (e.g. L"thermo-cli.exe").
ProgramRun runDistProgram(const std::wstring& program, const std::vector<std::wstring>& args,
                          const std::wstring& directory = L"");

// A new empty directory below the temporary directory, removed with its content by the
// destructor.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::wstring& stem);
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();
    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
};

// Every key and value below HKLM\subkey, as "key path" and "key path|value name = type:hex", in
// both registry views.
using RegistrySnapshot = std::map<std::wstring, std::wstring>;
RegistrySnapshot snapshotRegistry(const std::wstring& subkey);
// Every file and directory below `directory` (relative paths, with sizes for files).
std::map<std::wstring, ULONGLONG> snapshotFiles(const std::wstring& directory);
// The first differences, for a failure message.
std::string describeDifferences(const RegistrySnapshot& before, const RegistrySnapshot& after);

std::string narrow(const std::wstring& text);
bool fileExists(const std::wstring& path);
std::wstring systemDirectory();

}  // namespace testsupport
