/*
 * Runs programs and captures what they print, and takes snapshots of registry subtrees and
 * directories that tests compare before and after. A run sends the child's output to two temporary
 * files through inherited handles, waits for it to end and only then reads them. Snapshots are
 * flat sorted maps from a path to a text or a size, so two states can be compared with == and the
 * registry differences listed by describeDifferences. Scratch directories are removed with all
 * they contain when their object goes out of scope.
 */
#include "RunProgram.h"

#include <cstdio>

#include "RegKey.h"
#include "ServerModule.h"
#include "Utf8.h"

namespace testsupport {
namespace {

// Quoting as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& arg)
{
    // An empty argument must be quoted, or it would vanish from the command line. Backslashes
    // alone need no quotes.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring result = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
        } else if (c == L'"') {
            result.append(backslashes * 2 + 1, L'\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        result += c;
    }
    result.append(backslashes, L'\\');
    return result + L"\"";
}

class TempFile {
public:
    TempFile()
    {
        wchar_t directory[MAX_PATH], name[MAX_PATH];
        GetTempPathW(MAX_PATH, directory);
        // With 0 as the number, Windows picks a free name and creates the file at once, which
        // reserves it. The CreateFileW below reopens it.
        GetTempFileNameW(directory, L"run", 0, name);
        m_path = name;
        // The handle must be inheritable, or the child could not write through it.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        m_handle = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // A copy would close the same handle and delete the same file a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        // Closing comes first: the handle was opened without delete sharing, so the file could not
        // be deleted while it is open.
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
        DeleteFileW(m_path.c_str());
    }
    HANDLE handle() const { return m_handle; }
    // To be called once, after the child has ended. It gives up the handle, and the destructor
    // then has only the file left to delete.
    std::string content()
    {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        std::string text;
        if (FILE* file = _wfopen(m_path.c_str(), L"rb")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
            fclose(file);
        }
        return text;
    }

private:
    std::wstring m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// A console program's text-mode output ends its lines with CR LF.
std::string withoutCarriageReturns(std::string text)
{
    // Compacts the text in place; kept never passes i, so nothing unread is overwritten. A lone CR
    // stays: a CR LF b CR becomes a LF b CR.
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            text[kept++] = text[i];
    text.resize(kept);
    return text;
}

// Works from the bottom up, because RemoveDirectoryW removes only empty directories. Failures are
// ignored, so a missing directory is no problem.
void removeTree(const std::wstring& directory)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following the parent entry would lead the deletion out of the tree.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = directory + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        // The open search would keep the directory from being removed.
        FindClose(search);
    }
    RemoveDirectoryW(directory.c_str());
}

void walkRegistry(HKEY key, const std::wstring& path, RegistrySnapshot& snapshot, REGSAM view = 0)
{
    // The key gets an entry of its own, so a key without values that appears or disappears is
    // noticed too.
    snapshot[path] = L"";
    wchar_t name[16384];
    BYTE data[65536];
    for (DWORD i = 0;; ++i) {
        // The call overwrites both sizes with the actual lengths, so they are set afresh for each
        // value.
        DWORD nameLength = 16384, size = sizeof data, type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        // The type is part of the text, so a change of type alone counts as a difference: a
        // REG_DWORD of 1 reads 4:01000000.
        std::wstring text = std::to_wstring(type) + L":";
        for (DWORD b = 0; b < size; ++b) {
            wchar_t pair[3];
            swprintf(pair, 3, L"%02X", data[b]);
            text += pair;
        }
        snapshot[path + L"|" + std::wstring(name, nameLength)] = text;
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = 16384;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        const std::wstring child(name, length);
        RegKey sub;
        if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ | view, sub.put()) == ERROR_SUCCESS)
            walkRegistry(sub.get(), path + L"\\" + child, snapshot, view);
    }
}

void walkFiles(const std::wstring& directory, const std::wstring& relative,
               std::map<std::wstring, ULONGLONG>& files)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring rel = relative + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The trailing backslash tells a directory from an empty file, and empty directories
            // are recorded as well.
            files[rel + L"\\"] = 0;
            walkFiles(directory + L"\\" + name, rel, files);
        } else {
            files[rel] = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::string narrow(const std::wstring& text)
{
    return utf8(text);
}

bool fileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring systemDirectory()
{
    wchar_t buffer[MAX_PATH];
    return std::wstring(buffer, GetSystemDirectoryW(buffer, MAX_PATH));
}

ProgramRun runDistProgram(const std::wstring& program, const std::vector<std::wstring>& args,
                          const std::wstring& directory)
{
    // The program may include a subdirectory, as in x86\thermo-cli.exe.
    return runProgram(testenv::windowsPath(DIST_DIR) + L"\\" + program, args, directory);
}

ProgramRun runProgram(const std::wstring& path, const std::vector<std::wstring>& args,
                      const std::wstring& directory)
{
    // By convention the first word is the program itself, which the child skips when reading its
    // arguments.
    std::wstring commandLine = quoted(path);
    for (const std::wstring& arg : args) commandLine += L" " + quoted(arg);
    TempFile out, err;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.handle();
    startup.hStdError = err.handle();
    PROCESS_INFORMATION process{};
    // Wine now and then fails to start a process on a loaded machine (error 1359, an internal
    // error): a start is tried three times before the test hears of it.
    bool started = false;
    DWORD error = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        // CreateProcessW may write into the command line, so it gets the string's own buffer. TRUE
        // lets the child inherit the two output handles.
        started =
            CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           directory.empty() ? nullptr : directory.c_str(), &startup, &process);
        if (!started) error = GetLastError();
    }
    if (!started) {
        // A failed start is reported like a run, with exit code 4294967295 and the reason as its
        // error output, so a test that prints err shows it.
        return {~0u, "",
                "CreateProcess failed for " + narrow(path) + " (error " + std::to_string(error) +
                    ")",
                ""};
    }
    // Output goes to files, so the child cannot block on a full pipe while nothing is read until
    // it has ended.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = ~0u;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Kept in a variable because content can be called only once, while the result holds both the
    // cleaned and the raw text.
    const std::string written = out.content();
    return {exitCode, withoutCarriageReturns(written), withoutCarriageReturns(err.content()),
            written};
}

ScratchDirectory::ScratchDirectory(const std::wstring& stem)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs running side by side apart. Two objects with the same
    // stem in one process share the path, so they must not live at the same time.
    m_path = std::wstring(temp) + stem + L"-" + std::to_wstring(GetCurrentProcessId());
    // A run that was killed may have left files under a reused process id.
    removeTree(m_path);
    CreateDirectoryW(m_path.c_str(), nullptr);
}

ScratchDirectory::~ScratchDirectory()
{
    removeTree(m_path);
}

RegistrySnapshot snapshotRegistry(const std::wstring& subkey)
{
    RegistrySnapshot snapshot;
    RegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS)
        walkRegistry(key.get(), subkey, snapshot);
    // A 64-bit process sees the 32-bit view below Wow6432Node; a 32-bit one on 64-bit Windows
    // reaches the 64-bit view only by its flag.
    BOOL wow64 = FALSE;
    RegKey native;
    // The prefix given to the 64-bit view below keeps its entries from overwriting those of the
    // same keys in the first walk.
    if (sizeof(void*) == 4 && IsWow64Process(GetCurrentProcess(), &wow64) && wow64 &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY,
                      native.put()) == ERROR_SUCCESS)
        walkRegistry(native.get(), L"[64-bit view] " + subkey, snapshot, KEY_WOW64_64KEY);
    return snapshot;
}

std::map<std::wstring, ULONGLONG> snapshotFiles(const std::wstring& directory)
{
    std::map<std::wstring, ULONGLONG> files;
    walkFiles(directory, L"", files);
    return files;
}

std::string describeDifferences(const RegistrySnapshot& before, const RegistrySnapshot& after)
{
    std::string text;
    // Counts the lines of both loops together, so the list ends after 20 differences: 15 gone and
    // 5 added already fill it.
    int shown = 0;
    for (const auto& [key, value] : before) {
        const auto found = after.find(key);
        if (found == after.end())
            text += "  gone: " + narrow(key) + "\n";
        else if (found->second != value)
            text += "  changed: " + narrow(key) + "\n";
        else
            continue;
        if (++shown == 20) return text;
    }
    for (const auto& [key, value] : after)
        if (!before.count(key)) {
            text += "  added: " + narrow(key) + "\n";
            if (++shown == 20) return text;
        }
    return text;
}

}  // namespace testsupport
