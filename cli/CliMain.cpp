// thermo-cli: a command-line simulation host for the thermo broker. See CliApp.h.
#include <windows.h>

#include "CliApp.h"

int wmain(int argc, wchar_t** argv)
{
    SetConsoleOutputCP(CP_UTF8);
    return runCli(std::vector<std::wstring>(argv + 1, argv + argc));
}
