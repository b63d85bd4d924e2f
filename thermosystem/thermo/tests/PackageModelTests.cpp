// The package models as both CAPE-OPEN faces call them, without COM: "Pure" values are those of
// each compound alone, amounts scale the ln phi derivatives, unknown ids and phases are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CubicPackageModel.h"
#include "EosFlash.h"
#include "IdealPackageModel.h"
#include "ThermoError.h"

namespace thermo {
namespace {

// The cubic model most tests here share, held by a shared pointer to const: tests can query it but
// not change it.
std::shared_ptr<const PackageModel> srk()
{
    return soaveRedlichKwongModel("SRK", "");
}

TEST(PackageModelTest, CubicModelOffersTheWholeDatabank)
{
    const auto model = srk();
    EXPECT_EQ("the SRK package", model->messageName());
    ASSERT_EQ(bundledDatabank()->components().size(), model->compounds().size());
    // Lookup ignores case and yields a position in compounds(), not the compound itself. The
    // result may be empty, so it is asserted before it is dereferenced.
    const auto methane = model->findCompound("METHANE");
    ASSERT_TRUE(methane);
    EXPECT_EQ("methane", model->compounds()[*methane].id);
    EXPECT_EQ("74-82-8", model->compounds()[*methane].cas);
    const auto tc = model->findConstant("criticalTemperature");
    ASSERT_TRUE(tc);
    // An exact comparison: the constant must come through the model without any conversion or
    // rounding.
    EXPECT_EQ(190.56, model->constant(*tc, *methane));
    // An unknown constant or property gives an empty result, whereas an unknown compound passed to
    // mixture() throws, as checked below.
    EXPECT_FALSE(model->findConstant("dipoleMoment"));
    EXPECT_FALSE(model->findProperty("kvalues")) << "a cubic K value needs two phases";
    EXPECT_TRUE(model->findProperty("logFugacityCoefficient.Dpressure"));
    try {
        // A valid id comes first, so one good compound must not be enough for the list to be
        // accepted. The try block is used because both the kind of failure and its message are
        // examined.
        model->mixture({"methane", "unobtainium"});
        ADD_FAILURE() << "an unknown compound was taken";
    } catch (const ThermoError& error) {
        EXPECT_EQ(Failure::InvalidInput, error.failure());
        EXPECT_NE(std::string::npos, std::string(error.what()).find("unobtainium"));
    }
}

TEST(PackageModelTest, PureValuesAreThoseOfEachCompoundAlone)
{
    const auto model = srk();
    const auto mixture = model->mixture({"propane", "n-butane"});
    // Single-component mixtures of the same cubic family serve as the reference for the pure
    // values of the binary.
    const EosMixture propane(bundledDatabank(), CubicFamily::SoaveRedlichKwong, {"propane"});
    const EosMixture butane(bundledDatabank(), CubicFamily::SoaveRedlichKwong, {"n-butane"});
    const double t = 300, p = 2e5;
    // Lambdas without captures convert to plain function pointers. Index 0 of lnPhi is the sole
    // component of a reference mixture.
    const struct {
        const char* property;
        double (*of)(const EosPhaseProperties&);
    } rows[] = {
        {"volume", [](const EosPhaseProperties& ph) { return ph.volume; }},
        {"enthalpy", [](const EosPhaseProperties& ph) { return ph.enthalpy; }},
        {"logFugacityCoefficient",
         [](const EosPhaseProperties& ph) { return ph.residual.lnPhi[0]; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        // The composition is left empty: pure values do not depend on it. One value per compound
        // comes back, in the order the mixture was built, so values[0] is propane.
        const std::vector<double> values = mixture->calculateProperty(
            *model->findProperty(row.property), PhaseLabel::Vapor, CalculationType::Pure, t, p, {});
        ASSERT_EQ(2u, values.size());
        EXPECT_DOUBLE_EQ(row.of(propane.phase(t, p, {1.0}, RootChoice::Vapor)), values[0]);
        EXPECT_DOUBLE_EQ(row.of(butane.phase(t, p, {1.0}, RootChoice::Vapor)), values[1]);
    }
    // Vapour pressure belongs to no single phase, so it is asked for with the overall label; it
    // still gives one value per compound and needs no composition.
    const std::vector<double> saturation =
        mixture->calculateProperty(*model->findProperty("vaporPressure"), PhaseLabel::Overall,
                                   CalculationType::Mixture, t, p, {});
    // For a single substance the bubble point pressure is its vapour pressure, which gives an
    // independent route to the same number.
    EXPECT_DOUBLE_EQ(bubblePointPressure(propane, {1.0}, t), saturation[0]);
    EXPECT_DOUBLE_EQ(model->vaporPressure(*model->findCompound("n-butane"), t), saturation[1]);
    // Volume, by contrast, needs a definite phase and is refused for the overall label even with a
    // valid composition.
    EXPECT_THROW(mixture->calculateProperty(*model->findProperty("volume"), PhaseLabel::Overall,
                                            CalculationType::Mixture, t, p, {0.5, 0.5}),
                 ThermoError);
}

TEST(PackageModelTest, LogFugacityDerivativesByAmountsScaleWithTheTotal)
{
    // The model pointer is a temporary that is gone after this statement, so the mixture must stay
    // usable without the caller keeping the model.
    const auto mixture = srk()->mixture({"methane", "propane"});
    // The same composition twice, with total amounts of 1 and 3.
    const LogFugacity one = mixture->logFugacity(Phase::Liquid, 200, 30e5, {0.25, 0.75});
    const LogFugacity three = mixture->logFugacity(Phase::Liquid, 200, 30e5, {0.75, 2.25});
    // The 2 x 2 matrix is stored flat by rows: dn[i * 2 + j] is the derivative of ln phi_i by the
    // amount of component j.
    ASSERT_EQ(4u, three.dn.size());
    for (std::size_t i = 0; i < 2; ++i) {
        // ln phi and its temperature derivative depend on composition alone, not on the total
        // amount, so they must not change.
        EXPECT_DOUBLE_EQ(one.lnPhi[i], three.lnPhi[i]);
        EXPECT_DOUBLE_EQ(one.dT[i], three.dT[i]);
    }
    // Adding a given amount shifts the composition of a mixture three times as large by a third as
    // much: a derivative of 0.3 at total 1 becomes 0.1 at total 3.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(one.dn[k] / 3, three.dn[k], 1e-15 * std::fabs(one.dn[k]));
    // Gibbs-Duhem: sum_i n_i d ln phi_i / d n_j = 0.
    for (std::size_t j = 0; j < 2; ++j)
        EXPECT_NEAR(0, 0.75 * three.dn[0 * 2 + j] + 2.25 * three.dn[1 * 2 + j], 1e-12);
}

TEST(PackageModelTest, IdealModelKeepsItsNamesAndLists)
{
    const auto model = idealPackageModel();
    EXPECT_EQ("the ideal package", model->messageName());
    EXPECT_EQ(allComponents().count, model->compounds().size());
    // The count is the distance between the iterators, which is signed; the cast makes it
    // comparable with the unsigned count of the table.
    EXPECT_EQ(allProperties().count,
              static_cast<std::size_t>(model->properties().end() - model->properties().begin()));
    EXPECT_EQ(12u, model->constantNames().size());
    // The two models must differ here: the ideal one answers false and the cubic one true.
    EXPECT_FALSE(model->validityReadsState());
    EXPECT_TRUE(srk()->validityReadsState());
}

}  // namespace
}  // namespace thermo
