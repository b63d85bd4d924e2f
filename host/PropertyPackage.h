// The property package the broker resolved, asked directly as a host asks it what it offers:
// its components and phases, its name and description, constants of a material's components
// and how far a result can be trusted (ValidityCheck). Each question may go unanswered by a
// package that does not implement it: nullopt, never a failure of the command.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "MaterialStream.h"

// What GetComponentList gives; the lists run parallel.
struct PackageComponents {
    std::vector<std::wstring> ids;
    std::vector<std::wstring> formulae;
    std::vector<double> boilingPoints;     // K
    std::vector<double> molecularWeights;  // g/mol
};

class PropertyPackage {
public:
    explicit PropertyPackage(ComPtr<ICapeThermoPropertyPackage> package) noexcept
        : m_package(std::move(package))
    {
    }

    std::optional<PackageComponents> components();
    std::optional<std::vector<std::wstring>> phaseIds();
    // "name: description" from ICapeIdentification, or empty.
    std::wstring identity();
    // GetComponentConstant over the material's components, constant-major.
    std::optional<std::vector<double>> componentConstants(MaterialStream& material,
                                                          const std::vector<std::wstring>& names);
    // ValidityCheck at the material's state: one code per property (0 valid, 1 extrapolated,
    // 2 not calculated by the package).
    std::optional<std::vector<long>> validity(MaterialStream& material,
                                              const std::vector<std::wstring>& properties);

private:
    ComPtr<ICapeThermoPropertyPackage> m_package;
};
