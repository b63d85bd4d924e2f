// core-numbers: what one build of the Windows-free thermodynamics computes for the calculations
// that arch-numbers makes through the DLLs (a TP flash, a bubble point and a PH flash of an
// equimolar benzene/toluene mixture at 101325 Pa), each double printed with its exact bits, so
// that the i686 and x86_64 builds of the core can be compared value by value.
// Output: one line per value, "name bits decimal"; exit code 0, or 1 with the reason on stderr.
#include <cstdio>
#include <string>
#include <vector>

#include "Flash.h"
#include "NumberAgreement.h"
#include "PhaseModel.h"
#include "ThermoError.h"

namespace {

using numbers::print;
using thermo::FlashResult;
using thermo::IdealMixture;
using thermo::Phase;

void printPhase(const std::string& prefix, const IdealMixture& mixture, Phase phase,
                const FlashResult& state, const std::vector<double>& fractions)
{
    for (std::size_t i = 0; i < fractions.size(); ++i)
        print(prefix + ".fraction" + std::to_string(i), fractions[i]);
    if (!fractions.empty())
        print(prefix + ".enthalpy", mixture.enthalpy(phase, state.temperature, fractions));
}

void print(const std::string& label, const IdealMixture& mixture, const FlashResult& state)
{
    print(label + ".temperature", state.temperature);
    print(label + ".pressure", state.pressure);
    print(label + ".vaporFraction", state.vaporFraction);
    print(label + ".enthalpy", thermo::overallEnthalpy(mixture, state));
    printPhase(label + ".Vapor", mixture, Phase::Vapor, state, state.vapor);
    printPhase(label + ".Liquid", mixture, Phase::Liquid, state, state.liquid);
}

}  // namespace

int main()
{
    try {
        const IdealMixture mixture = IdealMixture::fromIds({"benzene", "toluene"});
        const std::vector<double> feed{0.5, 0.5};
        const FlashResult tp = thermo::flashTP(mixture, feed, 368.0, 101325.0);
        print("tp", mixture, tp);
        print("bubble", mixture, thermo::flashPVF(mixture, feed, 101325.0, 0.0));
        // The enthalpy of the TP flash back in: a PH flash that must find 368 K again.
        print("ph", mixture,
              thermo::flashPH(mixture, feed, 101325.0, thermo::overallEnthalpy(mixture, tp)));
    } catch (const thermo::ThermoError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
