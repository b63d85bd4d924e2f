// How GetProp and SetProp keep a property: one value, or one value per component. The names
// themselves, and what each is, are the vocabulary's (PropertyVocabulary.h).
#pragma once

#include "CString.h"

// How a property is kept for a calculation type: one value, or one value per component, the
// per-component properties of a mixture calculation ("fugacityCoefficient", "kvalue", their
// ".Dtemperature" and ".Dpressure" derivatives, ...) under a "Mixture"-prefixed key.
struct PropertyShape {
    bool perComponent = false;
    bool mixtureKeyed = false;
};
// `facts` are the name's (nameFacts), `pure` whether the calculation type is "Pure".
PropertyShape propertyShape(const CString& name, unsigned facts, bool pure);
// The name, or "Mixture" directly followed by the name when mixture-keyed.
CString perComponentKey(const CString& name, const PropertyShape& shape);
