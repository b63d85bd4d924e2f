/*
 * Builds the SAFEARRAYs that tests feed to the conversions and reads the results back. The
 * one-dimensional builders share oneDimensional and, unless the elements stay zero, store them one
 * by one from the lower bound on. For results, textsOf and numbersOf copy the contents into
 * vectors, while shapeOf collects bounds and type for comparison with vectorShape.
 */
#include "TestArrays.h"

#include <gtest/gtest.h>

#include <ostream>

#include "Bstr.h"
#include "SafeArrayData.h"

std::ostream& operator<<(std::ostream& out, const ArrayShape& shape)
{
    return out << shape.dimensions << " dimension(s), bounds " << shape.lowerBound << ".."
               << shape.upperBound << ", element type " << shape.elementType;
}

VariantElement VariantElement::number(double value)
{
    VariantElement e;
    V_VT(&e.v) = VT_R8;
    V_R8(&e.v) = value;
    return e;
}

VariantElement VariantElement::integer(LONG value)
{
    VariantElement e;
    V_VT(&e.v) = VT_I4;
    V_I4(&e.v) = value;
    return e;
}

VariantElement VariantElement::text(const wchar_t* value)
{
    VariantElement e;
    V_VT(&e.v) = VT_BSTR;
    // The BSTR belongs to this VARIANT and the struct has no destructor, so an element not handed
    // to variantArray has to be cleared by hand.
    V_BSTR(&e.v) = SysAllocString(value);
    return e;
}

VariantElement VariantElement::null()
{
    VariantElement e;
    V_VT(&e.v) = VT_NULL;
    return e;
}

namespace {

SAFEARRAY* oneDimensional(VARTYPE vt, ULONG count, LONG lowerBound)
{
    SAFEARRAYBOUND bound = {count, lowerBound};
    SAFEARRAY* psa = SafeArrayCreate(vt, 1, &bound);
    EXPECT_NE(nullptr, psa);
    return psa;
}

}  // namespace

SAFEARRAY* bstrArray(std::initializer_list<const wchar_t*> texts, LONG lowerBound)
{
    SAFEARRAY* psa = oneDimensional(VT_BSTR, static_cast<ULONG>(texts.size()), lowerBound);
    LONG i = lowerBound;
    for (const wchar_t* text : texts) {
        const Bstr element(text);
        // For a BSTR array the call takes the BSTR itself, not its address, and stores a copy, so
        // element can free its own string after each turn.
        EXPECT_EQ(S_OK, SafeArrayPutElement(psa, &i, element.get()));
        ++i;
    }
    return psa;
}

SAFEARRAY* doubleArray(std::initializer_list<double> values, LONG lowerBound)
{
    SAFEARRAY* psa = oneDimensional(VT_R8, static_cast<ULONG>(values.size()), lowerBound);
    LONG i = lowerBound;
    for (double value : values) {
        EXPECT_EQ(S_OK, SafeArrayPutElement(psa, &i, &value));
        ++i;
    }
    return psa;
}

SAFEARRAY* variantArray(std::initializer_list<VariantElement> elements)
{
    SAFEARRAY* psa = oneDimensional(VT_VARIANT, static_cast<ULONG>(elements.size()), 0);
    LONG i = 0;
    for (const VariantElement& element : elements) {
        // List elements are const, so the VARIANT is copied bitwise and both share one BSTR.
        // Clearing v frees it, and the list's element must not be used afterwards.
        VARIANT v = element.v;
        EXPECT_EQ(S_OK, SafeArrayPutElement(psa, &i, &v));  // stores a copy
        VariantClear(&v);
        ++i;
    }
    return psa;
}

SAFEARRAY* zeroArray(VARTYPE vt, ULONG count)
{
    return oneDimensional(vt, count, 0);
}

SAFEARRAY* twoDimensionalArray(VARTYPE vt)
{
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    SAFEARRAY* psa = SafeArrayCreate(vt, 2, bounds);
    EXPECT_NE(nullptr, psa);
    return psa;
}

std::vector<std::wstring> textsOf(SAFEARRAY* psa)
{
    std::vector<std::wstring> texts;
    const SafeArrayData<BSTR> data(psa);
    // Unreadable data gives the same empty result as an empty array; comparing shapes tells the
    // two apart.
    if (FAILED(data.result())) return texts;
    for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i)
        texts.emplace_back(data.data()[i] ? data.data()[i] : L"");
    return texts;
}

std::vector<double> numbersOf(SAFEARRAY* psa)
{
    const SafeArrayData<double> data(psa);
    if (FAILED(data.result())) return {};
    return std::vector<double>(data.data(), data.data() + psa->rgsabound[0].cElements);
}

ArrayShape shapeOf(SAFEARRAY* psa)
{
    ArrayShape shape = {SafeArrayGetDim(psa), 0, 0, VT_EMPTY};
    SafeArrayGetLBound(psa, 1, &shape.lowerBound);
    SafeArrayGetUBound(psa, 1, &shape.upperBound);
    SafeArrayGetVartype(psa, &shape.elementType);
    return shape;
}

// Upper bounds are inclusive: three elements give 0..2, and an empty vector gives 0..-1.
ArrayShape vectorShape(VARTYPE vt, LONG count)
{
    return {1, 0, count - 1, vt};
}
