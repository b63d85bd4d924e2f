/*
 * Looks labels up in the small table of phases, once quietly for checks and once throwing for
 * calculations; both hand out the table's own entries, so addresses identify phases.
 */
#include "PackagePhases11.h"

#include "CapeErrors.h"
#include "TextCompare.h"

const PackagePhase* findPackagePhase(std::string_view label) noexcept
{
    for (const PackagePhase& phase : kPackagePhases)
        if (thermo::equalsIgnoringCase(label, phase.label)) return &phase;
    return nullptr;
}

const PackagePhase& packagePhase(const std::string& label, const std::string& package)
{
    if (const PackagePhase* phase = findPackagePhase(label)) return *phase;
    throw CapeError(ECapeInvalidArgumentHR,
                    "the phase '" + label + "' is not known to " + package + " (Vapor, Liquid)");
}
