// thermo-setup: installs or uninstalls the thermo broker in one step. See Installer.h.
#include <windows.h>
#include <objbase.h>

#include <new>
#include <string>
#include <vector>

#include "ComApartment.h"
#include "Installer.h"
#include "Journal.h"
#include "ProductFacts.h"
#include "ProductVersion.h"
#include "Utf8.h"

namespace {

// The pieces are joined at compile time, so each PRODUCT_ macro used here has to expand to a
// string literal. The exit codes named at the end are the ones usage, run and wmain return; change
// them together.
constexpr wchar_t kUsage[] =
    L"Usage: thermo-setup install [--dir DIR]\n"
    L"       thermo-setup uninstall [--dir DIR]\n"
    L"       thermo-setup --version\n\n"
    L"install    copies ThermoBroker.dll, ReferenceThermoSystem.dll, both type libraries,\n"
    L"           thermo-cli.exe and thermo-setup.exe from this program's directory into DIR,\n"
    L"           registers the DLLs and type libraries, sets\n"
    L"           HKLM\\" PRODUCT_INSTALL_DIR_KEY " to DIR, creates\n"
    L"           DIR\\" PRODUCT_PACKAGES_DIR
    " and DIR\\Data, copies " PRODUCT_CAPE_OPEN_TYPE_LIBRARY " to\n"
    L"           the system directory and saves the package \"Default\". The 64-bit\n"
    L"           installer also installs the 32-bit build from its x86 folder into DIR\\x86,\n"
    L"           registered in the 32-bit registry view, for 32-bit hosts.\n"
    L"           Default DIR: %ProgramFiles%\\Orvex\\Thermo Broker.\n"
    L"uninstall  removes what install added, as recorded in DIR\\install-manifest.txt; what was\n"
    L"           there before is left as it was. Default DIR: the installed directory. The\n"
    L"           installed DIR\\thermo-setup.exe can run it: nothing else is needed.\n\n"
    L"Run from an administrator console. Exit codes: 0 done, 1 failed (nothing left half\n"
    L"done), 2 usage error.\n";

// Returns the exit code, so run can report a problem and leave in one statement.
int usage(const std::wstring& problem)
{
    printError(problem + L"\n\n" + kUsage);
    return 2;
}

int run(const std::vector<std::wstring>& args)
{
    // Help wins wherever it stands, before the command is checked: install --bogus --help prints
    // the usage and returns 0.
    for (const std::wstring& arg : args)
        if (arg == L"--help" || arg == L"-h" || arg == L"/?") {
            printOut(kUsage);
            return 0;
        }
    // Counts only as the sole argument; followed by another one it is reported as an unknown
    // command.
    if (args.size() == 1 && args[0] == L"--version") {
        printOut(versionLine(L"thermo-setup"));
        return 0;
    }
    if (args.empty() || (args[0] != L"install" && args[0] != L"uninstall"))
        return usage(args.empty() ? L"Say install or uninstall."
                                  : L"Unknown command '" + args[0] + L"'.");
    std::wstring directory;
    for (size_t i = 1; i < args.size(); ++i) {
        // A --dir with nothing after it fails this test and ends as an unexpected argument. If the
        // option is repeated, the last one wins. The other spelling loses its first six
        // characters, so --dir=C:\x gives C:\x.
        if (args[i] == L"--dir" && i + 1 < args.size())
            directory = args[++i];
        else if (args[i].rfind(L"--dir=", 0) == 0)
            directory = args[i].substr(6);
        else
            return usage(L"Unexpected argument '" + args[i] + L"'.");
    }
    const bool installing = args[0] == L"install";
    try {
        // An empty directory selects the default, whether --dir was left out or given empty.
        if (directory.empty())
            directory =
                installing ? setup::defaultInstallDirectory() : setup::registeredInstallDirectory();
        if (directory.empty()) return usage(L"No installation is registered; give --dir.");
        directory = setup::checkedInstallDirectory(directory);
        // Lives until the end of the try block, so it spans the whole install or uninstall and is
        // gone before the handler prints.
        const ComApartment apartment;
        if (installing)
            setup::install(directory, setup::installerDirectory());
        else
            setup::uninstall(directory);
        return 0;
    } catch (const setup::SetupFailure& failure) {
        // Only SetupFailure is turned into a message here; other exceptions travel on to wmain,
        // which also returns 1.
        printError(L"thermo-setup: " + failure.message + L"\n");
        return 1;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Has to come before run, which may print at once.
    SetConsoleOutputCP(CP_UTF8);
    try {
        return run(std::vector<std::wstring>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        printError(L"thermo-setup: out of memory.\n");
    } catch (...) {
        printError(L"thermo-setup: internal error.\n");
    }
    return 1;
}
