// Vapour-liquid equilibrium of the ideal model (Raoult's law, K = Psat/P) for four pairs of
// given variables. Every flash solves one monotonic equation in one unknown on a bracket where
// the root is known to lie (findBracketedRoot), so it converges whenever a solution exists.
//  TP   Rachford-Rice in the vapour fraction on [0, 1] after the bubble test (sum z K <= 1:
//       liquid) and the dew test (sum z/K <= 1: vapour).
//  PVF  Rachford-Rice at the given vapour fraction, solved for T between the lowest and highest
//       saturation temperature of the feed's components at P.
//  TVF  the same, solved for ln P between the dew pressure 1/sum(z/Psat) and the bubble
//       pressure sum(z Psat).
//  PH   the overall enthalpy of the TP flash, which rises with T across the phase boundaries,
//       solved for T after doubling/halving a bracket from 300 K within 1 K .. 100000 K. A feed
//       of one substance boils at one temperature, where its enthalpy jumps by Hvap; a target
//       inside that jump gives the boiling point and the vapour fraction from the enthalpy
//       balance.
//  PS   the same with the overall entropy, which also rises with T at fixed P (jumping by
//       Hvap/T at a pure substance's boiling point).
// PVF and TVF results at a vapour fraction of 0 or 1 carry the incipient phase's composition
// with its zero amount; a single-phase TP result carries no composition for the absent phase.
// All functions take the feed as mole fractions in the mixture's order and throw ThermoError.
#pragma once
#include <vector>

#include "PhaseModel.h"

namespace thermo {

struct FlashResult {
    double temperature;    // K
    double pressure;       // Pa
    double vaporFraction;  // mol vapour per mol feed
    bool liquidPresent;
    bool vaporPresent;
    std::vector<double> liquid;  // x; empty when the liquid is absent
    std::vector<double> vapor;   // y; empty when the vapour is absent
};

FlashResult flashTP(const IdealMixture& mixture, const std::vector<double>& feed, double t,
                    double p);
FlashResult flashPVF(const IdealMixture& mixture, const std::vector<double>& feed, double p,
                     double vaporFraction);
FlashResult flashTVF(const IdealMixture& mixture, const std::vector<double>& feed, double t,
                     double vaporFraction);
// h: overall molar enthalpy [J/mol] on the package's reference (ideal gas at 298.15 K is 0).
FlashResult flashPH(const IdealMixture& mixture, const std::vector<double>& feed, double p,
                    double h);

// s: overall molar entropy [J/(mol K)] on the package's reference (ideal gas at 298.15 K and
// 101325 Pa is 0).
FlashResult flashPS(const IdealMixture& mixture, const std::vector<double>& feed, double p,
                    double s);

// Overall molar enthalpy [J/mol] and entropy [J/(mol K)] of a flash result: the phase values
// weighted by amount.
double overallEnthalpy(const IdealMixture& mixture, const FlashResult& state);
double overallEntropy(const IdealMixture& mixture, const FlashResult& state);

}  // namespace thermo
