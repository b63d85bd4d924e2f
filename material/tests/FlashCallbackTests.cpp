// A property package that does its work entirely through callbacks into the material object, as
// real packages do: a flash, property calculations on its result, and callbacks of every method
// in the middle of a request.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PackageMaterialTest.h"

namespace {

using namespace materialtest;
using fakepackage::behaviour;
using fakepackage::record;

using Values = std::vector<double>;

const Values kFeed = {0.3, 0.4, 0.3};
// The package's Raoult law at 300 K and 1 atm for A, B and C (boiling at 200, 300 and 400 K):
// K = exp(10 Tb (1/Tb - 1/T)). With K(A) = 1/K(C), z(A) = z(C) and K(B) = 1, half the feed
// vaporises.
const Values kKValues = {std::exp(10.0 / 3.0), 1.0, std::exp(-10.0 / 3.0)};
constexpr double kVapourFraction = 0.5;
const Values kHeatCapacities = {30, 40, 50};  // J/(mol K), the package's
constexpr double kAboveReference = 300 - 298.15;

class FlashCallbackTest : public PackageMaterialTest {
protected:
    // As a host prepares a stream.
    void feed()
    {
        setIndependent({"Temperature", "Pressure"}, {300, 101325});
        store({{"fraction", "overall", std::nullopt, "mixture", kFeed}});
    }
    HRESULT flash(const char* flashType)
    {
        Variant none;
        return material->CalcEquilibrium(text(flashType).get(), *none.get());
    }
    HRESULT enthalpies(const char* calcType)
    {
        Variant props, phases;
        brokertest::makeStringList({"enthalpy"}, props);
        brokertest::makeStringList({"Vapor", "Liquid"}, phases);
        return material->CalcProp(*props.get(), *phases.get(), text(calcType).get());
    }
    Values value(const char* property, const char* phase, const char* calcType = nullptr)
    {
        const PropAnswer answer = getProp(property, phase, std::nullopt, calcType, "mole");
        EXPECT_EQ(S_OK, answer.hr) << property << " " << phase;
        return answer.values;
    }
};

TEST_F(FlashCallbackTest, APackageFlashesAndCalculatesThroughCallbacksOnly)
{
    feed();
    ASSERT_EQ(S_OK, flash("TP"));
    EXPECT_EQ(Strings{}, record().callbackFailures);

    const Values beta = value("phaseFraction", "Vapor");
    ASSERT_EQ(1u, beta.size());
    EXPECT_NEAR(kVapourFraction, beta[0], 1e-12);
    EXPECT_EQ(Values{1 - beta[0]}, value("phaseFraction", "Liquid"));
    const Values x = value("fraction", "Liquid");
    const Values y = value("fraction", "Vapor");
    ASSERT_EQ(3u, x.size());
    ASSERT_EQ(3u, y.size());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(kKValues[i], y[i] / x[i], 1e-12 * kKValues[i]);
        EXPECT_NEAR(kFeed[i], (1 - beta[0]) * x[i] + beta[0] * y[i], 1e-12);
    }

    // The host reads the same entries as independent variables, and sees what the stream holds.
    Variant names, state, available;
    brokertest::makeStringList({"Vaporcomposition", "Liquidcomposition", "PhaseFraction"}, names);
    ASSERT_EQ(S_OK, material->GetIndependentVar(*names.get(), state.get()));
    EXPECT_EQ((Values{y[0], y[1], y[2], x[0], x[1], x[2], beta[0]}), doublesOf(*state.get()));
    ASSERT_EQ(S_OK, material->AvailableProps(available.get()));
    EXPECT_EQ((Strings{"phasefraction", "temperature", "pressure"}),
              brokertest::stringsOf(*available.get()));

    // Phase enthalpies on the flash result; the overall one is mixed from them and, the
    // enthalpies being ideal, equals the feed's.
    ASSERT_EQ(S_OK, enthalpies("Mixture"));
    double feedEnthalpy = 0;
    for (size_t i = 0; i < 3; ++i) feedEnthalpy += kFeed[i] * kHeatCapacities[i] * kAboveReference;
    const Values overall = value("enthalpy", "Overall");
    ASSERT_EQ(1u, overall.size());
    EXPECT_NEAR(feedEnthalpy, overall[0], 1e-9);

    ASSERT_EQ(S_OK, enthalpies("Pure"));
    const Values pure = value("enthalpy", "Overall", "Pure");
    ASSERT_EQ(3u, pure.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(kHeatCapacities[i] * kAboveReference, pure[i], 1e-9);
    EXPECT_EQ(Strings{}, record().callbackFailures);
}

TEST_F(FlashCallbackTest, TheFlashTypeIsThePackagesBusiness)
{
    const struct {
        const char* flashType;
        HRESULT hr;
    } rows[] = {{"TP", S_OK},
                {"pt", S_OK},
                {"PH", fakepackage::kCapeNoImplementation},
                {"", fakepackage::kCapeNoImplementation}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flashType);
        material = newMaterial();
        feed();
        EXPECT_EQ(row.hr, flash(row.flashType));
    }
}

// During a request the package may call back any method of the material, requests included;
// none of them may disturb the request or each other.
TEST_F(FlashCallbackTest, ThePackageMayCallEveryMethodDuringARequest)
{
    std::vector<std::string> failures;
    bool calledBack = false;
    behaviour().duringCalculation = [&](ICapeThermoMaterialObject& m) {
        if (calledBack) return;  // the nested requests below come back here
        calledBack = true;
        Variant empty, names, props, phases, ids, values, constantNames;
        brokertest::makeStringList({"Temperature"}, names);
        brokertest::makeStringList({"enthalpy"}, props);
        brokertest::makeStringList({"Vapor"}, phases);
        brokertest::makeStringList({"C", "A"}, ids);
        brokertest::makeStringList({"molecularWeight"}, constantNames);
        makeDoubles({300}, values);
        const struct {
            const char* label;
            std::function<HRESULT()> call;
        } calls[] = {
            {"ComponentIds",
             [&] {
                 Variant v;
                 return m.get_ComponentIds(v.get());
             }},
            {"PhaseIds",
             [&] {
                 Variant v;
                 return m.get_PhaseIds(v.get());
             }},
            {"GetNumComponents",
             [&] {
                 LONG n = 0;
                 return m.GetNumComponents(&n);
             }},
            {"GetPropList",
             [&] {
                 Variant v;
                 return m.GetPropList(v.get());
             }},
            {"GetUniversalConstant",
             [&] {
                 Variant v, gas;
                 brokertest::makeStringList({"molarGasConstant"}, gas);
                 return m.GetUniversalConstant(*gas.get(), v.get());
             }},
            {"GetComponentConstant",
             [&] {
                 Variant v;
                 return m.GetComponentConstant(*constantNames.get(), *ids.get(), v.get());
             }},
            {"GetProp of names",
             [&] {
                 Variant v;
                 return m.GetProp(text("name").get(), text("Overall").get(), *empty.get(),
                                  text("Pure").get(), nullptr, v.get());
             }},
            {"SetProp",
             [&] {
                 return m.SetProp(text("entropy").get(), text("Vapor").get(), *empty.get(), nullptr,
                                  nullptr, *values.get());
             }},
            {"SetIndependentVar", [&] { return m.SetIndependentVar(*names.get(), *values.get()); }},
            {"GetIndependentVar",
             [&] {
                 Variant v;
                 return m.GetIndependentVar(*names.get(), v.get());
             }},
            {"PropCheck",
             [&] {
                 Variant v;
                 return m.PropCheck(*props.get(), v.get());
             }},
            {"AvailableProps",
             [&] {
                 Variant v;
                 return m.AvailableProps(v.get());
             }},
            {"RemoveResults", [&] { return m.RemoveResults(*props.get()); }},
            {"CreateMaterialObject",
             [&] {
                 ComPtr<IDispatch> d;
                 return m.CreateMaterialObject(d.put());
             }},
            {"Duplicate",
             [&] {
                 ComPtr<IDispatch> d;
                 return m.Duplicate(d.put());
             }},
            // The package has no validity check: its refusal is what comes back.
            {"ValidityCheck",
             [&] {
                 Variant v;
                 return m.ValidityCheck(*props.get(), v.get()) == fakepackage::kCapeNoImplementation
                            ? S_OK
                            : E_FAIL;
             }},
            {"CalcProp",
             [&] { return m.CalcProp(*props.get(), *phases.get(), text("Pure").get()); }},
            {"CalcEquilibrium", [&] { return m.CalcEquilibrium(text("TP").get(), *empty.get()); }},
        };
        for (const auto& c : calls)
            if (FAILED(c.call())) failures.push_back(c.label);
        calledBack = false;
    };

    const struct {
        const char* label;
        std::function<HRESULT()> request;
    } requests[] = {
        {"CalcEquilibrium", [&] { return flash("TP"); }},
        {"CalcProp", [&] { return enthalpies("Pure"); }},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.label);
        material = newMaterial();
        feed();
        failures.clear();
        record() = {};
        EXPECT_EQ(S_OK, request.request());
        EXPECT_EQ(std::vector<std::string>{}, failures);
        EXPECT_EQ(std::vector<std::string>{}, record().callbackFailures);
        // The request and the callbacks each left their results.
        EXPECT_EQ(Values{300}, value("entropy", "Vapor"));
        EXPECT_NEAR(kVapourFraction, value("phaseFraction", "Vapor").at(0), 1e-12);
        EXPECT_EQ(3u, value("enthalpy", "Vapor", "Pure").size());
    }
}

}  // namespace
