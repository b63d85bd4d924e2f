// Our material object between components written by others: a unit operation that walks the
// phases and flashes a copy of its feed, and a property package that writes only what is there,
// answers constants in their own types and describes its failures only through ECapeUser. Each
// runs through a broker and real COM, with that package and with our reference package.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BrokerTestSupport.h"
#include "MaterialTestSupport.h"
#include "ServerTestEnv.h"
#include "ThirdPartyPackage.h"
#include "UnitOperationClient.h"

namespace {

using brokertest::bstr;
using brokertest::makeStringList;
using brokertest::narrow;
using brokertest::Strings;
using materialtest::doublesOf;
using materialtest::makeDoubles;

using Values = std::vector<double>;

// One row of test data that use() turns into a configured broker and a filled material, so the
// same test body can run against either package. The lists run in parallel: feed[i] is the mole
// fraction of components[i], so both need the same length and the fractions have to add up to 1.
struct PackageSetup {
    const char* label;
    // True makes use() name the stand-alone property server before the package. False leaves the
    // broker on the server it starts with.
    bool standAlone;
    const char* propertyPackage;
    Strings components;
    Values feed;             // mole fractions
    double temperature;      // K, two phases at 101325 Pa
    double coldTemperature;  // K, liquid only
};

// The fractions follow the component order: 0.4 benzene, 0.4 toluene, 0.2 o-xylene. Three
// components of unequal share let a test notice a result that was cut short or put in another
// order.
const PackageSetup kThirdParty = {"third-party package",
                                  true,
                                  thirdparty::kProgId,
                                  {"benzene", "toluene", "o-xylene"},
                                  {0.4, 0.4, 0.2},
                                  375.0,
                                  300.0};
const PackageSetup kReference = {"reference package", false, "Ideal", {"benzene", "toluene"},
                                 {0.5, 0.5},          368.0, 300.0};
// Both temperatures of each setup are chosen for this pressure. Changing it moves the boiling
// range, so 375 K or 368 K might no longer give two phases.
constexpr double kPressure = 101325.0;

class InteroperabilityTest : public RegisteredServerTest {
protected:
    // The base class sets up first, then the server and the package are registered, because use()
    // creates objects of both. The failure switch is a free function and not part of the fixture,
    // so it is cleared here and each test starts with flashes that can succeed.
    void SetUp() override
    {
        RegisteredServerTest::SetUp();
        ASSERT_EQ(S_OK, testenv::callDllRegisterServer());
        thirdparty::registerPackage();
        thirdparty::failNextFlashes(false);
    }

    // A broker with the package, its components and the phases Vapor and Liquid (and any
    // more), and a material object holding the feed at the setup's temperature.
    void use(const PackageSetup& setup, const Strings& phases = {"Vapor", "Liquid"})
    {
        // Replaces the fixture's broker and, further down, its material, so a test can call use()
        // once per setup and nothing stored for the previous package is carried over.
        broker = brokertest::newBroker();
        ASSERT_TRUE(broker);
        if (setup.standAlone) {
            ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("StandAlone.PropertyPackages").get()));
        }
        ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr(setup.propertyPackage).get()));
        Variant ids, phaseIds;
        makeStringList(setup.components, ids);
        makeStringList(phases, phaseIds);
        // The component list has to be in place before the feed is written. SetProp below names no
        // components, so its values are matched to this list by position.
        ASSERT_EQ(S_OK, broker->SetComponentIds(*ids.get()));
        ASSERT_EQ(S_OK, broker->SetPhaseIds(*phaseIds.get()));
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
        ComPtr<IDispatch> created;
        ASSERT_EQ(S_OK, materialTemplate->CreateMaterialObject(created.put()));
        ASSERT_EQ(S_OK, created.queryInterface(IID_ICapeThermoMaterialObject, material));
        setTemperature(setup.temperature);
        // The variant all is left empty on purpose: as the component argument it stands for the
        // broker's whole list. With the third-party setup the three feed values then go to
        // benzene, toluene and o-xylene in that order.
        Variant names, values, feed, all;
        makeStringList({"Pressure"}, names);
        makeDoubles({kPressure}, values);
        ASSERT_EQ(S_OK, material->SetIndependentVar(*names.get(), *values.get()));
        makeDoubles(setup.feed, feed);
        ASSERT_EQ(S_OK, material->SetProp(bstr("fraction").get(), bstr("Overall").get(), *all.get(),
                                          nullptr, bstr("mole").get(), *feed.get()));
    }

    // Changes the input only. Phase results stored by an earlier flash stay as they are until a
    // later flash succeeds, so a test has to call flash() before it reads results for the new
    // temperature.
    void setTemperature(double temperature)
    {
        Variant names, values;
        makeStringList({"Temperature"}, names);
        makeDoubles({temperature}, values);
        ASSERT_EQ(S_OK, material->SetIndependentVar(*names.get(), *values.get()));
    }

    // Returns the HRESULT instead of asserting on it, since some tests need the flash to fail, as
    // with the type "XY". The empty variant asks for no further properties beside the equilibrium
    // itself.
    HRESULT flash(const char* flashType = "TP")
    {
        Variant none;
        return material->CalcEquilibrium(bstr(flashType).get(), *none.get());
    }

    // NULL calculation type and basis, as packages and unit operations pass them.
    Values read(const char* property, const char* phase, const char* calcType = nullptr)
    {
        // The empty component argument asks for all components, so a per-component property comes
        // back in the order of the broker's list.
        Variant all, result;
        Bstr type = calcType ? bstr(calcType) : Bstr();
        EXPECT_EQ(S_OK, material->GetProp(bstr(property).get(), bstr(phase).get(), *all.get(),
                                          type.get(), nullptr, result.get()))
            << property << " " << phase;
        // A call that left the result empty gives an empty list. The caller then fails on its size
        // or value comparison, and doublesOf is not handed a variant without an array.
        return result.type() == VT_EMPTY ? Values{} : doublesOf(*result.get());
    }

    // The material holds its own reference to the broker. The fixture keeps this one so that tests
    // can still reach the broker directly.
    ComPtr<IThermoBroker> broker;
    ComPtr<ICapeThermoMaterialObject> material;
};

// The thread's error information after a failed call: description and source.
std::pair<std::string, std::string> threadError()
{
    // GetErrorInfo hands over the thread's error object and clears it. A second call after the
    // same failure therefore returns two empty strings, so a test that needs both texts has to
    // keep the pair.
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return {};
    Bstr description, source;
    info->GetDescription(description.put());
    info->GetSource(source.put());
    return {narrow(description.get()), narrow(source.get())};
}

// Takes the getter as a member pointer, so the string properties of ECapeUser share one check of
// the return code and one conversion. The getter allocates the BSTR and the local Bstr frees it.
std::string textOf(HRESULT (STDMETHODCALLTYPE ECapeUser::*getter)(BSTR*), ECapeUser& user)
{
    Bstr text;
    EXPECT_EQ(S_OK, (user.*getter)(text.put()));
    return narrow(text.get());
}

TEST_F(InteroperabilityTest, TheUnitOperationRunsWithEitherPackageAndTheEnergyBalanceCloses)
{
    constexpr double kDuty = 5000.0;  // J/mol
    for (const PackageSetup* setup : {&kThirdParty, &kReference}) {
        SCOPED_TRACE(setup->label);
        use(*setup);
        // The feed needs its phases before the unit operation runs, because the inlet states
        // checked below are read from this equilibrium.
        ASSERT_EQ(S_OK, flash());
        const unitop::Outcome outcome = unitop::run(*material.get(), kDuty);
        // If a call inside the unit operation fails, the message shows its name together with its
        // HRESULT in hex.
        EXPECT_EQ("", outcome.failedCall) << std::hex << outcome.hr;
        ASSERT_EQ(2u, outcome.inlet.size());
        for (const unitop::PhaseState& phase : outcome.inlet) {
            SCOPED_TRACE(phase.phase);
            // Strict bounds prove that the feed really is split. A fraction of exactly 0 or 1
            // would mean the temperature lies outside the two-phase range, and the run would no
            // longer cover two phases.
            EXPECT_GT(phase.fraction, 0.0);
            EXPECT_LT(phase.fraction, 1.0);
        }
        // The duty is positive and the feed is a mixture, which boils over a range of
        // temperatures. Adding heat must therefore raise the temperature even while both phases
        // are present.
        EXPECT_GT(outcome.outletTemperature, setup->temperature);
        // The outlet has to carry the inlet enthalpy plus 5000 J/mol. An inlet of 1000 J/mol, for
        // example, allows an outlet between 5999.999 and 6000.001.
        EXPECT_NEAR(outcome.inletEnthalpy + kDuty, outcome.outletEnthalpy, 1e-3);
        double outletFractions = 0;
        // Summed over whatever phases the outlet has. The added heat may leave one phase or two,
        // so the count is not checked, only that the fractions make a whole.
        for (const unitop::PhaseState& phase : outcome.outlet) outletFractions += phase.fraction;
        EXPECT_NEAR(1.0, outletFractions, 1e-9);
    }
}

// After a two-phase flash and a one-phase flash, the vanished phase reads 0, as does a phase of
// the broker's list the package never writes; a failed flash changes nothing.
TEST_F(InteroperabilityTest, APhaseAbsentAfterAFlashReadsZeroNeverAnEarlierFraction)
{
    // The order matters: the third-party package comes last because the steps after the loop go on
    // with its material, and only that package has the failure switch.
    for (const PackageSetup* setup : {&kReference, &kThirdParty}) {
        SCOPED_TRACE(setup->label);
        use(*setup, {"Vapor", "Liquid", "Liquid2"});
        ASSERT_EQ(S_OK, flash());
        const Values twoPhase = read("phaseFraction", "Vapor");
        ASSERT_EQ(1u, twoPhase.size());
        // The vapour fraction has to be above 0 here. Otherwise the 0 expected after the cold
        // flash could not be told from a value that was never written.
        EXPECT_GT(twoPhase[0], 0.0);
        EXPECT_EQ(Values{0.0}, read("phaseFraction", "Liquid2"));

        setTemperature(setup->coldTemperature);
        ASSERT_EQ(S_OK, flash());
        EXPECT_EQ(Values{0.0}, read("phaseFraction", "Vapor"));
        EXPECT_EQ(Values{1.0}, read("phaseFraction", "Liquid"));
    }

    // Liquid only now; a flash that fails at the two-phase temperature leaves that as it is.
    thirdparty::failNextFlashes(true);
    // At this temperature a successful flash gives a vapour fraction above 0, as the loop has just
    // shown. Reading 0 and 1 afterwards thus proves that the failed flash stored nothing, although
    // the temperature had already changed.
    setTemperature(kThirdParty.temperature);
    EXPECT_EQ(thirdparty::kCapeComputation, flash());
    thirdparty::failNextFlashes(false);
    EXPECT_EQ(Values{0.0}, read("phaseFraction", "Vapor"));
    EXPECT_EQ(Values{1.0}, read("phaseFraction", "Liquid"));
}

TEST_F(InteroperabilityTest, PerComponentResultsKeepEveryValue)
{
    use(kThirdParty);
    ASSERT_EQ(S_OK, flash());
    // Kept for the activity comparison below, and its size confirms that the composition itself
    // has one value per component.
    const Values x = read("fraction", "Liquid");
    ASSERT_EQ(3u, x.size());
    // The K-value is read under "Overall" because it relates the two phases to each other and
    // belongs to neither alone.
    const struct {
        const char* property;
        const char* phase;
    } rows[] = {{"kvalue", "Overall"},
                {"fugacity", "Vapor"},
                {"fugacity", "Liquid"},
                {"activity", "Liquid"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.property << " " << row.phase);
        const Values values = read(row.property, row.phase);
        ASSERT_EQ(3u, values.size());
        for (double value : values) EXPECT_GT(value, 0.0);
    }
    // This package reports activities equal to the mole fractions. The comparison is exact, since
    // the values are only stored and read back, and it also covers a calculation type given as
    // "Mixture" where the other reads pass NULL.
    EXPECT_EQ(x, read("activity", "Liquid", "Mixture"));
    // Equilibrium: the fugacities of the two phases agree component by component.
    const Values vapour = read("fugacity", "Vapor"), liquid = read("fugacity", "Liquid");
    // The tolerance is relative, so it suits light and heavy components alike: a fugacity of 50000
    // may differ by 0.05, one of 5000 by 0.005.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(vapour[i], liquid[i], 1e-6 * vapour[i]);
}

TEST_F(InteroperabilityTest, ComponentConstantsKeepTheTypesThePackageGaveThem)
{
    use(kThirdParty);
    Variant mixed, numbers, ids, answer;
    makeStringList({"casRegistryNumber", "molecularWeight"}, mixed);
    makeStringList({"molecularWeight"}, numbers);
    // The ids differ from the broker's list on purpose. The o-xylene is third there but first
    // here, "BENZENE" is in another case, and "unknown" is not in the list at all.
    makeStringList({"o-xylene", "BENZENE", "unknown"}, ids);
    ASSERT_EQ(S_OK, material->GetComponentConstant(*mixed.get(), *ids.get(), answer.get()));
    ASSERT_EQ(VT_ARRAY | VT_VARIANT, answer.type());
    // Two constants for three ids give six answers, grouped by constant: element i belongs to
    // constant i / 3 and component i % 3. Element 4 is constant 1, component 1, the molecular
    // weight 78.11 of benzene. The unknown component gets the number 0.0 in both groups, even
    // where the others have text.
    const struct {
        VARTYPE vt;
        const char* text;
        double number;
    } expected[] = {{VT_BSTR, "95-47-6", 0},  {VT_BSTR, "71-43-2", 0}, {VT_R8, nullptr, 0.0},
                    {VT_R8, nullptr, 106.17}, {VT_R8, nullptr, 78.11}, {VT_R8, nullptr, 0.0}};
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(answer->parray, 1, &lower);
    SafeArrayGetUBound(answer->parray, 1, &upper);
    EXPECT_EQ(0, lower);
    ASSERT_EQ(5, upper);
    for (LONG i = 0; i <= upper; ++i) {
        SCOPED_TRACE(i);
        // SafeArrayGetElement copies the element, including its BSTR. A new Variant in each pass
        // takes ownership of that copy and frees it.
        Variant element;
        ASSERT_EQ(S_OK, SafeArrayGetElement(answer->parray, &i, element.get()));
        ASSERT_EQ(expected[i].vt, element.type());
        // A row without text marks a numeric answer. The type has been asserted just above, so the
        // union member read here is the one that is set.
        if (expected[i].text)
            EXPECT_EQ(expected[i].text, narrow(element->bstrVal));
        else
            EXPECT_EQ(expected[i].number, element->dblVal);
    }

    // Asked for numbers alone, the unknown id still keeps its place: three ids give three values,
    // with 0.0 last.
    Variant weights;
    ASSERT_EQ(S_OK, material->GetComponentConstant(*numbers.get(), *ids.get(), weights.get()));
    EXPECT_EQ((Values{106.17, 78.11, 0.0}), doublesOf(*weights.get()));
}

TEST_F(InteroperabilityTest, UniversalConstantsAndChecksAreThePackagesAnswers)
{
    use(kThirdParty);
    Variant gas, properties, constants, valid;
    makeStringList({"molarGasConstant"}, gas);
    makeStringList({"enthalpy", "viscosity"}, properties);
    ASSERT_EQ(S_OK, material->GetUniversalConstant(*gas.get(), constants.get()));
    ASSERT_EQ(VT_ARRAY | VT_VARIANT, constants.type());
    LONG first = 0;
    Variant r;
    ASSERT_EQ(S_OK, SafeArrayGetElement(constants->parray, &first, r.get()));
    // Compared exactly, because the package's own constant must pass through unchanged. A constant
    // with other digits put in on the way would not match.
    EXPECT_EQ(8.314472, r->dblVal);

    ASSERT_EQ(S_OK, material->PropCheck(*properties.get(), valid.get()));
    ASSERT_EQ(VT_ARRAY | VT_BOOL, valid.type());
    // Starts as VARIANT_FALSE, so the TRUE expected for enthalpy can only come from the returned
    // array. Answers stand in the order of the names: enthalpy first, viscosity second.
    VARIANT_BOOL answers[2] = {};
    for (LONG i = 0; i < 2; ++i) SafeArrayGetElement(valid->parray, &i, &answers[i]);
    EXPECT_EQ(VARIANT_TRUE, answers[0]);
    EXPECT_EQ(VARIANT_FALSE, answers[1]);
}

// A package that describes its failure only through ECapeUser on itself: the host finds the
// description as the thread's error information, and the CAPE-OPEN way on the material object.
TEST_F(InteroperabilityTest, APackagesDescriptionReachesTheHostBothWays)
{
    use(kThirdParty);
    Variant properties, valid;
    makeStringList({"enthalpy"}, properties);
    // The calls are stored as functions so that each failure happens inside the loop, after the
    // thread's error has been cleared. Both rows use the same material, so the second also shows
    // that a new failure replaces the description kept from the first.
    const struct {
        const char* operation;
        HRESULT code;
        std::function<HRESULT()> call;
        const char* description;
    } rows[] = {
        {"ValidityCheck", thirdparty::kCapeNoImplementation,
         [&] { return material->ValidityCheck(*properties.get(), valid.get()); },
         "ValidityCheck: the property package failed: validity checks are not implemented"},
        {"CalcEquilibrium", thirdparty::kCapeNoImplementation, [&] { return flash("XY"); },
         "CalcEquilibrium: the property package failed: no XY flash"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.operation);
        // Clears what an earlier call or pass may have left, so the text read below must come from
        // this row's call.
        SetErrorInfo(0, nullptr);
        ASSERT_EQ(row.code, row.call());
        ComPtr<ISupportErrorInfo> support;
        ASSERT_EQ(S_OK, material.queryInterface(IID_ISupportErrorInfo, support));
        // A COM host asks this before it relies on the thread's error information. S_OK tells it
        // that the information belongs to this interface.
        EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID_ICapeThermoMaterialObject));
        // The text is built from the method's name, a fixed middle part and the package's own
        // words. For the second row the package supplies "no XY flash".
        EXPECT_EQ(row.description, threadError().first);

        ComPtr<ECapeUser> user;
        ComPtr<ECapeRoot> root;
        ASSERT_EQ(S_OK, material.queryInterface(IID_ECapeUser, user));
        ASSERT_EQ(S_OK, material.queryInterface(IID_ECapeRoot, root));
        LONG code = 0;
        ASSERT_EQ(S_OK, user->get_code(&code));
        // The code kept on the object is the HRESULT the method returned, so a host that lost the
        // return value can still get it here.
        EXPECT_EQ(row.code, code);
        EXPECT_EQ(row.description, textOf(&ECapeUser::get_description, *user.get()));
        EXPECT_EQ("ICapeThermoMaterialObject", textOf(&ECapeUser::get_interfaceName, *user.get()));
        EXPECT_EQ(row.operation, textOf(&ECapeUser::get_operation, *user.get()));
        EXPECT_EQ("Orvex.Quorvix.MaterialObject", textOf(&ECapeUser::get_scope, *user.get()));
        // Only a fragment is searched for, so the rest of the text may change without breaking the
        // test.
        EXPECT_NE(std::string::npos,
                  textOf(&ECapeUser::get_moreInfo, *user.get()).find("through ECapeUser"));
        Bstr name;
        ASSERT_EQ(S_OK, root->get_name(name.put()));
        // The name follows from the error code and not from the method. Both rows fail with
        // kCapeNoImplementation and therefore share one name.
        EXPECT_EQ("ECapeNoImpl", narrow(name.get()));
    }
}

// The material's own failures are described the same way, early and late bound.
TEST_F(InteroperabilityTest, OurOwnFailuresNameTheMethodAndTheCause)
{
    use(kThirdParty);
    // Before any failure there is nothing to describe.
    ComPtr<ECapeUser> fresh;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ECapeUser, fresh));
    // Starts at -1, so reading S_OK shows that get_code wrote the value.
    LONG code = -1;
    ASSERT_EQ(S_OK, fresh->get_code(&code));
    EXPECT_EQ(S_OK, code);
    EXPECT_EQ("", textOf(&ECapeUser::get_description, *fresh.get()));

    SetErrorInfo(0, nullptr);
    Variant all, result;
    // GetProp reads what is stored and does not calculate. No viscosity was ever written for this
    // material, so the call fails.
    EXPECT_EQ(E_FAIL, material->GetProp(bstr("viscosity").get(), bstr("Vapor").get(), *all.get(),
                                        nullptr, nullptr, result.get()));
    // Both texts are taken in one call because reading them clears the thread's error. The
    // description is needed again at the end for the late-bound comparison.
    const auto [description, source] = threadError();
    EXPECT_EQ("GetProp: no value of 'viscosity' is stored for phase 'Vapor'", description);
    EXPECT_EQ("Orvex.Quorvix", source);
    ComPtr<ECapeUser> user;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ECapeUser, user));
    EXPECT_EQ("GetProp", textOf(&ECapeUser::get_operation, *user.get()));
    ComPtr<ECapeRoot> root;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ECapeRoot, root));
    Bstr name;
    ASSERT_EQ(S_OK, root->get_name(name.put()));
    // A plain E_FAIL is reported under the general name, unlike the package's own code in the test
    // before.
    EXPECT_EQ("ECapeUnknown", narrow(name.get()));

    // Late bound, ECapeUser's own IDispatch answers by name (IID_IDispatch itself gives the
    // material interface).
    IDispatch* dispatch = user.get();
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"description")};
    ASSERT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    // The dispatch id comes from the type information of ECapeUser. Late-bound clients may store
    // it, so it has to stay 2.
    EXPECT_EQ(2, id);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    Variant text;
    ASSERT_EQ(S_OK, dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, text.get(),
                                     nullptr, nullptr));
    ASSERT_EQ(VT_BSTR, text.type());
    // The property and the thread's error information must give the same text for the same
    // failure.
    EXPECT_EQ(description, narrow(text->bstrVal));
}

}  // namespace
