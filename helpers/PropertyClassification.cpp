/*
 * Classifies a property by its vocabulary facts; an unknown name has none, so it is
 * basis-dependent and, unless pure, no vector.
 */
#include "HelperFns.h"

#include "PropertyVocabulary.h"

bool CHelperFns::PropertyHasVectorValue(const CString& property, const CString& calcType,
                                        bool* pbMixture, bool* pbBasisDependent) noexcept
{
    return factsHaveVectorValue(nameFacts(property), nameHas(calcType, kPureCalculation), pbMixture,
                                pbBasisDependent);
}
