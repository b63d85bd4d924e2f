/*
 * Makes COM objects on demand, keeps them in members, and writes what they hold as text that can
 * be compared before and after a call. get() builds a subject the first time and afterwards
 * returns the kept one, making the broker first when a material is asked for. Failed steps go
 * through succeeded(), which fails the running test but lets the code carry on to return NULL.
 * state() reads just the subjects already made.
 */
#include "ComSubjects.h"

#include <gtest/gtest.h>

#include <vector>

#include "BrokerTestSupport.h"
#include "MaterialTestSupport.h"
#include "ProductFacts.h"
#include "ServerTestEnv.h"

namespace {

using brokertest::bstr;

// One step of making a subject: false, with the test failed, when it did not succeed.
bool succeeded(HRESULT hr, const char* step)
{
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
    // Success codes other than S_OK count as failures too.
    EXPECT_EQ(S_OK, hr) << step;
    return hr == S_OK;
}

// A feed split into vapour and liquid as a flash would leave it, without calling the package.
HRESULT setFeed(ICapeThermoMaterialObject& material)
{
    // The numbers must stay consistent: fractions sum to 1 and the phases add up to the feed. For
    // methane, 0.5 * 0.8 + 0.5 * 0.2 = 0.5, the first overall fraction. The order is that of the
    // components in configureBroker.
    const struct {
        const char* property;
        const char* phase;
        std::vector<double> values;
    } stored[] = {
        {"fraction", "Overall", {0.5, 0.3, 0.2}},  {"fraction", "Vapor", {0.8, 0.15, 0.05}},
        {"fraction", "Liquid", {0.2, 0.45, 0.35}}, {"phaseFraction", "Vapor", {0.5}},
        {"phaseFraction", "Liquid", {0.5}},
    };
    Variant all;
    for (const auto& entry : stored) {
        Variant values;
        materialtest::makeDoubles(entry.values, values);
        const HRESULT hr = material.SetProp(bstr(entry.property).get(), bstr(entry.phase).get(),
                                            *all.get(), nullptr, bstr("mole").get(), *values.get());
        if (FAILED(hr)) return hr;
    }
    Variant names, values;
    brokertest::makeStringList({"Temperature", "Pressure"}, names);
    materialtest::makeDoubles({250.0, 1.0e6}, values);
    // Names and values are paired by position: 250.0 is the temperature and 1.0e6 Pa the pressure.
    return material.SetIndependentVar(*names.get(), *values.get());
}

// An answer as text: the HRESULT of a failure, else the strings or numbers of the array or the
// text it gave.
template <class Call>
std::string answer(Call call)
{
    // A failure becomes part of the text, so a getter that starts or stops failing shows up as a
    // change. E_FAIL, for example, gives "failed -2147467259;", while the doubles 0.5 and 0.3 give
    // "0.500000,0.300000,;".
    Variant value;
    const HRESULT hr = call(value.get());
    if (FAILED(hr)) return "failed " + std::to_string(hr) + ";";
    std::string text;
    if (value.type() == (VT_ARRAY | VT_BSTR))
        for (const std::string& s : brokertest::stringsOf(*value.get())) text += s + ",";
    else if (value.type() == (VT_ARRAY | VT_R8))
        for (double d : materialtest::doublesOf(*value.get())) text += std::to_string(d) + ",";
    else
        text = "type " + std::to_string(value.type());
    return text + ";";
}

// The counterpart of answer() for getters that return a BSTR. The closing semicolon keeps
// neighbouring answers apart.
template <class Call>
std::string textAnswer(Call call)
{
    Bstr text;
    const HRESULT hr = call(text.put());
    return (FAILED(hr) ? "failed " + std::to_string(hr) : brokertest::narrow(text.get())) + ";";
}

// Empty when the subject does not offer ICapeIdentification, which is not treated as a test
// failure here.
std::string identityOf(IDispatch* subject)
{
    ComPtr<ICapeIdentification> identity;
    if (FAILED(subject->QueryInterface(IID_ICapeIdentification, identity.putVoid()))) return "";
    return textAnswer([&](BSTR* t) { return identity->get_ComponentName(t); }) +
           textAnswer([&](BSTR* t) { return identity->get_ComponentDescription(t); });
}

}  // namespace

const char* subjectName(Subject subject)
{
    switch (subject) {
    case Subject::Broker: return "broker";
    case Subject::Material: return "material object";
    case Subject::Package: return "property package";
    case Subject::ThermoSystem: return "thermo system";
    case Subject::BridgedPackage: return "1.1 package behind the bridge";
    case Subject::PackageManager11: return "1.1 package manager";
    }
    return "?";
}

// Stops at the first call that fails and returns its HRESULT, leaving the earlier settings in
// place; get() therefore drops a broker that fails here.
HRESULT configureBroker(IThermoBroker& broker)
{
    Variant components, phases;
    brokertest::makeStringList({"methane", "ethane", "propane"}, components);
    brokertest::makeStringList({"Vapor", "Liquid"}, phases);
    HRESULT hr = broker.SetPropertyPackageName(bstr("Ideal").get());
    if (SUCCEEDED(hr)) hr = broker.SetComponentIds(*components.get());
    if (SUCCEEDED(hr)) hr = broker.SetPhaseIds(*phases.get());
    return hr;
}

IDispatch* ComSubjects::get(Subject subject)
{
    switch (subject) {
    case Subject::Broker:
        if (!m_broker) {
            m_broker = brokertest::newBroker();
            // A half-configured broker is not kept, so the next get() starts again with a new one.
            if (!m_broker || !succeeded(configureBroker(*m_broker.get()), "configuring the broker"))
                m_broker.reset();
        }
        return m_broker.get();
    case Subject::Material:
        // The nested get() makes the broker if there is none yet. If that fails, m_material stays
        // NULL and is returned as such.
        if (!m_material && get(Subject::Broker)) {
            ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
            ComPtr<IDispatch> created;
            const HRESULT hr =
                m_broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate);
            // The last condition is negated: the reset runs only when the material was made but
            // its feed could not be set. Without it, a later get() would hand out a material with
            // an incomplete feed.
            if (succeeded(hr, "the template") &&
                succeeded(materialTemplate->CreateMaterialObject(created.put()), "a material") &&
                succeeded(created.queryInterface(IID_ICapeThermoMaterialObject, m_material),
                          "the material's interface") &&
                !succeeded(setFeed(*m_material.get()), "the feed"))
                m_material.reset();
        }
        return m_material.get();
    case Subject::Package:
        if (!m_package)
            m_package = servertest::createByProgId<ICapeThermoPropertyPackage>(
                product::kPackageProgIdW, IID_ICapeThermoPropertyPackage);
        return m_package.get();
    case Subject::ThermoSystem:
        if (!m_thermoSystem)
            m_thermoSystem = servertest::createByProgId<ICapeThermoSystem>(
                product::kThermoSystemProgIdW, IID_ICapeThermoSystem);
        return m_thermoSystem.get();
    case Subject::BridgedPackage:
        if (!m_bridgedPackage) {
            // A broker of its own, since choosing another property server on m_broker would change
            // the subject that other cases use and that state() reports. As a member declared
            // before m_bridgedPackage, it is released after the package.
            m_bridgeBroker = brokertest::newBroker();
            ComPtr<IDispatch> package;
            if (m_bridgeBroker &&
                succeeded(
                    m_bridgeBroker->SetPropertyServer(bstr(product::kPackageManagerProgId).get()),
                    "choosing the 1.1 manager") &&
                succeeded(configureBroker(*m_bridgeBroker.get()), "configuring the broker") &&
                succeeded(m_bridgeBroker->GetPropertyPackage(package.put()), "the 1.1 package"))
                package.queryInterface(IID_ICapeThermoPropertyPackage, m_bridgedPackage);
        }
        return m_bridgedPackage.get();
    case Subject::PackageManager11:
        if (!m_manager11)
            m_manager11 = servertest::createByProgId<ICapeThermoPropertyPackageManager>(
                product::kPackageManagerProgIdW, IID_ICapeThermoPropertyPackageManager);
        return m_manager11.get();
    }
    return nullptr;
}

// Makes no subject itself, so two texts are comparable only if the same subjects existed both
// times: one made in between adds a line of its own.
std::string ComSubjects::state()
{
    std::string text;
    if (IThermoBroker* b = m_broker.get()) {
        text += "broker: " + answer([&](VARIANT* v) { return b->GetComponentIds(v); }) +
                answer([&](VARIANT* v) { return b->GetPhaseIds(v); }) +
                answer([&](VARIANT* v) { return b->GetAuxiliaryIds(v); }) +
                textAnswer([&](BSTR* t) { return b->GetPropertyPackageName(t); }) +
                textAnswer([&](BSTR* t) { return b->GetPropertyServer(t); }) + "\n";
    }
    if (ICapeThermoMaterialObject* m = m_material.get()) {
        Variant names, all;
        brokertest::makeStringList(
            {"Temperature", "Pressure", "PhaseFraction", "Liquidcomposition", "Vaporcomposition"},
            names);
        const Bstr fraction = bstr("fraction"), overall = bstr("Overall"), mole = bstr("mole");
        // The empty compound list is the one setFeed passes too. GetProp covers the overall
        // fractions, while the split into phases is read through GetIndependentVar.
        text += "material: " +
                answer([&](VARIANT* v) { return m->GetIndependentVar(*names.get(), v); }) +
                answer([&](VARIANT* v) {
                    return m->GetProp(fraction.get(), overall.get(), *all.get(), nullptr,
                                      mole.get(), v);
                }) +
                identityOf(m) + "\n";
    }
    // Of these subjects only the component name and description are compared.
    if (m_package) text += "package: " + identityOf(m_package.get()) + "\n";
    if (m_thermoSystem) text += "thermo system: " + identityOf(m_thermoSystem.get()) + "\n";
    if (m_bridgedPackage) text += "bridged package: " + identityOf(m_bridgedPackage.get()) + "\n";
    if (m_manager11) text += "1.1 manager: " + identityOf(m_manager11.get()) + "\n";
    return text;
}
