// The shapes in which a material object answers the package's reads. Ours answers
// VT_ARRAY|VT_BSTR and VT_ARRAY|VT_R8 with lower bound 0; others answer with other bounds, with
// arrays of VARIANTs or by reference. Every such answer is read alike, and a malformed one is
// refused with words that name what was being read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "PackageTestFixture.h"
#include "SafeArrayData.h"

namespace {

using Shape = FakeMaterialObject::Shape;

VARTYPE elementType(const Variant& answer)
{
    return static_cast<VARTYPE>(answer.type() & VT_TYPEMASK);
}
ULONG countOf(const Variant& answer)
{
    return answer.get()->parray->rgsabound[0].cElements;
}

// A copy of element i (0-based) of the answer, as a VARIANT of the element type.
void copyElement(const Variant& answer, LONG i, Variant& element)
{
    LONG index = answer.get()->parray->rgsabound[0].lLbound + i;
    VARIANT* v = element.put();
    ASSERT_EQ(S_OK, SafeArrayGetElement(answer.get()->parray, &index, &v->llVal));
    v->vt = elementType(answer);
}

// The answer's elements again, in a new array of `vt` starting at `lower`; `element` turns the
// copy of element i into what the new array stores.
template <class Element>
void rebuild(Variant& answer, VARTYPE vt, LONG lower, Element element)
{
    const ULONG count = countOf(answer);
    SAFEARRAY* array = SafeArrayCreateVector(vt, lower, count);
    ASSERT_TRUE(array);
    for (LONG i = 0; i < static_cast<LONG>(count); ++i) {
        Variant item;
        copyElement(answer, i, item);
        element(i, item);
        LONG index = lower + i;
        void* data = vt == VT_VARIANT ? static_cast<void*>(item.get())
                     : vt == VT_BSTR  ? static_cast<void*>(item->bstrVal)
                                      : static_cast<void*>(&item->llVal);
        ASSERT_EQ(S_OK, SafeArrayPutElement(array, &index, data));
    }
    VARIANT* v = answer.put();
    v->vt = static_cast<VARTYPE>(VT_ARRAY | vt);
    v->parray = array;
}

void sameElements(LONG, Variant&) {}

// The answer moved into `kept`, where a by-reference answer points.
void keep(Variant& answer, Variant& kept)
{
    answer.detachTo(kept.put());
}

const Shape kLowerBoundOne = [](Variant& answer, Variant&) {
    rebuild(answer, elementType(answer), 1, sameElements);
};
const Shape kVariants = [](Variant& answer, Variant&) {
    rebuild(answer, VT_VARIANT, 0, sameElements);
};
const Shape kVariantsFromOne = [](Variant& answer, Variant&) {
    rebuild(answer, VT_VARIANT, 1, sameElements);
};
const Shape kArrayByReference = [](Variant& answer, Variant& kept) {
    keep(answer, kept);
    answer->vt = static_cast<VARTYPE>(VT_BYREF | kept.type());
    answer->pparray = &kept->parray;
};
const Shape kVariantByReference = [](Variant& answer, Variant& kept) {
    keep(answer, kept);
    answer->vt = VT_BYREF | VT_VARIANT;
    answer->pvarVal = kept.get();
};
// VARIANTs each referring to its element where the kept array holds it.
const Shape kVariantsOfReferences = [](Variant& answer, Variant& kept) {
    const VARTYPE vt = elementType(answer);
    keep(answer, kept);
    SAFEARRAY* held = kept->parray;
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, held->rgsabound[0].cElements);
    for (LONG i = 0; i < static_cast<LONG>(held->rgsabound[0].cElements); ++i) {
        VARIANT item;
        item.vt = static_cast<VARTYPE>(VT_BYREF | vt);
        item.byref = static_cast<char*>(held->pvData) + i * held->cbElements;
        SafeArrayPutElement(array, &i, &item);  // a reference is copied as it is
    }
    answer->vt = VT_ARRAY | VT_VARIANT;
    answer->parray = array;
};

// The reads of a TP flash of an equimolar benzene-toluene feed, its answers shaped.
struct ShapedFlash {
    explicit ShapedFlash(const Shape& ids, const Shape& numbers)
    {
        m.set(L"fraction", L"Overall", {0.5, 0.5});
        m.set(L"temperature", L"Overall", {368});
        m.set(L"pressure", L"Overall", {101325});
        m.shapeComponentIds(ids);
        m.shapeNumbers(numbers);
    }
    HRESULT run(ICapeThermoPropertyPackage* package)
    {
        Bstr type(L"TP");
        Variant none;
        return package->CalcEquilibrium(&m, type.get(), *none.get());
    }
    FakeMaterialObject m{{L"Benzene", L"toluene"}};
};

TEST_F(PackageTest, AnswersInTheShapesMaterialsGiveAreReadAlike)
{
    ShapedFlash plain(nullptr, nullptr);
    ASSERT_EQ(S_OK, plain.run(package.get()));
    const struct {
        const char* label;
        const Shape& shape;
    } rows[] = {
        {"lower bound 1", kLowerBoundOne},
        {"array of VARIANTs", kVariants},
        {"array of VARIANTs with lower bound 1", kVariantsFromOne},
        {"array by reference", kArrayByReference},
        {"VARIANT by reference", kVariantByReference},
        {"array of VARIANTs by reference", kVariantsOfReferences},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ShapedFlash shaped(row.shape, row.shape);
        ASSERT_EQ(S_OK, shaped.run(package.get())) << servertest::errorDescription();
        for (const wchar_t* phase : {L"Vapor", L"Liquid"}) {
            EXPECT_EQ(plain.m.stored(L"fraction", phase), shaped.m.stored(L"fraction", phase));
            EXPECT_EQ(plain.m.stored(L"phaseFraction", phase),
                      shaped.m.stored(L"phaseFraction", phase));
        }
        EXPECT_EQ(1, shaped.m.references());
    }
}

TEST_F(PackageTest, MalformedAnswersAreRefusedNamingWhatWasRead)
{
    const Shape twoDimensional = [](Variant& answer, Variant&) {
        const VARTYPE vt = elementType(answer);
        SAFEARRAYBOUND bounds[2] = {{countOf(answer), 0}, {1, 0}};
        VARIANT* v = answer.put();
        v->vt = static_cast<VARTYPE>(VT_ARRAY | vt);
        v->parray = SafeArrayCreate(vt, 2, bounds);
    };
    const Shape declaredAsVariants = [](Variant& answer, Variant&) {
        answer->vt = VT_ARRAY | VT_VARIANT;
    };
    const Shape lastVariantNull = [](Variant& answer, Variant&) {
        const LONG last = static_cast<LONG>(countOf(answer)) - 1;
        rebuild(answer, VT_VARIANT, 1, [&](LONG i, Variant& item) {
            if (i == last) item.put()->vt = VT_NULL;
        });
    };
    const Shape empty = [](Variant& answer, Variant&) {
        const VARTYPE vt = elementType(answer);
        VARIANT* v = answer.put();
        v->vt = static_cast<VARTYPE>(VT_ARRAY | vt);
        v->parray = SafeArrayCreateVector(vt, 0, 0);
    };
    // Cells narrower than the type they are declared to hold would be read at wrong offsets.
    const Shape narrowCells = [](Variant& answer, Variant&) { answer->parray->cbElements = 4; };
    const Shape kPlain = nullptr;
    const std::wstring ids = L"the material's component ids",
                       fraction = L"the material's fraction (Overall)";
    const struct {
        const char* label;
        const Shape& idShape;
        const Shape& numberShape;
        std::wstring description;
    } rows[] = {
        {"ids two-dimensional", twoDimensional, kPlain, ids + L" must be a one-dimensional array"},
        {"numbers two-dimensional", kPlain, twoDimensional,
         fraction + L" must be a one-dimensional array"},
        {"ids declared as VARIANTs", declaredAsVariants, kPlain,
         ids + L" does not hold the type of elements it declares"},
        {"numbers declared as VARIANTs", kPlain, declaredAsVariants,
         fraction + L" does not hold the type of elements it declares"},
        {"ids with a VT_NULL", lastVariantNull, kPlain, ids + L" must hold texts"},
        {"numbers with a VT_NULL", kPlain, lastVariantNull, fraction + L" must hold numbers"},
        {"no ids", empty, kPlain, L"the material object has no components"},
        {"no numbers", kPlain, empty, fraction + L" has 0 values where 2 are needed"},
        {"numbers in narrow cells", kPlain, narrowCells,
         fraction + L" does not hold the type of elements it declares"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ShapedFlash shaped(row.idShape, row.numberShape);
        EXPECT_EQ(kInvalidArgument, shaped.run(package.get()));
        EXPECT_EQ(row.description, servertest::errorDescription());
        EXPECT_TRUE(shaped.m.setCalls().empty());
        EXPECT_EQ(1, shaped.m.references());
    }
}

}  // namespace
