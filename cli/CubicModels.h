// The cubic models by the names of the packages that offer them (--model of envelope and kij).
#pragma once
#include <string>

#include "CommandLine.h"
#include "CubicEos.h"

struct CubicModel {
    const wchar_t* name;  // the package's name, e.g. L"PengRobinson"
    thermo::CubicFamily family;
    const wchar_t* pairFile;  // the k_ij table it reads
};

// --model, matched ignoring case; PengRobinson when not given. Throws HostFailure (Usage)
// listing the names for anything else.
const CubicModel& chosenModel(const ParsedArguments& args);

// "PengRobinson, PengRobinson1978 or SRK", for help texts.
std::wstring modelNames();
