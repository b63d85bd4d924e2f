/*
 * Asks the property package whether it extrapolates at a calculated state and explains why from
 * the components' constants. The constructor fetches the constants once; check then runs the
 * package's own test and, only if that reports something, has causes compare the temperature with
 * the constants. flashWarnings turns the outcome into lines to print. If the constants are
 * unavailable, extrapolation is still reported, just without causes.
 */
#include "ValidityWarnings.h"

namespace {

// What a flash result rests on: the phase split (K values) and the enthalpies.
const std::vector<std::wstring> kCheckedProperties = {L"kvalues", L"enthalpy"};

// The values index kConstantNames, so both lists must keep the same order. Each Min must stand
// directly before its Max, because range() reads the upper limit at low + 1.
enum Constant {
    CriticalTemperature,
    TriplePoint,
    HeatCapacityMin,
    HeatCapacityMax,
    VaporPressureMin,
    VaporPressureMax,
    VaporizationMin,
    VaporizationMax,
    ConstantCount
};
const std::vector<std::wstring> kConstantNames = {
    L"criticalTemperature",      L"triplePointTemperature", L"idealGasHeatCapacityTmin",
    L"idealGasHeatCapacityTmax", L"vaporPressureTmin",      L"vaporPressureTmax",
    L"heatOfVaporizationTmin",   L"heatOfVaporizationTmax",
};

}  // namespace

ValidityWarnings::ValidityWarnings(PropertyPackage& package, MaterialStream& material,
                                   std::vector<std::wstring> components, TemperatureUnit unit)
    : m_package(package), m_components(std::move(components)), m_unit(unit)
{
    m_constants = m_package.componentConstants(material, kConstantNames);
    // A reply of the wrong length is dropped, as causes() indexes without a check; two components
    // need 8 * 2 = 16 values. The parameter has been moved from by now, so the count must come
    // from the member.
    if (m_constants && m_constants->size() != kConstantNames.size() * m_components.size())
        m_constants.reset();
}

std::vector<std::wstring> ValidityWarnings::causes(double t) const
{
    std::vector<std::wstring> found;
    if (!m_constants) return found;
    const size_t n = m_components.size();
    // The values of one constant lie together for all components: with two components the second
    // one's triple point is at 1 * 2 + 1 = 3.
    auto at = [&](Constant c, size_t i) { return (*m_constants)[c * n + i]; };
    auto range = [&](Constant low, size_t i) {
        return temperatureText(at(low, i), m_unit) + L" to " +
               temperatureText(at(static_cast<Constant>(low + 1), i), m_unit);
    };
    for (size_t i = 0; i < n; ++i) {
        const std::wstring& id = m_components[i];
        const bool supercritical = t > at(CriticalTemperature, i);
        const bool belowTriple = t < at(TriplePoint, i);
        if (supercritical)
            found.push_back(id + L" is supercritical (above its critical temperature, " +
                            temperatureText(at(CriticalTemperature, i), m_unit) +
                            L"): its vapour pressure is extrapolated.");
        if (belowTriple)
            found.push_back(id + L" is below its triple point, " +
                            temperatureText(at(TriplePoint, i), m_unit) +
                            L": it would be solid, which the model does not know.");
        if (t < at(HeatCapacityMin, i) || t > at(HeatCapacityMax, i))
            found.push_back(L"Beyond the heat-capacity range of " + id + L" (" +
                            range(HeatCapacityMin, i) + L"); enthalpies are extrapolated.");
        // Skipped when the critical or triple point already explains the matter, so that one
        // component does not raise overlapping causes.
        if (!supercritical && !belowTriple &&
            (t < at(VaporPressureMin, i) || t > at(VaporPressureMax, i)))
            found.push_back(L"Outside the vapour-pressure range of " + id + L" (" +
                            range(VaporPressureMin, i) + L").");
        if (!supercritical && !belowTriple &&
            (t < at(VaporizationMin, i) || t > at(VaporizationMax, i)))
            found.push_back(L"Outside the heat-of-vaporisation range of " + id + L" (" +
                            range(VaporizationMin, i) + L").");
    }
    return found;
}

Validity ValidityWarnings::check(MaterialStream& material, double t)
{
    Validity validity;
    const auto codes = m_package.validity(material, kCheckedProperties);
    if (!codes) return validity;
    for (size_t i = 0; i < codes->size(); ++i)
        if ((*codes)[i] == 1)
            validity.extrapolated +=
                (validity.extrapolated.empty() ? L"" : L" and ") + kCheckedProperties[i];
    if (!validity.extrapolated.empty()) validity.causes = causes(t);
    return validity;
}

std::vector<std::wstring> ValidityWarnings::flashWarnings(MaterialStream& material, double t)
{
    const Validity validity = check(material, t);
    if (validity.extrapolated.empty()) return {};
    std::vector<std::wstring> warnings{L"The property package extrapolates " +
                                       validity.extrapolated + L" at " +
                                       temperatureText(t, m_unit) + L" (ValidityCheck)."};
    warnings.insert(warnings.end(), validity.causes.begin(), validity.causes.end());
    return warnings;
}
