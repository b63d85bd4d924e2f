// Temperature, pressure, vapour fraction and compositions as one flat array laid out by names.
#include <gtest/gtest.h>

#include "MaterialTestSupport.h"

namespace {

using namespace materialtest;
using brokertest::makeStringList;

// Wraps plain vectors into the VARIANT arguments of the two calls, so that a test states only
// names and values. The one material object of a test keeps its values between calls.
class IndependentVariableTest : public MaterialTest {
protected:
    HRESULT set(const Strings& names, const std::vector<double>& values)
    {
        Variant n, v;
        makeStringList(names, n);
        makeDoubles(values, v);
        return material->SetIndependentVar(*n.get(), *v.get());
    }
    // Uses EXPECT and not ASSERT, since a fatal assertion can only return from a void function.
    std::vector<double> get(const Strings& names)
    {
        Variant n, v;
        makeStringList(names, n);
        EXPECT_EQ(S_OK, material->GetIndependentVar(*n.get(), v.get()));
        return doublesOf(*v.get());
    }
};

// Values are handed out from left to right: a scalar name takes one and a composition takes one
// per component of the broker. In the first row 300 goes to the temperature, the next three values
// to the liquid composition and 101325 to the pressure.
TEST_F(IndependentVariableTest, LayoutFollowsTheNamesAndTheBrokersComponents)
{
    const struct {
        const char* label;
        Strings names;
        std::vector<double> values;
        Strings readNames;
        std::vector<double> read;
    } rows[] = {
        {"temperature, liquid composition, pressure",
         {"Temperature", "Liquidcomposition", "Pressure"},
         {300, 0.2, 0.3, 0.5, 101325},
         {"Temperature", "Liquidcomposition", "Pressure"},
         {300, 0.2, 0.3, 0.5, 101325}},
        {"names without letter case",
         {"TEMPERATURE", "vaporCOMPOSITION"},
         {310, 0.6, 0.3, 0.1},
         {"temperature", "VaporComposition"},
         {310, 0.6, 0.3, 0.1}},
        {"unknown names take no value",
         {"Overall", "VaporFraction", "Pressure"},
         {2e5},
         {"Pressure", "Overall"},
         {2e5}},
        {"a repeated name: the later value wins",
         {"Pressure", "Pressure"},
         {1, 2},
         {"Pressure"},
         {2}},
        {"phase fraction", {"PhaseFraction"}, {0.4}, {"phasefraction"}, {0.4}},
    };
    // The rows share one material, so values of earlier rows are still stored; each row therefore
    // reads back only names it has set itself.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(S_OK, set(row.names, row.values));
        EXPECT_EQ(row.read, get(row.readNames));
    }
}

TEST_F(IndependentVariableTest, NothingSetReadsZeroAndEmptyNamesGiveAnEmptyArray)
{
    // Five zeros: one for the pressure, three for the composition and one for the phase fraction.
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 0}),
              get({"Pressure", "Vaporcomposition", "PhaseFraction"}));
    EXPECT_EQ(std::vector<double>{}, get({}));
    EXPECT_EQ(S_OK, set({}, {}));
}

TEST_F(IndependentVariableTest, WithNoComponentsCompositionsTakeNothing)
{
    // With an empty list a composition has width zero, so 280 falls to the temperature although
    // the composition is named first.
    setComponents({});
    ASSERT_EQ(S_OK, set({"Liquidcomposition", "Temperature"}, {280}));
    EXPECT_EQ(std::vector<double>{280}, get({"Vaporcomposition", "Temperature"}));
}

TEST_F(IndependentVariableTest, CompositionsFollowTheBrokersListAtEachCall)
{
    // Fractions stay tied to their component and not to their place in the array: after the list
    // becomes C, A the read gives C's 0.7 and then A's 0.1, leaving out B.
    ASSERT_EQ(S_OK, set({"Liquidcomposition"}, {0.1, 0.2, 0.7}));
    setComponents({"C", "A"});
    EXPECT_EQ((std::vector<double>{0.7, 0.1}), get({"Liquidcomposition"}));
}

// More values needed than given, or than the 512-value buffer holds: refused, nothing stored.
TEST_F(IndependentVariableTest, TooFewValuesAreRefusedBeforeAnythingIsStored)
{
    ASSERT_EQ(S_OK, set({"Temperature", "Pressure"}, {300, 1e5}));
    // Four values are needed, one and three, but three are given. The 400 could have been stored
    // before the shortage showed, so the later read of 300 proves that the count is checked first.
    EXPECT_EQ(E_INVALIDARG, set({"Temperature", "Liquidcomposition"}, {400, 0.5, 0.5}));
    EXPECT_EQ(E_INVALIDARG, set({"Pressure"}, {}));
    // 600 values are enough for 513 names, so this refusal comes from the buffer limit and not
    // from a shortage.
    std::vector<Strings::value_type> many(513, "Temperature");
    EXPECT_EQ(E_INVALIDARG, set(many, std::vector<double>(600, 500.0)));
    EXPECT_EQ((std::vector<double>{300, 1e5}), get({"Temperature", "Pressure"}));
    // Exactly 512 values still fit, and the 88 left over are accepted without an error.
    EXPECT_EQ(S_OK, set(Strings(512, "Temperature"), std::vector<double>(600, 500.0)));
}

TEST_F(IndependentVariableTest, ArgumentForms)
{
    Variant names, values;
    makeStringList({"Temperature", "Pressure"}, names, true);
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    // SafeArrayPutElement copies the element, so the local VARIANT can be reused. The integers 100
    // and 200 must come back as doubles.
    for (LONG i = 0; i < 2; ++i) {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = 100 * (i + 1);
        SafeArrayPutElement(variants, &i, &v);
    }
    values->vt = VT_ARRAY | VT_VARIANT;
    values->parray = variants;
    // These two only point at the variants above and own nothing, so names and values must outlive
    // the call.
    VARIANT namesByRef, valuesByRef;
    namesByRef.vt = valuesByRef.vt = VT_VARIANT | VT_BYREF;
    namesByRef.pvarVal = names.get();
    valuesByRef.pvarVal = values.get();
    ASSERT_EQ(S_OK, material->SetIndependentVar(namesByRef, valuesByRef));
    EXPECT_EQ((std::vector<double>{100, 200}), get({"Temperature", "Pressure"}));

    // A plain number stands in for each list in turn while the other argument is valid, so each
    // failure belongs to the bad one.
    VARIANT notAList;
    notAList.vt = VT_R8;
    notAList.dblVal = 1.0;
    EXPECT_EQ(E_FAIL, material->SetIndependentVar(notAList, *values.get()));
    EXPECT_EQ(E_FAIL, material->SetIndependentVar(*names.get(), notAList));
    Variant out;
    EXPECT_EQ(E_FAIL, material->GetIndependentVar(notAList, out.get()));
    EXPECT_EQ(VT_EMPTY, out.type());
    // A missing output pointer has its own code, E_INVALIDARG, unlike the E_FAIL for an argument
    // that is no list.
    EXPECT_EQ(E_INVALIDARG, material->GetIndependentVar(*names.get(), nullptr));
}

}  // namespace
