// The package's lists and constants, through real COM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Bstr.h"
#include "ProductClasses.h"
#include "PackageTestFixture.h"
#include "SafeArrayData.h"

namespace {

using servertest::doubles;
using servertest::strings;

// Needs the class to be registered, because COM looks up both the ProgIDs and the CLSID. The
// versioned and the unversioned name have to lead to the same class.
TEST_F(PackageTest, CreatedByEitherProgIdAndByItsClsid)
{
    for (const wchar_t* progId : {L"Orvex.IdealPropertyPackage.1", L"Orvex.IdealPropertyPackage"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(progId)));
        CLSID clsid;
        ASSERT_EQ(S_OK, CLSIDFromProgID(progId, &clsid));
        EXPECT_TRUE(IsEqualCLSID(CLSID_IdealPropertyPackage, clsid));
    }
    // Created as IDispatch and then asked for ICapeIdentification, the way a host without the
    // early-bound interface at hand would start.
    ComPtr<IDispatch> created;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_IdealPropertyPackage, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDispatch, created.putVoid()));
    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, created.queryInterface(IID_ICapeIdentification, id));
    Bstr name;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    EXPECT_STREQ(L"Ideal", name.get());
}

TEST_F(PackageTest, PhaseAndPropertyLists)
{
    Variant phases, props;
    ASSERT_EQ(S_OK, package->GetPhaseList(phases.put()));
    EXPECT_EQ((std::vector<std::wstring>{L"Vapor", L"Liquid"}), strings(*phases.get()));
    ASSERT_EQ(S_OK, package->GetPropList(props.put()));
    // The comparison covers the order as well as the names, so adding, removing or moving a
    // property means changing this list.
    EXPECT_EQ(
        (std::vector<std::wstring>{L"enthalpy", L"entropy", L"heatCapacity", L"fugacityCoefficient",
                                   L"logFugacityCoefficient", L"kvalues", L"vaporPressure",
                                   L"molecularWeight", L"volume", L"density"}),
        strings(*props.get()));
    // A null output pointer has to be answered with E_POINTER; there is nowhere to put a result.
    EXPECT_EQ(static_cast<HRESULT>(E_POINTER), package->GetPhaseList(nullptr));
}

TEST_F(PackageTest, ComponentListGivesSixParallelListsOfAllComponents)
{
    Variant lists[6];
    // Incoming content is replaced, not leaked or appended to.
    for (Variant& v : lists) {
        // The content is a real BSTR owned by the VARIANT, so the method can clear it in the
        // regular way. The call below passes get() to hand the VARIANTs over still filled.
        v->vt = VT_BSTR;
        v->bstrVal = SysAllocString(L"old");
    }
    ASSERT_EQ(S_OK, package->GetComponentList(lists[0].get(), lists[1].get(), lists[2].get(),
                                              lists[3].get(), lists[4].get(), lists[5].get()));
    // The outputs are, in order: ids, formulae, names, boiling points, molecular weights and CAS
    // numbers. Positions 3 and 4 hold numbers, the others texts.
    const auto ids = strings(*lists[0].get()), formulae = strings(*lists[1].get()),
               names = strings(*lists[2].get()), cas = strings(*lists[5].get());
    const auto boiling = doubles(*lists[3].get()), weights = doubles(*lists[4].get());
    // Equal lengths are what makes the lists parallel: index i has to mean the same component in
    // all six. The assertions stop the test before a shorter list could be indexed.
    ASSERT_EQ(16u, ids.size());
    for (const auto* list : {&formulae, &names, &cas}) EXPECT_EQ(16u, list->size());
    ASSERT_EQ(16u, boiling.size());
    ASSERT_EQ(16u, weights.size());

    // Samples found by their id, so the test does not depend on the order of the components.
    // Carbon dioxide has no normal boiling point because at atmospheric pressure it sublimes.
    const struct {
        const wchar_t* id;
        const wchar_t* formula;
        double tb, mw;
        const wchar_t* cas;
    } rows[] = {
        {L"benzene", L"C6H6", 353.24, 78.114, L"71-43-2"},
        {L"water", L"H2O", 373.15, 18.015, L"7732-18-5"},
        {L"carbon dioxide", L"CO2", NAN, 44.01, L"124-38-9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.id)));
        const auto at = std::find(ids.begin(), ids.end(), row.id);
        ASSERT_NE(ids.end(), at);
        const std::size_t i = static_cast<std::size_t>(at - ids.begin());
        EXPECT_EQ(row.formula, formulae[i]);
        EXPECT_EQ(row.id, names[i]);
        EXPECT_EQ(row.cas, cas[i]);
        // Exact comparison is right here: the numbers are constants that are passed on, not
        // calculated.
        EXPECT_EQ(row.mw, weights[i]);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on the right answer.
        if (std::isnan(row.tb))
            EXPECT_TRUE(std::isnan(boiling[i])) << "no normal boiling point: NaN";
        else
            EXPECT_EQ(row.tb, boiling[i]);
    }

    // A marker in the first output. The missing pointer is the fifth, so the method has to check
    // all six before it writes the first; otherwise the marker would already be gone.
    Variant untouched;
    untouched->vt = VT_I4;
    untouched->lVal = 7;
    EXPECT_EQ(static_cast<HRESULT>(E_POINTER),
              package->GetComponentList(untouched.get(), lists[1].get(), lists[2].get(),
                                        lists[3].get(), nullptr, lists[5].get()));
    EXPECT_EQ(VT_I4, untouched.type()) << "nothing written when one output is missing";
}

TEST_F(PackageTest, UniversalConstantsNeedNoMaterial)
{
    // The second name is in capitals because constants, too, are looked up without regard to case.
    // The values belong together: 6.02214076e23 times 1.380649e-23 gives the gas constant
    // 8.31446261815324.
    TextList names({L"molarGasConstant", L"AVOGADROCONSTANT", L"boltzmannConstant"});
    Variant values;
    ASSERT_EQ(S_OK, package->GetUniversalConstant(nullptr, *names, values.put()));
    EXPECT_EQ((std::vector<double>{8.31446261815324, 6.02214076e23, 1.380649e-23}),
              doubles(*values.get()));

    // The first name is known and the second is not. One unknown name has to refuse the whole
    // request, so not even the gas constant is returned.
    TextList unknown({L"molarGasConstant", L"speedOfLight"});
    Variant untouched;
    EXPECT_EQ(kNotImplemented, package->GetUniversalConstant(nullptr, *unknown, untouched.get()));
    EXPECT_EQ(VT_EMPTY, untouched.type());
    EXPECT_TRUE(errorMentions(L"the universal constant 'speedOfLight' is not known"));
}

// Constant-major over the material's components, in the material's order.
TEST_F(PackageTest, ComponentConstantsFollowTheMaterialsComponents)
{
    // With two components, the value of constant c for component k stands at index 2c + k. The
    // critical pressure of toluene has c = 2 and k = 1, which is index 5: 4108000.
    TextList names({L"molecularWeight", L"criticalTemperature", L"criticalPressure",
                    L"acentricFactor", L"normalBoilingPoint"});
    Variant values;
    ASSERT_EQ(S_OK, package->GetComponentConstant(materialDispatch(), *names, values.put()));
    EXPECT_EQ((std::vector<double>{78.114, 92.141, 562.05, 591.75, 4895000, 4108000, 0.21, 0.264,
                                   353.24, 383.79}),
              doubles(*values.get()));
}

// The correlations' ranges, which tell a host why ValidityCheck calls a result extrapolated.
TEST_F(PackageTest, ComponentConstantsGiveTheCorrelationRanges)
{
    // Seven constants for two components give fourteen values. The vapour pressure range runs from
    // the triple point to the critical temperature, so for benzene 278.68 and 562.05 appear again
    // under other names.
    TextList names({L"triplePointTemperature", L"idealGasHeatCapacityTmin",
                    L"idealGasHeatCapacityTmax", L"vaporPressureTmin", L"VAPORPRESSURETMAX",
                    L"heatOfVaporizationTmin", L"heatOfVaporizationTmax"});
    Variant values;
    ASSERT_EQ(S_OK, package->GetComponentConstant(materialDispatch(), *names, values.put()));
    EXPECT_EQ((std::vector<double>{278.68, 178.18, 50, 50, 1000, 1000, 278.68, 178.18, 562.05,
                                   591.75, 278.68, 178.18, 562.05, 591.75}),
              doubles(*values.get()));
}

TEST_F(PackageTest, ComponentConstantFailuresNameTheCause)
{
    // Declared outside the table because a row holds a pointer to it, and because its reference
    // count is checked after the last row.
    FakeMaterialObject unknownComponent{{L"benzene", L"unobtainium"}};
    const struct {
        const char* label;
        IDispatch* material;
        std::vector<std::wstring> names;
        HRESULT expected;
        const wchar_t* mentions;
    } rows[] = {
        {"unknown constant",
         materialDispatch(),
         {L"molecularWeight", L"dipoleMoment"},
         kNotImplemented,
         L"the component constant 'dipoleMoment' is not known"},
        {"unknown component",
         &unknownComponent,
         {L"molecularWeight"},
         kInvalidArgument,
         L"unknown component 'unobtainium'"},
        {"no material",
         nullptr,
         {L"molecularWeight"},
         kInvalidArgument,
         L"does not implement ICapeThermoMaterialObject"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TextList names(row.names);
        Variant untouched;
        // The material is fine in the first row and the names are fine in the other two, so each
        // row fails for one reason only.
        EXPECT_EQ(row.expected,
                  package->GetComponentConstant(row.material, *names, untouched.get()));
        // The output must still be empty: a failed call may not leave half a list behind.
        EXPECT_EQ(VT_EMPTY, untouched.type());
        EXPECT_TRUE(errorMentions(row.mentions));
    }
    // Checked after the loop: the refusal must have released whatever references it took on the
    // way.
    EXPECT_EQ(1, unknownComponent.references());
}

// PropCheck answers from the names (in any case). Lists arrive as one text, as arrays of BSTR or
// of VARIANTs, by reference, or empty; other shapes are refused as invalid arguments.
TEST_F(PackageTest, PropCheckOfListsInTheShapesHostsSend)
{
    TextList texts({L"enthalpy", L"viscosity", L"KVALUES"});
    // One VARIANT for each shape a host may send, filled in below. The last three are the shapes
    // that have to be refused.
    Variant oneText, variants, byReference, empty, twoDimensional, integers, integer;
    oneText->vt = VT_BSTR;
    oneText->bstrVal = SysAllocString(L"entropy");
    variants->vt = VT_ARRAY | VT_VARIANT;
    variants->parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    for (LONG i = 0; i < 2; ++i) {
        VARIANT item;
        item.vt = VT_BSTR;
        item.bstrVal = SysAllocString(i == 0 ? L"enthalpy" : L"viscosity");
        SafeArrayPutElement(variants->parray, &i, &item);
        // SafeArrayPutElement stores a copy of the VARIANT together with its string, so this
        // original has to be cleared in each pass or its BSTR would leak.
        VariantClear(&item);
    }
    byReference->vt = VT_BYREF | VT_VARIANT;
    // Points at the list in texts without copying it, so texts has to outlive this VARIANT. The
    // cast is needed because pvarVal is not a pointer to const.
    byReference->pvarVal = const_cast<VARIANT*>(&*texts);
    // Each bound is an element count followed by a lower bound: one element, starting at 0, in
    // both dimensions.
    SAFEARRAYBOUND bounds[2] = {{1, 0}, {1, 0}};
    twoDimensional->vt = VT_ARRAY | VT_BSTR;
    // The element type is the accepted one, so only the number of dimensions can be the reason for
    // refusal. In the integer array below it is the other way round.
    twoDimensional->parray = SafeArrayCreate(VT_BSTR, 2, bounds);
    integers->vt = VT_ARRAY | VT_I4;
    integers->parray = SafeArrayCreateVector(VT_I4, 0, 1);
    integer->vt = VT_I4;
    integer->lVal = 5;

    const struct {
        const char* label;
        const VARIANT* list;
        HRESULT expected;
        std::vector<VARIANT_BOOL> answers;
        const wchar_t* mentions;
    } rows[] = {
        {"array of BSTR", &*texts, S_OK, {VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE}, nullptr},
        {"one text", oneText.get(), S_OK, {VARIANT_TRUE}, nullptr},
        {"array of VARIANT", variants.get(), S_OK, {VARIANT_TRUE, VARIANT_FALSE}, nullptr},
        {"by reference",
         byReference.get(),
         S_OK,
         {VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE},
         nullptr},
        {"empty", empty.get(), S_OK, {}, nullptr},
        {"two-dimensional",
         twoDimensional.get(),
         kInvalidArgument,
         {},
         L"must be a one-dimensional array"},
        {"array of integers",
         integers.get(),
         kInvalidArgument,
         {},
         L"the property names must hold texts"},
        {"an integer", integer.get(), kInvalidArgument, {}, L"the property names must hold texts"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Variant valid;
        // The material may be null, because the answer depends on the names alone.
        ASSERT_EQ(row.expected, package->PropCheck(nullptr, *row.list, valid.put()));
        // The refused shapes have no answers to compare; they end here, with an untouched output
        // and a message.
        if (FAILED(row.expected)) {
            EXPECT_EQ(VT_EMPTY, valid.type());
            EXPECT_TRUE(errorMentions(row.mentions));
            continue;
        }
        // An empty list is answered with an array of no elements, not with VT_EMPTY.
        ASSERT_EQ(VT_ARRAY | VT_BOOL, valid.type());
        SafeArrayData<VARIANT_BOOL> data(valid->parray);
        // The access to the array's data has to have succeeded before data() is read.
        ASSERT_EQ(S_OK, data.result());
        EXPECT_EQ(row.answers,
                  std::vector<VARIANT_BOOL>(data.data(), data.data() + row.answers.size()));
        EXPECT_EQ(row.answers.size(), valid->parray->rgsabound[0].cElements);
    }
}

// 0 valid, 1 a correlation extrapolated at the material's temperature, 2 not calculated.
TEST_F(PackageTest, ValidityCheckFollowsTheMaterialsTemperature)
{
    // 350 K lies inside the ranges of both components. 250 K is above toluene's lower limit of
    // 178.18 K but below benzene's 278.68 K, so one component out of range is enough for code 1.
    // The molecular weight does not depend on temperature and stays at 0; viscosity is not known
    // and gives 2 at both temperatures.
    const struct {
        double t;
        std::vector<LONG> expected;
    } rows[] = {{350, {0, 2, 0}}, {250, {1, 2, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.t);
        material.set(L"temperature", L"Overall", {row.t});
        TextList names({L"enthalpy", L"viscosity", L"molecularWeight"});
        Variant codes;
        ASSERT_EQ(S_OK, package->ValidityCheck(materialDispatch(), *names, codes.put()));
        ASSERT_EQ(VT_ARRAY | VT_I4, codes.type());
        SafeArrayData<LONG> data(codes->parray);
        // Three names were asked for, so three codes are read, in the order of the names.
        EXPECT_EQ(row.expected, std::vector<LONG>(data.data(), data.data() + 3));
    }
}

TEST_F(PackageTest, LateBoundListsAndIdentification)
{
    servertest::LateBoundCall phases;
    // No arguments are passed: the list that the early-bound call writes through its pointer comes
    // back here as the result of Invoke.
    servertest::invoke(package.get(), L"GetPhaseList", DISPATCH_METHOD, {}, phases);
    ASSERT_EQ(S_OK, phases.hr);
    EXPECT_EQ((std::vector<std::wstring>{L"Vapor", L"Liquid"}), strings(*phases.result.get()));

    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, package.queryInterface(IID_ICapeIdentification, id));
    servertest::LateBoundCall name;
    // The name is asked of the ICapeIdentification pointer, not of the package interface, and as a
    // property; early bound it is the method get_ComponentName.
    servertest::invoke(id.get(), L"ComponentName", DISPATCH_PROPERTYGET, {}, name);
    ASSERT_EQ(S_OK, name.hr);
    ASSERT_EQ(VT_BSTR, name.result.type());
    EXPECT_STREQ(L"Ideal", name.result->bstrVal);
}

}  // namespace
