// arch-numbers: what one build of the DLLs computes for three calculations a host makes through
// the broker's material object and the reference package (a TP flash, a bubble point and a PH
// flash of benzene and toluene), each double printed with its exact bits, so that the x86 and
// x64 builds can be compared value by value. It registers its own build's DLLs and type
// libraries first and removes them again at the end: the x86 build's type library keys are
// shared with the x64 build's registry view, and left behind they would answer the x64 tests
// that check what happens without a registered library.
// Output: one line per value, "name bits decimal"; exit code 0, or 1 with the reason on stderr.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BrokerSession.h"
#include "ComApartment.h"
#include "ComTestEnv.h"
#include "FlashRun.h"
#include "HostFailure.h"
#include "NumberAgreement.h"
#include "ServerModule.h"
#include "Utf8.h"

namespace {

using numbers::print;

// This build's DLLs and type libraries, registered for the program's lifetime.
class Registration {
public:
    Registration()
    {
        for (const char* dll : {BROKER_DLL_PATH, THERMOSYSTEM_DLL_PATH})
            if (const HRESULT hr = testenv::ServerModule(dll).registerServer(); FAILED(hr))
                m_failure = "DllRegisterServer of " + std::string(dll) + " failed with " + hex(hr);
        if (const HRESULT hr = testenv::registerAllTypeLibraries(); FAILED(hr))
            m_failure = "Registering the type libraries failed with " + hex(hr);
    }
    ~Registration()
    {
        testenv::unregisterAllTypeLibraries();
        for (const char* dll : {BROKER_DLL_PATH, THERMOSYSTEM_DLL_PATH})
            testenv::ServerModule(dll).unregisterServer();
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    const std::string& failure() const noexcept { return m_failure; }

private:
    static std::string hex(HRESULT hr)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
        return text;
    }

    std::string m_failure;
};

void print(const std::string& label, const FlashOutcome& outcome)
{
    print(label + ".temperature", outcome.temperature);
    print(label + ".pressure", outcome.pressure);
    if (outcome.enthalpy) print(label + ".enthalpy", *outcome.enthalpy);
    for (const PhaseState& phase : outcome.phases) {
        const std::string prefix = label + "." + utf8(phase.label);
        print(prefix + ".amount", phase.amount);
        for (size_t i = 0; i < phase.fractions.size(); ++i)
            print(prefix + ".fraction" + std::to_string(i), phase.fractions[i]);
        if (phase.enthalpy) print(prefix + ".enthalpy", *phase.enthalpy);
    }
}

}  // namespace

int main()
{
    const ComApartment apartment;
    const Registration registration;
    if (!registration.failure().empty()) {
        std::fprintf(stderr, "%s\n", registration.failure().c_str());
        return 1;
    }
    try {
        BrokerSession broker;
        broker.setPropertyPackage(L"Ideal");
        broker.setComponents({L"benzene", L"toluene"});
        broker.setPhases({L"Vapor", L"Liquid"});
        const std::vector<std::wstring> phases = broker.phases();
        const std::vector<double> feed{0.5, 0.5};

        MaterialStream tpMaterial = broker.newMaterial();
        const FlashOutcome tp =
            runFlash(tpMaterial, phases, feed, {FlashKind::TP, 368.0, 101325.0, 0.0, 0.0});
        print("tp", tp);
        MaterialStream bubbleMaterial = broker.newMaterial();
        print("bubble",
              runFlash(bubbleMaterial, phases, feed, {FlashKind::PVF, 0.0, 101325.0, 0.0, 0.0}));
        // The enthalpy of the TP flash back in: a PH flash that must find about 368 K again.
        MaterialStream phMaterial = broker.newMaterial();
        print("ph", runFlash(phMaterial, phases, feed,
                             {FlashKind::PH, 0.0, 101325.0, 0.0, tp.enthalpy.value_or(0.0)}));
    } catch (const HostFailure& failure) {
        std::fprintf(stderr, "%s\n", utf8(failure.message).c_str());
        return 1;
    }
    return 0;
}
