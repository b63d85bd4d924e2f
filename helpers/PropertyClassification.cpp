#include "HelperFns.h"

#include "PropertyVocabulary.h"

bool CHelperFns::PropertyHasVectorValue(const CString& property, const CString& calcType,
                                        bool* pbMixture, bool* pbBasisDependent) noexcept
{
    // Every property of a pure-component calculation has one value per component.
    const bool pure = nameHas(calcType, kPureCalculation);
    const unsigned facts = nameFacts(property);
    const bool coefficient = (facts & kCoefficient) != 0;
    if (pbMixture) *pbMixture = coefficient && !pure;
    if (pbBasisDependent) *pbBasisDependent = !coefficient && !(facts & kBasisFree);
    return pure || coefficient || (facts & kComposition) != 0;
}
