// thermo-cli: a command-line simulation host for the thermo broker. See CliApp.h.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "CliApp.h"

int wmain(int argc, wchar_t** argv)
{
    SetConsoleOutputCP(CP_UTF8);
    // Lines end in LF alone: output piped into other tools must not carry a CR on every name.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return runCli(std::vector<std::wstring>(argv + 1, argv + argc));
}
