// The host library driving the real broker and the reference package through COM, as the
// installer, thermo-cli and arch-numbers drive them: a broker session configured in memory,
// material objects from its template, one flash, the package's own answers, and failures that
// say which call failed and of which kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BrokerSession.h"
#include "ComTestEnv.h"
#include "FlashRun.h"
#include "HostFailure.h"
#include "ServerModule.h"
#include "Utf8.h"

namespace {

class HostSessionTest : public RegisteredBrokerTest {
protected:
    void SetUp() override
    {
        RegisteredBrokerTest::SetUp();
        ASSERT_EQ(S_OK, testenv::ServerModule(THERMOSYSTEM_DLL_PATH).registerServer());
    }

    // The Ideal package of the reference thermo system with benzene and toluene.
    static void configure(BrokerSession& session)
    {
        session.setPropertyPackage(L"Ideal");
        session.setComponents({L"benzene", L"toluene"});
        session.setPhases({L"Vapor", L"Liquid"});
    }
};

double sum(const std::vector<double>& values)
{
    double total = 0.0;
    for (double v : values) total += v;
    return total;
}

TEST_F(HostSessionTest, FlashesThroughTheSessionHoldTheWholeFeed)
{
    BrokerSession session;
    configure(session);
    const std::vector<std::wstring> phases = session.phases();
    const std::vector<double> feed{0.5, 0.5};

    MaterialStream tpMaterial = session.newMaterial();
    const FlashOutcome tp =
        runFlash(tpMaterial, phases, feed, {FlashKind::TP, 368.0, 101325.0, 0.0, 0.0});
    EXPECT_EQ(368.0, tp.temperature);
    EXPECT_EQ(101325.0, tp.pressure);
    ASSERT_EQ(2u, tp.phases.size()) << "an equimolar feed boils between the two boiling points";
    double held = 0.0;
    for (const PhaseState& phase : tp.phases) {
        SCOPED_TRACE(utf8(phase.label));
        held += phase.amount;
        EXPECT_NEAR(1.0, sum(phase.fractions), 1e-9);
        EXPECT_TRUE(phase.enthalpy);
    }
    EXPECT_NEAR(1.0, held, 1e-9);
    ASSERT_TRUE(tp.enthalpy) << utf8(tp.enthalpyProblem);

    // The TP flash's enthalpy given back to a PH flash, in a fresh material object, finds its
    // temperature again.
    MaterialStream phMaterial = session.newMaterial();
    const FlashOutcome ph =
        runFlash(phMaterial, phases, feed, {FlashKind::PH, 0.0, 101325.0, 0.0, *tp.enthalpy});
    EXPECT_NEAR(368.0, ph.temperature, 1e-3);
}

TEST_F(HostSessionTest, ThePackageAnswersWhatAHostAsks)
{
    BrokerSession session;
    configure(session);
    EXPECT_EQ(L"Ideal", session.propertyPackage());
    EXPECT_EQ((std::vector<std::wstring>{L"benzene", L"toluene"}), session.components());

    PropertyPackage package = session.propertyPackageObject();
    const auto components = package.components();
    ASSERT_TRUE(components);
    EXPECT_EQ(components->ids.size(), components->molecularWeights.size());
    EXPECT_NE(components->ids.end(),
              std::find(components->ids.begin(), components->ids.end(), L"benzene"));
    const auto phaseIds = package.phaseIds();
    ASSERT_TRUE(phaseIds);
    EXPECT_NE(phaseIds->end(), std::find(phaseIds->begin(), phaseIds->end(), L"Vapor"));
    EXPECT_FALSE(package.identity().empty());

    MaterialStream material = session.newMaterial();
    runFlash(material, session.phases(), {0.5, 0.5}, {FlashKind::TP, 368.0, 101325.0, 0.0, 0.0});
    const auto validity = package.validity(material, {L"fugacityCoefficient", L"enthalpy"});
    ASSERT_TRUE(validity);
    EXPECT_EQ(2u, validity->size());
}

// Each failure is a HostFailure of its kind naming the call, never a crash or a silent success.
TEST_F(HostSessionTest, FailuresNameTheCallAndTheirKind)
{
    static const struct {
        const char* label;
        std::function<void(BrokerSession&)> act;
        ExitCode code;
        const wchar_t* fragment;
    } cases[] = {
        {"a package the thermo system does not offer",
         [](BrokerSession& s) {
             s.setPropertyPackage(L"No Such Package");
             s.resolvePropertyPackage();
         },
         ExitCode::Setup, L"GetPropertyPackage"},
        {"a thermo system that is not registered",
         [](BrokerSession& s) { s.selectPropertyServer(L"No.Such.ThermoSystem"); }, ExitCode::Setup,
         L"SetPropertyServer(\"No.Such.ThermoSystem\") failed"},
        {"a flash type no package knows",
         [](BrokerSession& s) {
             configure(s);
             MaterialStream material = s.newMaterial();
             material.setOverallFractions({0.5, 0.5});
             material.calcEquilibrium(L"XY");
         },
         ExitCode::CalculationFailed, L"CalcEquilibrium(\"XY\")"},
        {"a result read before it was calculated",
         [](BrokerSession& s) {
             configure(s);
             MaterialStream material = s.newMaterial();
             material.value(L"enthalpy", L"Vapor", L"Mixture", L"mole");
         },
         ExitCode::CalculationFailed, L"holds no enthalpy for phase Vapor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            BrokerSession session;
            c.act(session);
            ADD_FAILURE() << "no failure";
        } catch (const HostFailure& failure) {
            EXPECT_EQ(c.code, failure.code);
            EXPECT_NE(std::wstring::npos, failure.message.find(c.fragment))
                << utf8(failure.message);
        }
    }
}

}  // namespace
