// The equation-of-state databank as the cubic packages see it: the bundled data with the user's
// files from <installation directory>\databank over it. The installation directory is the one
// the broker uses for its package files (the InstDir value it reads).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Databank.h"

struct UserDatabank {
    std::wstring folder;  // where the user's files are looked for (they need not exist)
    std::shared_ptr<const thermo::Databank> data;
};

// Throws HostFailure (Setup) when the installation directory is not set, or naming the file,
// line and field of a user file that cannot be read.
UserDatabank loadUserDatabank();

// The k_ij a cubic model uses for a pair, and where it comes from.
struct PairParameter {
    enum class From { Nowhere, ShippedTable, UserFile } from;
    double kij;           // 0 when given nowhere
    std::wstring source;  // the shipped table's source column, or the user's file
};
PairParameter pairParameter(const UserDatabank& databank, thermo::CubicFamily family,
                            const std::wstring& first, const std::wstring& second);

// Every id one the databank holds (ignoring case); throws HostFailure (Usage) naming the ones
// it does not, with the nearest ids.
void requireInDatabank(const UserDatabank& databank, const std::vector<std::wstring>& ids);
