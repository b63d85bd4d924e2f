// Our reference package's two faces behind the broker: a 0.9.3 host that flashes, calculates and
// asks for constants through the broker gets the same numbers from the package's CAPE-OPEN 1.1
// side (through its 1.1 manager and the bridge) as from its 0.9.3 side (through its thermo
// system).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "BrokerTestSupport.h"
#include "MaterialTestSupport.h"
#include "ServerModule.h"

namespace {

using brokertest::bstr;
using brokertest::makeStringList;
using brokertest::Strings;
using materialtest::doublesOf;
using materialtest::makeDoubles;
using Values = std::vector<double>;

// kFeed, getPure() and constants() all follow this order, so the arrays of the two servers can be
// compared position by position.
const Strings kComponents = {"benzene", "toluene", "n-heptane"};
// Mole fractions, one for each entry of kComponents, adding up to 0.5 + 0.4 + 0.1 = 1. A component
// added above needs its fraction here.
const Values kFeed = {0.5, 0.4, 0.1};
constexpr double kPressure = 101325.0;

// One material of a broker on the given property server, package "Ideal".
class Stream {
public:
    // Failed steps are recorded but do not stop the constructor, and without a broker it returns
    // at once. Either way m_material may stay null, and the other methods use it unchecked, so a
    // test has to look at ready() first.
    explicit Stream(const char* server)
    {
        m_broker = brokertest::newBroker();
        if (!m_broker) return;
        Variant ids, phases;
        makeStringList(kComponents, ids);
        makeStringList({"Vapor", "Liquid"}, phases);
        EXPECT_EQ(S_OK, m_broker->SetPropertyServer(bstr(server).get()));
        EXPECT_EQ(S_OK, m_broker->SetPropertyPackageName(bstr("Ideal").get()));
        EXPECT_EQ(S_OK, m_broker->SetComponentIds(*ids.get()));
        EXPECT_EQ(S_OK, m_broker->SetPhaseIds(*phases.get()));
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        ComPtr<IDispatch> created;
        // The template hands out a plain IDispatch, so the material interface has to be asked for
        // separately. If either call fails, m_material stays null.
        if (SUCCEEDED(m_broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate)) &&
            SUCCEEDED(materialTemplate->CreateMaterialObject(created.put())))
            created.queryInterface(IID_ICapeThermoMaterialObject, m_material);
        EXPECT_TRUE(m_material);
    }

    bool ready() const { return static_cast<bool>(m_material); }

    // SetIndependentVar takes parallel lists of names and values, so the single variable goes in
    // as two lists of one entry.
    void setIndependent(const char* variable, double value)
    {
        Variant names, values;
        makeStringList({variable}, names);
        makeDoubles({value}, values);
        EXPECT_EQ(S_OK, m_material->SetIndependentVar(*names.get(), *values.get()));
    }

    // The component ids are left empty and the calculation type null, so `values` holds either one
    // number per component (a composition) or a single number (an enthalpy, a phase fraction).
    // Everything is stored on a mole basis.
    void set(const char* property, const char* phase, const Values& values)
    {
        Variant all, list;
        makeDoubles(values, list);
        EXPECT_EQ(S_OK, m_material->SetProp(bstr(property).get(), bstr(phase).get(), *all.get(),
                                            nullptr, bstr("mole").get(), *list.get()));
    }

    // A refused call and an empty result both come back as an empty list. Callers that need a
    // number check the size before they index it.
    Values get(const char* property, const char* phase)
    {
        Variant all, result;
        const HRESULT hr = m_material->GetProp(bstr(property).get(), bstr(phase).get(), *all.get(),
                                               nullptr, nullptr, result.get());
        return SUCCEEDED(hr) && result.type() != VT_EMPTY ? doublesOf(*result.get()) : Values{};
    }

    // The result code goes back unchecked, so that the caller decides whether a failure ends the
    // test.
    HRESULT flash(const char* type)
    {
        Variant none;
        return m_material->CalcEquilibrium(bstr(type).get(), *none.get());
    }

    HRESULT calcProp(const char* property, const char* phase, const char* calcType = "Mixture")
    {
        Variant props, phases;
        makeStringList({property}, props);
        makeStringList({phase}, phases);
        return m_material->CalcProp(*props.get(), *phases.get(), bstr(calcType).get());
    }

    // One value per component, as stored with calculation type "Pure".
    Values getPure(const char* property, const char* phase)
    {
        // Unlike get(), this names the components and passes the type "Pure", matching what
        // calcProp() stored under that type.
        Variant ids, result;
        makeStringList(kComponents, ids);
        const HRESULT hr = m_material->GetProp(bstr(property).get(), bstr(phase).get(), *ids.get(),
                                               bstr("Pure").get(), nullptr, result.get());
        return SUCCEEDED(hr) && result.type() != VT_EMPTY ? doublesOf(*result.get()) : Values{};
    }

    Strings propertyList()
    {
        Variant list;
        EXPECT_EQ(S_OK, m_material->GetPropList(list.get()));
        return list.type() == VT_EMPTY ? Strings{} : brokertest::stringsOf(*list.get());
    }

    Values constants(const Strings& names)
    {
        Variant props, ids, result;
        makeStringList(names, props);
        makeStringList(kComponents, ids);
        EXPECT_EQ(S_OK, m_material->GetComponentConstant(*props.get(), *ids.get(), result.get()));
        // Only a plain array of doubles is accepted; a result of another type gives an empty list,
        // which then fails the size check in the test.
        return result.type() == (VT_ARRAY | VT_R8) ? doublesOf(*result.get()) : Values{};
    }

private:
    // Declared before the material, so it is destroyed after it: the material is released while
    // this reference still holds the broker.
    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
};

std::string lastError()
{
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's error object and clears it, so a second call finds
    // nothing. With no error set it returns S_FALSE, which is a success code; hence the comparison
    // with S_OK.
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return {};
    Bstr description;
    info->GetDescription(description.put());
    return brokertest::narrow(description.get());
}

class ReferenceBridgeTest : public brokertest::InstallDirTest {
protected:
    void SetUp() override
    {
        brokertest::InstallDirTest::SetUp();
        // Runs after the base class has set up its installation, and before each test. A failed
        // assertion here keeps the test body from running.
        ASSERT_EQ(S_OK, testenv::ServerModule(THERMOSYSTEM_DLL_PATH).registerServer());
    }
};

void expectSame(const Values& expected, const Values& actual, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    // The tolerance is relative above 1 and absolute below it: a pressure of 101325 may differ by
    // about 1e-4, a fraction of 0.4 by 1e-9.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9 * std::max(1.0, std::fabs(expected[i])))
            << what << " at " << i;
}

// The overall molar enthalpy of the feed flashed at t and 1 atm by the 0.9.3 side.
double enthalpyAt(double t)
{
    Stream s("Orvex.ReferenceThermoSystem.1");
    s.setIndependent("Temperature", t);
    s.setIndependent("Pressure", kPressure);
    s.set("fraction", "Overall", kFeed);
    EXPECT_EQ(S_OK, s.flash("TP"));
    double total = 0.0;
    // The flash has to come first, since it sets the phases' amounts and compositions. Each phase
    // then adds its fraction times its molar enthalpy; a phase that lacks either number adds
    // nothing.
    for (const char* phase : {"Vapor", "Liquid"}) {
        EXPECT_EQ(S_OK, s.calcProp("enthalpy", phase));
        const Values amount = s.get("phaseFraction", phase), h = s.get("enthalpy", phase);
        if (amount.size() == 1 && h.size() == 1) total += amount[0] * h[0];
    }
    return total;
}

TEST_F(ReferenceBridgeTest, BothSidesGiveTheSameFlashesAndProperties)
{
    // Taken from a real state of the same feed at the same pressure, so the PH row has a solution:
    // its flash should come back to about 370.
    const double enthalpy = enthalpyAt(370.0);
    const struct {
        const char* flashType;
        // A std::function, because the PH row captures `enthalpy` by reference; that variable has
        // to outlive the table.
        std::function<void(Stream&)> specify;
    } rows[] = {
        {"TP", [](Stream& s) { s.setIndependent("Temperature", 368.0); }},
        {"PH", [&](Stream& s) { s.set("enthalpy", "Overall", {enthalpy}); }},
        {"TVF",
         [](Stream& s) {
             s.setIndependent("Temperature", 368.0);
             s.set("phaseFraction", "Vapor", {0.4});
         }},
        {"PVF", [](Stream& s) { s.set("phaseFraction", "Vapor", {0.6}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flashType);
        Stream classic("Orvex.ReferenceThermoSystem.1");
        Stream bridged("Orvex.PropertyPackageManager.1");
        ASSERT_TRUE(classic.ready() && bridged.ready());
        // Both streams get identical input: pressure and feed for every row, then whatever the
        // row's flash type needs on top.
        for (Stream* s : {&classic, &bridged}) {
            s->setIndependent("Pressure", kPressure);
            s->set("fraction", "Overall", kFeed);
            row.specify(*s);
        }
        ASSERT_EQ(S_OK, classic.flash(row.flashType));
        ASSERT_EQ(S_OK, bridged.flash(row.flashType));
        // Except for TP, one of these two is a result of the flash rather than an input, so this
        // compares what the solvers found.
        for (const char* property : {"temperature", "pressure"})
            expectSame(classic.get(property, "Overall"), bridged.get(property, "Overall"),
                       property);
        for (const char* phase : {"Vapor", "Liquid"}) {
            SCOPED_TRACE(phase);
            expectSame(classic.get("phaseFraction", phase), bridged.get("phaseFraction", phase),
                       "phaseFraction");
            expectSame(classic.get("fraction", phase), bridged.get("fraction", phase), "fraction");
            // The text after << is evaluated only when the assertion fails, so lastError() does
            // not use up the error object otherwise.
            ASSERT_EQ(S_OK, classic.calcProp("enthalpy", phase)) << lastError();
            ASSERT_EQ(S_OK, bridged.calcProp("enthalpy", phase));
            expectSame(classic.get("enthalpy", phase), bridged.get("enthalpy", phase), "enthalpy");
        }
        // The bridge mixes the overall enthalpy from the phases' (our 0.9.3 side does not
        // calculate it; a host sums the same way).
        double mixed = 0.0;
        // For a vapour fraction of 0.6 this gives 0.6 times the vapour's enthalpy plus 0.4 times
        // the liquid's. The sizes are asserted first because the numbers are indexed.
        for (const char* phase : {"Vapor", "Liquid"}) {
            const Values amount = classic.get("phaseFraction", phase),
                         h = classic.get("enthalpy", phase);
            ASSERT_TRUE(amount.size() == 1 && h.size() == 1) << phase;
            mixed += amount[0] * h[0];
        }
        ASSERT_EQ(S_OK, bridged.calcProp("enthalpy", "Overall")) << lastError();
        expectSame({mixed}, bridged.get("enthalpy", "Overall"), "overall enthalpy");
        // Guards the table itself: if a changed feed or condition left one phase only, the
        // comparisons above would no longer cover a split.
        const Values vapour = classic.get("phaseFraction", "Vapor");
        ASSERT_EQ(1u, vapour.size());
        EXPECT_GT(vapour[0], 0.0) << "each case splits the feed into two phases";
        EXPECT_LT(vapour[0], 1.0);
    }
}

// Pure-component properties at the material's temperature: the bridge asks the 1.1 side's
// compound interface, and lists what it can give.
TEST_F(ReferenceBridgeTest, BothSidesGiveTheSamePureComponentProperties)
{
    Stream classic("Orvex.ReferenceThermoSystem.1");
    Stream bridged("Orvex.PropertyPackageManager.1");
    ASSERT_TRUE(classic.ready() && bridged.ready());
    // No feed is set and no flash is run: the "Pure" calculation is given only temperature and
    // pressure.
    for (Stream* s : {&classic, &bridged}) {
        s->setIndependent("Temperature", 360.0);
        s->setIndependent("Pressure", kPressure);
        ASSERT_EQ(S_OK, s->calcProp("vaporPressure", "Liquid", "Pure")) << lastError();
    }
    const Values expected = classic.getPure("vaporPressure", "Liquid");
    // Two empty lists would pass expectSame, so the 0.9.3 side must first be shown to have
    // delivered one value per component.
    ASSERT_EQ(kComponents.size(), expected.size());
    expectSame(expected, bridged.getPure("vaporPressure", "Liquid"), "vaporPressure");
    const Strings listed = bridged.propertyList();
    EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), "vaporPressure"));
}

TEST_F(ReferenceBridgeTest, BothSidesGiveTheSameConstants)
{
    Stream classic("Orvex.ReferenceThermoSystem.1");
    Stream bridged("Orvex.PropertyPackageManager.1");
    ASSERT_TRUE(classic.ready() && bridged.ready());
    const Strings names = {"molecularWeight", "criticalTemperature", "criticalPressure",
                           "acentricFactor", "normalBoilingPoint"};
    const Values expected = classic.constants(names);
    // Five constants for three components make 15 numbers; checked first so that two empty answers
    // cannot count as equal.
    ASSERT_EQ(names.size() * kComponents.size(), expected.size());
    expectSame(expected, bridged.constants(names), "constants");
}

}  // namespace
