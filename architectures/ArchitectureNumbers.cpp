// arch-numbers: what one build of the DLLs computes for three calculations a host makes through
// the broker's material object and the reference package (a TP flash, a bubble point and a PH
// flash of benzene and toluene), each double printed with its exact bits, so that the x86 and
// x64 builds can be compared value by value. It registers its own build's DLLs and type
// libraries first.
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
    for (const char* dll : {BROKER_DLL_PATH, THERMOSYSTEM_DLL_PATH}) {
        const HRESULT hr = testenv::ServerModule(dll).registerServer();
        if (FAILED(hr)) {
            std::fprintf(stderr, "DllRegisterServer of %s failed with 0x%08lX\n", dll,
                         static_cast<unsigned long>(hr));
            return 1;
        }
    }
    if (const HRESULT hr = testenv::registerAllTypeLibraries(); FAILED(hr)) {
        std::fprintf(stderr, "Registering the type libraries failed with 0x%08lX\n",
                     static_cast<unsigned long>(hr));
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
