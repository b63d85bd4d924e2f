// CalcEquilibrium through real COM with a fake material: what it reads, what it writes and in
// which order, the results against the flash routines called directly, and that a refused
// request writes nothing and explains itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bstr.h"
#include "Flash.h"
#include "PackageTestFixture.h"

namespace {

using Call = FakeMaterialObject::Call;

// Built on the first call and then shared, so the tests that compare with direct calls all use one
// mixture. The component order, benzene then toluene, has to match the order of the fractions
// handed to the flash routines.
const thermo::IdealMixture& benzeneToluene()
{
    static const thermo::IdealMixture mixture =
        thermo::IdealMixture::fromIds({"benzene", "toluene"});
    return mixture;
}

// SetUp stores an equimolar feed at 368 K and 101325 Pa, a state in which both phases exist. Tests
// that need another state overwrite a value before they call flash(). The tables of cases build
// their own fakes instead, so recorded calls of one case cannot count in the next.
class EquilibriumTest : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        material.set(L"fraction", L"Overall", {0.5, 0.5});
        material.set(L"temperature", L"Overall", {368});
        material.set(L"pressure", L"Overall", {101325});
    }

    // An empty props leaves the VARIANT at VT_EMPTY, which stands for "no properties beyond the
    // phases". The flash type and the list are owned by the locals here and live until the call
    // has returned.
    HRESULT flash(const wchar_t* type, const std::vector<std::wstring>& props = {})
    {
        Bstr flashType(type);
        Variant list;
        if (!props.empty()) servertest::putStrings(list, props);
        return package->CalcEquilibrium(materialDispatch(), flashType.get(), *list.get());
    }

    // The SetProp calls as "property/phase" texts, in order.
    std::vector<std::string> writtenKeys() const
    {
        // The wide names are narrowed character by character, which is only right for ASCII names.
        // In return a failed comparison prints readable texts such as "fraction/Vapor".
        std::vector<std::string> keys;
        for (const Call& call : material.setCalls())
            keys.push_back(std::string(call.property.begin(), call.property.end()) + "/" +
                           std::string(call.phase.begin(), call.phase.end()));
        return keys;
    }
};

void expectNear(const std::vector<double>& expected, const std::vector<double>& actual,
                double tolerance)
{
    // ASSERT leaves only this helper, not the test that called it. It is needed before the loop,
    // which indexes both vectors by the expected size.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << i;
}

TEST_F(EquilibriumTest, TwoPhaseTPReadsTheStateAndWritesBothPhases)
{
    ASSERT_EQ(S_OK, flash(L"TP"));
    // Reads: all components (VT_EMPTY), NULL calculation type, the documented bases.
    ASSERT_EQ(3u, material.getCalls().size());
    // The count checked above makes the indices 0 to 2 valid. The test also fixes the order of the
    // reads: composition, temperature, pressure.
    const Call& fraction = material.getCalls()[0];
    EXPECT_EQ(L"fraction", fraction.property);
    EXPECT_EQ(L"Overall", fraction.phase);
    EXPECT_EQ(VT_EMPTY, fraction.compIdsType);
    EXPECT_FALSE(fraction.calcType.has_value());
    // A missing optional records that NULL was passed. Replacing it by the text "NULL" lets a
    // forgotten basis fail as a plain text difference from "mole".
    EXPECT_EQ(L"mole", fraction.basis.value_or(L"NULL"));
    EXPECT_EQ(L"temperature", material.getCalls()[1].property);
    EXPECT_EQ(L"pressure", material.getCalls()[2].property);

    // Vapour comes before liquid, and in each phase the composition comes before the amount. Other
    // tests count on this order when they pick a write by its index.
    EXPECT_EQ((std::vector<std::string>{"fraction/Vapor", "phaseFraction/Vapor", "fraction/Liquid",
                                        "phaseFraction/Liquid"}),
              writtenKeys());
    for (const Call& call : material.setCalls()) {
        EXPECT_EQ(VT_EMPTY, call.compIdsType);
        // Even the phase fraction, a single number, has to travel as an array of doubles.
        EXPECT_EQ(VT_ARRAY | VT_R8, call.valuesType);
        EXPECT_FALSE(call.calcType.has_value());
        EXPECT_EQ(L"mole", call.basis.value_or(L"NULL"));
    }
    // The same feed, temperature and pressure go straight to the flash routine, so 1e-12 leaves
    // room for rounding only.
    const thermo::FlashResult expected = thermo::flashTP(benzeneToluene(), {0.5, 0.5}, 368, 101325);
    expectNear(expected.vapor, material.stored(L"fraction", L"Vapor"), 1e-12);
    expectNear(expected.liquid, material.stored(L"fraction", L"Liquid"), 1e-12);
    expectNear({expected.vaporFraction}, material.stored(L"phaseFraction", L"Vapor"), 1e-12);
    expectNear({1 - expected.vaporFraction}, material.stored(L"phaseFraction", L"Liquid"), 1e-12);
}

// Each flash type reads the two variables it is given and writes back the one it solved for.
TEST_F(EquilibriumTest, EveryFlashTypeWritesWhatItSolvedFor)
{
    const thermo::IdealMixture& mixture = benzeneToluene();
    // Input for the PH row: the enthalpy of the feed flashed at 368 K. Solving for the temperature
    // from this value has to lead back to 368.
    const double hTwoPhase =
        thermo::overallEnthalpy(mixture, thermo::flashTP(mixture, {0.5, 0.5}, 368, 101325));
    // The first three rows give both temperature and pressure, so nothing is solved for and a
    // fifth write is not expected. The spellings "tp" and "pH" show that case does not matter.
    const struct {
        const char* label;
        const wchar_t* type;
        const wchar_t* solved;  // nullptr: nothing beyond the phases
        double expected;
    } rows[] = {
        {"TP", L"TP", nullptr, 0},
        {"PT", L"PT", nullptr, 0},
        {"lower-case tp", L"tp", nullptr, 0},
        {"PVF", L"PVF", L"temperature",
         thermo::flashPVF(mixture, {0.5, 0.5}, 101325, 0.25).temperature},
        {"TVF", L"TVF", L"pressure", thermo::flashTVF(mixture, {0.5, 0.5}, 368, 0.25).pressure},
        {"PH", L"pH", L"temperature", 368},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The second id is in capitals on purpose: the material's component names have to be
        // matched without regard to case.
        FakeMaterialObject m{{L"benzene", L"TOLUENE"}};
        m.set(L"fraction", L"Overall", {0.5, 0.5});
        m.set(L"temperature", L"Overall", {368});
        m.set(L"pressure", L"Overall", {101325});
        // All rows get all five inputs, so a flash type has to pick its own pair. For TVF the
        // stored 101325 Pa must not be taken for the answer; the pressure is solved from 368 K and
        // the vapour fraction 0.25.
        m.set(L"phaseFraction", L"Vapor", {0.25});
        m.set(L"enthalpy", L"Overall", {hTwoPhase});
        Bstr type(row.type);
        Variant none;
        ASSERT_EQ(S_OK, package->CalcEquilibrium(&m, type.get(), *none.get()));
        // Four writes describe the two phases, and a solved variable adds a fifth. This holds
        // because the rows all end in the two-phase region: 368 K for TP, PT and PH, a vapour
        // fraction of 0.25 for PVF and TVF.
        ASSERT_EQ(row.solved ? 5u : 4u, m.setCalls().size());
        if (row.solved) {
            const Call& last = m.setCalls().back();
            EXPECT_EQ(row.solved, last.property);
            EXPECT_EQ(L"Overall", last.phase);
            // Temperature and pressure are not per mole or per mass, so their basis is NULL,
            // unlike that of the compositions.
            EXPECT_FALSE(last.basis.has_value());
            ASSERT_EQ(1u, last.values.size());
            // The tolerance is relative, so one rule fits kelvins and pascals alike: for 368 K it
            // is about 0.00037 K.
            EXPECT_NEAR(row.expected, last.values[0], 1e-6 * row.expected);
        }
        // The one reference left is the fake's own. It lives on the stack, so a pointer the
        // package kept would dangle after this pass of the loop.
        EXPECT_EQ(1, m.references());
    }
}

TEST_F(EquilibriumTest, AbsentPhaseIsMarkedWithAZeroPhaseFraction)
{
    // At 330 K and 101325 Pa the feed is entirely liquid. No vapour composition exists, so
    // fraction/Vapor is missing from the writes, while the zero phase fraction is still written to
    // tell the material that the phase is absent.
    material.set(L"temperature", L"Overall", {330});
    ASSERT_EQ(S_OK, flash(L"TP"));
    EXPECT_EQ((std::vector<std::string>{"phaseFraction/Vapor", "fraction/Liquid",
                                        "phaseFraction/Liquid"}),
              writtenKeys());
    EXPECT_EQ(std::vector<double>{0}, material.stored(L"phaseFraction", L"Vapor"));
    EXPECT_EQ(std::vector<double>{1}, material.stored(L"phaseFraction", L"Liquid"));
    // Compared without a tolerance: with a single phase the liquid has to be the feed itself, not
    // a recalculated copy.
    EXPECT_EQ((std::vector<double>{0.5, 0.5}), material.stored(L"fraction", L"Liquid"));
}

TEST_F(EquilibriumTest, PropertiesAskedForAreWrittenForEachPhaseFound)
{
    ASSERT_EQ(S_OK, flash(L"TP", {L"enthalpy", L"fugacityCoefficient"}));
    const std::vector<std::string> keys = writtenKeys();
    // Four writes for the phases, then two properties for each of two phases, make eight.
    ASSERT_EQ(8u, keys.size());
    // The properties are grouped by phase and, within a phase, follow the order of the request.
    EXPECT_EQ((std::vector<std::string>{"enthalpy/Vapor", "fugacityCoefficient/Vapor",
                                        "enthalpy/Liquid", "fugacityCoefficient/Liquid"}),
              std::vector<std::string>(keys.begin() + 4, keys.end()));
    // Index 4 is the first write after the four that describe the phases: the enthalpy of the
    // vapour.
    const Call& enthalpy = material.setCalls()[4];
    EXPECT_EQ(L"Mixture", enthalpy.calcType.value_or(L"NULL"));
    EXPECT_EQ(L"mole", enthalpy.basis.value_or(L"NULL"));
    // The flash is repeated directly because the vapour enthalpy has to be taken at the vapour's
    // composition, not at that of the feed.
    const thermo::FlashResult r = thermo::flashTP(benzeneToluene(), {0.5, 0.5}, 368, 101325);
    EXPECT_NEAR(benzeneToluene().enthalpy(thermo::Phase::Vapor, 368, r.vapor),
                enthalpy.values.at(0), 1e-6);
    EXPECT_EQ(2u, material.setCalls()[7].values.size()) << "one fugacity coefficient per component";
}

TEST_F(EquilibriumTest, RefusedRequestsWriteNothingAndSayWhy)
{
    // Stands for a code that belongs to the material; the row "temperature missing" expects it
    // back unchanged and not replaced by one of the package's codes. The cast is needed because
    // the literal does not fit a signed 32-bit type.
    const HRESULT kMaterialsOwnCode = static_cast<HRESULT>(0x80040502);
    // A row starts from a state that would succeed and changes one thing, so the expected message
    // can have only one cause. The text in mentions is a part of the message that has to be found.
    const struct {
        const char* label;
        std::function<void(FakeMaterialObject&)> arrange;
        const wchar_t* type;
        std::vector<std::wstring> props;
        HRESULT expected;
        const wchar_t* mentions;
    } rows[] = {
        {"flash type not offered",
         [](auto&) {},
         L"PS",
         {},
         kNotImplemented,
         L"the flash type 'PS' is not implemented; the ideal package offers TP, PT, PVF, TVF, PH"},
        {"no flash type", [](auto&) {}, nullptr, {}, kNotImplemented, L"the flash type ''"},
        {"unknown property",
         [](auto&) {},
         L"TP",
         {L"viscosity"},
         kNotImplemented,
         L"the property 'viscosity' is not known"},
        {"negative temperature",
         [](auto& m) { m.set(L"temperature", L"Overall", {-5}); },
         L"TP",
         {},
         kInvalidArgument,
         L"temperature must be positive, not -5 K"},
        {"zero pressure",
         [](auto& m) { m.set(L"pressure", L"Overall", {0}); },
         L"PVF",
         {},
         kInvalidArgument,
         L"pressure must be positive, not 0 Pa"},
        {"fractions sum to 0.9",
         [](auto& m) {
             // The number of values is right, so only the check of the sum can refuse this: 0.5 +
             // 0.4 = 0.9.
             m.set(L"fraction", L"Overall", {0.5, 0.4});
         },
         L"TP",
         {},
         kInvalidArgument,
         L"mole fractions sum to 0.9, not 1"},
        {"three fractions for two components",
         [](auto& m) {
             // These add up to 1, so only the check of the count can refuse them.
             m.set(L"fraction", L"Overall", {0.5, 0.3, 0.2});
         },
         L"TP",
         {},
         kInvalidArgument,
         L"the material's fraction (Overall) has 3 values where 2 are needed"},
        {"vapour fraction 1.5",
         [](auto& m) { m.set(L"phaseFraction", L"Vapor", {1.5}); },
         L"TVF",
         {},
         kInvalidArgument,
         L"vapour fraction must lie between 0 and 1, not 1.5"},
        {"temperature as text",
         [](auto& m) { m.setText(L"temperature", L"Overall"); },
         L"TP",
         {},
         kInvalidArgument,
         L"the material's temperature (Overall) must hold numbers"},
        {"temperature missing",
         [&](auto& m) {
             // The fake's own text has to come back at the end of the package's message, after the
             // name of the property and the phase.
             m.failGetProp(L"temperature", kMaterialsOwnCode, L"no temperature was set");
         },
         L"TP",
         {},
         kMaterialsOwnCode,
         L"the material object did not give temperature (Overall): no temperature was set"},
        {"enthalpy no temperature reaches",
         [](auto& m) { m.set(L"enthalpy", L"Overall", {1e12}); },
         L"PH",
         {},
         kSolvingError,
         L"the enthalpy 1e+12 J/mol lies above that of the feed at 100000 K"},
        {"liquid volume asked for",
         [](auto&) {},
         L"TP",
         {L"volume"},
         kNotImplemented,
         L"volume of the Liquid phase"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        FakeMaterialObject m{{L"benzene", L"toluene"}};
        m.set(L"fraction", L"Overall", {0.5, 0.5});
        m.set(L"temperature", L"Overall", {368});
        m.set(L"pressure", L"Overall", {101325});
        m.set(L"phaseFraction", L"Vapor", {0.5});
        // Runs after the defaults are stored, so that it can overwrite one of them.
        row.arrange(m);
        Bstr type(row.type);
        Variant props;
        if (!row.props.empty()) servertest::putStrings(props, row.props);
        EXPECT_EQ(row.expected, package->CalcEquilibrium(&m, type.get(), *props.get()));
        // The package has to work out the whole answer before its first write. The row asking for
        // liquid volume shows why: the flash itself succeeds and the vapour would be written
        // first, yet the refusal for the liquid must leave the material untouched.
        EXPECT_TRUE(m.setCalls().empty()) << "wrote into the material on failure";
        EXPECT_TRUE(errorMentions(row.mentions));
        EXPECT_EQ(1, m.references());
    }
}

TEST_F(EquilibriumTest, MaterialsThatAreNotMaterialsOrKnowOtherComponents)
{
    Bstr type(L"TP");
    Variant none;
    EXPECT_EQ(kInvalidArgument, package->CalcEquilibrium(nullptr, type.get(), *none.get()));
    EXPECT_TRUE(errorMentions(L"does not implement ICapeThermoMaterialObject"));
    // The package itself serves as a valid IDispatch that is not a material. It has to be refused
    // with the same code as a null pointer.
    ComPtr<IDispatch> notAMaterial;
    ASSERT_EQ(S_OK, package.queryInterface(IID_IDispatch, notAMaterial));
    EXPECT_EQ(kInvalidArgument,
              package->CalcEquilibrium(notAMaterial.get(), type.get(), *none.get()));

    // No temperature or pressure is stored here, so the expected message also shows that the
    // unknown component is reported ahead of the missing state.
    FakeMaterialObject strange{{L"benzene", L"kryptonite"}};
    strange.set(L"fraction", L"Overall", {0.5, 0.5});
    EXPECT_EQ(kInvalidArgument, package->CalcEquilibrium(&strange, type.get(), *none.get()));
    EXPECT_TRUE(errorMentions(L"unknown component 'kryptonite'"));
    EXPECT_TRUE(strange.setCalls().empty());
}

// A material that refuses a write stops the flash with the material's code; what it took
// before stays (it cannot be taken back).
TEST_F(EquilibriumTest, RefusedWriteIsReportedWithTheMaterialsCode)
{
    // The index counts from zero: 0 is fraction/Vapor, 1 is phaseFraction/Vapor and 2 is
    // fraction/Liquid.
    material.failSetPropCall(2, E_ACCESSDENIED);
    EXPECT_EQ(static_cast<HRESULT>(E_ACCESSDENIED), flash(L"TP"));
    // The refused call is recorded too, which makes three. The fourth write, phaseFraction/Liquid,
    // must not be tried any more.
    EXPECT_EQ(3u, material.setCalls().size());
    EXPECT_TRUE(errorMentions(
        L"the material object did not take fraction (Liquid): the fake refused the value"));
}

TEST_F(EquilibriumTest, LateBoundWithTheMaterialAsIDispatchAndPropertiesByReference)
{
    Variant props;
    servertest::putStrings(props, {L"enthalpy"});
    Bstr type(L"TP");
    VARIANTARG args[3];  // right to left: props, flash type, material
    // The arguments only borrow the list, the text and the material. Their owners above have to
    // outlive both calls, and the arguments themselves must not be cleared.
    args[0].vt = VT_BYREF | VT_VARIANT;
    args[0].pvarVal = props.get();
    args[1].vt = VT_BSTR;
    args[1].bstrVal = type.get();
    args[2].vt = VT_DISPATCH;
    args[2].pdispVal = materialDispatch();
    servertest::LateBoundCall call;
    servertest::invoke(package.get(), L"CalcEquilibrium", DISPATCH_METHOD,
                       {args[0], args[1], args[2]}, call);
    ASSERT_EQ(S_OK, call.hr);
    EXPECT_EQ(6u, material.setCalls().size()) << "phases of both, then enthalpy of both";

    // Only the flash type is exchanged; the other two arguments are used again as they are.
    Bstr unknown(L"PS");
    args[1].bstrVal = unknown.get();
    servertest::LateBoundCall refused;
    servertest::invoke(package.get(), L"CalcEquilibrium", DISPATCH_METHOD,
                       {args[0], args[1], args[2]}, refused);
    // Through IDispatch a failure of the method arrives as DISP_E_EXCEPTION. The package's own
    // code and message travel in the exception information.
    EXPECT_EQ(DISP_E_EXCEPTION, refused.hr);
    EXPECT_EQ(kNotImplemented, refused.scode);
    EXPECT_NE(std::wstring::npos, refused.description.find(L"the flash type 'PS'"))
        << refused.description;
}

TEST_F(EquilibriumTest, ErrorInformationIsOfferedForThePackageInterface)
{
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(S_OK, package.queryInterface(IID_ISupportErrorInfo, support));
    EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID_ICapeThermoPropertyPackage));
    EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID_ICapeIdentification));
    // S_FALSE is the regular answer "no error information for this interface", not a failure.
    EXPECT_EQ(S_FALSE, support->InterfaceSupportsErrorInfo(IID_ICapeThermoSystem));

    // Any refused request would do; it leaves an error object on this thread for the lines below
    // to read.
    ASSERT_EQ(kNotImplemented, flash(L"VF"));
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's error object and clears it, so it can be fetched only
    // once and has to be read before another call replaces it.
    ASSERT_EQ(S_OK, GetErrorInfo(0, info.put()));
    Bstr source;
    GUID guid = GUID_NULL;
    info->GetSource(source.put());
    info->GetGUID(&guid);
    EXPECT_STREQ(L"Orvex.IdealPropertyPackage.1", source.get());
    // The GUID names the interface whose method raised the error, so a caller can tell whether the
    // information belongs to its own call.
    EXPECT_TRUE(IsEqualGUID(IID_ICapeThermoPropertyPackage, guid));
}

}  // namespace
