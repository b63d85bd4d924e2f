// GetProp: stored values by name, phase and component, the overall values derived from phase
// values, and component constants from the package.
#include <gtest/gtest.h>

#include "PackageMaterialTest.h"
#include "SafeArrayData.h"

namespace {

using namespace materialtest;
using fakepackage::behaviour;
using fakepackage::ListForm;
using fakepackage::record;

using Values = std::vector<double>;

class PropertyRetrievalTest : public PackageMaterialTest {};

TEST_F(PropertyRetrievalTest, SynonymsAndBasisAddressTheSameEntries)
{
    // The values go in with basis "mole", as setPropValue passes it. Rows that read them with
    // "mass" expect the same numbers, so the basis neither converts nor selects anything for these
    // names.
    store({{"fraction", "Liquid", Strings{"A", "B"}, nullptr, {0.3, 0.7}},
           {"flow", "Vapor", Strings{"A", "B"}, nullptr, {2, 5}},
           {"heatCapacity", "Liquid", Strings{"A"}, nullptr, {75}}});
    const struct {
        Text name;
        Text phase;
        Text basis;
        Values expected;
    } rows[] = {
        {"molFraction", "Liquid", "mole", {0.3, 0.7}},
        {"MOLFRACTION", "liquid", "mass", {0.3, 0.7}},
        {"fraction", "L", nullptr, {0.3, 0.7}},
        {"molFlow", "Vapor", "mole", {2, 5}},
        {"flow", "V", "mass", {2, 5}},
        {"enthalpy.Dtemperature", "Liquid", "mole", {75}},
        {"Enthalpy.DTemperature", "Liquid", nullptr, {75}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Two ids are requested throughout, yet the heat capacity rows expect one number: without
        // a calculation type that name is a single value, not one per component.
        const PropAnswer answer =
            getProp(row.name, row.phase, Strings{"A", "B"}, nullptr, row.basis);
        ASSERT_EQ(S_OK, answer.hr);
        EXPECT_EQ(row.expected, answer.values);
    }
}

TEST_F(PropertyRetrievalTest, TemperatureAndPressureIgnoreThePhaseButNotPure)
{
    setIndependent({"Temperature", "Pressure"}, {350, 2e5});
    // An empty, NULL or made-up phase is accepted, and so is an unknown calculation type. Only
    // "Pure", in either letter case, is refused, although the value is there.
    const struct {
        Text phase;
        Text calcType;
        HRESULT hr;
    } rows[] = {
        {"Vapor", nullptr, S_OK},    {"Liquid", "Mixture", S_OK}, {"Overall", "", S_OK},
        {"", "mixture", S_OK},       {nullptr, nullptr, S_OK},    {"Nonsense", "Other", S_OK},
        {"Overall", "Pure", E_FAIL}, {"Vapor", "PURE", E_FAIL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.phase ? row.phase : "(NULL)") + " / " +
                     (row.calcType ? row.calcType : "(NULL)"));
        const PropAnswer t = getProp("Temperature", row.phase, Strings{"A"}, row.calcType);
        const PropAnswer p = getProp("pressure", row.phase, Strings{"A"}, row.calcType);
        EXPECT_EQ(row.hr, t.hr);
        EXPECT_EQ(row.hr, p.hr);
        if (row.hr == S_OK) {
            EXPECT_EQ(Values{350}, t.values);
            EXPECT_EQ(Values{2e5}, p.values);
        }
    }
}

TEST_F(PropertyRetrievalTest, PerComponentAnswersReadZeroForComponentsWithoutAValue)
{
    // Just one component has a value in each of the two entries, so the rows can tell a filled
    // position from one that reads zero.
    store({{"fraction", "Liquid", Strings{"B"}, nullptr, {0.6}},
           {"fugacity", "Vapor", Strings{"C"}, "Pure", {9}}});
    // The answer has one number per requested id, in the order of the request, with 0 where
    // nothing is stored. {"C", "A"} therefore gives {9, 0}. If none of the ids has a value the
    // call fails instead of answering zeros, and an empty id list fails the same way.
    const struct {
        const char* label;
        Text name;
        Text phase;
        Ids ids;
        Text calcType;
        HRESULT hr;
        Values expected;
    } rows[] = {
        {"one value in the middle",
         "fraction",
         "Liquid",
         Strings{"A", "B", "C"},
         nullptr,
         S_OK,
         {0, 0.6, 0}},
        {"the broker's components",
         "fraction",
         "Liquid",
         std::nullopt,
         "Mixture",
         S_OK,
         {0, 0.6, 0}},
        {"ids the broker does not list",
         "fraction",
         "Liquid",
         Strings{"X", "B"},
         nullptr,
         S_OK,
         {0, 0.6}},
        {"any name under Pure", "fugacity", "Vapor", Strings{"C", "A"}, "Pure", S_OK, {9, 0}},
        {"none of them has a value", "fraction", "Liquid", Strings{"A", "C"}, nullptr, E_FAIL, {}},
        {"another phase", "fraction", "Vapor", Strings{"B"}, nullptr, E_FAIL, {}},
        {"ids are exact", "fraction", "Liquid", Strings{"b"}, nullptr, E_FAIL, {}},
        {"no ids", "fraction", "Liquid", Strings{}, nullptr, E_FAIL, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const PropAnswer answer = getProp(row.name, row.phase, row.ids, row.calcType);
        EXPECT_EQ(row.hr, answer.hr);
        EXPECT_EQ(row.expected, answer.values);
    }
}

TEST_F(PropertyRetrievalTest, OverallValuesAreMixedFromLiquidAndVapourWhenAbsent)
{
    // With a vapour fraction of 0.25 the mixture value is 0.25 * 300 + 0.75 * -100 = 0. The empty
    // braces for the ids mean nullopt, so these are stored with a VT_EMPTY argument and not with
    // an empty list.
    const std::vector<Stored> phaseEnthalpies = {{"PhaseFraction", "Vapor", {}, nullptr, {0.25}},
                                                 {"enthalpy", "Liquid", {}, nullptr, {-100}},
                                                 {"enthalpy", "Vapor", {}, nullptr, {300}}};
    // A gives 0.25 * 300 + 0.75 * -100 = 0. B has no liquid value, which counts as 0, so it gives
    // 0.25 * 40 = 10. C has neither value and reads 0.
    const std::vector<Stored> pureEnthalpies = {
        {"PhaseFraction", "Vapor", {}, nullptr, {0.25}},
        {"enthalpy", "Liquid", Strings{"A"}, "Pure", {-100}},
        {"enthalpy", "Vapor", Strings{"A", "B"}, "Pure", {300, 40}}};
    // Half of each phase: A is 0.1 + 0.3 = 0.4, B is 0.15 + 0.15 = 0.3 and C is 0.25 + 0.05 = 0.3.
    const std::vector<Stored> phaseFractions = {
        {"PhaseFraction", "Vapor", {}, nullptr, {0.5}},
        {"fraction", "Liquid", std::nullopt, nullptr, {0.2, 0.3, 0.5}},
        {"fraction", "Vapor", std::nullopt, nullptr, {0.6, 0.3, 0.1}}};
    // A missing vapour fraction makes the mixing fail, and so does a missing phase value of a
    // mixture. Under Pure a gap in one component counts as 0, as long as some component has a
    // value. Fractions are mixed for Pure only, whereas enthalpy is mixed for both types. In the
    // flow row C gets 0.5 * 4 = 2.
    const struct {
        const char* label;
        std::vector<Stored> stored;
        Text name;
        Text phase;
        Text calcType;
        HRESULT hr;
        Values expected;
    } rows[] = {
        {"enthalpy of the mixture", phaseEnthalpies, "enthalpy", "Overall", nullptr, S_OK, {0}},
        {"lower-case labels", phaseEnthalpies, "Enthalpy", "overall", "mixture", S_OK, {0}},
        {"an overall value stored wins",
         {phaseEnthalpies[0],
          phaseEnthalpies[1],
          phaseEnthalpies[2],
          {"enthalpy", "Overall", {}, nullptr, {42}}},
         "enthalpy",
         "Overall",
         nullptr,
         S_OK,
         {42}},
        {"only for phase Overall", phaseEnthalpies, "enthalpy", "VL", nullptr, E_FAIL, {}},
        {"no vapour fraction",
         {phaseEnthalpies[1], phaseEnthalpies[2]},
         "enthalpy",
         "Overall",
         nullptr,
         E_FAIL,
         {}},
        {"no vapour enthalpy",
         {phaseEnthalpies[0], phaseEnthalpies[1]},
         "enthalpy",
         "Overall",
         nullptr,
         E_FAIL,
         {}},
        {"pure enthalpies per component",
         pureEnthalpies,
         "enthalpy",
         "Overall",
         "Pure",
         S_OK,
         {0, 10, 0}},
        {"pure, no vapour fraction",
         {pureEnthalpies[1], pureEnthalpies[2]},
         "enthalpy",
         "Overall",
         "Pure",
         E_FAIL,
         {}},
        {"pure, no component value",
         {pureEnthalpies[0]},
         "enthalpy",
         "Overall",
         "Pure",
         E_FAIL,
         {}},
        {"fractions, pure", phaseFractions, "fraction", "Overall", "Pure", S_OK, {0.4, 0.3, 0.3}},
        {"fractions, mixture", phaseFractions, "fraction", "Overall", "Mixture", E_FAIL, {}},
        {"fractions, no type", phaseFractions, "molFraction", "Overall", nullptr, E_FAIL, {}},
        {"flows, pure",
         {{"PhaseFraction", "Vapor", {}, nullptr, {0.5}},
          {"flow", "Vapor", Strings{"C"}, nullptr, {4}}},
         "molFlow",
         "Overall",
         "Pure",
         S_OK,
         {0, 0, 2}},
        {"other names are not mixed", phaseEnthalpies, "entropy", "Overall", nullptr, E_FAIL, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts with a new material, since a value left from the row before could
        // satisfy a request that is to fail.
        material = newMaterial();
        store(row.stored);
        const PropAnswer answer =
            getProp(row.name, row.phase, Strings{"A", "B", "C"}, row.calcType);
        EXPECT_EQ(row.hr, answer.hr);
        // Doubles are compared exactly here, so the phase fractions are 0.25 and 0.5, which a
        // double holds without rounding. Keep to such numbers when adding rows.
        EXPECT_EQ(row.expected, answer.values);
    }
}

TEST_F(PropertyRetrievalTest, TotalFlowIsTheSumOfTheComponentFlowsWhenNotStored)
{
    // C has no flow, so the sum over the three requested components is 1 + 2 + 0 = 3. Flows of
    // another phase are not used, and with no flow at all the call fails instead of answering 0.
    const Stored flows = {"flow", "Liquid", Strings{"A", "B"}, nullptr, {1, 2}};
    const struct {
        const char* label;
        std::vector<Stored> stored;
        Text phase;
        Text calcType;
        HRESULT hr;
        Values expected;
    } rows[] = {
        {"sum of the flows", {flows}, "Liquid", nullptr, S_OK, {3}},
        {"stored value",
         {flows, {"TotalFlow", "Liquid", {}, nullptr, {7}}},
         "Liquid",
         nullptr,
         S_OK,
         {7}},
        {"flows of the phase asked for", {flows}, "Vapor", nullptr, E_FAIL, {}},
        {"no flows", {}, "Liquid", nullptr, E_FAIL, {}},
        // Stored as a mixture value, so not found per component: summed instead.
        {"pure", {flows, {"TotalFlow", "Liquid", {}, "Pure", {7}}}, "Liquid", "Pure", S_OK, {3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        material = newMaterial();
        store(row.stored);
        // The three ids decide which flows are summed, but the answer is one number, even under
        // Pure.
        const PropAnswer answer =
            getProp("totalFlow", row.phase, Strings{"A", "B", "C"}, row.calcType);
        EXPECT_EQ(row.hr, answer.hr);
        EXPECT_EQ(row.expected, answer.values);
    }
}

TEST_F(PropertyRetrievalTest, MixtureCoefficientsAreKeptApartFromPureOnes)
{
    store({{"fugacityCoefficient", "Vapor", Strings{"A", "B"}, "Mixture", {0.9, 0.8}},
           {"activityCoefficient", "Liquid", Strings{"A"}, "Pure", {1.5}}});
    // A NULL calculation type means Mixture for these names. A value stored under one type is not
    // offered for the other: the call fails, even though the same name and phase hold numbers.
    const struct {
        Text name;
        Text phase;
        Text calcType;
        HRESULT hr;
        Values expected;
    } rows[] = {
        {"fugacityCoefficient", "Vapor", "Mixture", S_OK, {0.9, 0.8}},
        {"FugacityCoefficient", "Vapor", nullptr, S_OK, {0.9, 0.8}},
        {"fugacityCoefficient", "Vapor", "Pure", E_FAIL, {}},
        {"activityCoefficient", "Liquid", "Pure", S_OK, {1.5, 0}},
        {"activityCoefficient", "Liquid", "Mixture", E_FAIL, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " / " + (row.calcType ? row.calcType : "(NULL)"));
        const PropAnswer answer = getProp(row.name, row.phase, Strings{"A", "B"}, row.calcType);
        EXPECT_EQ(row.hr, answer.hr);
        EXPECT_EQ(row.expected, answer.values);
    }
}

TEST_F(PropertyRetrievalTest, ComponentConstantsComeFromThePackageInTheRequestedOrder)
{
    // Ids are matched here without regard to letter case, while ids of stored values are exact. A
    // trailing blank still counts, so "b " is unknown. An unknown id gives a single blank in its
    // place and does not fail the call, a repeated id is answered twice, and an empty list
    // succeeds with an empty answer. "compids" takes no notice of the ids requested.
    const struct {
        const char* label;
        Text name;
        Ids ids;
        Strings expected;
    } rows[] = {
        {"names", "name", Strings{"B", "x", "A"}, {"Beta", " ", "Alpha"}},
        {"ids without letter case", "Name", Strings{"c", "b "}, {"Gamma", " "}},
        {"formulae", "formula", Strings{"C"}, {"FC"}},
        {"CAS numbers", "casno", Strings{"A", "A"}, {"100-01-1", "100-01-1"}},
        {"the broker's components", "name", std::nullopt, {"Alpha", "Beta", "Gamma"}},
        {"compids: all of the package's", "compids", Strings{"x"}, {"A", "B", "C"}},
        {"no ids", "name", Strings{}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const PropAnswer answer = getProp(row.name, "Overall", row.ids, "Pure");
        ASSERT_EQ(S_OK, answer.hr);
        EXPECT_EQ(row.expected, answer.strings);
    }
}

// The package's lists are meant to be parallel; when they are not, nothing beyond a list is read.
TEST_F(PropertyRetrievalTest, ComponentConstantsOfLopsidedOrOddPackageLists)
{
    // B is requested before A, the reverse of the package's order. With ids A, B, C and one name,
    // B is found at index 1 but has no name there, so it reads " ". With the single id A, B is not
    // found at all and reads the same. Missing lists give E_FAIL, while the package's own error
    // code reaches the caller unchanged.
    const struct {
        const char* label;
        Strings ids;
        Strings names;
        ListForm form;
        HRESULT listResult;
        HRESULT hr;
        Strings expected;
    } rows[] = {
        {"names shorter than ids",
         {"A", "B", "C"},
         {"Alpha"},
         ListForm::Strings,
         S_OK,
         S_OK,
         {" ", "Alpha"}},
        {"ids shorter than names",
         {"A"},
         {"Alpha", "Beta"},
         ListForm::Strings,
         S_OK,
         S_OK,
         {" ", "Alpha"}},
        {"lists of VARIANTs",
         {"A", "B"},
         {"Alpha", "Beta"},
         ListForm::Variants,
         S_OK,
         S_OK,
         {"Beta", "Alpha"}},
        {"lists missing", {"A", "B"}, {"Alpha", "Beta"}, ListForm::Missing, S_OK, E_FAIL, {}},
        {"package failure",
         {"A", "B"},
         {"Alpha", "Beta"},
         ListForm::Strings,
         fakepackage::kCapeComputation,
         fakepackage::kCapeComputation,
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // These settings are shared state, so each row sets all four of them and takes nothing
        // over from the row before.
        behaviour().ids = row.ids;
        behaviour().names = row.names;
        behaviour().listForm = row.form;
        behaviour().componentListResult = row.listResult;
        const PropAnswer answer = getProp("name", "Overall", Strings{"B", "A"}, "Pure");
        EXPECT_EQ(row.hr, answer.hr);
        EXPECT_EQ(row.expected, answer.strings);
    }
}

// Only a pure-component request goes to the package; under another calculation type the name is
// an ordinary single value, answered as an empty string list when one is stored.
TEST_F(PropertyRetrievalTest, ConstantNamesOutsidePureAreSingleStoredValues)
{
    // Nothing is stored yet, so the name misses like any other single value and the package is not
    // asked in its place.
    EXPECT_EQ(E_FAIL, getProp("name", "Overall", Strings{"A"}, "Mixture").hr);
    store({{"name", "Overall", {}, "Mixture", {1}}});
    // getProp fills strings only when the result is an array of BSTRs and would fail the test for
    // most other types. Both lists being empty after a success thus shows that the stored 1 was
    // answered as a string array without elements.
    const PropAnswer answer = getProp("name", "Overall", Strings{"A"}, nullptr);
    EXPECT_EQ(S_OK, answer.hr);
    EXPECT_EQ(Strings{}, answer.strings);
    EXPECT_EQ(Values{}, answer.values);
    EXPECT_EQ(0, record().count("GetComponentList"));
}

TEST_F(PropertyRetrievalTest, ComponentIdArgumentForms)
{
    store({{"fraction", "Liquid", Strings{"A", "B", "C"}, nullptr, {0.1, 0.2, 0.7}}});
    Variant direct, variants, byReference, single, twoDimensional, referenceToEmpty, empty;
    brokertest::makeStringList({"C", "A"}, direct);
    brokertest::makeStringList({"C", "A"}, variants, true);
    // This VARIANT only points at the one in direct, which has to stay alive and unchanged while
    // the rows run.
    byReference->vt = VT_BYREF | VT_VARIANT;
    byReference->pvarVal = direct.get();
    single->vt = VT_BSTR;
    // Detaching gives the string to the VARIANT, as the temporary would otherwise free it at the
    // end of the line.
    single->bstrVal = brokertest::bstr("A").detach();
    SAFEARRAYBOUND bounds[2] = {{1, 0}, {1, 0}};
    twoDimensional->vt = VT_ARRAY | VT_BSTR;
    twoDimensional->parray = SafeArrayCreate(VT_BSTR, 2, bounds);
    referenceToEmpty->vt = VT_BYREF | VT_VARIANT;
    referenceToEmpty->pvarVal = empty.get();
    // A NULL id is "", and an id ends at its first null character.
    Variant oddIds, fromOne;
    // The list starts as C, C, A, and its first two elements are then replaced in place.
    brokertest::makeStringList({"C", "C", "A"}, oddIds);
    {
        const SafeArrayData<BSTR> items(oddIds->parray);
        // The array owns its strings, so the old one is freed before its slot is overwritten.
        SysFreeString(items.data()[0]);
        items.data()[0] = nullptr;
        SysFreeString(items.data()[1]);
        // SysAllocStringLen takes the length 3 as given and keeps the inner null character, where
        // SysAllocString would have stopped at "B".
        items.data()[1] = SysAllocStringLen(L"B\0C", 3);
    }
    // Two elements with lower bound 1. Index 0 does not exist in such an array, and the row
    // expects the error for a bad index, not the general E_FAIL.
    SAFEARRAYBOUND fromOneBounds = {2, 1};
    fromOne->vt = VT_ARRAY | VT_BSTR;
    fromOne->parray = SafeArrayCreate(VT_BSTR, 1, &fromOneBounds);
    // VT_EMPTY means the broker's components only when it is passed directly; a reference to it is
    // refused. In the odd list the NULL id has no value and reads 0, the second id is cut to "B"
    // and reads 0.2, and A reads 0.1.
    const struct {
        const char* label;
        // A reference, so that the rows use the VARIANTs built above and not copies of them.
        const Variant& ids;
        HRESULT hr;
        Values expected;
    } rows[] = {
        {"array of strings", direct, S_OK, {0.7, 0.1}},
        {"array of VARIANTs", variants, S_OK, {0.7, 0.1}},
        {"by reference", byReference, S_OK, {0.7, 0.1}},
        {"VT_EMPTY", empty, S_OK, {0.1, 0.2, 0.7}},
        {"a single string", single, E_FAIL, {}},
        {"two dimensions", twoDimensional, E_FAIL, {}},
        {"a reference to VT_EMPTY", referenceToEmpty, E_FAIL, {}},
        {"a NULL id and an id with a null character", oddIds, S_OK, {0, 0.2, 0.1}},
        {"an array indexed from 1", fromOne, DISP_E_BADINDEX, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Variant result;
        primeResult(result);
        EXPECT_EQ(row.hr, material->GetProp(text("fraction").get(), text("Liquid").get(),
                                            *row.ids.get(), nullptr, nullptr, result.get()));
        if (row.hr == S_OK) {
            EXPECT_EQ(row.expected, doublesOf(*result.get()));
        } else {
            EXPECT_TRUE(isPrimed(result));
        }
    }
    // A single value takes the ids too.
    setIndependent({"Temperature"}, {300});
    Variant result;
    // Temperature does not depend on components, yet a malformed id argument still makes the call
    // fail. The call after it shows that the value itself is there.
    EXPECT_EQ(E_FAIL, material->GetProp(text("Temperature").get(), text("Overall").get(),
                                        *single.get(), nullptr, nullptr, result.get()));
    EXPECT_EQ(S_OK, getProp("Temperature", "Overall", std::nullopt, nullptr).hr);
}

TEST_F(PropertyRetrievalTest, PerComponentAnswersStopAt512Components)
{
    Strings ids;
    // 600 components go past the limit of 512, and each flow equals its index, so a shifted or
    // dropped value would show.
    for (int i = 0; i < 600; ++i) ids.push_back("c" + std::to_string(i));
    setComponents(ids);
    Values values(600);
    for (int i = 0; i < 600; ++i) values[i] = i;
    // SetProp takes 512 values at most: the rest go in a second call.
    store({{"flow", "Vapor", Strings(ids.begin(), ids.begin() + 512), nullptr,
            Values(values.begin(), values.begin() + 512)},
           {"flow", "Vapor", Strings(ids.begin() + 512, ids.end()), nullptr,
            Values(values.begin() + 512, values.end())}});

    const PropAnswer flows = getProp("flow", "Vapor", std::nullopt, nullptr);
    ASSERT_EQ(S_OK, flows.hr);
    // The answer is cut to the first 512 values and still reports S_OK, so the caller gets no
    // error for the 88 components left out.
    EXPECT_EQ(Values(values.begin(), values.begin() + 512), flows.values);
    // The total flow sums every requested component.
    const PropAnswer total = getProp("TotalFlow", "Vapor", std::nullopt, nullptr);
    ASSERT_EQ(S_OK, total.hr);
    // The sum of 0 to 599 is 179700. A total limited to the first 512 flows would be 130816, so
    // the result proves that the limit does not apply to the sum.
    EXPECT_EQ(Values{599.0 * 600.0 / 2.0}, total.values);
}

// However many and however long the ids a call is given, each reaches the value stored for it.
TEST_F(PropertyRetrievalTest, LongIdListsReachTheSameValues)
{
    Strings ids;
    // The ids share their first 40 characters and differ only in the number at the end, so cutting
    // them short would make them collide.
    for (int i = 0; i < 300; ++i) ids.push_back(std::string(40, 'x') + std::to_string(i));
    Values values(300);
    for (int i = 0; i < 300; ++i) values[i] = i;
    store({{"flow", "Vapor", ids, nullptr, values}});
    EXPECT_EQ(values, getProp("flow", "Vapor", ids, nullptr).values);
    // Picking the last id before an early one shows that the values follow the ids given and not
    // the order in which they were stored.
    EXPECT_EQ((Values{299, 7}),
              getProp("flow", "Vapor", Strings{ids[299], ids[7]}, nullptr).values);
    // The same lookup with ids wrapped in VARIANTs, which is the other array form that GetProp
    // accepts.
    Variant asVariants;
    brokertest::makeStringList({ids[3], ids[250]}, asVariants, true);
    Variant result;
    ASSERT_EQ(S_OK, material->GetProp(text("flow").get(), text("Vapor").get(), *asVariants.get(),
                                      nullptr, nullptr, result.get()));
    EXPECT_EQ((Values{3, 250}), doublesOf(*result.get()));
}

TEST_F(PropertyRetrievalTest, MissingNameOrResultIsRefused)
{
    // Temperature is stored so that the second call would succeed with a result pointer. Its
    // failure can then come only from the null pointer.
    setIndependent({"Temperature"}, {300});
    Variant ids, result;
    primeResult(result);
    // A NULL name gives E_FAIL and leaves the result alone, while a missing result pointer has its
    // own code, E_INVALIDARG.
    EXPECT_EQ(E_FAIL, material->GetProp(nullptr, text("Overall").get(), *ids.get(), nullptr,
                                        nullptr, result.get()));
    EXPECT_TRUE(isPrimed(result));
    EXPECT_EQ(E_INVALIDARG, material->GetProp(text("Temperature").get(), text("Overall").get(),
                                              *ids.get(), nullptr, nullptr, nullptr));
}

}  // namespace
