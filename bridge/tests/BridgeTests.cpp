// A CAPE-OPEN 1.1 package behind our broker and material object, through real COM: the package
// double of fakes/Package11 is reached through its manager (and as a stand-alone class), a 0.9.3
// host flashes, calculates and asks for constants exactly as with a 0.9.3 package, the package's
// failures reach the host, malformed calls get clear codes, and nothing outlives the broker.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "BrokerTestSupport.h"
#include "CapeOpen11_h.h"
#include "HostMaterial.h"
#include "IdealMixture.h"
#include "MaterialTestSupport.h"
#include "Package11.h"
#include "UnitOperationClient.h"

namespace {

using brokertest::bstr;
using brokertest::makeStringList;
using brokertest::narrow;
using brokertest::Strings;
using brokertest::stringsOf;
using materialtest::doublesOf;
using materialtest::makeDoubles;

using Values = std::vector<double>;

constexpr HRESULT kCapeNoImpl = package11::kCapeNoImpl;
constexpr HRESULT kCapeInvalidArgument = package11::kCapeInvalidArgument;
constexpr double kPressure = 101325.0;
// One mole fraction for each entry of kComponents, in that order; they add up to 1.
const Values kFeed = {0.4, 0.4, 0.2};
const Strings kComponents = {"benzene", "toluene", "o-xylene"};

ideal::Components modelComponents()
{
    return {&ideal::kComponents[0], &ideal::kComponents[1], &ideal::kComponents[2]};
}

// GetErrorInfo hands over the thread's error object and clears it, so a description can be read
// once per failing call. With no error object it answers S_FALSE, and the result is an empty text.
std::string threadErrorDescription()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return {};
    Bstr description;
    info->GetDescription(description.put());
    return narrow(description.get());
}

// Public: the rows of the table tests call it. Each test has an installation directory of its own
// for package files.
class BridgeTest : public brokertest::InstallDirTest {
public:
    void SetUp() override
    {
        brokertest::InstallDirTest::SetUp();
        package11::registerClasses();
        package11::reset();
    }

    // The material and the broker are released before the double is reset, so what their release
    // does to the package still meets the state of the test that made them. The base class goes
    // last, after everything built on its setup.
    void TearDown() override
    {
        material.reset();
        broker.reset();
        package11::reset();
        brokertest::InstallDirTest::TearDown();
    }

    // A broker with the 1.1 manager (or the stand-alone package class), the three components
    // and the phases Vapor and Liquid, and a material holding the feed at t and 1 atm.
    void use(bool standAlone = false, double t = 375.0)
    {
        // Calling use() again starts over with a new broker and material, but leaves the double's
        // record alone, so counts run on over several calls. A failed ASSERT ends only this
        // helper; the test itself goes on after it.
        broker = brokertest::newBroker();
        ASSERT_TRUE(broker);
        // The two routes differ in a pair of names: the manager's ProgID with the name of one of
        // its packages, or a fixed server name with the ProgID of the package class itself.
        ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr(standAlone ? "StandAlone.PropertyPackages"
                                                                  : package11::kManagerProgId)
                                                      .get()));
        ASSERT_EQ(
            S_OK,
            broker->SetPropertyPackageName(
                bstr(standAlone ? package11::kPackageProgId : package11::kPackageName).get()));
        Variant ids, phaseIds;
        makeStringList(kComponents, ids);
        makeStringList({"Vapor", "Liquid"}, phaseIds);
        ASSERT_EQ(S_OK, broker->SetComponentIds(*ids.get()));
        ASSERT_EQ(S_OK, broker->SetPhaseIds(*phaseIds.get()));
        material = newMaterial();
        ASSERT_TRUE(material);
        setOverall("Temperature", t);
        setOverall("Pressure", kPressure);
        // all stays empty and stands for every component, so the three feed values go to the three
        // ids in order.
        Variant all, feed;
        makeDoubles(kFeed, feed);
        ASSERT_EQ(S_OK, material->SetProp(bstr("fraction").get(), bstr("Overall").get(), *all.get(),
                                          nullptr, bstr("mole").get(), *feed.get()));
    }

    // The broker doubles as the material template. What it creates comes back as IDispatch and is
    // then asked for the material interface. A step that fails leaves the result empty, so callers
    // check it before use.
    ComPtr<ICapeThermoMaterialObject> newMaterial()
    {
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        EXPECT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
        ComPtr<IDispatch> created;
        ComPtr<ICapeThermoMaterialObject> result;
        if (materialTemplate && SUCCEEDED(materialTemplate->CreateMaterialObject(created.put())))
            created.queryInterface(IID_ICapeThermoMaterialObject, result);
        return result;
    }

    void setOverall(const char* variable, double value)
    {
        Variant names, values;
        makeStringList({variable}, names);
        makeDoubles({value}, values);
        ASSERT_EQ(S_OK, material->SetIndependentVar(*names.get(), *values.get()));
    }

    // Writes on a mole basis for all components. A scalar such as a phase fraction is a list of
    // one; "fraction" takes one value per component.
    void set(const char* property, const char* phase, const Values& values)
    {
        Variant all, list;
        makeDoubles(values, list);
        ASSERT_EQ(S_OK, material->SetProp(bstr(property).get(), bstr(phase).get(), *all.get(),
                                          nullptr, bstr("mole").get(), *list.get()));
    }

    // An answer of VT_EMPTY becomes an empty list. GoogleTest allows ASSERT only in functions
    // returning void, so a failed read is noted with EXPECT and the function still returns.
    Values read(const char* property, const char* phase)
    {
        Variant all, result;
        EXPECT_EQ(S_OK, material->GetProp(bstr(property).get(), bstr(phase).get(), *all.get(),
                                          nullptr, nullptr, result.get()))
            << property << " " << phase;
        return result.type() == VT_EMPTY ? Values{} : doublesOf(*result.get());
    }

    // Returns 0.0 when there is no value, but the size check has failed by then, so a caller that
    // expects 0 does not pass by accident.
    double one(const char* property, const char* phase)
    {
        const Values values = read(property, phase);
        EXPECT_EQ(1u, values.size()) << property << " " << phase;
        return values.empty() ? 0.0 : values[0];
    }

    HRESULT flash(const char* flashType)
    {
        Variant none;
        return material->CalcEquilibrium(bstr(flashType).get(), *none.get());
    }

    // A null calcType goes out as a NULL BSTR. The code is returned unchecked, because some tests
    // want a refusal.
    HRESULT calcProp(const Strings& properties, const Strings& phases, const char* calcType)
    {
        Variant props, phaseList;
        makeStringList(properties, props);
        makeStringList(phases, phaseList);
        const Bstr type = calcType ? bstr(calcType) : Bstr();
        return material->CalcProp(*props.get(), *phaseList.get(), type.get());
    }

    // Gets the broker's package as a host would, by its 0.9.3 interface. The reference must be
    // gone before a test checks that the module can unload.
    ComPtr<ICapeThermoPropertyPackage> adapter()
    {
        ComPtr<IDispatch> package;
        EXPECT_EQ(S_OK, broker->GetPropertyPackage(package.put()));
        ComPtr<ICapeThermoPropertyPackage> result;
        if (package) package.queryInterface(IID_ICapeThermoPropertyPackage, result);
        return result;
    }

    void expectNear(const Values& expected, const Values& actual, double tolerance)
    {
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], tolerance) << "at " << i;
    }

    ComPtr<IThermoBroker> broker;
    ComPtr<ICapeThermoMaterialObject> material;
};

// Each flash gives the package's numbers, and the phase the package calls "Gas" is our Vapor.
TEST_F(BridgeTest, FlashesThroughTheManagerGiveThePackagesNumbers)
{
    // The expected numbers come from the ideal model, run with the same feed. The two asserts make
    // sure that both phases exist at 375 K and kPressure, so that there are two compositions to
    // compare.
    const ideal::Components cs = modelComponents();
    const ideal::Flash tp = ideal::flashTP(cs, kFeed, 375.0, kPressure);
    ASSERT_GT(tp.beta, 0.0);
    ASSERT_LT(tp.beta, 1.0);
    // The material starts at 375 K, while this enthalpy belongs to 380 K: the PH flash has to move
    // the temperature to pass.
    const double targetEnthalpy =
        ideal::totalEnthalpy(cs, ideal::flashTP(cs, kFeed, 380.0, kPressure));
    // Each fixes the vapour fraction and solves for what is left: the pressure at 375 K and 0.25,
    // the temperature at 101325 Pa and 0.75.
    const ideal::Flash tvf = ideal::flashTVF(cs, kFeed, 375.0, 0.25);
    const ideal::Flash pvf = ideal::flashPVF(cs, kFeed, kPressure, 0.75);

    // use() has already set temperature, pressure and feed, so specify adds just what a flash type
    // needs beyond these. TP needs nothing more. TVF must replace the starting pressure and PVF
    // the starting temperature.
    const struct {
        const char* flashType;
        std::function<void(BridgeTest&)> specify;
        double temperature, pressure, vapourFraction;
    } rows[] = {
        {"TP", [](BridgeTest&) {}, 375.0, kPressure, tp.beta},
        {"PH", [&](BridgeTest& t) { t.set("enthalpy", "Overall", {targetEnthalpy}); }, 380.0,
         kPressure, ideal::flashTP(cs, kFeed, 380.0, kPressure).beta},
        {"TVF", [](BridgeTest& t) { t.set("phaseFraction", "Vapor", {0.25}); }, 375.0, tvf.pressure,
         0.25},
        {"PVF", [](BridgeTest& t) { t.set("phaseFraction", "Vapor", {0.75}); }, pvf.temperature,
         kPressure, 0.75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flashType);
        use();
        row.specify(*this);
        ASSERT_EQ(S_OK, flash(row.flashType)) << threadErrorDescription();
        // Relative tolerances: about 0.0004 K at 375 K and 0.1 Pa at 101325 Pa.
        EXPECT_NEAR(row.temperature, one("temperature", "Overall"), 1e-6 * row.temperature);
        EXPECT_NEAR(row.pressure, one("pressure", "Overall"), 1e-6 * row.pressure);
        EXPECT_NEAR(row.vapourFraction, one("phaseFraction", "Vapor"), 1e-6);
        EXPECT_NEAR(1 - row.vapourFraction, one("phaseFraction", "Liquid"), 1e-6);
        // The compositions are held against a model flash at the temperature and pressure the
        // package arrived at, so a deviation the checks above allow does not count against them a
        // second time.
        const ideal::Flash expected =
            ideal::flashTP(cs, kFeed, one("temperature", "Overall"), one("pressure", "Overall"));
        expectNear(expected.y, read("fraction", "Vapor"), 1e-5);
        expectNear(expected.x, read("fraction", "Liquid"), 1e-5);
    }
    // Every request handed the package the material and took it back.
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);
    // One flash for each of the four rows; the record runs on over the repeated use().
    EXPECT_EQ(4, package11::record().presentPhaseCalls);
}

// A phase the package leaves out reads 0 afterwards, never a fraction of an earlier flash; so does
// a phase the package lists as present with nothing in it.
TEST_F(BridgeTest, PhasesAbsentAfterAFlashHavePhaseFractionZero)
{
    for (bool listedEmpty : {false, true}) {
        SCOPED_TRACE(listedEmpty ? "listed present, empty" : "not listed");
        use();
        package11::behaviour().listEmptyPhasesPresent = listedEmpty;
        ASSERT_EQ(S_OK, flash("TP"));
        // Without a vapour fraction above 0 here, the second flash could not show that an old
        // value is replaced.
        EXPECT_GT(one("phaseFraction", "Vapor"), 0.0);
        // At 300 K the feed is all liquid, and the fractions are compared exactly, with no
        // tolerance for a remainder.
        setOverall("Temperature", 300.0);
        ASSERT_EQ(S_OK, flash("TP"));
        EXPECT_EQ(0.0, one("phaseFraction", "Vapor"));
        EXPECT_EQ(1.0, one("phaseFraction", "Liquid"));
    }
}

// Phases are ours by their state of aggregation, in the package's order: a second liquid listed
// first is Liquid, and the package's "Liquid" becomes Liquid2. It never forms: it reads 0.
TEST_F(BridgeTest, ASecondLiquidGetsAnIdOfItsOwn)
{
    // Set before use(), so that it holds before the package's phase list is read; the phases are
    // read once, when the package is adapted.
    package11::behaviour().secondLiquid = true;
    use();
    const ComPtr<ICapeThermoPropertyPackage> package = adapter();
    ASSERT_TRUE(package);
    Variant phases;
    ASSERT_EQ(S_OK, package->GetPhaseList(phases.get()));
    // The package lists a liquid, its gas and then "Liquid". PackagePhases::load() counts liquids
    // in that order, so the last of the three gets the number 2.
    EXPECT_EQ((Strings{"Liquid", "Vapor", "Liquid2"}), stringsOf(*phases.get()));
    ASSERT_EQ(S_OK, flash("TP")) << threadErrorDescription();
    const double vapour = one("phaseFraction", "Vapor");
    EXPECT_GT(vapour, 0.0);
    // All the liquid is in the package's own "Liquid", so Liquid2 takes what the vapour leaves,
    // although use() named only Vapor and Liquid to the broker.
    EXPECT_NEAR(1 - vapour, one("phaseFraction", "Liquid2"), 1e-9);
    EXPECT_EQ(0.0, one("phaseFraction", "Liquid"));
}

// Calculates on the result of a flash and checks both the numbers and the phase each result is
// stored on. The flash comes first because it gives the phases the compositions that the
// calculations work on.
TEST_F(BridgeTest, CalcPropGivesEachPhasesEnthalpyAndTheKValues)
{
    use();
    ASSERT_EQ(S_OK, flash("TP"));
    ASSERT_EQ(S_OK, calcProp({"enthalpy"}, {"Vapor", "Liquid"}, "Mixture"))
        << threadErrorDescription();
    const ideal::Components cs = modelComponents();
    const ideal::Flash f = ideal::flashTP(cs, kFeed, 375.0, kPressure);
    // The model is told the phase by a flag, true for vapour, and gets that phase's composition: y
    // for the vapour, x for the liquid.
    EXPECT_NEAR(ideal::phaseEnthalpy(cs, f.y, true, 375.0), one("enthalpy", "Vapor"), 1e-6);
    EXPECT_NEAR(ideal::phaseEnthalpy(cs, f.x, false, 375.0), one("enthalpy", "Liquid"), 1e-6);

    // Overall: mixed from the phases with material, as a 0.9.3 package answers it.
    ASSERT_EQ(S_OK, calcProp({"enthalpy"}, {"Overall"}, "Mixture")) << threadErrorDescription();
    // An overall enthalpy can be mixed from the phases by their fractions. A fugacity cannot, so
    // the same request for it is refused.
    EXPECT_NEAR(ideal::totalEnthalpy(cs, f), one("enthalpy", "Overall"), 1e-6);
    EXPECT_EQ(kCapeInvalidArgument, calcProp({"fugacity"}, {"Overall"}, "Mixture"));

    // Named as two phases, the pair has its K-values stored on Overall, the default twoPhaseId of
    // a PackageScope. Named as the one phase "VaporLiquid", it has them stored under that name.
    ASSERT_EQ(S_OK, calcProp({"kvalue"}, {"Vapor", "Liquid"}, nullptr)) << threadErrorDescription();
    expectNear(f.k, read("kvalue", "Overall"), 1e-9);

    // As a 0.9.3 package does: stored on the one phase the host named.
    ASSERT_EQ(S_OK, calcProp({"kvalue"}, {"VaporLiquid"}, "Mixture")) << threadErrorDescription();
    expectNear(f.k, read("kvalue", "VaporLiquid"), 1e-9);
}

// Covers the answers that need no flash: constants, lists, property checks and the package's name.
// The type of a VARIANT is asserted before a member of its union is read.
TEST_F(BridgeTest, ConstantsAndListsAreThePackagesUnderOurPhaseIds)
{
    use();
    Variant mixed, ids, answer;
    makeStringList({"casRegistryNumber", "molecularWeight"}, mixed);
    // Asked in another order than the broker's and with benzene in capitals: the answers follow
    // the request, and ids match without letter case.
    makeStringList({"o-xylene", "BENZENE"}, ids);
    ASSERT_EQ(S_OK, material->GetComponentConstant(*mixed.get(), *ids.get(), answer.get()))
        << threadErrorDescription();
    // Two properties of two components make four answers, in an array of VARIANTs because CAS
    // numbers are texts and weights are numbers. Index 0 is the CAS number of o-xylene, index 3
    // the weight of benzene.
    ASSERT_EQ(VT_ARRAY | VT_VARIANT, answer.type());
    Variant cas, weight;
    LONG at = 0;
    ASSERT_EQ(S_OK, SafeArrayGetElement(answer->parray, &at, cas.get()));
    at = 3;
    ASSERT_EQ(S_OK, SafeArrayGetElement(answer->parray, &at, weight.get()));
    ASSERT_EQ(VT_BSTR, cas.type());
    EXPECT_EQ("95-47-6", narrow(cas->bstrVal));
    ASSERT_EQ(VT_R8, weight.type());
    EXPECT_EQ(78.11, weight->dblVal);

    Variant names, constants;
    makeStringList({"molarGasConstant", "avogadroConstant"}, names);
    ASSERT_EQ(S_OK, material->GetUniversalConstant(*names.get(), constants.get()));
    ASSERT_EQ(VT_ARRAY | VT_VARIANT, constants.type());
    Variant r;
    at = 0;
    ASSERT_EQ(S_OK, SafeArrayGetElement(constants->parray, &at, r.get()));
    ASSERT_EQ(VT_R8, r.type());
    EXPECT_EQ(ideal::kGasConstant, r->dblVal);

    const ComPtr<ICapeThermoPropertyPackage> package = adapter();
    ASSERT_TRUE(package);
    Variant phases, compIds, formulae, compNames, boiling, weights, casNumbers;
    ASSERT_EQ(S_OK, package->GetPhaseList(phases.get()));
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), stringsOf(*phases.get()));
    ASSERT_EQ(S_OK, package->GetComponentList(compIds.get(), formulae.get(), compNames.get(),
                                              boiling.get(), weights.get(), casNumbers.get()));
    EXPECT_EQ(kComponents, stringsOf(*compIds.get()));
    EXPECT_EQ((Strings{"71-43-2", "108-88-3", "95-47-6"}), stringsOf(*casNumbers.get()));
    EXPECT_EQ((Values{78.11, 92.14, 106.17}), doublesOf(*weights.get()));

    Variant props, valid, list;
    makeStringList({"enthalpy", "kvalue", "viscosity"}, props);
    ASSERT_EQ(S_OK, material->PropCheck(*props.get(), valid.get()));
    ASSERT_EQ(VT_ARRAY | VT_BOOL, valid.type());
    // A true VARIANT_BOOL is -1, so the answers are compared with the VARIANT constants and not
    // with true or 1.
    VARIANT_BOOL answers[3] = {};
    for (LONG i = 0; i < 3; ++i) SafeArrayGetElement(valid->parray, &i, &answers[i]);
    EXPECT_EQ(VARIANT_TRUE, answers[0]);
    EXPECT_EQ(VARIANT_TRUE, answers[1]);
    EXPECT_EQ(VARIANT_FALSE, answers[2]);
    ASSERT_EQ(S_OK, package->GetPropList(list.get()));
    // Agrees with PropCheck above: enthalpy and kvalue are in the list, viscosity is not.
    // Single-phase and two-phase properties share the one list.
    EXPECT_EQ((Strings{"enthalpy", "fugacity", "kvalue"}), stringsOf(*list.get()));

    ComPtr<ICapeIdentification> identification;
    ASSERT_EQ(S_OK, package.queryInterface(IID_ICapeIdentification, identification));
    Bstr name;
    ASSERT_EQ(S_OK, identification->get_ComponentName(name.put()));
    EXPECT_EQ(package11::kPackageName, narrow(name.get()));
}

// Runs the same unit operation over the package reached in each of the two ways. The balance
// closes only if the flash and the enthalpies the package gives fit together.
TEST_F(BridgeTest, TheUnitOperationRunsAndTheEnergyBalanceCloses)
{
    for (bool standAlone : {false, true}) {
        SCOPED_TRACE(standAlone ? "stand-alone package" : "through the manager");
        use(standAlone);
        ASSERT_EQ(S_OK, flash("TP"));
        constexpr double kDuty = 5000.0;  // J/mol
        const unitop::Outcome outcome = unitop::run(*material.get(), kDuty);
        EXPECT_EQ("", outcome.failedCall)
            << std::hex << outcome.hr << " " << threadErrorDescription();
        ASSERT_EQ(2u, outcome.inlet.size());
        // Heat goes into a feed at 375 K, so the outlet must be warmer. With an inlet enthalpy of
        // 1000 J/mol, the outlet would have to show 6000, give or take 0.001.
        EXPECT_GT(outcome.outletTemperature, 375.0);
        EXPECT_NEAR(outcome.inletEnthalpy + kDuty, outcome.outletEnthalpy, 1e-3);
    }
}

// The package's code and its own words reach the host; what 1.1 cannot do is ECapeNoImpl.
TEST_F(BridgeTest, FailuresReachTheHostWithTheirCodeAndDescription)
{
    use();
    Variant props, relList;
    makeStringList({"enthalpy"}, props);
    // A row makes one call fail and gives the code and a part of the text the host must see. The
    // rows share one material and run in order, so each must leave it fit for the next.
    const struct {
        const char* what;
        std::function<HRESULT(BridgeTest&)> call;
        HRESULT code;
        const char* saying;
    } rows[] = {
        {"a flash the package does not do", [](BridgeTest& t) { return t.flash("PS"); },
         package11::kCapeLimitedImpl, "no pressure/entropy flash in this package"},
        {"a flash that fails",
         [](BridgeTest& t) {
             package11::behaviour().failFlashes = true;
             return t.flash("TP");
         },
         package11::kCapeSolvingError, "the flash did not converge"},
        {"a property the package does not have",
         [](BridgeTest& t) {
             // Flashed first, so that the vapour exists and the failure is about the property
             // alone.
             EXPECT_EQ(S_OK, t.flash("TP"));
             return t.calcProp({"viscosity"}, {"Vapor"}, "Mixture");
         },
         package11::kCapeThrmPropertyNotAvailable, "cannot calculate viscosity"},
        {"a flash type 1.1 has not", [](BridgeTest& t) { return t.flash("XY"); },
         kCapeInvalidArgument, "'XY'"},
        {"a pure-component property the package has not",
         [](BridgeTest& t) { return t.calcProp({"enthalpy"}, {"Vapor"}, "Pure"); },
         package11::kCapeThrmPropertyNotAvailable, "no pure-component 'enthalpy'"},
        {"a validity check",
         [&](BridgeTest& t) { return t.material->ValidityCheck(*props.get(), relList.get()); },
         kCapeNoImpl, "no validity check"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what an earlier row left, so that the text read below comes from this call.
        SetErrorInfo(0, nullptr);
        ASSERT_EQ(row.code, row.call(*this));
        // Kept in a variable, because reading the error object clears it and the text serves both
        // the check and its message.
        const std::string description = threadErrorDescription();
        EXPECT_NE(std::string::npos, description.find(row.saying)) << description;
        ComPtr<ECapeUser> user;
        ASSERT_EQ(S_OK, material.queryInterface(IID_ECapeUser, user));
        LONG code = 0;
        // A host may ask the material for the error instead of using the HRESULT; both must tell
        // the same code.
        ASSERT_EQ(S_OK, user->get_code(&code));
        EXPECT_EQ(row.code, code);
        // Undoes the switch of the failing-flash row; left on, it would break the flash that the
        // viscosity row starts with.
        package11::behaviour().failFlashes = false;
    }
    // The failed requests took the material back all the same.
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);
}

// A package file keeps the manager as it keeps any property server: a broker that loads it
// reaches the 1.1 package again.
TEST_F(BridgeTest, APackageFileWithTheManagerLoadsAndFlashes)
{
    use();
    createPackageDirectory();
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("Through the manager").get()));

    // This broker gets its settings from the file alone: no server, package name, component or
    // phase is set on it by hand.
    broker = brokertest::newBroker();
    ASSERT_TRUE(broker);
    ASSERT_EQ(S_OK, broker->LoadPackage(bstr("Through the manager").get()));
    Bstr server;
    ASSERT_EQ(S_OK, broker->GetPropertyServer(server.put()));
    EXPECT_EQ(package11::kManagerProgId, narrow(server.get()));
    // A new material does not have the values of the first one, so temperature, pressure and feed
    // are set again.
    material = newMaterial();
    ASSERT_TRUE(material);
    setOverall("Temperature", 375.0);
    setOverall("Pressure", kPressure);
    set("fraction", "Overall", kFeed);
    ASSERT_EQ(S_OK, flash("TP")) << threadErrorDescription();
    EXPECT_NEAR(ideal::flashTP(modelComponents(), kFeed, 375.0, kPressure).beta,
                one("phaseFraction", "Vapor"), 1e-6);
}

// An installation whose 1.1 type library is missing still serves packages that call early bound.
TEST_F(BridgeTest, WithoutThe11LibraryEarlyBoundPackagesStillWork)
{
    // The registration outlasts the test, so the library has to be put back whatever the flash
    // does.
    ASSERT_EQ(S_OK, testenv::unregisterTypeLibrary(LIBID_CapeOpen11, 1, 1));
    ComPtr<ITypeLib> gone;
    // Shows that the library really cannot be loaded; otherwise the flash would prove nothing. A
    // failed EXPECT still goes on to the registration below, which a failed ASSERT would skip.
    EXPECT_TRUE(FAILED(LoadRegTypeLib(LIBID_CapeOpen11, 1, 1, 9, gone.put())));
    use();
    // Only kept here, and judged once the library is registered again.
    const HRESULT hr = flash("TP");
    ASSERT_EQ(S_OK, testenv::registerTypeLibrary(testenv::capeOpen11TlbPath()));
    ASSERT_EQ(S_OK, hr) << threadErrorDescription();
    EXPECT_GT(one("phaseFraction", "Vapor"), 0.0);
}

// A property server is what it answers: a package class is neither a 0.9.3 thermo system nor a
// 1.1 manager. (0.9.3 thermo systems are the interoperability tests' reference package.)
TEST_F(BridgeTest, AServerThatIsNeitherThermoSystemNorManagerIsRefused)
{
    use();
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr(package11::kPackageProgId).get()));
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Other").get()));
    SetErrorInfo(0, nullptr);
    ComPtr<IDispatch> package;
    EXPECT_EQ(E_NOINTERFACE, broker->GetPropertyPackage(package.put()));
    EXPECT_NE(std::string::npos, threadErrorDescription().find("neither ICapeThermoSystem nor"))
        << threadErrorDescription();
    // The class is turned down as a server before any package is initialised. It also shows that
    // use() alone does not ask for the package.
    EXPECT_EQ(0, package11::record().initialized);
}

// The package refuses a material with a compound it does not know when it is given the material:
// the host hears why, and the package is told to let go of the material all the same.
TEST_F(BridgeTest, AMaterialThePackageRefusesIsTakenBackWithThePackagesReason)
{
    use();
    Variant ids;
    // Changed after use() made the material, so the next request brings in water, which the
    // package does not know.
    makeStringList({"benzene", "water"}, ids);
    ASSERT_EQ(S_OK, broker->SetComponentIds(*ids.get()));
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(kCapeInvalidArgument, flash("TP"));
    EXPECT_NE(std::string::npos, threadErrorDescription().find("unknown compound water"))
        << threadErrorDescription();
    // The double counts a material as set only when it accepts it, hence 0. The one UnsetMaterial
    // comes from MaterialSession, which stores the package before calling SetMaterial and so
    // undoes a failed call as well.
    EXPECT_EQ(0, package11::record().materialsSet);
    EXPECT_EQ(1, package11::record().materialsUnset);
}

// The broker takes the unknown name without complaint. The failure shows when the package is asked
// for: the manager's code and text come through, and the output stays empty.
TEST_F(BridgeTest, TheManagersRefusalReachesTheHost)
{
    use();
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Unknown").get()));
    SetErrorInfo(0, nullptr);
    ComPtr<IDispatch> package;
    EXPECT_EQ(kCapeInvalidArgument, broker->GetPropertyPackage(package.put()));
    EXPECT_FALSE(package);
    EXPECT_NE(std::string::npos, threadErrorDescription().find("no package named 'Unknown'"))
        << threadErrorDescription();
}

// Wrong arguments get a clear code from the adapter, and nothing is asked of the package.
TEST_F(BridgeTest, TheAdapterRefusesMalformedCalls)
{
    use();
    const ComPtr<ICapeThermoPropertyPackage> package = adapter();
    ASSERT_TRUE(package);
    ComPtr<IDispatch> self;
    ASSERT_EQ(S_OK, material.queryInterface(IID_IDispatch, self));
    // The broker is a live COM object with IDispatch but no material, so a row can pass something
    // that is there and still of the wrong kind.
    ComPtr<IDispatch> notAMaterial;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_IDispatch, notAMaterial));
    // empty stays VT_EMPTY and number holds an integer, neither of them a list of texts; plasma is
    // a proper list that names a phase the package lacks.
    Variant empty, number, enthalpy, plasma, out, a, b, c, d, e;
    number->vt = VT_I4;
    number->lVal = 7;
    makeStringList({"enthalpy"}, enthalpy);
    makeStringList({"Plasma"}, plasma);
    const int setsBefore = package11::record().materialsSet;
    // Two codes are told apart: a NULL output pointer gives E_INVALIDARG, while an input that is
    // missing, of the wrong type or unknown gives kCapeInvalidArgument.
    const struct {
        const char* what;
        std::function<HRESULT()> call;
        HRESULT code;
    } rows[] = {
        {"NULL phase list", [&] { return package->GetPhaseList(nullptr); }, E_INVALIDARG},
        {"NULL component list output",
         [&] {
             return package->GetComponentList(a.get(), b.get(), nullptr, c.get(), d.get(), e.get());
         },
         E_INVALIDARG},
        {"NULL constants output",
         [&] { return package->GetUniversalConstant(self.get(), *enthalpy.get(), nullptr); },
         E_INVALIDARG},
        {"constants by number",
         [&] { return package->GetUniversalConstant(self.get(), *number.get(), out.put()); },
         kCapeInvalidArgument},
        {"component constants without a material",
         [&] { return package->GetComponentConstant(nullptr, *enthalpy.get(), out.put()); },
         kCapeInvalidArgument},
        {"component constants of no list",
         [&] { return package->GetComponentConstant(self.get(), *empty.get(), out.put()); },
         kCapeInvalidArgument},
        {"flash without a material",
         [&] { return package->CalcEquilibrium(nullptr, bstr("TP").get(), *empty.get()); },
         kCapeInvalidArgument},
        {"flash of something else",
         [&] {
             return package->CalcEquilibrium(notAMaterial.get(), bstr("TP").get(), *empty.get());
         },
         kCapeInvalidArgument},
        {"flash type NULL",
         [&] { return package->CalcEquilibrium(self.get(), nullptr, *empty.get()); },
         kCapeInvalidArgument},
        {"properties VT_EMPTY",
         [&] { return package->CalcProp(self.get(), *empty.get(), *enthalpy.get(), nullptr); },
         kCapeInvalidArgument},
        {"phases by number",
         [&] { return package->CalcProp(self.get(), *enthalpy.get(), *number.get(), nullptr); },
         kCapeInvalidArgument},
        {"a phase the package has not",
         [&] { return package->CalcProp(self.get(), *enthalpy.get(), *plasma.get(), nullptr); },
         kCapeInvalidArgument},
        {"NULL check output",
         [&] { return package->PropCheck(self.get(), *enthalpy.get(), nullptr); }, E_INVALIDARG},
        {"check of no list",
         [&] { return package->PropCheck(self.get(), *number.get(), out.put()); },
         kCapeInvalidArgument},
        {"NULL property list", [&] { return package->GetPropList(nullptr); }, E_INVALIDARG},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(row.code, row.call());
        EXPECT_NE("", threadErrorDescription());
    }
    // Compared with the count before the rows, so a refusal that came only after the material was
    // handed over would show.
    EXPECT_EQ(setsBefore, package11::record().materialsSet);
}

// What the package sees of the material during a request: our material object itself, our phases
// under its labels, the material's compounds, and clear codes for calls that do not fit; once the
// request is over, the same object speaks our phase ids again.
TEST_F(BridgeTest, TheMaterialAnswersThePackageInItsLabelsAndRefusesMalformedCalls)
{
    use();
    // The hook fills these during the flash, and they are checked after it. lateBound starts as
    // E_FAIL, so a hook that never ran or left early cannot pass.
    ComPtr<IDispatch> kept;
    std::vector<std::pair<std::string, HRESULT>> answers;
    Strings compounds, labels, presentBefore;
    HRESULT lateBound = E_FAIL;
    Values lateTemperature;
    // Runs inside the package's calculation, the only time the material speaks the package's
    // labels.
    package11::behaviour().duringCalculation = [&](IDispatch* view) {
        // kept holds the object past the request that lent it, so it needs a reference of its own.
        view->AddRef();
        kept = ComPtr<IDispatch>(view);
        ComPtr<ICapeThermoMaterial> m;
        ComPtr<ICapeThermoCompounds> cs;
        ComPtr<ICapeThermoPhases> ps;
        if (FAILED(view->QueryInterface(IID_ICapeThermoMaterial, m.putVoid())) ||
            FAILED(view->QueryInterface(IID_ICapeThermoCompounds, cs.putVoid())) ||
            FAILED(view->QueryInterface(IID_ICapeThermoPhases, ps.putVoid())))
            return;
        Variant ids, f, n, bt, mw, cas, phaseLabels, states, keys, present, status;
        cs->GetCompoundList(ids.get(), f.get(), n.get(), bt.get(), mw.get(), cas.get());
        compounds = stringsOf(*ids.get());
        ps->GetPhaseList(phaseLabels.get(), states.get(), keys.get());
        labels = stringsOf(*phaseLabels.get());
        m->GetPresentPhases(present.get(), status.get());
        presentBefore = stringsOf(*present.get());

        // three names three labels while mismatched holds two numbers, so the counts differ. one
        // is a good list of labels and is wrong only where a status is wanted.
        Variant out, empty, one, three, number, unknown, gasOnly, mismatched;
        makeStringList({"Gas"}, one);
        makeStringList({"Gas", "Liquid", "Liquid"}, three);
        makeStringList({"Plasma"}, unknown);
        makeDoubles({1.0, 2.0}, mismatched);
        number->vt = VT_I4;
        number->lVal = 1;
        double p = 0;
        const Bstr gas = bstr("Gas"), fraction = bstr("fraction"),
                   temperature = bstr("temperature");
        const std::pair<const char*, std::function<HRESULT()>> calls[] = {
            {"NULL results",
             [&] { return m->GetOverallProp(temperature.get(), nullptr, nullptr); }},
            {"NULL property", [&] { return m->GetOverallProp(nullptr, nullptr, out.get()); }},
            {"mass basis",
             [&] { return m->GetOverallProp(fraction.get(), bstr("mass").get(), out.get()); }},
            {"unknown basis",
             [&] { return m->GetOverallProp(fraction.get(), bstr("volume").get(), out.get()); }},
            {"unknown label",
             [&] {
                 // "Vapor" is our id; during the request the material knows this phase as "Gas",
                 // so our id counts as an unknown label.
                 return m->GetSinglePhaseProp(fraction.get(), bstr("Vapor").get(), nullptr,
                                              out.get());
             }},
            {"NULL label",
             [&] { return m->GetSinglePhaseProp(fraction.get(), nullptr, nullptr, out.get()); }},
            {"never set",
             [&] {
                 return m->GetSinglePhaseProp(bstr("viscosity").get(), gas.get(), nullptr,
                                              out.get());
             }},
            {"NULL temperature",
             [&] { return m->GetTPFraction(gas.get(), nullptr, &p, out.get()); }},
            {"one label for two phases",
             [&] {
                 return m->GetTwoPhaseProp(bstr("kvalue").get(), *one.get(), nullptr, out.get());
             }},
            {"present phases unknown",
             [&] { return m->SetPresentPhases(*unknown.get(), *empty.get()); }},
            {"present phases by number",
             [&] { return m->SetPresentPhases(*number.get(), *empty.get()); }},
            {"status count differs",
             [&] { return m->SetPresentPhases(*three.get(), *mismatched.get()); }},
            {"status of texts", [&] { return m->SetPresentPhases(*one.get(), *one.get()); }},
            {"NULL present output", [&] { return m->GetPresentPhases(nullptr, out.get()); }},
            {"phase info of no phase",
             [&] {
                 return ps->GetPhaseInfo(bstr("Plasma").get(), bstr("StateOfAggregation").get(),
                                         out.get());
             }},
            {"NULL copy source", [&] { return m->CopyFromMaterial(nullptr); }},
            {"NULL compound list output",
             [&] {
                 return cs->GetCompoundList(nullptr, f.get(), n.get(), bt.get(), mw.get(),
                                            cas.get());
             }},
        };
        // Called here because the labels hold only during the request; the codes are kept by name
        // for the table after the flash.
        for (const auto& call : calls) answers.emplace_back(call.first, call.second());

        // Late bound, as script and .NET packages call a material: the results come back
        // through a by-reference VARIANT.
        DISPID id = 0;
        LPOLESTR name = const_cast<LPOLESTR>(L"GetOverallProp");
        lateBound = view->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
        if (FAILED(lateBound)) return;
        Variant results;
        // args[2] is the property, args[1] the basis as a NULL BSTR and args[0] the results. Plain
        // VARIANTARGs free nothing when they go out of scope, so temperature and results stay the
        // owners of what these point to.
        VARIANTARG args[3];  // last argument first
        args[0].vt = VT_BYREF | VT_VARIANT;
        args[0].pvarVal = results.get();
        args[1].vt = VT_BSTR;
        args[1].bstrVal = nullptr;
        args[2].vt = VT_BSTR;
        args[2].bstrVal = temperature.get();
        DISPPARAMS params = {args, nullptr, 3, 0};
        lateBound =
            view->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        if (SUCCEEDED(lateBound)) lateTemperature = doublesOf(*results.get());
    };
    ASSERT_EQ(S_OK, flash("TP")) << threadErrorDescription();
    // Taken off at once, since the hook refers to local variables of this test.
    package11::behaviour().duringCalculation = nullptr;

    EXPECT_EQ(kComponents, compounds);
    EXPECT_EQ((Strings{"Gas", "Liquid"}), labels);
    EXPECT_EQ((Strings{"Gas", "Liquid"}), presentBefore);
    EXPECT_EQ(S_OK, lateBound);
    EXPECT_EQ(Values{375.0}, lateTemperature);
    // NULL outputs give E_POINTER here, where the 0.9.3 adapter gives E_INVALIDARG. A mass basis
    // is understood but not offered, an unknown basis is invalid, and a property never set has a
    // code of its own.
    const std::map<std::string, HRESULT> expected = {
        {"NULL results", E_POINTER},
        {"NULL property", kCapeInvalidArgument},
        {"mass basis", package11::kCapeLimitedImpl},
        {"unknown basis", kCapeInvalidArgument},
        {"unknown label", kCapeInvalidArgument},
        {"NULL label", kCapeInvalidArgument},
        {"never set", package11::kCapeThrmPropertyNotAvailable},
        {"NULL temperature", E_POINTER},
        {"one label for two phases", kCapeInvalidArgument},
        {"present phases unknown", kCapeInvalidArgument},
        {"present phases by number", kCapeInvalidArgument},
        {"status count differs", kCapeInvalidArgument},
        {"status of texts", kCapeInvalidArgument},
        {"NULL present output", E_POINTER},
        {"phase info of no phase", kCapeInvalidArgument},
        {"NULL copy source", kCapeInvalidArgument},
        {"NULL compound list output", E_POINTER},
    };
    // The count comes first: a hook run twice in one flash would store its answers twice, and at()
    // throws for a name the table lacks.
    ASSERT_EQ(expected.size(), answers.size());
    for (const auto& answer : answers)
        EXPECT_EQ(expected.at(answer.first), answer.second) << answer.first;
    // The flash after the refused calls still worked on what the material holds.
    EXPECT_GT(one("phaseFraction", "Vapor"), 0.0);

    // The package was given the material itself, and let go of it; kept past the request it
    // speaks our phase ids.
    ASSERT_TRUE(kept);
    // COM gives an object one IUnknown pointer, so equal pointers mean the same object and not a
    // wrapper around it.
    ComPtr<IUnknown> given, ours;
    ASSERT_EQ(S_OK, kept.queryInterface(IID_IUnknown, given));
    ASSERT_EQ(S_OK, material.queryInterface(IID_IUnknown, ours));
    EXPECT_EQ(ours.get(), given.get());
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);
    ComPtr<ICapeThermoPhases> late;
    ASSERT_EQ(S_OK, kept.queryInterface(IID_ICapeThermoPhases, late));
    Variant lateLabels, lateStates, lateKeys;
    ASSERT_EQ(S_OK, late->GetPhaseList(lateLabels.get(), lateStates.get(), lateKeys.get()));
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), stringsOf(*lateLabels.get()));
    // Every reference has to go before the module is asked, since it can unload only when none of
    // its objects is left. kept, late, given and ours hold the same material as material does.
    material.reset();
    broker.reset();
    given.reset();
    ours.reset();
    late.reset();
    kept.reset();
    EXPECT_EQ(S_OK, testenv::callDllCanUnloadNow());
}

// A host's own material handed to the broker's package is shown to the 1.1 package through a
// view: the flash gives the package's numbers, and a view kept past the request holds nothing
// and says why.
TEST_F(BridgeTest, AHostsOwnMaterialIsShownThroughAViewThatEndsWithTheRequest)
{
    use();
    // The wrapper is an object of its own, so the adapter does not meet one of our materials. The
    // results still reach the material inside, which is read after the flash.
    ComPtr<ICapeThermoMaterialObject> host = hostmaterial::wrap(material);
    ComPtr<IDispatch> kept;
    package11::behaviour().duringCalculation = [&](IDispatch* view) {
        view->AddRef();
        kept = ComPtr<IDispatch>(view);
    };
    // The package is called directly with the host's object; a flash asked of our material would
    // hand over the material itself.
    ComPtr<ICapeThermoPropertyPackage> package = adapter();
    ASSERT_TRUE(package);
    Variant none;
    ASSERT_EQ(S_OK, package->CalcEquilibrium(host.get(), bstr("TP").get(), *none.get()))
        << threadErrorDescription();
    package11::behaviour().duringCalculation = nullptr;
    EXPECT_GT(one("phaseFraction", "Vapor"), 0.0);
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);

    ASSERT_TRUE(kept);
    ComPtr<IUnknown> given, ours;
    ASSERT_EQ(S_OK, kept.queryInterface(IID_IUnknown, given));
    ASSERT_EQ(S_OK, material.queryInterface(IID_IUnknown, ours));
    EXPECT_NE(ours.get(), given.get());
    ComPtr<ICapeThermoMaterial> late;
    ASSERT_EQ(S_OK, kept.queryInterface(IID_ICapeThermoMaterial, late));
    Variant out;
    // kept still holds the view, but its request is over, so asking it for a value is a call out
    // of order.
    EXPECT_EQ(package11::kCapeBadInvOrder,
              late->GetOverallProp(bstr("temperature").get(), nullptr, out.get()));
    host.reset();
    package.reset();
    given.reset();
    ours.reset();
    material.reset();
    broker.reset();
    late.reset();
    kept.reset();
    EXPECT_EQ(S_OK, testenv::callDllCanUnloadNow());
}

// The package is initialised once, terminated before its last release, and nothing of the bridge
// outlives the broker: the module can unload.
TEST_F(BridgeTest, ThePackageLivesFromInitializeToTerminateAndNothingLeaks)
{
    for (bool standAlone : {false, true}) {
        SCOPED_TRACE(standAlone ? "stand-alone package" : "through the manager");
        // Each route counts from zero. The round before has released its broker, so no package is
        // alive when the record is cleared.
        package11::reset();
        use(standAlone);
        ASSERT_EQ(S_OK, flash("TP"));
        ASSERT_EQ(S_OK, calcProp({"enthalpy"}, {"Vapor", "Liquid"}, "Mixture"));
        {
            // Asks for the package once more and drops it at the end of the block. The counts
            // below stay at 1, so the broker hands out the package it already has.
            const ComPtr<ICapeThermoPropertyPackage> again = adapter();
        }
        ComPtr<IThermoBroker> second = broker;
        EXPECT_EQ(1, package11::record().created);
        EXPECT_EQ(1, package11::record().initialized);
        EXPECT_EQ(0, package11::record().terminated);
        EXPECT_EQ(1, package11::record().alive);
        EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);

        material.reset();
        broker.reset();
        EXPECT_EQ(1, package11::record().alive) << "the second broker reference keeps it";
        second.reset();
        // With the last reference gone the package is terminated once; releasedUnterminated at 0
        // shows that this came before its release.
        EXPECT_EQ(1, package11::record().terminated);
        EXPECT_EQ(0, package11::record().releasedUnterminated);
        EXPECT_EQ(0, package11::record().alive);
        EXPECT_EQ(S_OK, testenv::callDllCanUnloadNow());
    }
}

}  // namespace
