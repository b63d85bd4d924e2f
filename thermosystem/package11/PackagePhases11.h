// The phases of the 1.1 package: their labels, states of aggregation and the thermodynamics'
// phase behind each. The labels are the 0.9.3 package's phase names, "Vapor" and "Liquid".
#pragma once
#include <string>
#include <string_view>

#include "PhaseProperties.h"

struct PackagePhase {
    const char* label;
    const char* stateOfAggregation;
    thermo::PhaseLabel phase;
};

inline constexpr PackagePhase kPackagePhases[] = {
    {"Vapor", "Vapor", thermo::PhaseLabel::Vapor},
    {"Liquid", "Liquid", thermo::PhaseLabel::Liquid},
};

// Compared case-insensitively; nullptr for any other label ("Overall" is none in 1.1).
const PackagePhase* findPackagePhase(std::string_view label) noexcept;
// Like findPackagePhase, but throws CapeError(invalid argument) naming an unknown label and the
// package ("the ideal package").
const PackagePhase& packagePhase(const std::string& label, const std::string& package);
