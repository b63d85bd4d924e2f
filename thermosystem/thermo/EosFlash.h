// Vapour-liquid equilibrium of an equation-of-state mixture, with the ideal model's result type:
//  TP    Michelsen's stability test of the feed; when it finds a lower tangent plane, the split
//        from its trial phase (TwoPhaseSplit). A result has two phases only if the split
//        converged away from the trivial solution; a case that does not converge throws.
//  PVF, TVF  the saturation Newton at the given vapour fraction (Saturation), so bubble and dew
//        points are PVF/TVF at 0 and 1. A solution counts only if the TP flash there agrees
//        with it; when Wilson's start fails or gives a spurious solution, TP flashes bisect the
//        unknown to a start inside the two-phase region.
//  PH, PS  the overall enthalpy (entropy) of the TP flash rises with T at fixed P; it is solved
//        for T on a bracket found by doubling/halving from 300 K. A feed of one substance boils
//        at one temperature, where h jumps by the heat of vaporisation: a target inside the jump
//        gives the boiling point and the vapour fraction from the balance. Since both phases
//        come from one equation of state, h and s are continuous across a mixture's bubble and
//        dew points.
// Phases are named by molar volume: of two phases the larger volume is the vapour; a single
// phase by its root (ResidualProperties.h). Errors are ThermoError naming the stage.
#pragma once
#include <optional>
#include <vector>

#include "EosPhaseModel.h"
#include "Flash.h"
#include "FlashWork.h"

namespace thermo {

FlashResult flashTP(const EosMixture& mixture, const std::vector<double>& feed, double t, double p);
// The same, with what it cost in `stats`.
FlashResult flashTP(const EosMixture& mixture, const std::vector<double>& feed, double t, double p,
                    FlashStats& stats);
FlashResult flashPVF(const EosMixture& mixture, const std::vector<double>& feed, double p,
                     double vaporFraction);
FlashResult flashTVF(const EosMixture& mixture, const std::vector<double>& feed, double t,
                     double vaporFraction);
FlashResult flashPH(const EosMixture& mixture, const std::vector<double>& feed, double p, double h);
FlashResult flashPS(const EosMixture& mixture, const std::vector<double>& feed, double p, double s);

// `estimate`: a start for the unknown near the wanted one of two solutions (Saturation.h);
// Wilson's estimate where none is given.
double bubblePointTemperature(const EosMixture& mixture, const std::vector<double>& feed, double p,
                              std::optional<double> estimate = std::nullopt);
double dewPointTemperature(const EosMixture& mixture, const std::vector<double>& feed, double p,
                           std::optional<double> estimate = std::nullopt);
double bubblePointPressure(const EosMixture& mixture, const std::vector<double>& feed, double t,
                           std::optional<double> estimate = std::nullopt);
double dewPointPressure(const EosMixture& mixture, const std::vector<double>& feed, double t,
                        std::optional<double> estimate = std::nullopt);

// Overall molar enthalpy [J/mol] and entropy [J/(mol K)] of a result, each phase at its
// lowest-Gibbs root, as the flashes evaluate it.
double overallEnthalpy(const EosMixture& mixture, const FlashResult& state);
double overallEntropy(const EosMixture& mixture, const FlashResult& state);

}  // namespace thermo
