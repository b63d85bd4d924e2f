// The cubic packages through real COM, as hosts reach them: made by the 0.9.3 thermo system, by the
// 1.1 manager and stand-alone by ProgID. Their flashes and properties of a natural gas must be
// the thermodynamics' own (EosFlash.h, EosPhaseModel.h on the same mixture) to 1e-12 relative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Bstr.h"
#include "Databank.h"
#include "EosFlash.h"
#include "Package11Fixture.h"
#include "PackageTestFixture.h"
#include "SafeArrayData.h"

namespace {

// Ties together the ways to reach one package and the equation of state it must agree with.
struct CubicPackage {
    // Serves both for asking the thermo system and the 1.1 manager for the package and as the
    // component name the stand-alone package must report.
    const wchar_t* name;
    // Selects the mixture the expected values are calculated with; a wrong family here would make
    // the comparisons fail.
    thermo::CubicFamily family;
    // Used only by the stand-alone test; the others go through a system or a manager.
    const wchar_t* progId;
};
// The flash tests and the stand-alone test loop over this table, so a new row is covered by all
// three. The later tests name their package themselves.
const CubicPackage kCubicPackages[] = {
    {L"PengRobinson", thermo::CubicFamily::PengRobinson1976, L"Orvex.PengRobinsonPropertyPackage"},
    {L"PengRobinson1978", thermo::CubicFamily::PengRobinson1978,
     L"Orvex.PengRobinson1978PropertyPackage"},
    {L"SRK", thermo::CubicFamily::SoaveRedlichKwong, L"Orvex.SRKPropertyPackage"},
};

// A ten-component natural gas, two-phase at 250 K and 50 bar.
const std::vector<std::wstring> kGasIds = {
    L"nitrogen",  L"carbon dioxide", L"methane",    L"ethane",    L"propane",
    L"isobutane", L"n-butane",       L"isopentane", L"n-pentane", L"n-hexane"};
// Mole fractions in the order of kGasIds; they add up to 1.
const std::vector<double> kGas = {0.02, 0.01, 0.83, 0.06, 0.03, 0.01, 0.01, 0.005, 0.005, 0.02};
// In K and Pa: 50e5 Pa are the 50 bar.
constexpr double kT = 250, kP = 50e5;

// What the packages calculate for a phase, in their names.
const std::vector<std::wstring> kPhaseProperties = {
    L"enthalpy",
    L"entropy",
    L"heatCapacity",
    L"heatCapacityCv",
    L"fugacityCoefficient",
    L"logFugacityCoefficient",
    L"fugacityCoefficient.Dtemperature",
    L"fugacityCoefficient.Dpressure",
    L"logFugacityCoefficient.Dtemperature",
    L"logFugacityCoefficient.Dpressure",
    L"vaporPressure",
    L"molecularWeight",
    L"volume",
    L"density",
    L"compressibilityFactor",
};

// Narrows character by character, which is right only for ASCII text such as the names and ids
// used here.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Takes the compounds in the order of kGasIds, so kGas and each composition or coefficient vector
// have the same index on both sides of a comparison.
thermo::EosMixture gasMixture(thermo::CubicFamily family)
{
    std::vector<std::string> ids;
    for (const std::wstring& id : kGasIds) ids.push_back(narrow(id));
    return thermo::EosMixture(thermo::bundledDatabank(), family, ids);
}

// The values the thermodynamics gives one property of a phase, from the phase's properties.
std::vector<double> direct(const std::wstring& property, const thermo::EosPhaseProperties& phase)
{
    const thermo::ResidualPhase& r = phase.residual;
    // The thermodynamics gives ln phi and its derivatives, while the packages also offer phi
    // itself, so those three vectors are derived here.
    std::vector<double> phi(r.lnPhi.size()), dPhiT(phi.size()), dPhiP(phi.size());
    for (std::size_t i = 0; i < phi.size(); ++i) {
        phi[i] = std::exp(r.lnPhi[i]);
        // The chain rule: d phi/dT is phi times d ln phi/dT. With ln phi = -0.5 and a slope of
        // 0.01 per K, phi is 0.6065 and its derivative 0.006065.
        dPhiT[i] = phi[i] * r.lnPhiT[i];
        dPhiP[i] = phi[i] * r.lnPhiP[i];
    }
    // Properties of the whole phase become vectors of one element, so that they compare in the
    // same way as those with a value per compound.
    const std::map<std::wstring, std::vector<double>> values = {
        {L"enthalpy", {phase.enthalpy}},
        {L"entropy", {phase.entropy}},
        {L"heatCapacity", {phase.heatCapacityP}},
        {L"heatCapacityCv", {phase.heatCapacityV}},
        {L"fugacityCoefficient", phi},
        {L"logFugacityCoefficient", r.lnPhi},
        {L"fugacityCoefficient.Dtemperature", dPhiT},
        {L"fugacityCoefficient.Dpressure", dPhiP},
        {L"logFugacityCoefficient.Dtemperature", r.lnPhiT},
        {L"logFugacityCoefficient.Dpressure", r.lnPhiP},
        {L"volume", {phase.volume}},
        {L"density", {phase.density}},
        {L"compressibilityFactor", {r.compressibility}},
    };
    // at() throws for a name without an entry, such as "vaporPressure"; callers therefore pass
    // their list through comparable first.
    return values.at(property);
}

// The tolerance scales with the expected value: 200 may be off by 2e-10, and an expected zero must
// be met exactly. Unequal lengths end this helper only, and the calling test carries on.
void expectRelative(const std::vector<double>& expected, const std::vector<double>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-12 * std::fabs(expected[i])) << i;
}

// The phase properties the package can be compared on directly (vapour pressure and molecular
// weight have no phase of their own).
bool comparable(const std::wstring& property)
{
    return property != L"vaporPressure" && property != L"molecularWeight";
}

// The two phases of a flash result with the root each is evaluated at.
struct FlashedPhase {
    const wchar_t* label;
    // A reference into the flash result, which must therefore outlive this struct.
    const std::vector<double>& x;
    // A cubic equation can have more than one volume root at the same state, so the expected phase
    // must be evaluated at the root belonging to its label.
    thermo::RootChoice root;
};

// Returns an empty pointer when the name is not resolved, so callers must check it with
// ASSERT_TRUE. EXPECT is used inside because ASSERT cannot be used in a function that returns a
// value.
ComPtr<ICapeThermoPropertyPackage> resolve(const wchar_t* name)
{
    auto system = servertest::createByProgId<ICapeThermoSystem>(L"Orvex.ReferenceThermoSystem",
                                                                IID_ICapeThermoSystem);
    ComPtr<IDispatch> dispatch;
    ComPtr<ICapeThermoPropertyPackage> package;
    Bstr text(name);
    EXPECT_EQ(S_OK, system->ResolvePropertyPackage(text.get(), dispatch.put()))
        << servertest::errorDescription();
    // Without this check a failed call would go on to use a null pointer; this way package just
    // stays empty.
    if (dispatch) dispatch.queryInterface(IID_ICapeThermoPropertyPackage, package);
    return package;
}

using CubicPackageTest = RegisteredServerTest;

// Flashes the gas at given temperature and pressure, compares each phase with the thermodynamics
// called directly, and then repeats the flash from pressure and enthalpy.
TEST_F(CubicPackageTest, ThermoSystemPackagesFlashAndCalculateAsTheThermodynamics)
{
    for (const CubicPackage& c : kCubicPackages) {
        SCOPED_TRACE(narrow(c.name));
        ComPtr<ICapeThermoPropertyPackage> package = resolve(c.name);
        ASSERT_TRUE(package);
        const thermo::EosMixture mixture = gasMixture(c.family);

        // The material holds only the overall state; whatever is later read for a phase must have
        // been stored by the package.
        FakeMaterialObject tp(kGasIds);
        tp.set(L"fraction", L"Overall", kGas);
        tp.set(L"temperature", L"Overall", {kT});
        tp.set(L"pressure", L"Overall", {kP});
        std::vector<std::wstring> asked;
        // Vapour pressure and molecular weight are left out, as direct has no value for them.
        std::copy_if(kPhaseProperties.begin(), kPhaseProperties.end(), std::back_inserter(asked),
                     comparable);
        Bstr tpType(L"TP");
        // In this interface the flash also takes the property list, so one call stores the phase
        // fractions, the compositions and all asked properties of both phases.
        ASSERT_EQ(S_OK, package->CalcEquilibrium(&tp, tpType.get(), *TextList(asked)))
            << servertest::errorDescription();
        const thermo::FlashResult flashed = thermo::flashTP(mixture, kGas, kT, kP);
        // Both phases are needed: the loop below compares each of them, and a single-phase result
        // would leave nothing to compare on one side.
        ASSERT_TRUE(flashed.vaporPresent && flashed.liquidPresent);
        expectRelative({flashed.vaporFraction}, tp.stored(L"phaseFraction", L"Vapor"));
        const FlashedPhase phases[] = {{L"Vapor", flashed.vapor, thermo::RootChoice::Vapor},
                                       {L"Liquid", flashed.liquid, thermo::RootChoice::Liquid}};
        for (const FlashedPhase& phase : phases) {
            SCOPED_TRACE(narrow(phase.label));
            expectRelative(phase.x, tp.stored(L"fraction", phase.label));
            // Evaluated at the composition of the direct flash, not the one stored by the package,
            // so the expected values owe nothing to the package.
            const thermo::EosPhaseProperties expected = mixture.phase(kT, kP, phase.x, phase.root);
            for (const std::wstring& property : asked) {
                SCOPED_TRACE(narrow(property));
                expectRelative(direct(property, expected),
                               tp.stored(property, phase.label));
            }
        }

        // PH at the enthalpy of that TP state gives back what the PH flash gives.
        const double h = thermo::overallEnthalpy(mixture, flashed);
        FakeMaterialObject ph(kGasIds);
        ph.set(L"fraction", L"Overall", kGas);
        ph.set(L"pressure", L"Overall", {kP});
        ph.set(L"enthalpy", L"Overall", {h});
        Bstr phType(L"PH");
        // An empty VARIANT asks for no properties, leaving just the flash.
        Variant noProperties;
        ASSERT_EQ(S_OK, package->CalcEquilibrium(&ph, phType.get(), *noProperties.get()))
            << servertest::errorDescription();
        // The yardstick is the direct PH flash, not kT: a temperature found from an enthalpy need
        // not return to 250 K within 1e-12, but the same calculation must give the same figure.
        const thermo::FlashResult byEnthalpy = thermo::flashPH(mixture, kGas, kP, h);
        expectRelative({byEnthalpy.temperature}, ph.stored(L"temperature", L"Overall"));
        expectRelative({byEnthalpy.vaporFraction}, ph.stored(L"phaseFraction", L"Vapor"));
        expectRelative(byEnthalpy.vapor, ph.stored(L"fraction", L"Vapor"));
        package.reset();
        // With the package released, only the reference the object started with may be left; a
        // higher count would mean that the package kept one.
        EXPECT_EQ(1, tp.references());
        EXPECT_EQ(1, ph.references());
    }
}

// The same comparison through the 1.1 interfaces. Here the material is set beforehand and
// properties are a separate request per phase after the flash, where the 0.9.3 package does both
// in one call.
TEST_F(CubicPackageTest, Manager11PackagesFlashAndCalculateAsTheThermodynamics)
{
    auto manager = createManager();
    ASSERT_TRUE(manager);
    for (const CubicPackage& c : kCubicPackages) {
        SCOPED_TRACE(narrow(c.name));
        const thermo::EosMixture mixture = gasMixture(c.family);
        Package11 package;
        Bstr name(c.name);
        ASSERT_EQ(S_OK, manager->GetPropertyPackage(name.get(), package.dispatch.put()));
        const ComPtr<IDispatch>& d = package.dispatch;
        // Each interface of the package is asked for separately; all of them belong to the one
        // object, so the material set through context is the one that routine and equilibrium work
        // on.
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeUtilities, package.utilities));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoMaterialContext, package.context));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoPropertyRoutine, package.routine));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoEquilibriumRoutine, package.equilibrium));
        ASSERT_EQ(S_OK, package.utilities->Initialize());

        Material11Double tp(kGasIds);
        tp.set(L"fraction", L"", kGas);
        tp.set(L"temperature", L"", {kT});
        tp.set(L"pressure", L"", {kP});
        // SetMaterial takes an IDispatch, and the cast settles that it is the one reached through
        // ICapeThermoMaterial.
        ASSERT_EQ(S_OK, package.context->SetMaterial(static_cast<ICapeThermoMaterial*>(&tp)));
        Bstr none;
        // The specifications name which overall values to hold fixed; the numbers themselves are
        // read from the material.
        ASSERT_EQ(S_OK, package.equilibrium->CalcEquilibrium(*spec(L"temperature", L"", L"Overall"),
                                                             *spec(L"pressure", L"", L"Overall"),
                                                             none.get()));
        const thermo::FlashResult flashed = thermo::flashTP(mixture, kGas, kT, kP);
        const FlashedPhase phases[] = {{L"Vapor", flashed.vapor, thermo::RootChoice::Vapor},
                                       {L"Liquid", flashed.liquid, thermo::RootChoice::Liquid}};
        std::vector<std::wstring> asked;
        std::copy_if(kPhaseProperties.begin(), kPhaseProperties.end(), std::back_inserter(asked),
                     comparable);
        for (const FlashedPhase& phase : phases) {
            SCOPED_TRACE(narrow(phase.label));
            expectRelative(phase.x, tp.stored(L"fraction", phase.label));
            Bstr label(phase.label);
            // Works on what the flash has just written for this phase, so it has to come after
            // CalcEquilibrium.
            ASSERT_EQ(S_OK, package.routine->CalcSinglePhaseProp(*TextList(asked), label.get()));
            const thermo::EosPhaseProperties expected = mixture.phase(kT, kP, phase.x, phase.root);
            for (const std::wstring& property : asked) {
                SCOPED_TRACE(narrow(property));
                expectRelative(direct(property, expected),
                               tp.stored(property, phase.label));
            }
        }
        // Lets go of the first material while the package stays in use for the second.
        ASSERT_EQ(S_OK, package.context->UnsetMaterial());

        const double h = thermo::overallEnthalpy(mixture, flashed);
        Material11Double ph(kGasIds);
        ph.set(L"fraction", L"", kGas);
        ph.set(L"pressure", L"", {kP});
        ph.set(L"enthalpy", L"", {h});
        ASSERT_EQ(S_OK, package.context->SetMaterial(static_cast<ICapeThermoMaterial*>(&ph)));
        // Enthalpy is specified per mole, matching the molar value stored above.
        ASSERT_EQ(S_OK, package.equilibrium->CalcEquilibrium(*spec(L"pressure", L"", L"Overall"),
                                                             *spec(L"enthalpy", L"mole", L"Overall"),
                                                             none.get()));
        // As with the 0.9.3 package, the result is held against the direct PH flash and not
        // against the temperature the enthalpy came from.
        const thermo::FlashResult byEnthalpy = thermo::flashPH(mixture, kGas, kP, h);
        expectRelative({byEnthalpy.temperature}, ph.stored(L"temperature", L""));
        expectRelative(byEnthalpy.vapor, ph.stored(L"fraction", L"Vapor"));
        // The second material is still set at this point, so this also tests that Terminate lets
        // it go.
        EXPECT_EQ(S_OK, package.utilities->Terminate());
        package.reset();
        // Checked after the package is gone, for the material dropped by UnsetMaterial and for the
        // one dropped by Terminate.
        EXPECT_EQ(1, tp.references());
        EXPECT_EQ(1, ph.references());
    }
}

// Stand-alone, each package is its own registered class, named as hosts choose it, over the
// whole databank, listing its properties.
TEST_F(CubicPackageTest, StandAlonePackagesListTheirCompoundsAndProperties)
{
    // Taken from the databank instead of written as a number, so the test keeps holding when
    // compounds are added.
    const std::size_t compounds = thermo::bundledDatabank()->components().size();
    for (const CubicPackage& c : kCubicPackages) {
        SCOPED_TRACE(narrow(c.name));
        auto package = servertest::createByProgId<ICapeThermoPropertyPackage>(
            c.progId, IID_ICapeThermoPropertyPackage);
        ASSERT_TRUE(package);
        ComPtr<ICapeIdentification> id;
        ASSERT_EQ(S_OK, package.queryInterface(IID_ICapeIdentification, id));
        Bstr name;
        ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
        EXPECT_STREQ(c.name, name.get());

        Variant props;
        ASSERT_EQ(S_OK, package->GetPropList(props.put()));
        // Compares the whole list including its order, so a property added to the packages or
        // moved must be changed in kPhaseProperties too. Vapour pressure and molecular weight
        // count here, though the flash tests skip them.
        EXPECT_EQ(kPhaseProperties, servertest::strings(*props.get()));

        Variant ids, formulae, names, boiling, weights, cas;
        ASSERT_EQ(S_OK, package->GetComponentList(ids.put(), formulae.put(), names.put(),
                                                  boiling.put(), weights.put(), cas.put()));
        const std::vector<std::wstring> listed = servertest::strings(*ids.get());
        EXPECT_EQ(compounds, listed.size());
        // A compound that is not in the test's natural gas, which shows that the list is not
        // limited to that mixture.
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), L"hydrogen sulfide"));
        // The lists are parallel, so there must be one molecular weight for each id.
        EXPECT_EQ(compounds, servertest::doubles(*weights.get()).size());
    }
}

// Unknown names are refused as the ideal package refuses them, naming the package.
TEST_F(CubicPackageTest, UnknownNamesAreRefusedNamingThePackage)
{
    ComPtr<ICapeThermoPropertyPackage> package = resolve(L"SRK");
    ASSERT_TRUE(package);
    FakeMaterialObject material(kGasIds);
    material.set(L"temperature", L"Overall", {kT});
    material.set(L"pressure", L"Overall", {kP});
    // The composition is stored for the vapour because CalcProp is asked for that phase, while
    // temperature and pressure are overall values.
    material.set(L"fraction", L"Vapor", kGas);
    const struct {
        const char* label;
        std::vector<std::wstring> props;
        HRESULT code;
        const wchar_t* message;
    } cases[] = {
        {"a property", {L"viscosity"}, kNotImplemented,
         L"the property 'viscosity' is not known to the SRK package"},
        {"the ideal package's kvalues", {L"kvalues"}, kNotImplemented,
         L"the property 'kvalues' is not known to the SRK package"},
    };
    const TextList vapor({L"Vapor"});
    Bstr mixture(L"Mixture");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Otherwise the request is complete, with state, composition and phase all given, so the
        // property name is the only reason left to refuse it.
        EXPECT_EQ(c.code, package->CalcProp(&material, *TextList(c.props), *vapor, mixture.get()));
        EXPECT_TRUE(errorMentions(c.message));
    }
    Variant constants;
    // Constants go through a separate call with a message of its own, "component constant" in
    // place of "property".
    EXPECT_EQ(kNotImplemented, package->GetComponentConstant(
                                   &material, *TextList({L"dipoleMoment"}), constants.put()));
    EXPECT_TRUE(errorMentions(L"the component constant 'dipoleMoment' is not known to the SRK "
                              L"package"));
    FakeMaterialObject unknownCompound({L"methane", L"unobtainium"});
    unknownCompound.set(L"temperature", L"Overall", {kT});
    unknownCompound.set(L"pressure", L"Overall", {kP});
    unknownCompound.set(L"fraction", L"Vapor", {0.5, 0.5});
    // "volume" is a property the package knows, so this refusal can only come from the compound.
    EXPECT_EQ(kInvalidArgument, package->CalcProp(&unknownCompound, *TextList({L"volume"}),
                                                  *vapor, mixture.get()));
    EXPECT_TRUE(errorMentions(L"unobtainium"));
    // A refused request must leave the material untouched, not half written.
    EXPECT_TRUE(unknownCompound.setCalls().empty());
}

TEST_F(CubicPackageTest, ComponentConstantsComeFromTheDatabank)
{
    ComPtr<ICapeThermoPropertyPackage> package = resolve(L"PengRobinson");
    ASSERT_TRUE(package);
    // Two compounds show how the values are ordered; with one, a list sorted by compound would
    // look the same as one sorted by constant.
    FakeMaterialObject material({L"methane", L"water"});
    Variant values;
    ASSERT_EQ(S_OK, package->GetComponentConstant(
                        &material,
                        *TextList({L"criticalTemperature", L"criticalPressure", L"acentricFactor",
                                   L"molecularWeight", L"normalBoilingPoint"}),
                        values.put()))
        << servertest::errorDescription();
    // The pointers are dereferenced at once, so both compounds have to be in the databank.
    const thermo::EosComponent& methane = *thermo::bundledDatabank()->findComponent("methane");
    const thermo::EosComponent& water = *thermo::bundledDatabank()->findComponent("water");
    // The values run constant by constant, and within each by compound in the material's order:
    // both critical temperatures, then both critical pressures, ten values in all. The comparison
    // is exact, so the package must pass the databank's figures on unchanged.
    EXPECT_EQ((std::vector<double>{methane.criticalTemperature, water.criticalTemperature,
                                   methane.criticalPressure, water.criticalPressure,
                                   methane.acentricFactor, water.acentricFactor,
                                   methane.molecularWeight, water.molecularWeight,
                                   methane.normalBoilingPoint, water.normalBoilingPoint}),
              servertest::doubles(*values.get()));
    // The check above has the databank on both sides and would not notice a misread figure; this
    // one compares it with a number written out.
    EXPECT_DOUBLE_EQ(190.56, methane.criticalTemperature) << "the data's own figure";
}

// 1 outside the ideal-gas heat capacity's range (for the properties that use it) and near the
// critical point (for every property); 2 for a property the package does not calculate.
TEST_F(CubicPackageTest, ValidityCheckFlagsExtrapolationAndTheCriticalRegion)
{
    ComPtr<ICapeThermoPropertyPackage> package = resolve(L"PengRobinson");
    ASSERT_TRUE(package);
    // The methane rows sit on either side of the limits. 192.5 K is 1.0 % above 190.56 K and
    // 45.1e5 Pa is 1.9 % below 45.99e5 Pa, which is flagged; 196.3 K is 3.0 % above and is not,
    // even at nearly the critical pressure. The last row uses mole-fraction averages, 247.94 K and
    // 4735500 Pa.
    const struct {
        const char* label;
        std::vector<std::wstring> ids;
        std::vector<double> z;
        // In K and Pa.
        double t, p;
        std::vector<LONG> expected;  // enthalpy, volume, viscosity
    } cases[] = {
        {"the gas at 250 K, 50 bar", kGasIds, kGas, kT, kP, {0, 0, 2}},
        {"methane above its Cp range (1000 K)", {L"methane"}, {1}, 1200, 1e5, {1, 0, 2}},
        {"methane 1 % above Tc, 2 % below Pc", {L"methane"}, {1}, 192.5, 45.1e5, {1, 1, 2}},
        {"methane 3 % above Tc", {L"methane"}, {1}, 196.3, 46e5, {0, 0, 2}},
        {"a mixture at its pseudo-critical point", {L"methane", L"ethane"}, {0.5, 0.5},
         0.5 * (190.56 + 305.32), 0.5 * (4599000 + 4872000), {1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeMaterialObject material(c.ids);
        material.set(L"temperature", L"Overall", {c.t});
        material.set(L"pressure", L"Overall", {c.p});
        material.set(L"fraction", L"Overall", c.z);
        Variant valid;
        // An unknown property is not an error here, unlike in CalcProp: the call succeeds and
        // "viscosity" gets its own code, 2.
        ASSERT_EQ(S_OK,
                  package->ValidityCheck(&material, *TextList({L"enthalpy", L"volume", L"viscosity"}),
                                         valid.put()))
            << servertest::errorDescription();
        // Asserted before the array is opened, because its elements are then read as 32-bit
        // integers.
        ASSERT_EQ(VT_ARRAY | VT_I4, valid.type());
        SafeArrayData<LONG> codes(valid->parray);
        // Three codes, one for each property asked for above and in the same order; a change to
        // that list must be made here as well.
        EXPECT_EQ(c.expected, std::vector<LONG>(codes.data(), codes.data() + 3));
    }
}

}  // namespace
