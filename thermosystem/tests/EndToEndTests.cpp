// The main job end to end: a host's broker, with nothing configured but the package name and
// the components, flashes benzene and toluene through its default property server, and the
// same through the ideal package on its own (stand-alone mode); a natural gas through the cubic
// packages gives the thermodynamics' own numbers. The broker, its material object
// and the reference package all run for real through COM.
#include <gtest/gtest.h>

#include <cmath>

#include "Databank.h"
#include "EosFlash.h"

#include "BrokerTestSupport.h"
#include "MaterialTestSupport.h"
#include "ServerTestEnv.h"

namespace {

using brokertest::bstr;
using brokertest::makeStringList;
using brokertest::Strings;
using brokertest::stringsOf;
using materialtest::doublesOf;
using materialtest::makeDoubles;

// Equimolar benzene/toluene at 101325 Pa: bubble 365.302 K, dew 371.977 K; at 368 K the TP flash
// gives a vapour fraction of 0.4024 (the package's own figures, checked in its flash tests).
constexpr double kPressure = 101325.0;
constexpr double kTemperature = 368.0;
constexpr double kVaporFraction = 0.402400;
const std::vector<double> kLiquid = {0.410650, 0.589350};
const std::vector<double> kVapor = {0.632693, 0.367307};

class EndToEndTest : public RegisteredServerTest {
protected:
    void SetUp() override
    {
        RegisteredServerTest::SetUp();
        ASSERT_EQ(S_OK, testenv::callDllRegisterServer());
        broker = brokertest::newBroker();
        ASSERT_TRUE(broker);
    }

    void configure(const char* propertyPackage, const Strings& components = {"benzene", "toluene"})
    {
        ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr(propertyPackage).get()));
        Variant ids;
        makeStringList(components, ids);
        ASSERT_EQ(S_OK, broker->SetComponentIds(*ids.get()));
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
        ComPtr<IDispatch> created;
        ASSERT_EQ(S_OK, materialTemplate->CreateMaterialObject(created.put()));
        ASSERT_EQ(S_OK, created.queryInterface(IID_ICapeThermoMaterialObject, material));
    }

    std::vector<double> read(const char* property, const char* phase,
                             const char* calcType = nullptr)
    {
        Variant all, result;
        Bstr type = calcType ? bstr(calcType) : Bstr();
        EXPECT_EQ(S_OK, material->GetProp(bstr(property).get(), bstr(phase).get(), *all.get(),
                                          type.get(), nullptr, result.get()))
            << property << " " << phase;
        return doublesOf(*result.get());
    }

    // Sets T, P and the feed as a host does, flashes, and checks the package's answer.
    void flashAndCheck()
    {
        Variant names, values, feed, all;
        makeStringList({"Temperature", "Pressure"}, names);
        makeDoubles({kTemperature, kPressure}, values);
        ASSERT_EQ(S_OK, material->SetIndependentVar(*names.get(), *values.get()));
        makeDoubles({0.5, 0.5}, feed);
        ASSERT_EQ(S_OK, material->SetProp(bstr("fraction").get(), bstr("Overall").get(), *all.get(),
                                          nullptr, bstr("mole").get(), *feed.get()));
        ASSERT_EQ(S_OK, material->CalcEquilibrium(bstr("TP").get(), *all.get()));

        const std::vector<double> beta = read("phaseFraction", "Vapor");
        ASSERT_EQ(1u, beta.size());
        EXPECT_NEAR(kVaporFraction, beta[0], 1e-5);
        const std::vector<double> x = read("fraction", "Liquid");
        const std::vector<double> y = read("fraction", "Vapor");
        ASSERT_EQ(2u, x.size());
        ASSERT_EQ(2u, y.size());
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(kLiquid[i], x[i], 1e-5);
            EXPECT_NEAR(kVapor[i], y[i], 1e-5);
            // The material balance closes: z = (1 - beta) x + beta y.
            EXPECT_NEAR(0.5, (1 - beta[0]) * x[i] + beta[0] * y[i], 1e-9);
        }
        // Derived from the phase values by the material object, not stored by the package.
        const std::vector<double> overall = read("fraction", "Overall", "Pure");
        ASSERT_EQ(2u, overall.size());
        EXPECT_NEAR(0.5, overall[0], 1e-9);
        EXPECT_EQ(std::vector<double>{kTemperature}, read("temperature", "Overall"));
    }

    ComPtr<IThermoBroker> broker;
    ComPtr<ICapeThermoMaterialObject> material;
};

TEST_F(EndToEndTest, DefaultPropertyServerFlashesBenzeneToluene)
{
    configure("Ideal");
    flashAndCheck();
    Bstr server;
    ASSERT_EQ(S_OK, broker->GetPropertyServer(server.put()));
    EXPECT_EQ("Orvex.ReferenceThermoSystem.1", brokertest::narrow(server.get()));
}

TEST_F(EndToEndTest, StandAlonePackageFlashesBenzeneToluene)
{
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("StandAlone.PropertyPackages").get()));
    configure("Orvex.IdealPropertyPackage.1");
    flashAndCheck();
}

TEST_F(EndToEndTest, ComponentConstantsComeFromThePackage)
{
    configure("Ideal");
    Variant requested, names;
    makeStringList({"toluene", "benzene", "unknown"}, requested);
    ASSERT_EQ(S_OK, material->GetProp(bstr("name").get(), bstr("Overall").get(), *requested.get(),
                                      bstr("Pure").get(), nullptr, names.get()));
    const Strings found = stringsOf(*names.get());
    ASSERT_EQ(3u, found.size());
    EXPECT_NE(std::string::npos, found[0].find("oluene"));
    EXPECT_NE(std::string::npos, found[1].find("enzene"));
    EXPECT_EQ(" ", found[2]);

    Variant properties, order, values;
    makeStringList({"molecularWeight", "normalBoilingPoint"}, properties);
    makeStringList({"toluene", "benzene"}, order);
    ASSERT_EQ(S_OK, material->GetComponentConstant(*properties.get(), *order.get(), values.get()));
    const std::vector<double> constants = doublesOf(*values.get());
    ASSERT_EQ(4u, constants.size());
    // Property-major, in the order asked for: MW of toluene, benzene; then their boiling points.
    EXPECT_NEAR(92.14, constants[0], 0.01);
    EXPECT_NEAR(78.11, constants[1], 0.01);
    EXPECT_NEAR(383.8, constants[2], 0.1);
    EXPECT_NEAR(353.2, constants[3], 0.1);
}

// A 0.9.3 host's view of the cubic packages: through the broker's material object, the flash and
// a property of a natural gas are those of the thermodynamics on the same mixture, to 1e-12.
TEST_F(EndToEndTest, BrokerFlashesANaturalGasAsTheThermodynamics)
{
    const Strings gas = {"nitrogen",  "carbon dioxide", "methane",    "ethane",    "propane",
                         "isobutane", "n-butane",       "isopentane", "n-pentane", "n-hexane"};
    const std::vector<double> z = {0.02, 0.01, 0.83, 0.06, 0.03, 0.01, 0.01, 0.005, 0.005, 0.02};
    const double t = 250, p = 50e5;
    const struct {
        const char* server;  // nullptr: the default thermo system
        const char* package;
        thermo::CubicFamily family;
    } rows[] = {
        {nullptr, "PengRobinson", thermo::CubicFamily::PengRobinson1976},
        {nullptr, "SRK", thermo::CubicFamily::SoaveRedlichKwong},
        {"StandAlone.PropertyPackages", "Orvex.PengRobinson1978PropertyPackage.1",
         thermo::CubicFamily::PengRobinson1978},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.package);
        broker = brokertest::newBroker();
        if (row.server) {
            ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr(row.server).get()));
        }
        configure(row.package, gas);
        Variant names, values, feed, all;
        makeStringList({"Temperature", "Pressure"}, names);
        makeDoubles({t, p}, values);
        ASSERT_EQ(S_OK, material->SetIndependentVar(*names.get(), *values.get()));
        makeDoubles(z, feed);
        ASSERT_EQ(S_OK, material->SetProp(bstr("fraction").get(), bstr("Overall").get(), *all.get(),
                                          nullptr, bstr("mole").get(), *feed.get()));
        ASSERT_EQ(S_OK, material->CalcEquilibrium(bstr("TP").get(), *all.get()));

        const thermo::EosMixture mixture(thermo::bundledDatabank(), row.family, gas);
        const thermo::FlashResult expected = thermo::flashTP(mixture, z, t, p);
        const auto expectClose = [](const std::vector<double>& want,
                                    const std::vector<double>& got) {
            ASSERT_EQ(want.size(), got.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(want[i], got[i], 1e-12 * std::fabs(want[i])) << i;
        };
        expectClose({expected.vaporFraction}, read("phaseFraction", "Vapor"));
        expectClose(expected.vapor, read("fraction", "Vapor"));
        expectClose(expected.liquid, read("fraction", "Liquid"));

        Variant props, phases;
        makeStringList({"density"}, props);
        makeStringList({"Liquid"}, phases);
        ASSERT_EQ(S_OK, material->CalcProp(*props.get(), *phases.get(), bstr("Mixture").get()));
        expectClose({mixture.phase(t, p, expected.liquid, thermo::RootChoice::Liquid).density},
                    read("density", "Liquid", "Mixture"));
        material.reset();
    }
}

}  // namespace
