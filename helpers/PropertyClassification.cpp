#include "HelperFns.h"

#include <algorithm>
#include <iterator>

namespace {

// Given per component in every calculation.
const char* const kCompositionNames[] = {"fraction", "flow"};
// Per component and on no basis; a vector of the mixture when not asked for pure components.
const char* const kPerComponentCoefficients[] = {
    "fugacityCoefficient", "fugacityCoefficient.Dtemperature", "diffusionCoefficient",
    "activityCoefficient"};
// One value on no basis.
const char* const kBasisFreeValues[] = {"viscosity",     "thermalConductivity", "surfaceTension",
                                        "vaporPressure", "normalBoilingPoint",  "casno"};

const char kPureCalculation[] = "pure";

template <size_t N>
bool isOneOf(const CString& name, const char* const (&names)[N]) noexcept
{
    return std::any_of(std::begin(names), std::end(names),
                       [&name](const char* candidate) { return name.CompareNoCase(candidate) == 0; });
}

}  // namespace

bool CHelperFns::PropertyHasVectorValue(const CString& property, const CString& calcType,
                                        bool* pbMixture, bool* pbBasisDependent) noexcept
{
    // Every property of a pure-component calculation has one value per component.
    const bool pure = calcType.CompareNoCase(kPureCalculation) == 0;
    const bool coefficient = isOneOf(property, kPerComponentCoefficients);
    if (pbMixture) *pbMixture = coefficient && !pure;
    if (pbBasisDependent) *pbBasisDependent = !coefficient && !isOneOf(property, kBasisFreeValues);
    return pure || coefficient || isOneOf(property, kCompositionNames);
}
