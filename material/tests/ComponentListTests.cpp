// The broker's component list as material objects read it: every call reads the list as it is
// then and keeps it for the whole call; single values asked for with VT_EMPTY ids do not read it;
// a broker that is not ours is read through IThermoBroker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "MaterialObject.h"
#include "PackageMaterialTest.h"
#include "RecordingBroker.h"

namespace {

using namespace materialtest;
using fakepackage::behaviour;
using fakepackage::record;

using Values = std::vector<double>;

const Values kFractions = {0.2, 0.3, 0.5};  // of A, B and C

class ComponentListTest : public PackageMaterialTest {
protected:
    void storeFractions() { store({{"fraction", "Overall", std::nullopt, nullptr, kFractions}}); }
    void setList(const Strings& ids) { setComponents(ids); }
};

// The list changes through every setter that changes it; the next call of a material object
// made before the change sees the new list.
TEST_F(ComponentListTest, AChangeOfTheListShowsAtTheNextCall)
{
    const struct {
        const char* label;
        std::function<void()> change;
        HRESULT hr;
        Values expected;
    } rows[] = {
        {"reordered and shortened",
         [&] {
             setList({"C", "A"});
         },
         S_OK,
         {0.5, 0.2}},
        {"grown",
         [&] {
             setList({"A", "B", "C", "D"});
         },
         S_OK,
         {0.2, 0.3, 0.5, 0.0}},
        // No component: the fraction of Overall cannot be read or mixed.
        {"emptied", [&] { setList({}); }, E_FAIL, {}},
        {"emptied by another property package",
         [&] { ASSERT_EQ(S_OK, broker->SetPropertyPackageName(text("Another").get())); },
         E_FAIL,
         {}},
    };
    storeFractions();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        setList({"A", "B", "C"});
        ASSERT_EQ(kFractions, getProp("fraction", "Overall", std::nullopt, nullptr).values);
        row.change();
        const PropAnswer answer = getProp("fraction", "Overall", std::nullopt, nullptr);
        EXPECT_EQ(row.hr, answer.hr);
        EXPECT_EQ(row.expected, answer.values);
    }
}

// A package that changes the broker's list while it answers a request: the request goes on with
// the list it started with; the next request sees the change.
TEST_F(ComponentListTest, ACallKeepsTheListItStartedWith)
{
    behaviour().duringComponentList = [&] { setList({"C"}); };
    const PropAnswer during = getProp("name", "Overall", std::nullopt, "Pure");
    ASSERT_EQ(S_OK, during.hr);
    EXPECT_EQ((Strings{"Alpha", "Beta", "Gamma"}), during.strings);

    behaviour().duringComponentList = nullptr;
    EXPECT_EQ(Strings{"Gamma"}, getProp("name", "Overall", std::nullopt, "Pure").strings);
}

// The package reorders the broker's list when CalcEquilibrium begins: its callbacks of that same
// request read, flash and write over the new order, and the request succeeds.
TEST_F(ComponentListTest, AListChangedByThePackageDuringCalcEquilibrium)
{
    setIndependent({"Temperature", "Pressure"}, {300, 101325});
    storeFractions();
    behaviour().duringCalculation = [&](ICapeThermoMaterialObject&) { setList({"C", "A", "B"}); };
    Variant none;
    ASSERT_EQ(S_OK, material->CalcEquilibrium(text("TP").get(), *none.get()));
    EXPECT_EQ(Strings{}, record().callbackFailures);

    const Values x = getProp("fraction", "Liquid", std::nullopt, nullptr).values;
    const Values y = getProp("fraction", "Vapor", std::nullopt, nullptr).values;
    const Values beta = getProp("phaseFraction", "Vapor", std::nullopt, nullptr).values;
    ASSERT_EQ(3u, x.size());
    ASSERT_EQ(3u, y.size());
    ASSERT_EQ(1u, beta.size());
    // C, A, B: the feed and Raoult's law at 300 K (boiling points 400, 200, 300 K), in list order.
    const Values feed = {0.5, 0.2, 0.3};
    const Values k = {std::exp(10.0 * 400 * (1.0 / 400 - 1.0 / 300)),
                      std::exp(10.0 * 200 * (1.0 / 200 - 1.0 / 300)), 1.0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(k[i], y[i] / x[i], 1e-9 * k[i]);
        EXPECT_NEAR(feed[i], (1 - beta[0]) * x[i] + beta[0] * y[i], 1e-12);
    }
}

// A material object whose broker is not ours: made here, in this process, on a broker that
// answers IThermoBroker only and counts the reads of its list.
class ForeignBrokerTest : public ComponentListTest {
protected:
    void SetUp() override
    {
        ComponentListTest::SetUp();
        if (HasFatalFailure()) return;
        recording = new fakebroker::RecordingBroker(broker.get());
        ComPtr<IDispatch> made;
        ASSERT_EQ(S_OK, CMaterialObject::create(recording, made.put()));
        ASSERT_EQ(S_OK, made.queryInterface(IID_ICapeThermoMaterialObject, material));
    }
    void TearDown() override
    {
        material.reset();
        if (recording) recording->Release();
        ComponentListTest::TearDown();
    }

    fakebroker::RecordingBroker* recording = nullptr;
};

TEST_F(ForeignBrokerTest, TheListIsReadThroughIThermoBrokerAtEveryCall)
{
    storeFractions();
    EXPECT_EQ(kFractions, getProp("fraction", "Overall", std::nullopt, nullptr).values);
    EXPECT_EQ(2, recording->componentIdCalls());

    setList({"C", "A"});
    EXPECT_EQ((Values{0.5, 0.2}), getProp("fraction", "Overall", std::nullopt, nullptr).values);

    // The other readers of the list, the package behind that broker among them.
    LONG count = 0;
    ASSERT_EQ(S_OK, material->GetNumComponents(&count));
    EXPECT_EQ(2, count);
    setIndependent({"Temperature", "Pressure"}, {300, 101325});
    Variant none;
    ASSERT_EQ(S_OK, material->CalcEquilibrium(text("TP").get(), *none.get()));
    EXPECT_EQ(Strings{}, record().callbackFailures);
    const Values y = getProp("fraction", "Vapor", std::nullopt, nullptr).values;
    EXPECT_EQ(2u, y.size());
    Variant names, state;
    brokertest::makeStringList({"Vaporcomposition"}, names);
    ASSERT_EQ(S_OK, material->GetIndependentVar(*names.get(), state.get()));
    EXPECT_EQ(y, doublesOf(*state.get()));
}

// Whether a call reads the broker's list, counted at a broker that is not ours (ours is read in
// place, uncounted, by the same code).
TEST_F(ForeignBrokerTest, OnlyCallsOverTheComponentsReadTheList)
{
    const Strings explicitIds = {"B"};
    Variant notAList;
    notAList->vt = VT_I4;
    const struct {
        const char* label;
        std::function<HRESULT()> call;
        HRESULT hr;
        int reads;
    } rows[] = {
        {"SetProp of a single value",
         [&] {
             return setProp({"temperature", "Overall", std::nullopt, nullptr, {300}});
         },
         S_OK, 0},
        {"GetProp of a single value",
         [&] { return getProp("temperature", "Overall", std::nullopt, nullptr).hr; }, S_OK, 0},
        {"GetProp of a single value that is not stored",
         [&] { return getProp("pressure", "Overall", std::nullopt, nullptr).hr; }, E_FAIL, 0},
        {"SetProp per component",
         [&] {
             return setProp({"flow", "Liquid", std::nullopt, nullptr, {1, 2, 4}});
         },
         S_OK, 1},
        {"GetProp per component",
         [&] { return getProp("flow", "Liquid", std::nullopt, nullptr).hr; }, S_OK, 1},
        {"a total flow summed over the components",
         [&] { return getProp("totalFlow", "Liquid", std::nullopt, nullptr).hr; }, S_OK, 1},
        {"explicit ids", [&] { return getProp("flow", "Liquid", explicitIds, nullptr).hr; }, S_OK,
         0},
        {"explicit ids that are no list, for a single value",
         [&] {
             Variant result;
             return material->GetProp(text("temperature").get(), text("Overall").get(),
                                      *notAList.get(), nullptr, nullptr, result.get());
         },
         E_FAIL, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const int before = recording->componentIdCalls();
        EXPECT_EQ(row.hr, row.call());
        EXPECT_EQ(row.reads, recording->componentIdCalls() - before);
    }
}

}  // namespace
