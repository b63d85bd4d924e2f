/*
 * Finds the compressibility factor and density of each phase after a flash. phaseVolumetrics first
 * asks whether the package lists both properties, then has eachPhase calculate them one after the
 * other and pairs the results by phase index. No list at all means the package does not offer
 * them; empty values inside a list mean that a calculation gave nothing.
 */
#include "PhaseVolumetrics.h"

#include <cwchar>

#include "ComValues.h"
#include "HostFailure.h"

namespace {

constexpr wchar_t kCompressibility[] = L"compressibilityFactor", kDensity[] = L"density";

bool offersBoth(MaterialStream& material)
{
    Variant names;
    // A package that cannot list its properties is treated as not offering them, so the flash
    // result still stands.
    if (FAILED(material.object()->GetPropList(names.put()))) return false;
    const auto list = readStringArray(*names.get());
    if (!list) return false;
    const auto listed = [&](const wchar_t* wanted) {
        for (const std::wstring& name : *list)
            if (_wcsicmp(name.c_str(), wanted) == 0) return true;
        return false;
    };
    return listed(kCompressibility) && listed(kDensity);
}

// The property of each phase, or nothing where the package did not calculate it.
std::vector<std::optional<double>> eachPhase(MaterialStream& material, const wchar_t* property,
                                             const wchar_t* basis,
                                             const std::vector<PhaseState>& phases)
{
    // Sized up front, so each early return still gives one entry per phase and the caller can
    // index it safely.
    std::vector<std::optional<double>> values(phases.size());
    std::vector<std::wstring> labels;
    for (const PhaseState& phase : phases) labels.push_back(phase.label);
    try {
        material.calcProp(property, labels, L"Mixture");
    } catch (const HostFailure&) {
        return values;
    }
    for (size_t i = 0; i < phases.size(); ++i) {
        const auto found = material.find(property, phases[i].label, L"Mixture", basis);
        // A mixture property has a single value per phase; a result of any other length is left
        // out rather than guessed at.
        if (found && found->size() == 1) values[i] = found->front();
    }
    return values;
}

}  // namespace

std::optional<std::vector<PhaseVolumetrics>> phaseVolumetrics(MaterialStream& material,
                                                              const FlashOutcome& outcome)
{
    if (!offersBoth(material)) return std::nullopt;
    // The compressibility factor is dimensionless and takes no basis, while density is asked for
    // per mole.
    const auto z = eachPhase(material, kCompressibility, nullptr, outcome.phases);
    const auto density = eachPhase(material, kDensity, L"mole", outcome.phases);
    std::vector<PhaseVolumetrics> result;
    for (size_t i = 0; i < outcome.phases.size(); ++i) result.push_back({z[i], density[i]});
    return result;
}
