// Our material object as a CAPE-OPEN 1.1 material: a 1.1 unit operation mixes and flashes streams
// of our broker with our reference package (its 0.9.3 side, and its 1.1 side through the bridge)
// and with the 1.1 package double, and its energy balance closes; values written through one
// version read the same through the other; every interface is the same object.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>

#include "BrokerTestSupport.h"
#include "CapeOpen11_h.h"
#include "MaterialTestSupport.h"
#include "Package11.h"
#include "ServerModule.h"
#include "UnitOperation11Client.h"

namespace {

using brokertest::bstr;
using brokertest::makeStringList;
using brokertest::narrow;
using brokertest::Strings;
using brokertest::stringsOf;
using materialtest::doublesOf;
using materialtest::makeDoubles;
using Values = std::vector<double>;

// Expected wherever a value is asked for that the material does not hold: on a new material, after
// ClearAllProps, and for GetOverallTPFraction while one of its values is missing. The cast is
// needed because the literal has its top bit set and so is unsigned, while HRESULT is signed.
constexpr HRESULT kPropertyNotAvailable = static_cast<HRESULT>(0x8004051A);
// Expected for a phase label, basis, property name or flash condition the material cannot use.
// Lists of values with the wrong type or length are answered with E_INVALIDARG instead, so the two
// codes are not interchangeable in the tables below.
constexpr HRESULT kCapeInvalidArgument = static_cast<HRESULT>(0x80040506);
constexpr char kReferenceSystem[] = "Orvex.ReferenceThermoSystem.1";
constexpr char kReferenceManager[] = "Orvex.PropertyPackageManager.1";

// A property server and package behind a broker, with the components that package knows.
struct Package {
    // Shown by SCOPED_TRACE, so that a failure inside a loop over packages names the package.
    const char* label;
    // ProgID handed to SetPropertyServer; it decides which side of a package the broker talks to.
    const char* server;
    const char* name;
    // The order matters: fractions, mole numbers and molar weights in these tests are matched to
    // components by position.
    Strings components;
};

// Tests pick entries by index: [0] for behaviour behind a 0.9.3 package, [1] for the reference
// package's 1.1 side, [2] for the bridged double. A new entry belongs at the end, or those tests
// silently run against another package.
const Package kPackages[] = {
    {"reference package, 0.9.3 side",
     kReferenceSystem,
     "Ideal",
     {"benzene", "toluene", "n-heptane"}},
    {"reference package, 1.1 side",
     kReferenceManager,
     "Ideal",
     {"benzene", "toluene", "n-heptane"}},
    {"1.1 package double",
     package11::kManagerProgId,
     package11::kPackageName,
     {"benzene", "toluene", "o-xylene"}},
};

// Fixture around one broker at a time. A test calls use() to configure the broker for a package,
// then newMaterial() or feed() to get materials from it; the static helpers work on a material
// alone and do not touch the broker.
class Material11Test : public brokertest::InstallDirTest {
protected:
    // The base set-up runs first, then the property server is registered and the double's classes
    // and settings are put in their starting state, all before a test can create a broker that
    // looks them up by ProgID.
    void SetUp() override
    {
        brokertest::InstallDirTest::SetUp();
        ASSERT_EQ(S_OK, testenv::ServerModule(THERMOSYSTEM_DLL_PATH).registerServer());
        package11::registerClasses();
        package11::reset();
    }

    // Runs in the opposite order to SetUp: the broker is released first, so that it is gone before
    // the double is reset and the base fixture takes its environment down.
    void TearDown() override
    {
        broker.reset();
        package11::reset();
        brokertest::InstallDirTest::TearDown();
    }

    // Replaces the fixture's broker with a new one set up for the package. Materials made earlier
    // stay with the broker that made them. An ASSERT here leaves only this function, not the
    // calling test, which goes on to its own checks of the material.
    void use(const Package& package)
    {
        broker = brokertest::newBroker();
        ASSERT_TRUE(broker);
        // The server is named before the package, and both before the components and phases.
        ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr(package.server).get()));
        ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr(package.name).get()));
        Variant ids, phases;
        makeStringList(package.components, ids);
        // Every package gets the same two phase ids in the same order. The phase lists expected
        // below are exactly these, even for the double, whose own name for the first phase is
        // "Gas".
        makeStringList({"Vapor", "Liquid"}, phases);
        ASSERT_EQ(S_OK, broker->SetComponentIds(*ids.get()));
        ASSERT_EQ(S_OK, broker->SetPhaseIds(*phases.get()));
    }

    // Creates an empty material through the broker's template interface and returns its 1.1
    // interface. It uses EXPECT because ASSERT cannot be used in a function that returns a value;
    // on failure the result is null, so callers check it before use.
    ComPtr<ICapeThermoMaterial> newMaterial()
    {
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        EXPECT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
        ComPtr<IDispatch> created;
        ComPtr<ICapeThermoMaterial> result;
        // The template hands out an IDispatch, so the 1.1 interface has to be asked for
        // separately. If creation failed, result stays null and the check below reports it.
        if (materialTemplate && SUCCEEDED(materialTemplate->CreateMaterialObject(created.put())))
            created.queryInterface(IID_ICapeThermoMaterial, result);
        EXPECT_TRUE(result);
        return result;
    }

    // Gives the 0.9.3 interface of the same object, not a copy: what is written through one is
    // expected to be readable through the other.
    static ComPtr<ICapeThermoMaterialObject> classic(ComPtr<ICapeThermoMaterial>& material)
    {
        ComPtr<ICapeThermoMaterialObject> result;
        EXPECT_EQ(S_OK, material.queryInterface(IID_ICapeThermoMaterialObject, result));
        return result;
    }

    // Writes an overall value through 1.1. A null basis is meant for properties that have none,
    // such as temperature and pressure; fractions and flows are given with "mole".
    static void setOverall(ICapeThermoMaterial& material, const char* property, const char* basis,
                           const Values& values)
    {
        Variant list;
        makeDoubles(values, list);
        // A default-constructed Bstr stands in for the missing basis, so that the call below has
        // one form for both cases.
        const Bstr basisText = basis ? bstr(basis) : Bstr();
        ASSERT_EQ(S_OK, material.SetOverallProp(bstr(property).get(), basisText.get(), *list.get()))
            << property;
    }

    // Reads an overall value with no basis given. Anything but an array of doubles yields an empty
    // list, so a failed read shows up as a failed comparison in the caller and not as a bad access
    // to the VARIANT.
    static Values overall(ICapeThermoMaterial& material, const char* property)
    {
        Variant result;
        EXPECT_EQ(S_OK, material.GetOverallProp(bstr(property).get(), nullptr, result.get()))
            << property;
        return result.type() == (VT_ARRAY | VT_R8) ? doublesOf(*result.get()) : Values{};
    }

    // Marks both phases as present, which for a 1.1 flash means that it may use them. A new
    // material has no present phases, so this comes before the first 1.1 flash.
    static void allowAllPhases(ICapeThermoMaterial& material)
    {
        Variant labels, status;
        makeStringList({"Vapor", "Liquid"}, labels);
        status->vt = VT_ARRAY | VT_I4;
        // SafeArrayCreateVector clears its elements, so this is a list of two zeros. Its length
        // has to match the two labels: SetPresentPhases refuses a status list of another length.
        status->parray = SafeArrayCreateVector(VT_I4, 0, 2);
        ASSERT_EQ(S_OK, material.SetPresentPhases(*labels.get(), *status.get()));
    }

    // Runs a 1.1 flash on two overall conditions, for example "temperature" and "pressure" for a
    // TP flash. It returns the HRESULT instead of checking it, because one test expects a
    // particular failure.
    static HRESULT flash(ICapeThermoMaterial& material, const char* first, const char* second)
    {
        ComPtr<ICapeThermoEquilibriumRoutine> routine;
        HRESULT hr = material.QueryInterface(IID_ICapeThermoEquilibriumRoutine, routine.putVoid());
        if (FAILED(hr)) return hr;
        Variant one, two;
        // A condition is a list of property, basis and phase, in that order. The basis is left
        // empty, and the empty text must stay in the list so that the phase remains the third
        // entry.
        makeStringList({first, "", "Overall"}, one);
        makeStringList({second, "", "Overall"}, two);
        return routine->CalcEquilibrium(*one.get(), *two.get(), bstr("Unspecified").get());
    }

    // A feed set through 1.1 and flashed TP, as a host hands it to a unit operation.
    ComPtr<ICapeThermoMaterial> feed(double t, double flow, const Values& fractions)
    {
        // A null material is returned at once, since the helpers below dereference it.
        ComPtr<ICapeThermoMaterial> material = newMaterial();
        if (!material) return material;
        setOverall(*material.get(), "temperature", nullptr, {t});
        setOverall(*material.get(), "pressure", nullptr, {101325.0});
        // One fraction per component, in the order of Package::components. With {0.6, 0.3, 0.1}
        // the first component, benzene, makes up 60 mole percent.
        setOverall(*material.get(), "fraction", "mole", fractions);
        setOverall(*material.get(), "totalFlow", "mole", {flow});
        // Must come before the flash, which works with the phases left present on the material.
        allowAllPhases(*material.get());
        // A failed flash is recorded but the material is still returned, so the caller's own
        // checks run on it too.
        EXPECT_EQ(S_OK, flash(*material.get(), "temperature", "pressure"));
        return material;
    }

    // Null until use() is called; tests that go through several packages also release it at the
    // end of each pass.
    ComPtr<IThermoBroker> broker;
};

// Mixes two feeds at the same pressure for each package and checks the mass and energy balances of
// the product, then repeats the product's flash through 0.9.3 to see that both versions lead to
// the same temperature.
TEST_F(Material11Test, AUnitOperationMixesAndFlashesStreamsOfEachPackage)
{
    for (const Package& package : kPackages) {
        SCOPED_TRACE(package.label);
        use(package);
        // The feeds differ in temperature, flow and composition, so mixing changes all three. The
        // first component of the product, for instance, comes to (2.0 x 0.6 + 1.5 x 0.2) / 3.5,
        // about 0.43.
        ComPtr<ICapeThermoMaterial> cold = feed(330.0, 2.0, {0.6, 0.3, 0.1});
        ComPtr<ICapeThermoMaterial> hot = feed(390.0, 1.5, {0.2, 0.3, 0.5});
        ASSERT_TRUE(cold && hot);
        const unitop11::Outcome outcome = unitop11::mix({cold.get(), hot.get()});
        // An empty failedCall means that no call of the unit operation failed; otherwise it names
        // the call, and hr is printed in hexadecimal beside it.
        ASSERT_EQ("", outcome.failedCall) << std::hex << outcome.hr;
        // The tolerance is relative to the size of the inlet flow. fabs is needed because an
        // enthalpy can be negative, depending on its reference state, and a negative tolerance
        // could not be met.
        EXPECT_NEAR(outcome.inletEnthalpyFlow, outcome.outletEnthalpyFlow,
                    1e-9 * std::fabs(outcome.inletEnthalpyFlow));
        // 2.0 + 1.5 moles per unit of time; both numbers and their sum are exact in binary, so no
        // wider tolerance is needed.
        EXPECT_DOUBLE_EQ(3.5, outcome.outletFlow);
        // No heat is added or removed, so the product has to end strictly between the feeds' 330 K
        // and 390 K.
        EXPECT_GT(outcome.outletTemperature, 330.0);
        EXPECT_LT(outcome.outletTemperature, 390.0);
        EXPECT_FALSE(outcome.outletPhases.empty());

        // The product read through 0.9.3, and flashed PH again the 0.9.3 way, agrees.
        ComPtr<ICapeThermoMaterial> product = outcome.product;
        ComPtr<ICapeThermoMaterialObject> old = classic(product);
        ASSERT_TRUE(old);
        // The empty VARIANT goes where 0.9.3 takes a list of components, and so asks for no
        // particular ones.
        Variant all, temperature;
        ASSERT_EQ(S_OK, old->GetProp(bstr("temperature").get(), bstr("Overall").get(), *all.get(),
                                     nullptr, nullptr, temperature.get()));
        // Compared exactly: both numbers are reads of the same stored temperature, with no
        // calculation between them.
        EXPECT_EQ(Values{outcome.outletTemperature}, doublesOf(*temperature.get()));
        // The second flash runs on a duplicate, so that it starts from the product's values
        // without changing the product itself.
        ComPtr<IDispatch> copy;
        ASSERT_EQ(S_OK, old->Duplicate(copy.put()));
        ComPtr<ICapeThermoMaterialObject> again;
        ASSERT_EQ(S_OK, copy.queryInterface(IID_ICapeThermoMaterialObject, again));
        Variant none;
        // Pressure and enthalpy are not passed: the PH flash takes them from the copy, which got
        // them from the product of the 1.1 flash. The empty VARIANT asks for no further
        // properties.
        ASSERT_EQ(S_OK, again->CalcEquilibrium(bstr("PH").get(), *none.get()));
        Variant t093;
        ASSERT_EQ(S_OK, again->GetProp(bstr("temperature").get(), bstr("Overall").get(), *all.get(),
                                       nullptr, nullptr, t093.get()));
        // The size is asserted first because the next check reads element 0.
        ASSERT_EQ(1u, doublesOf(*t093.get()).size());
        // Here the temperature is solved for again, so it may differ in the last digits. At 360 K
        // the tolerance amounts to 3.6e-7 K.
        EXPECT_NEAR(outcome.outletTemperature, doublesOf(*t093.get())[0],
                    1e-9 * outcome.outletTemperature);
        // Released before the next package is set up. The materials of this pass are locals and
        // are destroyed after it, so they outlive the fixture's reference to their broker.
        broker.reset();
    }
}

// Written through one version, read through the other: the same store.
TEST_F(Material11Test, ValuesCrossBetweenVersions)
{
    use(kPackages[0]);
    // Each row is one value with its address in both versions. The last row differs between them:
    // a temperature written for the liquid in 1.1 is the overall temperature in 0.9.3, and the
    // other way round, since the material has a single temperature.
    const struct {
        const char* property;
        const char* label;  // 1.1 phase label; NULL for Overall
        const char* phase;  // 0.9.3 phase
        // In the units both versions share; the numbers are compared exactly, so a conversion on
        // the way would show.
        Values values;
    } rows[] = {
        {"temperature", nullptr, "Overall", {350.0}},
        {"pressure", nullptr, "Overall", {2.0e5}},
        {"fraction", nullptr, "Overall", {0.2, 0.3, 0.5}},
        {"totalFlow", nullptr, "Overall", {4.5}},
        {"enthalpy", nullptr, "Overall", {-1234.5}},
        {"fraction", "Liquid", "Liquid", {0.1, 0.1, 0.8}},
        {"phaseFraction", "Vapor", "Vapor", {0.25}},
        {"enthalpy", "Vapor", "Vapor", {3.5e4}},
        {"temperature", "Liquid", "Overall", {310.0}},
    };
    // Each row is checked in both directions, 1.1 to 0.9.3 and then 0.9.3 to 1.1, each time on a
    // new material, so that a value left by another row or direction cannot make a check pass.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.property) + " " + row.phase);
        Variant all, list, read;
        makeDoubles(row.values, list);
        // "mole" is passed for every row, so the calls also show that a basis is accepted for
        // properties that have none, such as temperature.
        const Bstr property = bstr(row.property), mole = bstr("mole");

        ComPtr<ICapeThermoMaterial> material = newMaterial();
        ASSERT_TRUE(material);
        // A null label selects the overall call, another label the single-phase call. The read in
        // the second half has to make the same choice.
        const HRESULT written =
            row.label ? material->SetSinglePhaseProp(property.get(), bstr(row.label).get(),
                                                     mole.get(), *list.get())
                      : material->SetOverallProp(property.get(), mole.get(), *list.get());
        ASSERT_EQ(S_OK, written);
        ComPtr<ICapeThermoMaterialObject> old = classic(material);
        ASSERT_EQ(S_OK, old->GetProp(property.get(), bstr(row.phase).get(), *all.get(), nullptr,
                                     nullptr, read.get()));
        EXPECT_EQ(row.values, doublesOf(*read.get())) << "1.1 to 0.9.3";

        // A second empty material: the first already holds the value and would answer correctly
        // even if the 0.9.3 write did nothing.
        material = newMaterial();
        old = classic(material);
        // No basis is given on this side. The 1.1 read below asks for "mole" and must see the same
        // numbers, so a value written without a basis counts as molar.
        ASSERT_EQ(S_OK, old->SetProp(property.get(), bstr(row.phase).get(), *all.get(), nullptr,
                                     nullptr, *list.get()));
        const HRESULT readBack =
            row.label ? material->GetSinglePhaseProp(property.get(), bstr(row.label).get(),
                                                     mole.get(), read.put())
                      : material->GetOverallProp(property.get(), mole.get(), read.put());
        ASSERT_EQ(S_OK, readBack);
        EXPECT_EQ(row.values, doublesOf(*read.get())) << "0.9.3 to 1.1";
    }
}

// A flash through either version leaves the phases with material present, at equilibrium; a
// value never set is not available; ClearAllProps forgets everything.
TEST_F(Material11Test, PresentPhasesFollowEitherVersionsFlash)
{
    use(kPackages[0]);
    ComPtr<ICapeThermoMaterial> material = newMaterial();
    ASSERT_TRUE(material);
    Variant labels, status;
    // No present phases is a valid answer, not a failure: the call succeeds and leaves the labels
    // empty.
    ASSERT_EQ(S_OK, material->GetPresentPhases(labels.get(), status.get()));
    EXPECT_EQ(VT_EMPTY, labels.type());
    // The labels VARIANT is only borrowed here as a place for the output; the call is expected to
    // fail.
    EXPECT_EQ(kPropertyNotAvailable,
              material->GetOverallProp(bstr("temperature").get(), nullptr, labels.put()));

    ComPtr<ICapeThermoMaterialObject> old = classic(material);
    Variant names, values, none;
    // Names and values are paired by position: 368 K goes to "Temperature" and 101325 Pa to
    // "Pressure". The names are capitalised here and small in the 1.1 calls, and both reach the
    // same values.
    makeStringList({"Temperature", "Pressure"}, names);
    makeDoubles({368.0, 101325.0}, values);
    ASSERT_EQ(S_OK, old->SetIndependentVar(*names.get(), *values.get()));
    // The composition comes in through 1.1 while temperature and pressure came through 0.9.3. The
    // flash needs all three, so it can succeed only if both versions write to one store.
    setOverall(*material.get(), "fraction", "mole", {0.5, 0.4, 0.1});
    // No phases were marked present beforehand, which a 0.9.3 flash does not ask for; it leaves
    // the phases it found as the present ones.
    ASSERT_EQ(S_OK, old->CalcEquilibrium(bstr("TP").get(), *none.get()));
    ASSERT_EQ(S_OK, material->GetPresentPhases(labels.put(), status.put()));
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), stringsOf(*labels.get()));
    ASSERT_EQ(VT_ARRAY | VT_I4, status.type());

    // A feed far below its bubble point is liquid only.
    setOverall(*material.get(), "temperature", nullptr, {300.0});
    // Both phases are still present from the flash before, so the vapour was allowed here. That
    // only liquid remains is a result of the flash and not of a restriction.
    ASSERT_EQ(S_OK, flash(*material.get(), "temperature", "pressure"));
    ASSERT_EQ(S_OK, material->GetPresentPhases(labels.put(), status.put()));
    EXPECT_EQ(Strings{"Liquid"}, stringsOf(*labels.get()));

    // Clears the phases along with the values, so both are checked below.
    ASSERT_EQ(S_OK, material->ClearAllProps());
    ASSERT_EQ(S_OK, material->GetPresentPhases(labels.put(), status.put()));
    EXPECT_EQ(VT_EMPTY, labels.type());
    // The fraction was readable before, so this code shows that it was removed; in the new
    // material above, the temperature had not been set at all.
    EXPECT_EQ(kPropertyNotAvailable,
              material->GetOverallProp(bstr("fraction").get(), bstr("mole").get(), labels.put()));
}

// Every interface answers for the one object; copies made either way speak both versions.
TEST_F(Material11Test, OneObjectBehindEveryInterfaceAndItsCopies)
{
    use(kPackages[0]);
    ComPtr<ICapeThermoMaterial> material = newMaterial();
    ASSERT_TRUE(material);
    ComPtr<IUnknown> identity;
    // COM requires that asking for IUnknown gives the same pointer whichever interface of an
    // object is asked, which makes this pointer the object's identity.
    ASSERT_EQ(S_OK, material.queryInterface(IID_IUnknown, identity));
    // The 0.9.3 interface, the 1.1 interfaces and the identification interface. An interface added
    // to the material should be added here as well.
    for (const IID* iid : {&IID_ICapeThermoMaterialObject, &IID_ICapeThermoMaterial,
                           &IID_ICapeThermoCompounds, &IID_ICapeThermoPhases,
                           &IID_ICapeThermoUniversalConstant, &IID_ICapeThermoPropertyRoutine,
                           &IID_ICapeThermoEquilibriumRoutine, &IID_ICapeIdentification}) {
        // face holds the pointer of the interface under test, and back the IUnknown reached from
        // it. Only back may be compared: the interface pointers of one object can differ from each
        // other.
        ComPtr<IUnknown> face, back;
        ASSERT_EQ(S_OK, material.queryInterface(*iid, face));
        ASSERT_EQ(S_OK, face.queryInterface(IID_IUnknown, back));
        EXPECT_EQ(identity.get(), back.get());
        ComPtr<ISupportErrorInfo> errors;
        ASSERT_EQ(S_OK, material.queryInterface(IID_ISupportErrorInfo, errors));
        // COM clients look at the error description only after an object has confirmed this for
        // the interface they called, so an interface left out would lose its descriptions.
        EXPECT_EQ(S_OK, errors->InterfaceSupportsErrorInfo(*iid));
    }

    // Values and present phases are set before any copy is made, and no flash is run, so the
    // copies must carry over plain stored state.
    setOverall(*material.get(), "temperature", nullptr, {333.0});
    setOverall(*material.get(), "fraction", "mole", {0.4, 0.4, 0.2});
    allowAllPhases(*material.get());
    ComPtr<ICapeThermoMaterialObject> old = classic(material);
    ComPtr<IDispatch> duplicate, created;
    // Two ways to a copy: Duplicate returns a filled one, while CreateMaterial returns an empty
    // one that CopyFromMaterial fills afterwards.
    ASSERT_EQ(S_OK, old->Duplicate(duplicate.put()));
    ASSERT_EQ(S_OK, material->CreateMaterial(created.put()));
    ComPtr<ICapeThermoMaterial> createdMaterial;
    ASSERT_EQ(S_OK, created.queryInterface(IID_ICapeThermoMaterial, createdMaterial));
    // Shows that the created material starts empty, so the values found below can only come from
    // CopyFromMaterial. The temporary VARIANT lives until the end of the whole expression, long
    // enough for the call.
    EXPECT_EQ(kPropertyNotAvailable,
              createdMaterial->GetOverallProp(bstr("temperature").get(), nullptr, Variant().get()));
    // A borrowed pointer without a reference of its own; material keeps the object alive. The
    // variable exists because the call takes the address of an interface pointer.
    IDispatch* source = material.get();
    ASSERT_EQ(S_OK, createdMaterial->CopyFromMaterial(&source));
    ComPtr<ICapeThermoMaterial> duplicateMaterial;
    ASSERT_EQ(S_OK, duplicate.queryInterface(IID_ICapeThermoMaterial, duplicateMaterial));
    // Both copies must hold the same values and phases, whichever version made them.
    for (ICapeThermoMaterial* copy : {duplicateMaterial.get(), createdMaterial.get()}) {
        EXPECT_EQ(Values{333.0}, overall(*copy, "temperature"));
        EXPECT_EQ((Values{0.4, 0.4, 0.2}), overall(*copy, "fraction"));
        Variant labels, status;
        ASSERT_EQ(S_OK, copy->GetPresentPhases(labels.get(), status.get()));
        EXPECT_EQ((Strings{"Vapor", "Liquid"}), stringsOf(*labels.get()));
    }
    // Only this module's materials are copied.
    ComPtr<IDispatch> stranger;
    // The broker itself serves as the stranger: a live object with IDispatch that is not a
    // material.
    ASSERT_EQ(S_OK, broker.queryInterface(IID_IDispatch, stranger));
    source = stranger.get();
    EXPECT_EQ(kCapeInvalidArgument, createdMaterial->CopyFromMaterial(&source));
    // A refused copy leaves the target as it was: the 333 K of the earlier copy is still there.
    EXPECT_EQ(Values{333.0}, overall(*createdMaterial.get(), "temperature"));
}

// The material's phases, compounds, lists and checks, as a unit operation asks for them.
TEST_F(Material11Test, PhasesCompoundsAndChecks)
{
    // The double knows the vapour as "Gas", so this package also shows that the material answers
    // in the phase ids given to the broker.
    use(kPackages[2]);
    ComPtr<ICapeThermoMaterial> material = newMaterial();
    ASSERT_TRUE(material);
    ComPtr<ICapeThermoPhases> phases;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPhases, phases));
    Variant labels, states, keys;
    ASSERT_EQ(S_OK, phases->GetPhaseList(labels.get(), states.get(), keys.get()));
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), stringsOf(*labels.get()));
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), stringsOf(*states.get()));
    Variant state;
    // The label is in small letters while the phase id is "Liquid": phase labels are matched
    // without regard to case.
    ASSERT_EQ(S_OK, phases->GetPhaseInfo(bstr("liquid").get(), bstr("StateOfAggregation").get(),
                                         state.get()));
    // The attribute comes back as one BSTR, not as a list.
    EXPECT_EQ("Liquid", narrow(state->bstrVal));
    // "Gas" is the double's own label. A caller of the material has to use "Vapor", so the label
    // is refused even though the package behind it knows it.
    EXPECT_EQ(
        kCapeInvalidArgument,
        phases->GetPhaseInfo(bstr("Gas").get(), bstr("StateOfAggregation").get(), state.put()));

    ComPtr<ICapeThermoCompounds> compounds;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoCompounds, compounds));
    Variant ids, formulae, names, boiling, weights, cas;
    // The six outputs are parallel lists, one entry per component.
    ASSERT_EQ(S_OK, compounds->GetCompoundList(ids.get(), formulae.get(), names.get(),
                                               boiling.get(), weights.get(), cas.get()));
    EXPECT_EQ(kPackages[2].components, stringsOf(*ids.get()));
    // The size is asserted before element 0 is read.
    ASSERT_EQ(3u, doublesOf(*weights.get()).size());
    // The first component is benzene, C6H6: 6 x 12.011 + 6 x 1.008 = 78.114, within the 0.01
    // allowed.
    EXPECT_NEAR(78.11, doublesOf(*weights.get())[0], 0.01);
    LONG count = 0;
    ASSERT_EQ(S_OK, compounds->GetNumCompounds(&count));
    EXPECT_EQ(3, count);

    ComPtr<ICapeThermoPropertyRoutine> routine;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPropertyRoutine, routine));
    Variant single, pair;
    ASSERT_EQ(S_OK, routine->GetSinglePhasePropList(single.get()));
    ASSERT_EQ(S_OK, routine->GetTwoPhasePropList(pair.get()));
    const Strings singleNames = stringsOf(*single.get());
    // Only membership is checked, so a package may list further properties without breaking the
    // test.
    EXPECT_NE(singleNames.end(), std::find(singleNames.begin(), singleNames.end(), "enthalpy"));
    const Strings pairNames = stringsOf(*pair.get());
    EXPECT_NE(pairNames.end(), std::find(pairNames.begin(), pairNames.end(), "kvalue"));
    // Starts as the opposite of the first answer expected. The second check then starts from
    // VARIANT_TRUE and expects VARIANT_FALSE, so a call that left the output unwritten would fail
    // either check.
    VARIANT_BOOL valid = VARIANT_FALSE;
    ASSERT_EQ(S_OK, routine->CheckSinglePhasePropSpec(bstr("enthalpy").get(), bstr("Vapor").get(),
                                                      &valid));
    EXPECT_EQ(VARIANT_TRUE, valid);
    // An unknown phase is not an error when only checking: the call succeeds and the answer is no.
    // The calculation itself refuses the same label with an error.
    ASSERT_EQ(S_OK,
              routine->CheckSinglePhasePropSpec(bstr("enthalpy").get(), bstr("Gas").get(), &valid));
    EXPECT_EQ(VARIANT_FALSE, valid);

    // A 0.9.3 package is checked against the flashes it has; a 1.1 package checks for itself
    // (the double supports every flash it is given), once its phases are named in its labels.
    ComPtr<ICapeThermoMaterial> material093;
    {
        // use() replaces the fixture's broker, so the bridged one is kept here and put back
        // afterwards. The 0.9.3 material goes on being used below although the fixture no longer
        // refers to its broker.
        ComPtr<IThermoBroker> bridgedBroker = broker;
        use(kPackages[0]);
        material093 = newMaterial();
        broker = bridgedBroker;
    }
    // Two conditions and a solution type, with the answer expected behind each kind of package.
    // The double accepts whatever reaches it, so a no from it means that the material stopped the
    // condition first: one has no phase entry, another names a phase "Plasma" that has no label in
    // the package.
    const struct {
        Strings first, second;
        // Null where the caller gives no solution type; it is then passed as a default-constructed
        // Bstr.
        const char* solution;
        // These differ where the condition is well formed but the 0.9.3 package has no such flash,
        // for example pressure with a liquid phase fraction, or a "Retrograde" solution.
        VARIANT_BOOL supported093, supported11;
    } specs[] = {
        {{"temperature", "", "Overall"},
         {"pressure", "", "Overall"},
         "Unspecified",
         VARIANT_TRUE,
         VARIANT_TRUE},
        {{"pressure", "", "overall"},
         {"enthalpy", "mole", "overall"},
         nullptr,
         VARIANT_TRUE,
         VARIANT_TRUE},
        {{"pressure", "", "Overall"},
         {"phaseFraction", "mole", "Vapor"},
         "Normal",
         VARIANT_TRUE,
         VARIANT_TRUE},
        {{"pressure", "", "Overall"},
         {"phaseFraction", "mole", "Liquid"},
         "Normal",
         VARIANT_FALSE,
         VARIANT_TRUE},
        {{"temperature", "", "Vapor"},
         {"pressure", "", "Overall"},
         nullptr,
         VARIANT_FALSE,
         VARIANT_TRUE},
        {{"volume", "", "Overall"},
         {"pressure", "", "Overall"},
         nullptr,
         VARIANT_FALSE,
         VARIANT_TRUE},
        {{"temperature", ""}, {"pressure", "", "Overall"}, nullptr, VARIANT_FALSE, VARIANT_FALSE},
        {{"temperature", "", "Overall"},
         {"pressure", "", "Overall"},
         "Retrograde",
         VARIANT_FALSE,
         VARIANT_TRUE},
        {{"pressure", "", "Overall"},
         {"phaseFraction", "mole", "Plasma"},
         "Normal",
         VARIANT_FALSE,
         VARIANT_FALSE},
    };
    // The same conditions are put to both materials; the pointer tells further down which column
    // of the table applies.
    for (ICapeThermoMaterial* checked : {material093.get(), material.get()}) {
        ComPtr<ICapeThermoEquilibriumRoutine> equilibrium;
        ASSERT_EQ(S_OK, checked->QueryInterface(IID_ICapeThermoEquilibriumRoutine,
                                                equilibrium.putVoid()));
        for (const auto& spec : specs) {
            Variant first, second;
            makeStringList(spec.first, first);
            makeStringList(spec.second, second);
            const Bstr solution = spec.solution ? bstr(spec.solution) : Bstr();
            // Set anew for each condition, so that a yes from the one before cannot carry over.
            VARIANT_BOOL supported = VARIANT_FALSE;
            // An unsupported condition still gives S_OK; the answer is only in the flag.
            ASSERT_EQ(S_OK, equilibrium->CheckEquilibriumSpec(*first.get(), *second.get(),
                                                              solution.get(), &supported));
            // The message names both properties and the phase of the second condition. Both
            // conditions need at least one entry for that.
            EXPECT_EQ(checked == material.get() ? spec.supported11 : spec.supported093, supported)
                << spec.first[0] << " " << spec.second[0] << " " << spec.second.back();
        }
    }
    // The double counts each time a material is given to it and each time it is taken back. Equal
    // counts mean that none of the checks above left it holding one.
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);

    ComPtr<ICapeThermoUniversalConstant> constants;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoUniversalConstant, constants));
    Variant gasConstant;
    // The constant comes as a plain double, and its type is asserted before dblVal is read. The
    // tolerance of 1e-4 covers the editions in use: 8.314472 and 8.314462618 both lie less than
    // 4e-5 from 8.3145.
    ASSERT_EQ(S_OK,
              constants->GetUniversalConstant(bstr("molarGasConstant").get(), gasConstant.get()));
    ASSERT_EQ(VT_R8, gasConstant.type());
    // The package's value, whichever CODATA edition it follows.
    EXPECT_NEAR(8.3145, gasConstant->dblVal, 1e-4);
}

// Late-bound callers reach the 1.1 interfaces through the 1.1 type library, by name.
TEST_F(Material11Test, LateBoundCallsReachTheOneOneInterfaces)
{
    use(kPackages[0]);
    ComPtr<ICapeThermoMaterial> material = newMaterial();
    ASSERT_TRUE(material);
    setOverall(*material.get(), "pressure", nullptr, {123456.0});
    IDispatch& dispatch = *material.get();
    // A writable array, because GetIDsOfNames takes pointers to non-const characters.
    OLECHAR name[] = L"GetOverallProp";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(S_OK, dispatch.GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    // The id the type library gives to GetOverallProp. A caller may keep it and skip the lookup by
    // name, so it has to stay the same.
    EXPECT_EQ(4, id);
    Variant result, resultByReference, property, basis;
    property->vt = VT_BSTR;
    // detach() hands the string over to the VARIANT; without it the temporary would free the
    // string at the end of this statement and leave a dangling pointer.
    property->bstrVal = bstr("pressure").detach();
    // A null BSTR that is still typed as a string: the late-bound form of calling without a basis.
    basis->vt = VT_BSTR;
    basis->bstrVal = nullptr;
    // An [in, out] VARIANT is passed by reference. The callee writes through pvarVal straight into
    // result, which therefore has to outlive the call.
    resultByReference->vt = VT_BYREF | VT_VARIANT;
    resultByReference->pvarVal = result.get();
    // Arguments in reverse order.
    VARIANT arguments[] = {*resultByReference.get(), *basis.get(), *property.get()};
    // Three positional arguments and no named ones. The array holds plain bitwise copies, while
    // the VARIANTs above keep ownership, so the array itself must not be cleared.
    DISPPARAMS params = {arguments, nullptr, 3, 0};
    // No return value is asked for, since the answer arrives through the by-reference argument.
    ASSERT_EQ(S_OK, dispatch.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                    nullptr));
    EXPECT_EQ(Values{123456.0}, doublesOf(*result.get()));
}

// The package a 1.1 unit operation's calculations reach without a go-between: the 1.1 package
// behind the bridge is given the material object itself, speaks with it in its own labels ("Gas"),
// and lets go of it whatever happened; the unit operation sees our phase ids before and after.
TEST_F(Material11Test, ABridgedPackageCalculatesOnTheMaterialItselfInItsOwnLabels)
{
    // The feed is flashed before the callback below is installed, so what the callback records
    // comes only from the calculations made in this test.
    use(kPackages[2]);
    ComPtr<ICapeThermoMaterial> material = feed(360.0, 1.0, {0.4, 0.3, 0.3});
    ASSERT_TRUE(material);
    ComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, material.queryInterface(IID_IUnknown, identity));
    // What the package sees of the material during a calculation. The default values count as
    // nothing seen, so a callback that did not run fails the checks.
    struct Seen {
        bool sameObject = false;
        Strings labels, present;
    } seen;
    // Called by the double with the object it was given, in the middle of a calculation. The
    // lambda refers to locals of this test, so it has to be removed before they go out of scope.
    package11::behaviour().duringCalculation = [&](IDispatch* given) {
        ComPtr<IUnknown> unknown;
        ComPtr<ICapeThermoPhases> phases;
        ComPtr<ICapeThermoMaterial> asMaterial;
        given->QueryInterface(IID_IUnknown, unknown.putVoid());
        // Compares IUnknown pointers, the one comparison that tells whether two COM pointers mean
        // the same object. A wrapper around the material would have another identity.
        seen.sameObject = unknown.get() == identity.get();
        Variant labels, states, keys, present, status;
        // Failures are not reported here; the lists stay empty and the comparisons after the
        // calculation fail.
        if (SUCCEEDED(given->QueryInterface(IID_ICapeThermoPhases, phases.putVoid())) &&
            SUCCEEDED(phases->GetPhaseList(labels.get(), states.get(), keys.get())))
            seen.labels = stringsOf(*labels.get());
        // A material without present phases gives an empty VARIANT, which is not a list of strings
        // and must not be read as one.
        if (SUCCEEDED(given->QueryInterface(IID_ICapeThermoMaterial, asMaterial.putVoid())) &&
            SUCCEEDED(asMaterial->GetPresentPhases(present.get(), status.get())) &&
            present.type() != VT_EMPTY)
            seen.present = stringsOf(*present.get());
    };
    // The same question asked from outside a calculation, as a unit operation would ask it. It is
    // repeated after success and after failure to show that the package's labels do not remain.
    const auto ourLabels = [&] {
        ComPtr<ICapeThermoPhases> phases;
        EXPECT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPhases, phases));
        Variant labels, states, keys;
        EXPECT_EQ(S_OK, phases->GetPhaseList(labels.get(), states.get(), keys.get()));
        return stringsOf(*labels.get());
    };
    ComPtr<ICapeThermoPropertyRoutine> routine;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPropertyRoutine, routine));

    // The phases a 1.1 caller leaves present are those the package may use, in its labels.
    Variant vapourOnly, status;
    makeStringList({"Vapor"}, vapourOnly);
    // An empty status VARIANT is accepted: the labels alone decide which phases may be used.
    ASSERT_EQ(S_OK, material->SetPresentPhases(*vapourOnly.get(), *status.get()));
    // Changes the temperature from the feed's 360 K, so that the next flash has new conditions to
    // work on.
    setOverall(*material.get(), "temperature", nullptr, {400.0});
    ASSERT_EQ(S_OK, flash(*material.get(), "temperature", "pressure"));
    EXPECT_TRUE(seen.sameObject);
    // During the calculation the first phase carries the package's name for it, "Gas", while
    // "Liquid" is the same on both sides.
    EXPECT_EQ((Strings{"Gas", "Liquid"}), seen.labels);
    // Only the vapour was left present, so this is "Vapor" in the package's label, and the liquid
    // is missing although it is still in the phase list.
    EXPECT_EQ(Strings{"Gas"}, seen.present);
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), ourLabels());
    Variant present;
    ASSERT_EQ(S_OK, material->GetPresentPhases(present.get(), status.put()));
    EXPECT_EQ(Strings{"Vapor"}, stringsOf(*present.get()));

    // Forgets what the flash recorded, so the checks below depend on the property calculation
    // alone.
    seen = {};
    Variant enthalpy;
    makeStringList({"enthalpy"}, enthalpy);
    // The caller uses its own label, "Vapor". The package must see "Gas", and the result is then
    // read back under "Vapor".
    ASSERT_EQ(S_OK, routine->CalcSinglePhaseProp(*enthalpy.get(), bstr("Vapor").get()));
    EXPECT_TRUE(seen.sameObject);
    EXPECT_EQ(Strings{"Gas"}, seen.present);
    Variant h;
    ASSERT_EQ(S_OK, material->GetSinglePhaseProp(bstr("enthalpy").get(), bstr("Vapor").get(),
                                                 bstr("mole").get(), h.get()));
    // One molar enthalpy for the phase, not one per component.
    EXPECT_EQ(1u, doublesOf(*h.get()).size());

    // A failing package lets go of the material all the same; its failure reaches the caller.
    package11::behaviour().failFlashes = true;
    // Clears the thread's error object, so that the description found below can come only from
    // this flash.
    SetErrorInfo(0, nullptr);
    // The package's own code has to arrive unchanged, without being replaced by a general one on
    // its way through the bridge.
    EXPECT_EQ(package11::kCapeSolvingError, flash(*material.get(), "temperature", "pressure"));
    ComPtr<IErrorInfo> info;
    // GetErrorInfo returns S_FALSE when there is nothing to fetch, so S_OK shows that a
    // description was left.
    EXPECT_EQ(S_OK, GetErrorInfo(0, info.put()));
    package11::behaviour().failFlashes = false;
    // Removes the callback while the locals it refers to still exist; TearDown would reset the
    // double only after they are gone.
    package11::behaviour().duringCalculation = nullptr;
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), ourLabels());
    // Not held any more: the next request gives it again.
    ASSERT_EQ(S_OK, routine->CalcSinglePhaseProp(*enthalpy.get(), bstr("Vapor").get()));
    // The counts are equal again after one more calculation, so the failed flash did not disturb
    // the next giving and taking back.
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);
}

// Compound properties and lists, and fugacity coefficients at given conditions, are a 1.1
// package's own; behind a 0.9.3 package they are not implemented, and say so.
TEST_F(Material11Test, CompoundPropertiesAndFugacityComeFromThe11Package)
{
    // The reference package through its 1.1 side: the same package as kPackages[0], but reached
    // through the server that offers these calls.
    use(kPackages[1]);
    ComPtr<ICapeThermoMaterial> material = newMaterial();
    ASSERT_TRUE(material);
    ComPtr<ICapeThermoCompounds> compounds;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoCompounds, compounds));
    Variant listed;
    ASSERT_EQ(S_OK, compounds->GetTDependentPropList(listed.get()));
    const Strings names = stringsOf(*listed.get());
    // Searched for and not compared as a whole, so the package may list other properties.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "vaporPressure"));
    ASSERT_EQ(S_OK, compounds->GetConstPropList(listed.put()));
    EXPECT_FALSE(stringsOf(*listed.get()).empty());

    // Benzene boils at 353.24 K under 101325 Pa (NIST Chemistry WebBook).
    Variant property, ids, pressures;
    makeStringList({"vaporPressure"}, property);
    makeStringList({"benzene"}, ids);
    // The temperature is an argument, so nothing has to be set on the material first.
    ASSERT_EQ(S_OK, compounds->GetTDependentProperty(*property.get(), 353.24, *ids.get(),
                                                     pressures.get()));
    const Values psat = doublesOf(*pressures.get());
    // One property for one component gives one value.
    ASSERT_EQ(1u, psat.size());
    // One percent, about 1013 Pa, leaves room for the accuracy of the package's vapour pressure
    // data.
    EXPECT_NEAR(101325.0, psat[0], 0.01 * 101325.0);

    ComPtr<ICapeThermoPropertyRoutine> routine;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPropertyRoutine, routine));
    Variant moles, lnPhi, lnPhiDT, lnPhiDP, lnPhiDn;
    // Amounts in component order: one mole of benzene and none of the others.
    makeDoubles({1.0, 0.0, 0.0}, moles);
    // The flags are combined to ask for the coefficients and all their derivatives in one call;
    // each kind has its own output below.
    constexpr LONG kAllDerivatives = CAPE_LOG_FUGACITY_COEFFICIENTS | CAPE_T_DERIVATIVE |
                                     CAPE_P_DERIVATIVE | CAPE_MOLE_NUMBERS_DERIVATIVES;
    ASSERT_EQ(S_OK, routine->CalcAndGetLnPhi(bstr("Liquid").get(), 353.24, 101325.0, *moles.get(),
                                             kAllDerivatives, lnPhi.get(), lnPhiDT.get(),
                                             lnPhiDP.get(), lnPhiDn.get()));
    // Pure benzene at its boiling point: the liquid's fugacity is the pressure.
    const Values lnPhiLiquid = doublesOf(*lnPhi.get());
    // One value per component, including the two whose amount is zero.
    ASSERT_EQ(3u, lnPhiLiquid.size());
    // For a pure liquid the value is close to ln(psat / P). A vapour pressure one percent off
    // gives ln(1.01), about 0.00995, so this tolerance matches the one for the vapour pressure
    // above.
    EXPECT_NEAR(0.0, lnPhiLiquid[0], 0.01);
    EXPECT_NE(VT_EMPTY, lnPhiDn.type());
    EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);

    // Behind a 0.9.3 package: not implemented, described, and the caller's output untouched.
    use(kPackages[0]);
    // The variables are reused, so from here on they refer to a material of the new broker, while
    // the argument lists made above serve again.
    material = newMaterial();
    ASSERT_TRUE(material);
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoCompounds, compounds));
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPropertyRoutine, routine));
    // A recognisable integer in the output VARIANT; a call that clears or overwrites it before
    // failing is caught below.
    Variant kept;
    kept->vt = VT_I4;
    kept->lVal = 4711;
    // The calls are wrapped so that each one runs inside the loop, after the error object has been
    // cleared. The lambdas refer to the locals above.
    const std::pair<const char*, std::function<HRESULT()>> calls[] = {
        {"GetTDependentProperty",
         [&] {
             return compounds->GetTDependentProperty(*property.get(), 353.24, *ids.get(),
                                                     kept.get());
         }},
        {"GetPDependentProperty",
         [&] {
             return compounds->GetPDependentProperty(*property.get(), 1e5, *ids.get(), kept.get());
         }},
        {"GetConstPropList", [&] { return compounds->GetConstPropList(kept.get()); }},
        {"GetTDependentPropList", [&] { return compounds->GetTDependentPropList(kept.get()); }},
        {"GetPDependentPropList", [&] { return compounds->GetPDependentPropList(kept.get()); }},
        {"CalcAndGetLnPhi",
         [&] {
             return routine->CalcAndGetLnPhi(bstr("Liquid").get(), 353.24, 101325.0, *moles.get(),
                                             kAllDerivatives, kept.get(), nullptr, nullptr,
                                             nullptr);
         }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        // Without this, a description left by the previous call would pass for one from this call.
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(static_cast<HRESULT>(0x80040509), call.second());
        ComPtr<IErrorInfo> info;
        EXPECT_EQ(S_OK, GetErrorInfo(0, info.put())) << "the failure is described";
        // The type is asserted first because lVal means something only while the VARIANT still
        // holds an integer.
        ASSERT_EQ(VT_I4, kept.type());
        EXPECT_EQ(4711, kept->lVal);
    }
}

// Malformed calls over every 1.1 interface, on a material of a 0.9.3 package and of a bridged 1.1
// package: a clear code, described; the caller's [in, out] VARIANT untouched; nothing stored
// changed.
TEST_F(Material11Test, MalformedCallsAreRefused)
{
    // The same table must hold for both kinds of package, so a refusal may not depend on what is
    // behind the material.
    for (const Package* package : {&kPackages[0], &kPackages[2]}) {
        SCOPED_TRACE(package->label);
        use(*package);
        ComPtr<ICapeThermoMaterial> material = newMaterial();
        ASSERT_TRUE(material);
        // Valid values to compare with at the end. The pressure is left unset, which the
        // GetOverallTPFraction check after the table depends on.
        setOverall(*material.get(), "temperature", nullptr, {350.0});
        setOverall(*material.get(), "fraction", "mole", {0.2, 0.3, 0.5});
        // Arguments for the rows below. single is left empty on purpose of its use as an absent
        // list, for example as a status or as the components.
        Variant numbers, texts, single, oneLabel, threeLabels, integer, twoNumbers, emptyList,
            status, byNumbers, condition, shortCondition;
        makeDoubles({1.0}, numbers);
        // Two numbers where this material has three components and so needs three fractions.
        makeDoubles({0.5, 0.5}, twoNumbers);
        // Well formed as a list of texts, but neither entry is a phase of the material.
        makeStringList({"a", "b"}, texts);
        makeStringList({"Vapor"}, oneLabel);
        makeStringList({"Vapor", "Liquid", "Vapor"}, threeLabels);
        makeStringList({}, emptyList);
        makeStringList({"temperature", "", "Overall"}, condition);
        makeStringList({"temperature"}, shortCondition);
        Variant variantText;
        // The last argument makes an array of VARIANTs that each hold a text, so the array's type
        // alone does not reveal that the elements are not numbers.
        makeStringList({"hot"}, variantText, true);
        integer->vt = VT_I4;
        integer->lVal = 7;
        makeDoubles({300.0, 1e5}, byNumbers);
        // Whatever a failing getter is given stays as it was.
        Variant kept;
        // Puts the marker back before each row, so that one row that changes it does not make the
        // following rows fail too.
        const auto resetKept = [&] {
            VariantClear(kept.get());
            kept->vt = VT_I4;
            kept->lVal = 4711;
        };
        // The lambdas below refer to these strings, so they are locals that live as long as the
        // table.
        const Bstr temperature = bstr("temperature"), fraction = bstr("fraction"),
                   vapour = bstr("Vapor"), mole = bstr("mole"), kvalue = bstr("kvalue");
        // Start at zero, so that a temperature written by a failing call can be recognised
        // afterwards.
        double t = 0, p = 0;
        ComPtr<ICapeThermoPropertyRoutine> routine;
        ComPtr<ICapeThermoEquilibriumRoutine> equilibrium;
        ComPtr<ICapeThermoCompounds> compounds;
        ComPtr<ICapeThermoPhases> phases;
        ComPtr<ICapeThermoUniversalConstant> constants;
        ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPropertyRoutine, routine));
        ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoEquilibriumRoutine, equilibrium));
        ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoCompounds, compounds));
        ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoPhases, phases));
        ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeThermoUniversalConstant, constants));
        // Roughly, a missing output gives E_POINTER, values of the wrong type or length
        // E_INVALIDARG, and an unusable label, name, basis or condition the CAPE-OPEN code.
        const struct {
            const char* label;
            HRESULT expected;
            // Deferred, so that each call runs only after the loop has reset the marker and the
            // error object.
            std::function<HRESULT()> call;
        } rows[] = {
            // ICapeThermoMaterial
            {"NULL results", E_POINTER,
             [&] { return material->GetOverallProp(temperature.get(), nullptr, nullptr); }},
            {"NULL property", kCapeInvalidArgument,
             [&] { return material->GetOverallProp(nullptr, nullptr, kept.get()); }},
            {"mass basis", static_cast<HRESULT>(0x8004050A),
             [&] {
                 // "mass" is a real basis that temperature cannot be given in, and has a code of
                 // its own; "volts" in the next row is no basis at all.
                 return material->GetOverallProp(temperature.get(), bstr("mass").get(), kept.get());
             }},
            {"no such basis", kCapeInvalidArgument,
             [&] {
                 return material->GetOverallProp(temperature.get(), bstr("volts").get(),
                                                 kept.get());
             }},
            {"never set", kPropertyNotAvailable,
             [&] {
                 return material->GetSinglePhaseProp(bstr("enthalpy").get(), vapour.get(),
                                                     mole.get(), kept.get());
             }},
            {"read of no phase", kCapeInvalidArgument,
             [&] {
                 return material->GetSinglePhaseProp(fraction.get(), bstr("Gas").get(), mole.get(),
                                                     kept.get());
             }},
            {"write to no phase", kCapeInvalidArgument,
             [&] {
                 return material->SetSinglePhaseProp(temperature.get(), bstr("Gas").get(), nullptr,
                                                     *numbers.get());
             }},
            {"write with a bad basis", kCapeInvalidArgument,
             [&] {
                 // The single number would also be too short for three fractions, which elsewhere
                 // gives E_INVALIDARG. The code expected here shows that the basis is judged
                 // before the values.
                 return material->SetSinglePhaseProp(fraction.get(), vapour.get(),
                                                     bstr("volts").get(), *numbers.get());
             }},
            {"texts as values", E_INVALIDARG,
             [&] { return material->SetOverallProp(temperature.get(), nullptr, *texts.get()); }},
            {"a text among VARIANTs as values", E_INVALIDARG,
             [&] {
                 return material->SetOverallProp(temperature.get(), nullptr, *variantText.get());
             }},
            {"a number for a list", E_INVALIDARG,
             [&] { return material->SetOverallProp(fraction.get(), mole.get(), *integer.get()); }},
            {"an empty list", E_INVALIDARG,
             [&] {
                 return material->SetOverallProp(fraction.get(), mole.get(), *emptyList.get());
             }},
            {"too few fractions", E_INVALIDARG,
             [&] {
                 // Two fractions that add up to one are still refused, because the count must
                 // match the three components.
                 return material->SetOverallProp(fraction.get(), mole.get(), *twoNumbers.get());
             }},
            {"one label for two phases", kCapeInvalidArgument,
             [&] {
                 return material->SetTwoPhaseProp(kvalue.get(), *oneLabel.get(), nullptr,
                                                  *numbers.get());
             }},
            {"three labels for two phases", kCapeInvalidArgument,
             [&] {
                 return material->GetTwoPhaseProp(kvalue.get(), *threeLabels.get(), nullptr,
                                                  kept.get());
             }},
            {"labels as a number", kCapeInvalidArgument,
             [&] {
                 return material->GetTwoPhaseProp(kvalue.get(), *integer.get(), nullptr,
                                                  kept.get());
             }},
            {"present phases unknown", kCapeInvalidArgument,
             [&] { return material->SetPresentPhases(*texts.get(), *single.get()); }},
            {"present phases as a number", kCapeInvalidArgument,
             [&] { return material->SetPresentPhases(*integer.get(), *single.get()); }},
            {"status count differs", kCapeInvalidArgument,
             [&] { return material->SetPresentPhases(*oneLabel.get(), *twoNumbers.get()); }},
            {"NULL present output", E_POINTER,
             [&] { return material->GetPresentPhases(nullptr, kept.get()); }},
            {"NULL temperature", E_POINTER,
             [&] { return material->GetTPFraction(vapour.get(), nullptr, &p, kept.get()); }},
            {"TP of no phase", kCapeInvalidArgument,
             [&] { return material->GetTPFraction(bstr("Gas").get(), &t, &p, kept.get()); }},
            {"NULL copy source", kCapeInvalidArgument,
             [&] { return material->CopyFromMaterial(nullptr); }},
            {"NULL new material", E_POINTER, [&] { return material->CreateMaterial(nullptr); }},
            // ICapeThermoPhases
            {"NULL phase count", E_POINTER, [&] { return phases->GetNumPhases(nullptr); }},
            {"NULL phase list output", E_POINTER,
             [&] { return phases->GetPhaseList(kept.get(), nullptr, kept.get()); }},
            {"phase info of no phase", kCapeInvalidArgument,
             [&] {
                 return phases->GetPhaseInfo(bstr("Gas").get(), bstr("StateOfAggregation").get(),
                                             kept.get());
             }},
            // ICapeThermoCompounds
            {"NULL compound count", E_POINTER, [&] { return compounds->GetNumCompounds(nullptr); }},
            {"NULL compound list output", E_POINTER,
             [&] {
                 // Only one of the six outputs is missing, yet none of the others may be written:
                 // the pointers have to be checked before any result is stored.
                 return compounds->GetCompoundList(kept.get(), kept.get(), nullptr, kept.get(),
                                                   kept.get(), kept.get());
             }},
            {"NULL constant output", E_POINTER,
             [&] { return compounds->GetCompoundConstant(*texts.get(), *single.get(), nullptr); }},
            {"constants named by a number", kCapeInvalidArgument,
             [&] {
                 return compounds->GetCompoundConstant(*integer.get(), *single.get(), kept.get());
             }},
            // ICapeThermoUniversalConstant
            {"NULL constant", E_POINTER,
             [&] {
                 return constants->GetUniversalConstant(bstr("avogadroConstant").get(), nullptr);
             }},
            {"NULL constant list", E_POINTER,
             [&] { return constants->GetUniversalConstantList(nullptr); }},
            // ICapeThermoPropertyRoutine
            {"properties of no phase", kCapeInvalidArgument,
             [&] { return routine->CalcSinglePhaseProp(*oneLabel.get(), bstr("Gas").get()); }},
            {"two-phase properties of one phase", kCapeInvalidArgument,
             [&] { return routine->CalcTwoPhaseProp(*texts.get(), *oneLabel.get()); }},
            {"two-phase properties of a number", kCapeInvalidArgument,
             [&] { return routine->CalcTwoPhaseProp(*texts.get(), *integer.get()); }},
            {"NULL single-phase check", E_POINTER,
             [&] {
                 return routine->CheckSinglePhasePropSpec(temperature.get(), vapour.get(), nullptr);
             }},
            {"NULL two-phase check", E_POINTER,
             [&] { return routine->CheckTwoPhasePropSpec(kvalue.get(), *texts.get(), nullptr); }},
            {"NULL property list", E_POINTER,
             [&] { return routine->GetSinglePhasePropList(nullptr); }},
            {"NULL two-phase property list", E_POINTER,
             [&] { return routine->GetTwoPhasePropList(nullptr); }},
            // ICapeThermoEquilibriumRoutine
            {"a flash condition of numbers", kCapeInvalidArgument,
             [&] {
                 return equilibrium->CalcEquilibrium(*byNumbers.get(), *condition.get(), nullptr);
             }},
            {"a flash condition without phase", kCapeInvalidArgument,
             [&] {
                 return equilibrium->CalcEquilibrium(*shortCondition.get(), *condition.get(),
                                                     nullptr);
             }},
            {"a flash condition empty", kCapeInvalidArgument,
             [&] {
                 return equilibrium->CalcEquilibrium(*emptyList.get(), *condition.get(), nullptr);
             }},
            {"NULL equilibrium check", E_POINTER,
             [&] {
                 return equilibrium->CheckEquilibriumSpec(*condition.get(), *condition.get(),
                                                          nullptr, nullptr);
             }},
        };
        // Each row has to return its code, leave a description and keep the caller's VARIANT as it
        // was.
        for (const auto& row : rows) {
            SCOPED_TRACE(row.label);
            resetKept();
            // Clears what the previous row left, so the description checked below belongs to this
            // one.
            SetErrorInfo(0, nullptr);
            EXPECT_EQ(row.expected, row.call());
            ComPtr<IErrorInfo> info;
            EXPECT_EQ(S_OK, GetErrorInfo(0, info.put())) << "the failure is described";
            ASSERT_EQ(VT_I4, kept.type()) << "the caller's VARIANT was changed";
            EXPECT_EQ(4711, kept->lVal);
        }
        // No pressure yet: nothing is written, not even the temperature that is there.
        EXPECT_EQ(kPropertyNotAvailable, material->GetOverallTPFraction(&t, &p, kept.get()));
        // The stored temperature is 350, so a zero here shows that the call checked all its values
        // before writing any of them.
        EXPECT_EQ(0.0, t);
        // Several rows tried to write a temperature; none of them may have replaced the 350 K.
        EXPECT_EQ(Values{350.0}, overall(*material.get(), "temperature"));
        Variant stored;
        ASSERT_EQ(S_OK, material->GetOverallProp(fraction.get(), mole.get(), stored.get()));
        // The refused lists, the {0.5, 0.5} among them, left all three fractions as they were.
        EXPECT_EQ((Values{0.2, 0.3, 0.5}), doublesOf(*stored.get()));
        Variant present, presentStatus;
        ASSERT_EQ(S_OK, material->GetPresentPhases(present.get(), presentStatus.get()));
        // The refused SetPresentPhases calls marked no phase as present, not even the row whose
        // label "Vapor" was valid and only its status list was too long.
        EXPECT_EQ(VT_EMPTY, present.type());
        // A refused calculation must not leave the double holding a material either. Behind the
        // 0.9.3 package the double is not in use, and the counts are equal from the start.
        EXPECT_EQ(package11::record().materialsSet, package11::record().materialsUnset);
        broker.reset();
    }
}

}  // namespace
