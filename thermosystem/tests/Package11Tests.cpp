// The 1.1 package driven as a 1.1 host drives it, through real COM with a 1.1 material: the
// flashes give the numbers of the thermodynamics the 0.9.3 package uses and leave the material
// as 1.1 clients read it; properties, compounds, constants and phases answer in 1.1 form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Flash.h"
#include "NamedConstants.h"
#include "Package11Fixture.h"
#include "PhaseModel.h"
#include "SafeArrayData.h"
#include "VaporPressure.h"

namespace {

// Components are ordered benzene, then toluene, so index 0 is benzene in each expected vector
// below. The checks compare element by element, so changing this order changes what they mean.
const thermo::IdealMixture& benzeneToluene()
{
    // Being a function-local static, the mixture is built on the first call, while a test runs.
    // The namespace-scope table below holds only lambdas that call this function, so nothing here
    // depends on the initialization order of other source files.
    static const thermo::IdealMixture mixture =
        thermo::IdealMixture::fromIds({"benzene", "toluene"});
    return mixture;
}

// Mole fractions in the component order of benzeneToluene(), summing to 1.
const std::vector<double> kFeed = {0.5, 0.5};
constexpr double kT = 368, kP = 101325;

// Compares element by element with a tolerance that is absolute up to magnitude 1 and relative
// above it. An expected 0.4 must match within 1e-9, an expected 101325 within about 1e-4. The
// floor of 1 keeps an expected zero from demanding an exact match.
void expectNear(const std::vector<double>& expected, const std::vector<double>& actual)
{
    // A size mismatch returns from this helper before the loop can index past the shorter vector.
    // The assertion leaves only the helper, so the calling test carries on with its later checks.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << i;
}

// One flash request with the state it starts from and the answer it must give. Both given and
// expected are callables, so a row does no thermodynamics until the test runs it.
struct FlashCase {
    const char* label;
    // Each spec is property, basis and phase label, in that order. It only names what is fixed;
    // the values themselves are put on the material by given.
    std::vector<std::wstring> spec1, spec2;
    std::function<void(Material11Double&)> given;
    std::function<thermo::FlashResult()> expected;
    // The overall property the flash has to find. Rows that fix both temperature and pressure
    // leave it null, since neither is then an unknown.
    const wchar_t* solvedFor;  // nullptr: none
};

// The overall enthalpy and entropy of the feed flashed at kT, kP: PH and PS targets inside the
// two-phase region.
double twoPhaseEnthalpy()
{
    // The target is taken from a flash at kT and kP instead of a literal, so it stays inside the
    // two-phase region for this feed whatever the component data give.
    return thermo::overallEnthalpy(benzeneToluene(),
                                   thermo::flashTP(benzeneToluene(), kFeed, kT, kP));
}
double twoPhaseEntropy()
{
    return thermo::overallEntropy(benzeneToluene(),
                                  thermo::flashTP(benzeneToluene(), kFeed, kT, kP));
}

// Each solvable pair of specs appears here, some with the specs swapped or the letter case
// changed. Such variants must give the same result as the plain form.
const FlashCase kFlashes[] = {
    {"TP",
     {L"temperature", L"", L"Overall"},
     {L"pressure", L"", L"Overall"},
     [](Material11Double& m) {
         // Overall values are stored under the empty phase label, although the spec calls the same
         // thing "Overall".
         m.set(L"temperature", L"", {kT});
         m.set(L"pressure", L"", {kP});
     },
     [] { return thermo::flashTP(benzeneToluene(), kFeed, kT, kP); },
     nullptr},
    {"PT, in the other order and other letter case",
     {L"Pressure", L"", L"overall"},
     {L"Temperature", L"", L"OVERALL"},
     [](Material11Double& m) {
         // Only the specs vary in letter case and order; the material keeps its usual property
         // names. The package therefore has to match the specs without regard to case and still
         // read the right values.
         m.set(L"temperature", L"", {kT});
         m.set(L"pressure", L"", {kP});
     },
     [] { return thermo::flashTP(benzeneToluene(), kFeed, kT, kP); },
     nullptr},
    {"TP, all vapour",
     {L"temperature", L"", L"Overall"},
     {L"pressure", L"", L"Overall"},
     [](Material11Double& m) {
         // 450 K is above the boiling points of both compounds at this pressure, so the feed is
         // entirely vapour. This row covers the case where a single phase must be reported.
         m.set(L"temperature", L"", {450});
         m.set(L"pressure", L"", {kP});
     },
     [] { return thermo::flashTP(benzeneToluene(), kFeed, 450, kP); },
     nullptr},
    {"PH",
     {L"pressure", L"", L"Overall"},
     {L"enthalpy", L"mole", L"Overall"},
     [](Material11Double& m) {
         m.set(L"pressure", L"", {kP});
         m.set(L"enthalpy", L"", {twoPhaseEnthalpy()});
     },
     [] { return thermo::flashPH(benzeneToluene(), kFeed, kP, twoPhaseEnthalpy()); },
     L"temperature"},
    {"PS",
     {L"entropy", L"", L"Overall"},
     {L"pressure", L"", L"Overall"},
     [](Material11Double& m) {
         m.set(L"pressure", L"", {kP});
         m.set(L"entropy", L"", {twoPhaseEntropy()});
     },
     [] { return thermo::flashPS(benzeneToluene(), kFeed, kP, twoPhaseEntropy()); },
     L"temperature"},
    {"TVF",
     {L"temperature", L"", L"Overall"},
     {L"phaseFraction", L"mole", L"Vapor"},
     [](Material11Double& m) {
         m.set(L"temperature", L"", {kT});
         // A phase fraction belongs to a phase, so it is stored under that phase's label and not
         // under the empty overall one.
         m.set(L"phaseFraction", L"Vapor", {0.4});
     },
     [] { return thermo::flashTVF(benzeneToluene(), kFeed, kT, 0.4); },
     L"pressure"},
    {"PVF",
     {L"pressure", L"", L"Overall"},
     {L"phaseFraction", L"mole", L"Vapor"},
     [](Material11Double& m) {
         m.set(L"pressure", L"", {kP});
         m.set(L"phaseFraction", L"Vapor", {0.4});
     },
     [] { return thermo::flashPVF(benzeneToluene(), kFeed, kP, 0.4); },
     L"temperature"},
    {"PVF given by the liquid fraction",
     {L"phaseFraction", L"Mole", L"liquid"},
     {L"pressure", L"", L"Overall"},
     [](Material11Double& m) {
         m.set(L"pressure", L"", {kP});
         // A liquid fraction of 0.6 is a vapour fraction of 1 - 0.6 = 0.4, so the expected result
         // is the same as for the row above. Using 0.6 directly as a vapour fraction would give a
         // different temperature.
         m.set(L"phaseFraction", L"Liquid", {0.6});
     },
     [] { return thermo::flashPVF(benzeneToluene(), kFeed, kP, 0.4); },
     L"temperature"},
};

// Runs each row through CalcEquilibrium and compares what the package wrote on the material with a
// direct call to the thermodynamics: phase list, phase states, the solved overall value, and the
// form of each write.
TEST_F(Package11Test, FlashesGiveTheNumbersOfTheThermodynamicsAndLeaveThe11State)
{
    for (const FlashCase& row : kFlashes) {
        SCOPED_TRACE(row.label);
        // The rows share one material, so properties and recorded calls are cleared first.
        // Otherwise results left by one row could satisfy the checks of the next, and its calls
        // would be checked again at the end of the loop.
        material.ClearAllProps();
        material.clearCalls();
        material.set(L"fraction", L"", kFeed);
        // Both phases are offered afresh for each row, because the flash is expected to cut the
        // list down to the phases it finds. After the 450 K row only Vapor is left.
        material.allowPhases({L"Vapor", L"Liquid"});
        row.given(material);
        // CalcEquilibrium takes no material argument; it works on the one handed over here, so
        // this call has to come first.
        ASSERT_EQ(S_OK, setMaterial());
        const TextList spec1(row.spec1), spec2(row.spec2);
        Bstr unspecified(L"Unspecified");
        ASSERT_EQ(S_OK, package.equilibrium->CalcEquilibrium(*spec1, *spec2, unspecified.get()))
            << lastFailure();

        const thermo::FlashResult expected = row.expected();
        // The comparison below depends on order: vapour comes before liquid when both are present.
        std::vector<std::wstring> present;
        if (expected.vaporPresent) present.push_back(L"Vapor");
        if (expected.liquidPresent) present.push_back(L"Liquid");
        EXPECT_EQ(present, material.presentLabels());
        EXPECT_EQ(std::vector<LONG>(present.size(), CAPE_ATEQUILIBRIUM),
                  material.presentStatuses());
        for (const std::wstring& phase : present) {
            const bool vapor = phase == L"Vapor";
            SCOPED_TRACE(std::string(vapor ? "vapour" : "liquid"));
            expectNear(vapor ? expected.vapor : expected.liquid,
                       material.stored(L"fraction", phase));
            expectNear({vapor ? expected.vaporFraction : 1 - expected.vaporFraction},
                       material.stored(L"phaseFraction", phase));
            // Phases in equilibrium share one temperature and pressure. Both must be written on
            // each phase, so that a later single-phase calculation finds a complete state there.
            expectNear({expected.temperature}, material.stored(L"temperature", phase));
            expectNear({expected.pressure}, material.stored(L"pressure", phase));
        }
        // The solved value must also appear on the overall state. A row may name only temperature
        // or pressure here, since anything but temperature is compared with the pressure.
        if (row.solvedFor)
            expectNear({std::wstring(row.solvedFor) == L"temperature" ? expected.temperature
                                                                      : expected.pressure},
                       material.stored(row.solvedFor, L""));
        // Bases as 1.1 clients expect them: fractions on a mole basis, T and P without one.
        for (const Material11Double::SetCall& call : material.setCalls()) {
            SCOPED_TRACE(std::string(call.property.begin(), call.property.end()));
            // Even a single number such as a temperature must arrive as an array of doubles, not
            // as a bare double.
            EXPECT_EQ(VT_ARRAY | VT_R8, call.valuesType);
            const bool fraction = call.property == L"fraction" || call.property == L"phaseFraction";
            // A basis that was not given is shown as "NULL", which keeps it distinct from an empty
            // string. An empty basis on temperature or pressure would therefore fail.
            EXPECT_EQ(fraction ? L"mole" : L"NULL", call.basis.value_or(L"NULL"));
        }
    }
}

TEST_F(Package11Test, SinglePhasePropertiesAreComputedFromThePhaseStateOnTheMaterial)
{
    // The material is handed over before its phase state is filled in, so the package has to read
    // the state when the calculation is called, not when the material is set.
    ASSERT_EQ(S_OK, setMaterial());
    // No flash runs in this test, so the liquid composition is set by hand and need not belong to
    // any equilibrium.
    const std::vector<double> x = {0.3, 0.7};
    material.set(L"temperature", L"Liquid", {kT});
    material.set(L"pressure", L"Liquid", {kP});
    material.set(L"fraction", L"Liquid", x);
    const TextList props({L"enthalpy", L"heatCapacityCp", L"logFugacityCoefficient"});
    // The phase is requested in lower case, while the results are looked up under "Liquid".
    Bstr liquid(L"liquid");
    ASSERT_EQ(S_OK, package.routine->CalcSinglePhaseProp(*props, liquid.get())) << lastFailure();

    const auto& mixture = benzeneToluene();
    expectNear({mixture.enthalpy(thermo::Phase::Liquid, kT, x)},
               material.stored(L"enthalpy", L"Liquid"));
    expectNear({mixture.heatCapacity(thermo::Phase::Liquid, kT, x)},
               material.stored(L"heatCapacityCp", L"Liquid"));
    // Unlike enthalpy and heat capacity, this property has one value per compound, in component
    // order. It depends on temperature and pressure but not on the composition x.
    expectNear(
        {thermo::logFugacityCoefficient(mixture.component(0), thermo::Phase::Liquid, kT, kP),
         thermo::logFugacityCoefficient(mixture.component(1), thermo::Phase::Liquid, kT, kP)},
        material.stored(L"logFugacityCoefficient", L"Liquid"));
    // One write per requested property. The assertion also guards the indexing of the first call
    // below.
    ASSERT_EQ(3u, material.setCalls().size());
    EXPECT_EQ(L"Liquid", material.setCalls()[0].phase) << "written under the package's label";
    EXPECT_EQ(L"mole", material.setCalls()[0].basis.value_or(L"NULL"));
}

// Checks that the two interfaces work in sequence: the flash leaves temperature, pressure and
// fractions on each phase, and the property routine computes from them. The test itself sets
// nothing on the phases.
TEST_F(Package11Test, EnthalpyAfterAFlashMatchesTheFlashedPhases)
{
    material.set(L"fraction", L"", kFeed);
    material.set(L"temperature", L"", {kT});
    material.set(L"pressure", L"", {kP});
    ASSERT_EQ(S_OK, setMaterial());
    Bstr none;
    // The temporary specs live until the end of the full expression, so the variants they lend to
    // the call stay valid throughout it.
    ASSERT_EQ(S_OK, package.equilibrium->CalcEquilibrium(*spec(L"temperature", L"", L"Overall"),
                                                         *spec(L"pressure", L"", L"Overall"),
                                                         none.get()));
    const thermo::FlashResult flashed = thermo::flashTP(benzeneToluene(), kFeed, kT, kP);
    const TextList props({L"enthalpy"});
    for (const wchar_t* phase : {L"Vapor", L"Liquid"}) {
        Bstr label(phase);
        ASSERT_EQ(S_OK, package.routine->CalcSinglePhaseProp(*props, label.get()));
    }
    // Each phase is evaluated at its own flashed composition; using the feed composition would
    // give a different enthalpy.
    expectNear({benzeneToluene().enthalpy(thermo::Phase::Vapor, kT, flashed.vapor)},
               material.stored(L"enthalpy", L"Vapor"));
    expectNear({benzeneToluene().enthalpy(thermo::Phase::Liquid, kT, flashed.liquid)},
               material.stored(L"enthalpy", L"Liquid"));
}

TEST_F(Package11Test, KValuesBetweenTwoPhases)
{
    ASSERT_EQ(S_OK, setMaterial());
    // Both phases get the same composition on purpose of the check: a K-value formed as a ratio of
    // the stored fractions would be 0.5 / 0.5 = 1, whereas the expected values come from the
    // vapour pressures.
    for (const wchar_t* phase : {L"Vapor", L"Liquid"}) {
        material.set(L"temperature", phase, {kT});
        material.set(L"pressure", phase, {kP});
        material.set(L"fraction", phase, kFeed);
    }
    const auto& mixture = benzeneToluene();
    // For an ideal mixture K is the vapour pressure over the total pressure. At this two-phase
    // state it is above 1 for benzene and below 1 for toluene.
    const std::vector<double> k = {thermo::vaporPressure(mixture.component(0), kT) / kP,
                                   thermo::vaporPressure(mixture.component(1), kT) / kP};
    const TextList props({L"kvalue", L"logKvalue"});
    const TextList vaporLiquid({L"Vapor", L"Liquid"}), liquidVapor({L"Liquid", L"Vapor"});
    ASSERT_EQ(S_OK, package.routine->CalcTwoPhaseProp(*props, *vaporLiquid)) << lastFailure();
    // Two-phase results are stored under both labels, joined in the order in which the phases were
    // requested.
    expectNear(k, material.stored(L"kvalue", L"Vapor|Liquid"));
    expectNear({std::log(k[0]), std::log(k[1])}, material.stored(L"logKvalue", L"Vapor|Liquid"));
    ASSERT_EQ(S_OK, package.routine->CalcTwoPhaseProp(*props, *liquidVapor));
    // Swapping the phases turns the ratio over, so a K of 1.6 one way is 0.625 the other way.
    expectNear({1 / k[0], 1 / k[1]}, material.stored(L"kvalue", L"Liquid|Vapor"));
}

// Here temperature, pressure and amounts are passed as arguments and the results come back through
// output variants, so no phase state is put on the material.
TEST_F(Package11Test, LnPhiForAGivenStateWithDerivatives)
{
    ASSERT_EQ(S_OK, setMaterial());
    Variant moles, lnPhi, dT, dP, dn;
    // These are mole numbers, not fractions: they total 8, which corresponds to fractions of 0.25
    // and 0.75.
    double amounts[] = {2, 6};
    {
        // The enclosing block ends the life of the data accessor before the array is passed to the
        // package.
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 2);
        SafeArrayData<double> data(array);
        data.data()[0] = amounts[0];
        data.data()[1] = amounts[1];
        // The type tag must agree with the element type the array was created with, because the
        // receiver reads the data according to it.
        moles->vt = VT_ARRAY | VT_R8;
        moles->parray = array;
    }
    Bstr liquid(L"Liquid");
    // 15 is 1 + 2 + 4 + 8, the four lowest bits set, and the checks below expect all four outputs
    // to be filled.
    ASSERT_EQ(S_OK, package.routine->CalcAndGetLnPhi(liquid.get(), kT, kP, *moles.get(), 15,
                                                     lnPhi.get(), dT.get(), dP.get(), dn.get()))
        << lastFailure();
    const auto& c = benzeneToluene();
    expectNear({std::log(thermo::vaporPressure(c.component(0), kT) / kP),
                std::log(thermo::vaporPressure(c.component(1), kT) / kP)},
               servertest::doubles(*lnPhi.get()));
    const std::vector<double> slope = servertest::doubles(*dT.get());
    ASSERT_EQ(2u, slope.size());
    for (std::size_t i = 0; i < 2; ++i) {
        const double h = 0.01;
        // Since ln phi is ln(psat / P), its temperature slope is that of ln psat alone. It is
        // estimated by a central difference between 367.99 K and 368.01 K, divided by 0.02.
        const double expected = (thermo::logVaporPressure(c.component(i), kT + h) -
                                 thermo::logVaporPressure(c.component(i), kT - h)) /
                                (2 * h);
        // The difference quotient has a truncation error of order h squared, so this tolerance is
        // looser than the one in expectNear.
        EXPECT_NEAR(expected, slope[i], 1e-6 * std::fabs(expected));
    }
    // Differentiating ln(psat / P) by P leaves -1 / P, the same for both compounds.
    expectNear({-1 / kP, -1 / kP}, servertest::doubles(*dP.get()));
    // Two compounds give a 2 x 2 matrix of mole-number derivatives, returned flat. It is zero
    // because ln phi does not depend on composition in this model.
    expectNear({0, 0, 0, 0}, servertest::doubles(*dn.get()));
}

TEST_F(Package11Test, CompoundListAndConstantsAreThe093PackagesInTyped11Form)
{
    Variant ids, formulae, names, boilTemps, molwts, casnos;
    ASSERT_EQ(S_OK,
              package.compounds->GetCompoundList(ids.get(), formulae.get(), names.get(),
                                                 boilTemps.get(), molwts.get(), casnos.get()));
    ComPtr<ICapeThermoPropertyPackage> package093 = servertest::createPackage();
    Variant ids093, formulae093, names093, boilTemps093, molwts093, casnos093;
    ASSERT_EQ(S_OK,
              package093->GetComponentList(ids093.get(), formulae093.get(), names093.get(),
                                           boilTemps093.get(), molwts093.get(), casnos093.get()));
    EXPECT_EQ(servertest::strings(*ids093.get()), servertest::strings(*ids.get()));
    EXPECT_EQ(servertest::strings(*casnos093.get()), servertest::strings(*casnos.get()));
    expectNear(servertest::doubles(*molwts093.get()), servertest::doubles(*molwts.get()));
    long count = 0;
    ASSERT_EQ(S_OK, package.compounds->GetNumCompounds(&count));
    EXPECT_EQ(static_cast<long>(servertest::strings(*ids.get()).size()), count);

    // Property-major, each value in its own type; a constant the data lack is empty.
    const TextList props({L"molecularWeight", L"casRegistryNumber", L"normalBoilingPoint"});
    // "BENZENE" is matched without regard to case; the expected data are looked up under
    // "benzene".
    const TextList compIds({L"BENZENE", L"carbon dioxide"});
    Variant values;
    ASSERT_EQ(S_OK, package.compounds->GetCompoundConstant(*props, *compIds, values.get()))
        << lastFailure();
    ASSERT_EQ(VT_ARRAY | VT_VARIANT, values.type());
    // The cell index is property * 2 + compound: 0 and 1 hold the molecular weights, 2 and 3 the
    // CAS numbers, 4 and 5 the boiling points. Benzene's boiling point is thus cell 2 * 2 + 0 = 4.
    SafeArrayData<VARIANT> cells(values->parray);
    ASSERT_EQ(6u, values->parray->rgsabound[0].cElements);
    const thermo::PureComponent* benzene = thermo::findComponent("benzene");
    const thermo::PureComponent* co2 = thermo::findComponent("carbon dioxide");
    // Both lookups return pointers, so they are checked before the comparisons dereference them.
    ASSERT_TRUE(benzene && co2);
    EXPECT_EQ(VT_R8, cells.data()[0].vt);
    EXPECT_DOUBLE_EQ(benzene->molecularWeight, cells.data()[0].dblVal);
    EXPECT_DOUBLE_EQ(co2->molecularWeight, cells.data()[1].dblVal);
    ASSERT_EQ(VT_BSTR, cells.data()[2].vt);
    // The text is narrowed one character at a time, which loses nothing because a CAS number holds
    // only digits and hyphens. SysStringLen supplies the end of the range.
    EXPECT_EQ(std::string(benzene->cas),
              std::string(cells.data()[2].bstrVal,
                          cells.data()[2].bstrVal + SysStringLen(cells.data()[2].bstrVal)));
    EXPECT_EQ(VT_R8, cells.data()[4].vt);
    EXPECT_EQ(VT_EMPTY, cells.data()[5].vt) << "carbon dioxide has no normal boiling point";

    // Temperature-dependent: the vapour pressure, for every compound when none are named.
    Variant pressures, all;
    const TextList vaporPressure({L"vaporPressure"});
    ASSERT_EQ(S_OK, package.compounds->GetTDependentProperty(*vaporPressure, kT, *all.get(),
                                                             pressures.get()));
    const std::vector<double> psat = servertest::doubles(*pressures.get());
    ASSERT_EQ(static_cast<std::size_t>(count), psat.size());
    // The first value belongs to the first component of the table, so the results have to follow
    // the table's order.
    EXPECT_DOUBLE_EQ(thermo::vaporPressure(*thermo::allComponents().begin(), kT), psat[0]);
}

TEST_F(Package11Test, UniversalConstantsByTheir11Ids)
{
    Variant ids;
    ASSERT_EQ(S_OK, package.constants->GetUniversalConstantList(ids.get()));
    // The values are in SI units, and the rows stand in the order in which the package has to list
    // the ids.
    const struct {
        const wchar_t* id;
        double value;
    } rows[] = {
        {L"avogadroConstant", 6.02214076e23},        {L"boltzmannConstant", 1.380649e-23},
        {L"idealGasStateReferencePressure", 101325}, {L"molarGasConstant", 8.31446261815324},
        {L"speedOfLightInVacuum", 299792458},        {L"standardAccelerationOfGravity", 9.80665},
    };
    std::vector<std::wstring> listed;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.id, row.id + wcslen(row.id)));
        listed.push_back(row.id);
        Bstr id(row.id);
        Variant value;
        ASSERT_EQ(S_OK, package.constants->GetUniversalConstant(id.get(), value.get()));
        ASSERT_EQ(VT_R8, value.type());
        EXPECT_DOUBLE_EQ(row.value, value->dblVal);
    }
    // Comparing whole lists makes an additional, missing or reordered constant fail, not just a
    // wrong value.
    EXPECT_EQ(listed, servertest::strings(*ids.get()));
}

TEST_F(Package11Test, PhasesAreVaporAndLiquidWithTheirStates)
{
    Variant labels, states, keys;
    ASSERT_EQ(S_OK, package.phases->GetPhaseList(labels.get(), states.get(), keys.get()));
    // The extra parentheses keep the preprocessor from treating the commas inside the braces as
    // separators between macro arguments.
    EXPECT_EQ((std::vector<std::wstring>{L"Vapor", L"Liquid"}), servertest::strings(*labels.get()));
    EXPECT_EQ((std::vector<std::wstring>{L"Vapor", L"Liquid"}), servertest::strings(*states.get()));
    // The list still has one entry per phase, each an empty text, so it stays parallel to the
    // labels.
    EXPECT_EQ((std::vector<std::wstring>{L"", L""}), servertest::strings(*keys.get()));
    long count = 0;
    ASSERT_EQ(S_OK, package.phases->GetNumPhases(&count));
    EXPECT_EQ(2, count);

    Bstr liquid(L"LIQUID"), state(L"StateOfAggregation"), key(L"KeyCompoundId");
    Variant value;
    ASSERT_EQ(S_OK, package.phases->GetPhaseInfo(liquid.get(), state.get(), value.get()));
    ASSERT_EQ(VT_BSTR, value.type());
    // The query said "LIQUID", but the answer comes in the package's own spelling.
    EXPECT_STREQ(L"Liquid", value->bstrVal);
    // The variant still holds the text from the previous call; the empty answer has to replace it.
    ASSERT_EQ(S_OK, package.phases->GetPhaseInfo(liquid.get(), key.get(), value.put()));
    EXPECT_EQ(VT_EMPTY, value.type()) << "an attribute the package keeps nothing for is empty";
}

TEST_F(Package11Test, PropertyListsAndChecks)
{
    Variant single, two;
    ASSERT_EQ(S_OK, package.routine->GetSinglePhasePropList(single.get()));
    ASSERT_EQ(S_OK, package.routine->GetTwoPhasePropList(two.get()));
    const std::vector<std::wstring> singleNames = servertest::strings(*single.get());
    EXPECT_EQ((std::vector<std::wstring>{L"kvalue", L"logKvalue"}),
              servertest::strings(*two.get()));
    // Ties the list to the check: each property the package lists must also be accepted for a
    // known phase.
    for (const std::wstring& name : singleNames) {
        Bstr property(name.c_str()), vapor(L"Vapor");
        VARIANT_BOOL valid = VARIANT_FALSE;
        ASSERT_EQ(S_OK,
                  package.routine->CheckSinglePhasePropSpec(property.get(), vapor.get(), &valid));
        EXPECT_EQ(VARIANT_TRUE, valid) << std::string(name.begin(), name.end());
    }
    const TextList pair({L"Vapor", L"Liquid"}), same({L"Vapor", L"vapor"});
    // A row sets either phase or phases, and a non-null phases selects the two-phase check.
    const struct {
        const char* label;
        const wchar_t* property;
        const wchar_t* phase;  // single-phase check when set
        const TextList* phases;
        VARIANT_BOOL expected;
    } rows[] = {
        {"enthalpy of a known phase", L"Enthalpy", L"liquid", nullptr, VARIANT_TRUE},
        {"unknown phase", L"enthalpy", L"Gas", nullptr, VARIANT_FALSE},
        {"unknown property", L"viscosity", L"Vapor", nullptr, VARIANT_FALSE},
        {"kvalue is two-phase", L"kvalue", L"Vapor", nullptr, VARIANT_FALSE},
        {"kvalue between two phases", L"kvalue", nullptr, &pair, VARIANT_TRUE},
        {"kvalue of one phase twice", L"kvalue", nullptr, &same, VARIANT_FALSE},
        {"enthalpy is single-phase", L"enthalpy", nullptr, &pair, VARIANT_FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Bstr property(row.property), phase(row.phase);
        // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a call that never writes its
        // output fails the comparison in either kind of row.
        VARIANT_BOOL valid = 7;
        const HRESULT hr =
            row.phases
                ? package.routine->CheckTwoPhasePropSpec(property.get(), **row.phases, &valid)
                : package.routine->CheckSinglePhasePropSpec(property.get(), phase.get(), &valid);
        // An unsupported combination is an answer, not an error: the call succeeds and the refusal
        // is in the output flag.
        ASSERT_EQ(S_OK, hr);
        EXPECT_EQ(row.expected, valid);
    }
}

TEST_F(Package11Test, CheckEquilibriumSpecAnswersWhatCalcEquilibriumTakes)
{
    // The rows below keep pointers to the variants inside these lists, so the lists must be named
    // locals that outlive the loop.
    const TextList t = spec(L"temperature", L"", L"Overall"),
                   p = spec(L"pressure", L"", L"Overall"), h = spec(L"enthalpy", L"", L"Overall"),
                   s = spec(L"entropy", L"", L"Overall"),
                   vf = spec(L"phaseFraction", L"mole", L"Vapor"),
                   vfMass = spec(L"phaseFraction", L"mass", L"Vapor"),
                   vfGas = spec(L"phaseFraction", L"mole", L"Gas"),
                   tVapor = spec(L"temperature", L"", L"Vapor"), shortSpec({L"temperature", L""}),
                   withCompound({L"temperature", L"", L"Overall", L"benzene"}),
                   emptyCompound({L"temperature", L"", L"Overall", L""});
    // An integer in place of a text array: a malformed spec has to be answered with false, not
    // with a failure code.
    Variant notText;
    notText->vt = VT_I4;
    notText->lVal = 3;
    const struct {
        const char* label;
        const VARIANT* spec1;
        const VARIANT* spec2;
        const wchar_t* solutionType;
        VARIANT_BOOL expected;
    } rows[] = {
        {"TP", &*t, &*p, L"Unspecified", VARIANT_TRUE},
        {"PT, NULL solution type", &*p, &*t, nullptr, VARIANT_TRUE},
        {"PH", &*p, &*h, L"unspecified", VARIANT_TRUE},
        {"TVF normal", &*t, &*vf, L"Normal", VARIANT_TRUE},
        {"PVF", &*vf, &*p, L"", VARIANT_TRUE},
        {"empty compound id", &*emptyCompound, &*p, nullptr, VARIANT_TRUE},
        {"PS", &*p, &*s, nullptr, VARIANT_TRUE},
        {"TH is not offered", &*t, &*h, nullptr, VARIANT_FALSE},
        {"retrograde", &*t, &*vf, L"Retrograde", VARIANT_FALSE},
        {"unknown solution type", &*t, &*p, L"Sideways", VARIANT_FALSE},
        {"mass phase fraction", &*t, &*vfMass, nullptr, VARIANT_FALSE},
        {"unknown phase", &*t, &*vfGas, nullptr, VARIANT_FALSE},
        {"temperature of a phase", &*tVapor, &*p, nullptr, VARIANT_FALSE},
        {"same property twice", &*t, &*t, nullptr, VARIANT_FALSE},
        {"two texts", &*shortSpec, &*p, nullptr, VARIANT_FALSE},
        {"compound id for a scalar", &*withCompound, &*p, nullptr, VARIANT_FALSE},
        {"not texts", notText.get(), &*p, nullptr, VARIANT_FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Bstr type(row.solutionType);
        VARIANT_BOOL supported = 7;
        ASSERT_EQ(S_OK, package.equilibrium->CheckEquilibriumSpec(*row.spec1, *row.spec2,
                                                                  type.get(), &supported));
        EXPECT_EQ(row.expected, supported);
    }
}

// A late-bound 1.1 host: names resolve through the 1.1 type library, io arguments arrive by
// reference.
TEST_F(Package11Test, LateBoundCallsReachEveryInterface)
{
    Variant idsTarget, formulaeTarget, namesTarget, boilTarget, molwtTarget, casTarget;
    // IDispatch takes positional arguments last to first, so the CAS numbers, the method's sixth
    // argument, come first here and the ids come last.
    VARIANT* targets[] = {casTarget.get(),   molwtTarget.get(),    boilTarget.get(),
                          namesTarget.get(), formulaeTarget.get(), idsTarget.get()};
    std::vector<VARIANTARG> args(6);
    for (std::size_t i = 0; i < 6; ++i) {
        // Each argument points to a variant owned by the test, and the callee writes its result
        // through that pointer.
        args[i].vt = VT_BYREF | VT_VARIANT;
        args[i].pvarVal = targets[i];
    }
    servertest::LateBoundCall list;
    servertest::invoke(package.compounds.get(), L"GetCompoundList", DISPATCH_METHOD, args, list);
    ASSERT_EQ(S_OK, list.hr);
    const std::string first = thermo::allComponents().begin()->id;
    EXPECT_EQ(std::wstring(first.begin(), first.end()),
              servertest::strings(*idsTarget.get()).at(0));

    Bstr id(L"molarGasConstant");
    VARIANTARG byValue;
    byValue.vt = VT_BSTR;
    // The argument only borrows the string; the Bstr above stays its owner and must outlive the
    // call.
    byValue.bstrVal = id.get();
    servertest::LateBoundCall constant;
    servertest::invoke(package.constants.get(), L"GetUniversalConstant", DISPATCH_METHOD, {byValue},
                       constant);
    ASSERT_EQ(S_OK, constant.hr);
    EXPECT_EQ(VT_R8, constant.result.type());

    // A failure arrives as DISP_E_EXCEPTION with the CAPE-OPEN code and description.
    servertest::LateBoundCall refused;
    // With the material released, the calculation below has nothing to work on and must be
    // refused.
    servertest::invoke(package.context.get(), L"UnsetMaterial", DISPATCH_METHOD, {}, refused);
    ASSERT_EQ(S_OK, refused.hr);
    const TextList props({L"enthalpy"});
    Bstr vapor(L"Vapor");
    // Again in reverse order: the phase label is the second parameter and so takes index 0, with
    // the property list at index 1.
    VARIANTARG calc[2];
    calc[0].vt = VT_BSTR;
    calc[0].bstrVal = vapor.get();
    calc[1].vt = VT_BYREF | VT_VARIANT;
    // The pvarVal field takes a non-const pointer, hence the cast; the property list is an input
    // here.
    calc[1].pvarVal = const_cast<VARIANT*>(&*props);
    servertest::invoke(package.routine.get(), L"CalcSinglePhaseProp", DISPATCH_METHOD,
                       {calc[0], calc[1]}, refused);
    EXPECT_EQ(DISP_E_EXCEPTION, refused.hr);
    EXPECT_EQ(kBadInvOrder, refused.scode);
    // The description must name the call that has to come first, so the host can tell which step
    // was left out.
    EXPECT_NE(std::wstring::npos, refused.description.find(L"SetMaterial")) << refused.description;
}

}  // namespace
