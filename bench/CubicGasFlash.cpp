/*
 * Runs the same Peng-Robinson flash three ways: by calling thermo::flashTP directly, through the
 * material object's 0.9.3 CalcEquilibrium, and through the 1.1 routine interface of that same
 * object. The constructor builds the broker, the material, its state and all call arguments once,
 * so the timed methods only reuse stored members. A failed call ends the process with code 1 and
 * an unusable flash result ends it with code 2, so a benchmark never goes on with a broken path.
 */
#include "CubicGasFlash.h"

#include <cstdio>
#include <cstdlib>

#include "Bstr.h"
#include "ProductFacts.h"
#include "PropertyFloor.h"

namespace {

// The natural gas of docs/THERMODYNAMICS.md's speed table.
const std::vector<std::string> kGas = {"nitrogen",  "carbon dioxide", "methane",  "ethane",
                                       "propane",   "isobutane",      "n-butane", "isopentane",
                                       "n-pentane", "n-hexane"};
// Mole fractions in the order of kGas, adding up to 1. They are stored with VT_EMPTY ids, so
// position alone ties a value to its component.
const std::vector<double> kGasFeed = {0.02, 0.01, 0.83, 0.06, 0.03, 0.01, 0.01, 0.005, 0.005, 0.02};

void require(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::printf("%s failed: 0x%08lX\n", what, static_cast<unsigned long>(hr));
        std::exit(1);
    }
}

// Builds one 1.1 flash condition as a list of property, basis and phase, for example
// {"temperature", "", "overall"}; the basis is empty because temperature and pressure have none.
void putConditionOf(const wchar_t* property, Variant& condition)
{
    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 3);
    if (!texts) std::exit(1);
    const wchar_t* items[3] = {property, L"", L"overall"};
    for (LONG i = 0; i < 3; ++i) {
        Bstr item(items[i]);
        // SafeArrayPutElement stores a copy of the BSTR, so the local item can free its own at the
        // end of each pass.
        require(SafeArrayPutElement(texts, &i, item.get()), "SafeArrayPutElement");
    }
    VARIANT* target = condition.put();
    target->vt = VT_ARRAY | VT_BSTR;
    target->parray = texts;
}

// The result is read so that the call is not optimised away.
void use(const thermo::FlashResult& result)
{
    // The negated test also catches NaN, for which every comparison is false; testing for a value
    // below 0 would let it through. A vapour fraction of exactly 0 passes.
    if (!(result.vaporFraction >= 0)) std::exit(2);
}

}  // namespace

// The gas's envelope (Peng-Robinson 1976): critical point 217.4 K, 83.6 bar; cricondentherm
// 325.9 K.
const GasCondition kGasConditions[3] = {
    {"two-phase, 250 K, 50 bar", 250.0, 50e5},
    {"single-phase, 350 K, 50 bar", 350.0, 50e5},
    {"near-critical, 218.4 K, 82.8 bar", 218.4, 82.8e5},
};

CubicGasFlash::CubicGasFlash(BenchSession& session, const GasCondition& condition)
    : m_condition(condition),
      m_mixture(thermo::bundledDatabank(), thermo::CubicFamily::PengRobinson1976, kGas),
      m_feed(kGasFeed), m_flashType(L"TP"), m_solutionType(L"unspecified")
{
    m_broker = session.broker(kGas, product::kPengRobinsonPackageW);
    m_material = session.material(m_broker.get());
    // The routine is a second interface of the same material object, so the state and feed set
    // below serve both the 0.9.3 and the 1.1 call.
    require(m_material->QueryInterface(IID_ICapeThermoEquilibriumRoutine, m_routine.putVoid()),
            "QueryInterface ICapeThermoEquilibriumRoutine");
    putStringList({"Temperature", "Pressure"}, m_stateNames);
    putDoubleList({condition.temperature, condition.pressure}, m_state);
    require(m_material->SetIndependentVar(*m_stateNames.get(), *m_state.get()),
            "SetIndependentVar");
    Variant feed, all;
    putDoubleList(m_feed, feed);
    const Bstr fraction(L"fraction"), overall(L"Overall");
    // The variant named all is left VT_EMPTY, which stands for all components in the material's
    // own order.
    require(m_material->SetProp(fraction.get(), overall.get(), *all.get(), nullptr, nullptr,
                                *feed.get()),
            "SetProp fraction");
    putConditionOf(L"temperature", m_temperatureCondition);
    putConditionOf(L"pressure", m_pressureCondition);
    // What is timed must be the path that succeeds.
    through093();
    through11();
}

void CubicGasFlash::direct()
{
    use(thermo::flashTP(m_mixture, m_feed, m_condition.temperature, m_condition.pressure));
}

void CubicGasFlash::through093()
{
    // Left empty, so the flash is requested without a list of further properties.
    Variant none;
    require(m_material->CalcEquilibrium(m_flashType.get(), *none.get()), "CalcEquilibrium TP");
}

void CubicGasFlash::through11()
{
    require(m_routine->CalcEquilibrium(*m_temperatureCondition.get(), *m_pressureCondition.get(),
                                       m_solutionType.get()),
            "1.1 CalcEquilibrium TP");
}

// Runs one extra flash with the overload that takes a FlashStats. The counters start fresh on each
// call, so the result describes a single flash and the timed paths do no counting.
thermo::FlashStats CubicGasFlash::statsPerFlash() const
{
    thermo::FlashStats stats;
    use(thermo::flashTP(m_mixture, m_feed, m_condition.temperature, m_condition.pressure, stats));
    return stats;
}

FourComponentFlash::FourComponentFlash()
    : m_mixture(thermo::bundledDatabank(), thermo::CubicFamily::PengRobinson1976,
                {"isobutane", "n-butane", "n-pentane", "n-hexane"}),
      m_feed(4, 0.25)
{
}

void FourComponentFlash::direct()
{
    // 303.15 K and 1e5 Pa (1 bar), with the equal feed of 4 × 0.25 set in the constructor.
    use(thermo::flashTP(m_mixture, m_feed, 303.15, 1e5));
}
