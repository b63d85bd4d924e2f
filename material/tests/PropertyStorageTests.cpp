// SetProp: one value or one value per component, matched by position, in the value forms hosts
// and script hosts pass; and both property methods reached late-bound.
#include <gtest/gtest.h>

#include "PackageMaterialTest.h"

namespace {

using namespace materialtest;
using fakepackage::record;

using Values = std::vector<double>;

// The fixture adds nothing to PackageMaterialTest and only gives these tests a suite name of their
// own. Tests with several rows put a new object into the inherited material for each row, so that
// no row can read what an earlier one stored.
class PropertyStorageTest : public PackageMaterialTest {};

// Where a value went: read back with GetProp.
struct Read {
    Text property;
    Text phase;
    Ids ids;
    // A null calculation type and "Mixture" read the same values in the rows below, while "Pure"
    // is kept apart from them.
    Text calcType;
    HRESULT hr;
    // Compared even when hr is a failure, so a row expecting E_FAIL leaves this empty and thereby
    // requires that no values come back.
    Values expected;
};

TEST_F(PropertyStorageTest, NamesAndCalculationTypesChooseWhereValuesGo)
{
    // Each row makes one SetProp call and then reads at several places, both where the value must
    // be and where it must not be. Enthalpy {1, 2} written under Pure for A and B, for example,
    // comes back under Pure, but asking for it under Mixture gives E_FAIL.
    const struct {
        const char* label;
        Stored stored;
        std::vector<Read> reads;
    } rows[] = {
        {"a synonym, per component",
         {"molFraction", "Liquid", Strings{"A", "B"}, nullptr, {0.3, 0.7}},
         {{"fraction", "Liquid", Strings{"A", "B"}, nullptr, S_OK, {0.3, 0.7}},
          {"molFraction", "Liquid", Strings{"A", "B"}, "Mixture", S_OK, {0.3, 0.7}}}},
        {"heat capacity",
         {"enthalpy.Dtemperature", "Vapor", {}, nullptr, {33}},
         {{"heatCapacity", "Vapor", {}, nullptr, S_OK, {33}}}},
        {"temperature: always one mixture value",
         {"Temperature", "Vapor", {}, "Pure", {350}},
         {{"temperature", "Liquid", {}, nullptr, S_OK, {350}},
          {"Temperature", "Overall", {}, "Pure", E_FAIL, {}}}},
        {"pressure under any label",
         {"Pressure", "Nonsense", {}, nullptr, {1e5}},
         {{"pressure", "Overall", {}, nullptr, S_OK, {1e5}}}},
        {"total flow: one value, also for Pure",
         {"TotalFlow", "Liquid", {}, "Pure", {8}},
         {{"TotalFlow", "Liquid", {}, nullptr, S_OK, {8}},
          {"TotalFlow", "Liquid", {}, "Pure", E_FAIL, {}}}},
        {"enthalpy per component under Pure",
         {"enthalpy", "Vapor", Strings{"A", "B"}, "Pure", {1, 2}},
         {{"enthalpy", "Vapor", Strings{"A", "B"}, "Pure", S_OK, {1, 2}},
          {"enthalpy", "Vapor", Strings{"A", "B"}, "Mixture", E_FAIL, {}}}},
        {"enthalpy of a phase",
         {"enthalpy", "Vapor", Strings{"A", "B"}, "Mixture", {5}},
         {{"enthalpy", "Vapor", {}, nullptr, S_OK, {5}},
          {"enthalpy", "Vapor", Strings{"A"}, "Pure", E_FAIL, {}}}},
        {"activity coefficients of the mixture",
         {"activityCoefficient", "Liquid", Strings{"A", "B"}, "Mixture", {1.1, 1.2}},
         {{"activityCoefficient", "Liquid", Strings{"A", "B"}, nullptr, S_OK, {1.1, 1.2}},
          {"activityCoefficient", "Liquid", Strings{"A", "B"}, "Pure", E_FAIL, {}}}},
        {"vapour fraction under any label",
         {"VaporFraction", "Liquid", {}, nullptr, {0.4}},
         {{"PhaseFraction", "Vapor", {}, nullptr, S_OK, {0.4}},
          {"PhaseFraction", "Overall", {}, nullptr, E_FAIL, {}}}},
        {"an unknown label stores nothing",
         {"enthalpy", "Vap", {}, nullptr, {5}},
         {{"enthalpy", "Vap", {}, nullptr, E_FAIL, {}},
          {"enthalpy", "Vapor", {}, nullptr, E_FAIL, {}}}},
        {"a NULL label stores nothing",
         {"enthalpy", nullptr, {}, nullptr, {5}},
         {{"enthalpy", "", {}, nullptr, E_FAIL, {}}}},
        {"a NULL name is the empty name",
         {nullptr, "Overall", {}, nullptr, {3}},
         {{"", "Overall", {}, nullptr, S_OK, {3}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Without a new object, the E_FAIL reads could find an earlier row's value: the row with
        // the label "Vap" expects no vapour enthalpy, yet the row for the enthalpy of a phase has
        // already stored 5 there.
        material = newMaterial();
        // S_OK does not show that something was stored: the rows with an unknown or a NULL label
        // succeed here too, and only their reads tell that the value went nowhere.
        ASSERT_EQ(S_OK, setProp(row.stored));
        for (const Read& read : row.reads) {
            SCOPED_TRACE(read.property ? read.property : "(NULL)");
            const PropAnswer answer = getProp(read.property, read.phase, read.ids, read.calcType);
            // EXPECT rather than ASSERT, so that one wrong read does not hide the outcome of the
            // reads and rows after it.
            EXPECT_EQ(read.hr, answer.hr);
            EXPECT_EQ(read.expected, answer.values);
        }
    }
}

// Values written as doubles for "name" under Pure are stored, but the name is answered by the
// package.
TEST_F(PropertyStorageTest, ConstantNamesStoredUnderPureAreNotReadBack)
{
    // The number 5 is accepted, which shows that SetProp does not refuse the name itself.
    ASSERT_EQ(S_OK, setProp({"name", "Overall", Strings{"A"}, "Pure", {5}}));
    const PropAnswer answer = getProp("name", "Overall", Strings{"A"}, "Pure");
    ASSERT_EQ(S_OK, answer.hr);
    // The answer is text, so the strings are compared and not the values: component A is "Alpha"
    // to the package, and the stored 5 must not take its place.
    EXPECT_EQ(Strings{"Alpha"}, answer.strings);
}

TEST_F(PropertyStorageTest, ValuesAreMatchedToComponentsByPosition)
{
    const struct {
        const char* label;
        Ids ids;
        std::vector<VARIANT> values;  // one VT_R8 is passed as it is, more as an array
        // Listed in the order A, B, C, not in the order of ids. With the ids C, A and the values
        // 1, 2, 3, C takes 1, A takes 2 and the 3 is dropped, while B keeps its 9: {2, 9, 1}.
        Values expected;              // A, B, C, each 9 before
    } rows[] = {
        {"three ids, two values", Strings{"A", "B", "C"}, {r8(1), r8(2)}, {1, 2, 9}},
        {"two ids, three values: the third has no place",
         Strings{"C", "A"},
         {r8(1), r8(2), r8(3)},
         {2, 9, 1}},
        {"one VT_R8 value", Strings{"B", "C"}, {r8(5)}, {9, 5, 9}},
        {"the broker's components", std::nullopt, {r8(1), r8(2), r8(3)}, {1, 2, 3}},
        {"no values", Strings{"A"}, {}, {9, 9, 9}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        material = newMaterial();
        // The 9s make an untouched component visible. One that gets no value must keep its old
        // one, neither cleared nor set to zero.
        store({{"flow", "Liquid", Strings{"A", "B", "C"}, nullptr, {9, 9, 9}}});
        Variant values;
        // A plain copy is enough here, because a VT_R8 owns no memory. A row without values takes
        // the other branch and passes an array with no elements, which must succeed and change
        // nothing.
        if (row.values.size() == 1) {
            *values.get() = row.values[0];
        } else {
            Values doubles;
            // The type is not checked before dblVal is read, so a row may hold only VT_R8 values.
            for (const VARIANT& v : row.values) doubles.push_back(v.dblVal);
            makeDoubles(doubles, values);
        }
        ASSERT_EQ(S_OK, setPropValue("flow", "Liquid", row.ids, nullptr, *values.get()));
        EXPECT_EQ(row.expected, getProp("flow", "Liquid", Strings{"A", "B", "C"}, nullptr).values);
    }
}

// Script hosts pass their variables by reference and whole numbers as integers. Text is refused
// even when it reads as a number: its conversion would follow the user's locale.
TEST_F(PropertyStorageTest, ValueForms)
{
    // The by-reference forms only point at the other variables declared here, so all of them must
    // live until the last SetProp call of the loop. The one named empty is never assigned.
    Variant array, variantArray, number, integer, shortInteger, single, text, null, empty, strings,
        referenceToArray, referenceToInteger, referenceToEmpty, numericText, referenceToNumericText,
        variantsWithText;
    makeDoubles({4.5, 6}, array);
    makeVariantList({r8(4.5), r8(6)}, variantArray);
    *number.get() = r8(4.5);
    integer->vt = VT_I4;
    integer->lVal = 42;
    shortInteger->vt = VT_I2;
    shortInteger->iVal = -3;
    single->vt = VT_R4;
    single->fltVal = 0.5f;
    text->vt = VT_BSTR;
    // detach hands the string over to the VARIANT. Without it the temporary would free the text
    // while the VARIANT still pointed at it.
    text->bstrVal = brokertest::bstr("many").detach();
    numericText->vt = VT_BSTR;
    numericText->bstrVal = brokertest::bstr("1.5").detach();
    referenceToNumericText->vt = VT_BYREF | VT_VARIANT;
    referenceToNumericText->pvarVal = numericText.get();
    // The first element is a good number and only the second is text. Storing element by element
    // would leave 4.5 in A, but the row expects both flows still to be 9.
    makeVariantList({r8(4.5), textArgument("6")}, variantsWithText);
    null->vt = VT_NULL;
    brokertest::makeStringList({"1", "2"}, strings);
    referenceToArray->vt = VT_BYREF | VT_VARIANT;
    referenceToArray->pvarVal = array.get();
    referenceToInteger->vt = VT_BYREF | VT_VARIANT;
    referenceToInteger->pvarVal = integer.get();
    referenceToEmpty->vt = VT_BYREF | VT_VARIANT;
    referenceToEmpty->pvarVal = empty.get();
    // This reference points at the double itself, while the others point at a whole VARIANT that
    // has to be unwrapped first. It owns nothing, so a bare VARIANT will do.
    double byReferenceValue = 7.25;
    VARIANT referenceToDouble;
    referenceToDouble.vt = VT_BYREF | VT_R8;
    referenceToDouble.pdblVal = &byReferenceValue;

    const struct {
        const char* label;
        // A reference, so the rows use the variables above without copying them.
        const VARIANT& value;
        HRESULT hr;
        // A single value reaches only the first id, so the scalar forms change A and leave B at 9:
        // the integer 42 gives {42, 9}. Refused forms leave both as they were.
        Values expected;  // flows of A and B, each 9 before
    } rows[] = {
        {"array of doubles", *array.get(), S_OK, {4.5, 6}},
        {"array of VARIANTs", *variantArray.get(), S_OK, {4.5, 6}},
        {"one double", *number.get(), S_OK, {4.5, 9}},
        {"an integer", *integer.get(), S_OK, {42, 9}},
        {"a short integer", *shortInteger.get(), S_OK, {-3, 9}},
        {"a float", *single.get(), S_OK, {0.5, 9}},
        {"a double by reference", referenceToDouble, S_OK, {7.25, 9}},
        {"an array by reference", *referenceToArray.get(), S_OK, {4.5, 6}},
        {"an integer by reference", *referenceToInteger.get(), S_OK, {42, 9}},
        {"VT_EMPTY", *empty.get(), S_OK, {9, 9}},
        {"VT_EMPTY by reference", *referenceToEmpty.get(), S_OK, {9, 9}},
        {"an array of strings", *strings.get(), E_INVALIDARG, {9, 9}},
        {"text", *text.get(), E_INVALIDARG, {9, 9}},
        {"text that reads as a number", *numericText.get(), E_INVALIDARG, {9, 9}},
        {"numeric text by reference", *referenceToNumericText.get(), E_INVALIDARG, {9, 9}},
        {"VARIANTs holding a numeric text", *variantsWithText.get(), E_INVALIDARG, {9, 9}},
        {"VT_NULL", *null.get(), E_INVALIDARG, {9, 9}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        material = newMaterial();
        store({{"flow", "Vapor", Strings{"A", "B"}, nullptr, {9, 9}}});
        // EXPECT lets the next check run after a refusal as well, since the 9s must survive it.
        // VT_EMPTY leaves them too but counts as success, while VT_NULL is an error.
        EXPECT_EQ(row.hr, setPropValue("flow", "Vapor", Strings{"A", "B"}, nullptr, row.value));
        EXPECT_EQ(row.expected, getProp("flow", "Vapor", Strings{"A", "B"}, nullptr).values);
    }
}

TEST_F(PropertyStorageTest, UnusableComponentIdsStoreNothing)
{
    // Two forms that are not a list of ids: a bare string, and an array with two dimensions.
    Variant single, twoDimensional, values;
    single->vt = VT_BSTR;
    single->bstrVal = brokertest::bstr("A").detach();
    // One element from index 0 in each dimension, so the number of dimensions is all that sets
    // this array apart from a usable list.
    SAFEARRAYBOUND bounds[2] = {{1, 0}, {1, 0}};
    twoDimensional->vt = VT_ARRAY | VT_BSTR;
    twoDimensional->parray = SafeArrayCreate(VT_BSTR, 2, bounds);
    makeDoubles({300}, values);
    for (const Variant* ids : {&single, &twoDimensional}) {
        // SetProp is called directly because the ids are ready-made VARIANTs. Temperature is one
        // mixture value and needs no ids, as the first test shows, yet ids that cannot be read
        // still make the call fail.
        EXPECT_EQ(E_FAIL, material->SetProp(text("Temperature").get(), text("Overall").get(),
                                            *ids->get(), nullptr, nullptr, *values.get()));
    }
    // One read after both calls is enough, since either of them storing 300 would make it succeed.
    EXPECT_EQ(E_FAIL, getProp("Temperature", "Overall", {}, nullptr).hr);
}

// What CAPE-OPEN defines per component is kept per component, whatever the calculation type a
// package writes it with, under the same key as the coefficients of a mixture.
TEST_F(PropertyStorageTest, PerComponentPropertiesKeepEveryValue)
{
    // The rows vary upper and lower case, singular and plural, and derivative suffixes, and each
    // name is read back exactly as it was written.
    const struct {
        const char* property;
        Text calcType;
    } rows[] = {
        {"kvalue", nullptr},
        {"kvalues", "mixture"},
        {"logKvalue", nullptr},
        {"fugacity", "Mixture"},
        {"logFugacityCoefficient", nullptr},
        {"activity", nullptr},
        {"chemicalPotential", nullptr},
        {"partialMolarVolume", "mixture"},
        {"vaporPressure", nullptr},
        {"fugacity.Dtemperature", nullptr},
        {"KVALUE.dpressure", nullptr},
        {"fugacityCoefficient.Dpressure", nullptr},
        {"activityCoefficient.Dtemperature", "mixture"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        material = newMaterial();
        ASSERT_EQ(S_OK, setProp({row.property, "Liquid", std::nullopt, row.calcType, {1, 2, 3}}));
        const PropAnswer mixture = getProp(row.property, "Liquid", std::nullopt, nullptr);
        EXPECT_EQ(S_OK, mixture.hr);
        EXPECT_EQ((Values{1, 2, 3}), mixture.values);
        // Asking for B alone must give 2. A property kept as one value for the phase would have
        // held the first value, 1, and lost the others.
        EXPECT_EQ((Values{2}), getProp(row.property, "Liquid", Strings{"B"}, "mixture").values);
        // Although the values belong to components, they are not stored under Pure, so this read
        // finds nothing.
        EXPECT_EQ(E_FAIL, getProp(row.property, "Liquid", std::nullopt, "Pure").hr);
    }
    // The helpers' classification, which other components call, is unchanged.
    material = newMaterial();
    // The counterpart to the rows above: entropy is kept as one value of the phase, so asking for
    // B gives the same 7 as asking for any other component.
    ASSERT_EQ(S_OK, setProp({"entropy", "Liquid", std::nullopt, nullptr, {7}}));
    EXPECT_EQ((Values{7}), getProp("entropy", "Liquid", Strings{"B"}, nullptr).values);
}

// A one-value property given a list takes its first value, as packages and hosts written against
// other material objects send it.
TEST_F(PropertyStorageTest, OneValuePropertiesTakeTheFirstOfSeveralValues)
{
    // Each row sends more values than the property holds and still expects S_OK. Of the enthalpies
    // {5, 6}, 5 is kept and 6 is dropped, even though two ids came with them.
    const struct {
        const char* label;
        Stored stored;
        Read read;
    } rows[] = {
        {"two values for one of a phase",
         {"enthalpy", "Vapor", Strings{"A", "B"}, "Mixture", {5, 6}},
         {"enthalpy", "Vapor", {}, nullptr, S_OK, {5}}},
        {"pressure under Pure with two ids",
         {"Pressure", "Overall", Strings{"A", "B"}, "Pure", {2e5, 3e5}},
         {"pressure", "Overall", {}, nullptr, S_OK, {2e5}}},
        {"an unknown name",
         {"someProperty", "Overall", std::nullopt, nullptr, {1, 2, 3}},
         {"someProperty", "Overall", {}, nullptr, S_OK, {1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        material = newMaterial();
        // Success is part of what is tested: the surplus values must not turn the call into an
        // error.
        EXPECT_EQ(S_OK, setProp(row.stored));
        const PropAnswer answer =
            getProp(row.read.property, row.read.phase, row.read.ids, row.read.calcType);
        EXPECT_EQ(row.read.hr, answer.hr);
        EXPECT_EQ(row.read.expected, answer.values);
    }
}

// Values that cannot be read as numbers, or more than one call takes, are never partly stored:
// the call is refused with a description, and nothing is stored.
TEST_F(PropertyStorageTest, ValuesThatCannotAllBeReadAreRefused)
{
    Strings many;
    for (int i = 0; i < 600; ++i) many.push_back("c" + std::to_string(i));
    Variant strings;
    brokertest::makeStringList({"1", "2"}, strings);
    // Ids and values are both 600 long, so they match each other and only their number is too
    // large.
    const Stored tooMany{"fraction", "Liquid", many, nullptr, Values(600, 0.5)};
    // Clears an error object that an earlier call may have left on this thread. Otherwise the
    // description read below could belong to that call.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(E_INVALIDARG, setProp(tooMany));
    ComPtr<IErrorInfo> info;
    // GetErrorInfo returns S_FALSE when no object is set, so S_OK proves that the refused call
    // left one.
    ASSERT_EQ(S_OK, GetErrorInfo(0, info.put()));
    Bstr description;
    info->GetDescription(description.put());
    EXPECT_EQ("SetProp: more than 512 values are given", brokertest::narrow(description.get()));
    EXPECT_EQ(E_FAIL, getProp("fraction", "Liquid", many, nullptr).hr);

    EXPECT_EQ(E_INVALIDARG,
              setPropValue("fraction", "Liquid", Strings{"A", "B"}, nullptr, *strings.get()));
    Variant fromOne;
    // Two elements starting at index 1. The element type is right, so the lower bound is what
    // makes this array unusable.
    SAFEARRAYBOUND bound = {2, 1};
    fromOne->vt = VT_ARRAY | VT_R8;
    fromOne->parray = SafeArrayCreate(VT_R8, 1, &bound);
    EXPECT_EQ(E_INVALIDARG,
              setPropValue("fraction", "Liquid", Strings{"A", "B"}, nullptr, *fromOne.get()));
    // Covers both refused calls above, the strings and the array starting at 1, since neither may
    // leave a value for A or B.
    EXPECT_EQ(E_FAIL, getProp("fraction", "Liquid", Strings{"A", "B"}, nullptr).hr);

    // 512 values, the most a call takes, are all stored.
    setComponents(many);
    // Takes c0 to c511, exactly the limit, so together with the refusal above this fixes the
    // boundary on its accepted side.
    ASSERT_EQ(S_OK, setProp({"fraction", "Liquid", Strings(many.begin(), many.begin() + 512),
                             nullptr, Values(512, 0.5)}));
    // c511 is the last of the 512 ids, so its value would be the first to go missing if the list
    // were cut short.
    EXPECT_EQ(Values{0.5}, getProp("fraction", "Liquid", Strings{"c511"}, nullptr).values);
}

// As a script host calls: through IDispatch, variables by reference, whole numbers as integers.
TEST_F(PropertyStorageTest, LateBoundCallsReachTheSameMethods)
{
    // The interface comes from the same material object, so the late-bound calls work on the same
    // store.
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, material.queryInterface(IID_IDispatch, dispatch));
    Variant ids, idsByReference, values, valuesByReference, whole, wholeByReference, empty;
    // The ids are given as B, A. The values 0.25 and 0.75 therefore belong to B and A, and a read
    // with the same ids must return them in that order.
    brokertest::makeStringList({"B", "A"}, ids, true);
    idsByReference->vt = VT_BYREF | VT_VARIANT;
    idsByReference->pvarVal = ids.get();
    makeVariantList({r8(0.25), r8(0.75)}, values);
    valuesByReference->vt = VT_BYREF | VT_VARIANT;
    valuesByReference->pvarVal = values.get();
    whole->vt = VT_I4;
    whole->lVal = 300;
    wholeByReference->vt = VT_BYREF | VT_VARIANT;
    wholeByReference->pvarVal = whole.get();

    // The arguments stand in the order of the method: property, phase, ids, calculation type,
    // basis and values.
    ASSERT_EQ(S_OK, invokeByName(*dispatch.get(), L"SetProp",
                                 {textArgument("fraction"), textArgument("Liquid"),
                                  *idsByReference.get(), textArgument("Mixture"),
                                  textArgument("mole"), *valuesByReference.get()}));
    // Here the ids are VT_EMPTY and the value is an integer behind a reference, so two conversions
    // are needed before 300 can be stored.
    ASSERT_EQ(S_OK,
              invokeByName(*dispatch.get(), L"SetProp",
                           {textArgument("Temperature"), textArgument("Overall"), *empty.get(),
                            textArgument(""), textArgument(""), *wholeByReference.get()}));

    Variant fractions, temperature, missing;
    EXCEPINFO failure = {};
    // The values were stored as "fraction" and are asked for as "molFraction", so synonyms must
    // work on this path too.
    ASSERT_EQ(S_OK,
              invokeByName(*dispatch.get(), L"GetProp",
                           {textArgument("molFraction"), textArgument("Liquid"),
                            *idsByReference.get(), textArgument("Mixture"), textArgument("mole")},
                           fractions.get()));
    EXPECT_EQ((Values{0.25, 0.75}), doublesOf(*fractions.get()));
    ASSERT_EQ(S_OK, invokeByName(*dispatch.get(), L"GetProp",
                                 {textArgument("Temperature"), textArgument("Vapor"), *empty.get(),
                                  textArgument(""), textArgument("")},
                                 temperature.get()));
    // The integer 300 comes back as an array of doubles, and for Vapor although it was written for
    // Overall.
    EXPECT_EQ(Values{300}, doublesOf(*temperature.get()));
    // Through Invoke, a failing method is reported as DISP_E_EXCEPTION, and its own HRESULT
    // travels in the scode of the EXCEPINFO. No enthalpy was stored, so that code is E_FAIL.
    EXPECT_EQ(DISP_E_EXCEPTION, invokeByName(*dispatch.get(), L"GetProp",
                                             {textArgument("enthalpy"), textArgument("Vapor"),
                                              *empty.get(), textArgument(""), textArgument("")},
                                             missing.get(), &failure));
    EXPECT_EQ(E_FAIL, failure.scode);
    // The caller owns the strings of an EXCEPINFO. The structure starts zeroed and SysFreeString
    // accepts NULL, so strings that were not filled in do no harm.
    SysFreeString(failure.bstrDescription);
    SysFreeString(failure.bstrSource);
    SysFreeString(failure.bstrHelpFile);
}

}  // namespace
