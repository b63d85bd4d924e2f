// Why a host's call stopped. Everything in the host library throws HostFailure on the first
// problem; the program catches it once and says the message (thermo-cli then exits with the
// code), so each caller says what went wrong only once.
#pragma once
#include <string>

// The kinds of failure, numbered as thermo-cli's exit codes (documented in its help and the README).
enum class ExitCode : int {
    Success = 0,
    CalculationFailed = 1,  // the property package (through the material object) failed
    Usage = 2,              // the command line is wrong
    Setup = 3,              // broker, package file, property package or output file unavailable
    Internal = 4,           // out of memory or a fault of the host itself
};

struct HostFailure {
    ExitCode code;
    std::wstring message;  // plain words, may span lines, no trailing newline
};

inline HostFailure usageError(std::wstring message)
{
    return {ExitCode::Usage, std::move(message)};
}
