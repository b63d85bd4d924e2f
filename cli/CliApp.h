// thermo-cli as a function of its arguments (those after the program name): runs one subcommand
// on a COM apartment, prints results on stdout and problems on stderr, returns the exit code.
// No exception leaves it.
#pragma once
#include <string>
#include <vector>

int runCli(const std::vector<std::wstring>& args) noexcept;
