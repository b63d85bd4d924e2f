// core-numbers: what one build of the Windows-free thermodynamics computes, each double printed
// with its exact bits, so that the i686 and x86_64 builds of the core can be compared value by
// value: the calculations that arch-numbers makes through the DLLs (a TP flash, a bubble point
// and a PH flash of an equimolar benzene/toluene mixture at 101325 Pa on the ideal model), and a
// TP flash and a bubble point on Peng-Robinson and SRK for a natural gas in its two-phase region.
// Output: one line per value, "name bits decimal"; exit code 0, or 1 with the reason on stderr.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Databank.h"
#include "EosFlash.h"
#include "Flash.h"
#include "NumberAgreement.h"
#include "PhaseModel.h"
#include "ThermoError.h"

namespace {

using numbers::print;
using thermo::CubicFamily;
using thermo::EosMixture;
using thermo::FlashResult;
using thermo::IdealMixture;
using thermo::Phase;

double phaseEnthalpy(const IdealMixture& mixture, Phase phase, const FlashResult& state,
                     const std::vector<double>& x)
{
    return mixture.enthalpy(phase, state.temperature, x);
}

double phaseEnthalpy(const EosMixture& mixture, Phase phase, const FlashResult& state,
                     const std::vector<double>& x)
{
    const thermo::RootChoice root =
        phase == Phase::Vapor ? thermo::RootChoice::Vapor : thermo::RootChoice::Liquid;
    return mixture.phase(state.temperature, state.pressure, x, root).enthalpy;
}

template <class Mixture>
void printPhase(const std::string& prefix, const Mixture& mixture, Phase phase,
                const FlashResult& state, const std::vector<double>& fractions)
{
    for (std::size_t i = 0; i < fractions.size(); ++i)
        print(prefix + ".fraction" + std::to_string(i), fractions[i]);
    if (!fractions.empty())
        print(prefix + ".enthalpy", phaseEnthalpy(mixture, phase, state, fractions));
}

template <class Mixture>
void print(const std::string& label, const Mixture& mixture, const FlashResult& state)
{
    print(label + ".temperature", state.temperature);
    print(label + ".pressure", state.pressure);
    print(label + ".vaporFraction", state.vaporFraction);
    print(label + ".enthalpy", thermo::overallEnthalpy(mixture, state));
    printPhase(label + ".Vapor", mixture, Phase::Vapor, state, state.vapor);
    printPhase(label + ".Liquid", mixture, Phase::Liquid, state, state.liquid);
}

// A TP flash and the bubble point at its pressure; returns the TP flash.
template <class Mixture>
FlashResult printFlashes(const std::string& label, const Mixture& mixture,
                         const std::vector<double>& feed, double t, double p)
{
    const FlashResult tp = thermo::flashTP(mixture, feed, t, p);
    print(label + "tp", mixture, tp);
    print(label + "bubble", mixture, thermo::flashPVF(mixture, feed, p, 0.0));
    return tp;
}

}  // namespace

int main()
{
    try {
        const IdealMixture pair = IdealMixture::fromIds({"benzene", "toluene"});
        const std::vector<double> equimolar{0.5, 0.5};
        const FlashResult tp = printFlashes("", pair, equimolar, 368.0, 101325.0);
        // The enthalpy of the TP flash back in: a PH flash that must find 368 K again.
        print("ph", pair,
              thermo::flashPH(pair, equimolar, 101325.0, thermo::overallEnthalpy(pair, tp)));
        // No PH flash of the cubic models here: their PH search converges to a last digit
        // that follows the C library's exp and log, which differ between glibc's i686 and
        // x86_64 builds by an ulp for some arguments (docs/THERMODYNAMICS.md, "32 and 64 bits").
        const std::vector<std::string> gas{"methane",   "ethane",         "propane", "n-butane",
                                           "n-pentane", "carbon dioxide", "nitrogen"};
        const std::vector<double> gasFeed{0.70, 0.10, 0.07, 0.05, 0.04, 0.02, 0.02};
        for (const auto& [label, family] : {std::pair{"pr.", CubicFamily::PengRobinson1976},
                                            std::pair{"srk.", CubicFamily::SoaveRedlichKwong}})
            printFlashes(label, EosMixture(thermo::bundledDatabank(), family, gas), gasFeed, 230.0,
                         3.0e6);
    } catch (const thermo::ThermoError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
