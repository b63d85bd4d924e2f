#include "PropertyShape.h"

#include "PropertyVocabulary.h"

namespace {

// Whether CAPE-OPEN defines the property per component whatever the calculation type: a
// kPerComponent name, alone or followed by a derivative suffix.
bool isPerComponentProperty(const CString& name, unsigned facts)
{
    if (facts & kPerComponent) return true;
    const int dot = name.Find('.');
    if (dot <= 0) return false;
    return nameHas(name.Mid(dot), kDerivativeSuffix) && nameHas(name.Left(dot), kPerComponent);
}

}  // namespace

PropertyShape propertyShape(const CString& name, unsigned facts, bool pure)
{
    PropertyShape shape;
    shape.perComponent = factsHaveVectorValue(facts, pure, &shape.mixtureKeyed, nullptr);
    // The helpers' classification keeps its documented answers; this object knows more names.
    if (!shape.perComponent && isPerComponentProperty(name, facts)) {
        shape.perComponent = true;
        shape.mixtureKeyed = true;
    }
    return shape;
}

CString perComponentKey(const CString& name, const PropertyShape& shape)
{
    if (!shape.mixtureKeyed) return name;
    CString key(kMixtureCalculation);
    key += name;
    return key;
}
