// CalcProp through real COM with a fake material: what each calculation type and phase label
// writes, that values are those of the thermodynamics called directly, and refusals.
#include <gtest/gtest.h>

#include <string>

#include "Bstr.h"
#include "PackageTestFixture.h"
#include "PhaseProperties.h"

namespace {

using Call = FakeMaterialObject::Call;

// The state is 350 K and 2e5 Pa, with a different composition in each phase: 0.7/0.3 in the vapour
// and 0.4/0.6 in the liquid. A value calculated with the wrong phase's composition therefore
// cannot match.
class PropertyTest : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        material.set(L"temperature", L"Overall", {350});
        material.set(L"pressure", L"Overall", {2e5});
        material.set(L"fraction", L"Vapor", {0.7, 0.3});
        material.set(L"fraction", L"Liquid", {0.4, 0.6});
    }

    // The lists and the text belong to the locals here and live until the call has returned. A
    // null calcType is allowed and asks for the mixture.
    HRESULT calcProp(const std::vector<std::wstring>& props,
                     const std::vector<std::wstring>& phases, const wchar_t* calcType)
    {
        TextList propList(props), phaseList(phases);
        Bstr type(calcType);
        return package->CalcProp(materialDispatch(), *propList, *phaseList, type.get());
    }

    // The temperature 350 and the pressure 2e5 are written into the call below and have to be kept
    // equal to those in SetUp, or the comparisons lose their meaning. The property must be a known
    // name, because the result of findProperty is dereferenced.
    static std::vector<double> direct(const char* property, thermo::PhaseLabel phase,
                                      thermo::CalculationType type, std::vector<double> x)
    {
        static const thermo::IdealMixture mixture =
            thermo::IdealMixture::fromIds({"benzene", "toluene"});
        return thermo::calculateProperty(mixture, *thermo::findProperty(property), phase, type, 350,
                                         2e5, x);
    }
};

TEST_F(PropertyTest, MixtureValuesForEachPhaseWithTheirCountsAndBases)
{
    ASSERT_EQ(S_OK,
              calcProp({L"enthalpy", L"fugacityCoefficient", L"volume"}, {L"Vapor"}, L"Mixture"));
    ASSERT_EQ(3u, material.setCalls().size());
    // Enthalpy and volume are per mole and one number for the phase. The fugacity coefficient has
    // no basis and comes once per component.
    const struct {
        const wchar_t* property;
        const wchar_t* basis;  // nullptr: NULL
        std::size_t count;
    } rows[] = {
        {L"enthalpy", L"mole", 1}, {L"fugacityCoefficient", nullptr, 2}, {L"volume", L"mole", 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(rows[i].property)));
        const Call& call = material.setCalls()[i];
        EXPECT_EQ(rows[i].property, call.property);
        EXPECT_EQ(L"Vapor", call.phase);
        EXPECT_EQ(L"Mixture", call.calcType.value_or(L"NULL"));
        // NULL is written as a text on both sides, so the row without a basis is compared like the
        // others.
        EXPECT_EQ(rows[i].basis ? rows[i].basis : L"NULL", call.basis.value_or(L"NULL"));
        EXPECT_EQ(VT_EMPTY, call.compIdsType);
        EXPECT_EQ(rows[i].count, call.values.size());
    }
    // Compared without a tolerance: the same calculation with the same inputs has to give the same
    // doubles.
    EXPECT_EQ(
        direct("enthalpy", thermo::PhaseLabel::Vapor, thermo::CalculationType::Mixture, {0.7, 0.3}),
        material.setCalls()[0].values);
}

// Mixture uses each phase's own composition; Pure reads none and gives one value per component.
TEST_F(PropertyTest, CalculationTypesAndPhaseLabelsInAnyCase)
{
    const auto mixture = thermo::CalculationType::Mixture, pure = thermo::CalculationType::Pure;
    const auto vapor = thermo::PhaseLabel::Vapor, liquid = thermo::PhaseLabel::Liquid;
    // The column x is the composition expected to be used. It is empty for Pure, since the values
    // of the single components need none.
    const struct {
        const char* label;
        const wchar_t* calcType;  // nullptr: NULL
        const wchar_t* phase;
        thermo::CalculationType type;
        thermo::PhaseLabel expectedPhase;
        std::vector<double> x;
    } rows[] = {
        {"Mixture, liquid", L"Mixture", L"Liquid", mixture, liquid, {0.4, 0.6}},
        {"mixture, lower case", L"mixture", L"liquid", mixture, liquid, {0.4, 0.6}},
        {"NULL is the mixture", nullptr, L"VAPOR", mixture, vapor, {0.7, 0.3}},
        {"empty is the mixture", L"", L"Vapor", mixture, vapor, {0.7, 0.3}},
        {"Pure", L"PURE", L"Liquid", pure, liquid, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // A new material for each row keeps the recorded reads and writes of one row out of the
        // next.
        FakeMaterialObject m{{L"benzene", L"toluene"}};
        m.set(L"temperature", L"Overall", {350});
        m.set(L"pressure", L"Overall", {2e5});
        m.set(L"fraction", L"Vapor", {0.7, 0.3});
        m.set(L"fraction", L"Liquid", {0.4, 0.6});
        TextList props({L"entropy"}), phases({row.phase});
        Bstr type(row.calcType);
        ASSERT_EQ(S_OK, package->CalcProp(&m, *props, *phases, type.get()));
        ASSERT_EQ(1u, m.setCalls().size());
        const Call& call = m.setCalls()[0];
        // The label is written in its standard spelling, however it was asked for: "liquid"
        // becomes "Liquid" and "VAPOR" becomes "Vapor".
        EXPECT_EQ(thermo::phaseLabelName(row.expectedPhase),
                  std::string(call.phase.begin(), call.phase.end()));
        // The same holds for the calculation type: NULL and the empty text are written back as
        // "Mixture", "PURE" as "Pure".
        EXPECT_EQ(row.type == thermo::CalculationType::Pure ? L"Pure" : L"Mixture",
                  call.calcType.value_or(L"NULL"));
        EXPECT_EQ(direct("entropy", row.expectedPhase, row.type, row.x), call.values);
        // Right values alone would not show a needless read. A material without a composition has
        // to be good enough for Pure, so the reads are searched for "fraction".
        bool readFraction = false;
        for (const Call& read : m.getCalls())
            readFraction = readFraction || read.property == L"fraction";
        EXPECT_EQ(row.type == thermo::CalculationType::Mixture, readFraction);
        EXPECT_EQ(1, m.references());
    }
}

TEST_F(PropertyTest, PhaseIndependentPropertiesAlsoForOverall)
{
    ASSERT_EQ(S_OK, calcProp({L"kvalues", L"vaporPressure"}, {L"Overall"}, nullptr));
    ASSERT_EQ(2u, material.setCalls().size());
    EXPECT_EQ(L"Overall", material.setCalls()[0].phase);
    // The direct call gets no composition although the type is Mixture: these values depend on
    // temperature and pressure, not on how the phase is made up.
    EXPECT_EQ(direct("kvalues", thermo::PhaseLabel::Overall, thermo::CalculationType::Mixture, {}),
              material.setCalls()[0].values);
}

TEST_F(PropertyTest, RefusedRequestsWriteNothingAndSayWhy)
{
    // Where a row lists several items, the bad one comes last. For "liquid volume" three of the
    // four combinations could be calculated, so writing results as they are found would leave some
    // in the material.
    const struct {
        const char* label;
        std::vector<std::wstring> props, phases;
        const wchar_t* calcType;
        HRESULT expected;
        const wchar_t* mentions;
    } rows[] = {
        {"unknown property",
         {L"enthalpy", L"viscosity"},
         {L"Vapor"},
         L"Mixture",
         kNotImplemented,
         L"the property 'viscosity' is not known"},
        {"unknown phase",
         {L"enthalpy"},
         {L"Vapor", L"Solid"},
         L"Mixture",
         kInvalidArgument,
         L"the phase 'Solid' is not known"},
        {"unknown calculation type",
         {L"enthalpy"},
         {L"Vapor"},
         L"Partial",
         kInvalidArgument,
         L"the calculation type 'Partial' is neither Pure nor Mixture"},
        {"liquid volume",
         {L"enthalpy", L"volume"},
         {L"Vapor", L"Liquid"},
         L"Mixture",
         kNotImplemented,
         L"volume of the Liquid phase"},
        {"enthalpy of Overall",
         {L"enthalpy"},
         {L"Overall"},
         L"Mixture",
         kInvalidArgument,
         L"enthalpy is calculated for the Vapor or the Liquid phase, not Overall"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, calcProp(row.props, row.phases, row.calcType));
        // The rows share the fixture's material. This works because none of them may write; a
        // stray write would also fail the rows after it.
        EXPECT_TRUE(material.setCalls().empty());
        EXPECT_TRUE(errorMentions(row.mentions));
    }
}

TEST_F(PropertyTest, StateTheMaterialCannotGiveIsReported)
{
    FakeMaterialObject m{{L"benzene", L"toluene"}};
    m.set(L"temperature", L"Overall", {350});
    m.set(L"pressure", L"Overall", {2e5});
    // The sum is 0.4 + 0.7 = 1.1, and no vapour composition is stored at all. One material thus
    // serves both failures: a bad value, which the package refuses itself, and a missing one,
    // which the material refuses.
    m.set(L"fraction", L"Liquid", {0.4, 0.7});
    TextList props({L"heatCapacity"}), liquid({L"Liquid"}), vapor({L"Vapor"});
    Bstr mixture(L"Mixture");
    EXPECT_EQ(kInvalidArgument, package->CalcProp(&m, *props, *liquid, mixture.get()));
    EXPECT_TRUE(errorMentions(L"Liquid composition: mole fractions sum to 1.1, not 1"));
    // The code comes from the material, so it is passed on and not turned into an invalid
    // argument; the message says which value was missing.
    EXPECT_EQ(static_cast<HRESULT>(E_FAIL), package->CalcProp(&m, *props, *vapor, mixture.get()))
        << "the material has no vapour composition: its own code";
    EXPECT_TRUE(errorMentions(L"the material object did not give fraction (Vapor)"));
    EXPECT_TRUE(m.setCalls().empty());
    EXPECT_EQ(1, m.references());
}

// A script host passes arrays of VARIANTs.
TEST_F(PropertyTest, LateBoundWithArraysOfVariants)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    LONG index = 0;
    Variant name;
    name->vt = VT_BSTR;
    name->bstrVal = SysAllocString(L"density");
    // The array gets its own copy of the string, so name and the array each free their own.
    SafeArrayPutElement(array, &index, name.get());
    Variant props;
    props->vt = VT_ARRAY | VT_VARIANT;
    // From here on props owns the array; nothing else may destroy it.
    props->parray = array;
    TextList phases({L"Vapor"});
    Bstr type(L"Pure");
    VARIANTARG args[4];  // right to left: calcType, phases, props, material
    args[0].vt = VT_BSTR;
    args[0].bstrVal = type.get();
    // A plain copy of the structure: the argument shares the array with phases, which goes on
    // owning it. The same is true of props below, so the arguments must not be cleared.
    args[1] = *phases;
    args[2] = *props.get();
    args[3].vt = VT_DISPATCH;
    args[3].pdispVal = materialDispatch();
    servertest::LateBoundCall call;
    servertest::invoke(package.get(), L"CalcProp", DISPATCH_METHOD,
                       {args[0], args[1], args[2], args[3]}, call);
    ASSERT_EQ(S_OK, call.hr);
    ASSERT_EQ(1u, material.setCalls().size());
    EXPECT_EQ(L"density", material.setCalls()[0].property);
    // Pure gives one value for each component.
    EXPECT_EQ(2u, material.setCalls()[0].values.size());
    // The expected density is that of an ideal gas, P/(RT): 2e5 / (8.31446 * 350), about 68.73
    // mol/m3. It contains nothing specific to benzene.
    EXPECT_NEAR(2e5 / (8.31446261815324 * 350), material.setCalls()[0].values[0], 1e-9);
}

}  // namespace
