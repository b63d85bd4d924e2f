/*
 * Integrates the heat capacity polynomial in closed form. Enthalpy and entropy are differences
 * between an antiderivative at the given temperature and at the reference temperature, so the
 * integration constants cancel. The overloads for a component only hand over its polynomial.
 */
#include "IdealGas.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"

namespace thermo {
namespace {

double polynomialHeatCapacity(const HeatCapacityPolynomial& p, double t)
{
    // The coefficients are those of Cp/R in rising powers of t, hence the factor kGasConstant.
    const double* a = p.a;
    return kGasConstant * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4]))));
}

// Antiderivatives of the polynomial Cp and of Cp/T.
double polynomialEnthalpy(const HeatCapacityPolynomial& p, double t)
{
    const double* a = p.a;
    return kGasConstant * t *
           (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * a[4] / 5))));
}

// Dividing Cp by T turns the constant term into a logarithm, so t must be positive.
double polynomialEntropy(const HeatCapacityPolynomial& p, double t)
{
    const double* a = p.a;
    return kGasConstant *
           (a[0] * std::log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * a[4] / 4))));
}

// Antiderivatives of the extended Cp: the polynomial's inside the range, continued with the
// constant end value outside it.
double extendedEnthalpy(const HeatCapacityPolynomial& p, double t)
{
    const double end = std::clamp(t, p.tMin, p.tMax);
    // Inside the range end equals t and the second term vanishes. With tMax = 1000 K and t = 1200
    // K it adds 200 K times Cp at 1000 K.
    return polynomialEnthalpy(p, end) + polynomialHeatCapacity(p, end) * (t - end);
}

double extendedEntropy(const HeatCapacityPolynomial& p, double t)
{
    const double end = std::clamp(t, p.tMin, p.tMax);
    // A constant Cp integrates to Cp ln(t/end) here, which is zero inside the range and joins the
    // polynomial part without a step at its ends.
    return polynomialEntropy(p, end) + polynomialHeatCapacity(p, end) * std::log(t / end);
}

}  // namespace

double idealGasHeatCapacity(const HeatCapacityPolynomial& p, double temperature)
{
    return polynomialHeatCapacity(p, std::clamp(temperature, p.tMin, p.tMax));
}

double idealGasEnthalpy(const HeatCapacityPolynomial& p, double temperature)
{
    // The reference goes through the extension as well, so the enthalpy is zero there even for a
    // polynomial fitted only above that temperature.
    return extendedEnthalpy(p, temperature) - extendedEnthalpy(p, kReferenceTemperature);
}

double idealGasEntropy(const HeatCapacityPolynomial& p, double temperature, double pressure)
{
    // Pressure enters only through this last term: doubling it lowers the entropy by R ln 2. It
    // must be positive.
    return extendedEntropy(p, temperature) - extendedEntropy(p, kReferenceTemperature) -
           kGasConstant * std::log(pressure / kReferencePressure);
}

double idealGasHeatCapacity(const PureComponent& component, double temperature)
{
    return idealGasHeatCapacity(component.heatCapacity, temperature);
}

double idealGasEnthalpy(const PureComponent& component, double temperature)
{
    return idealGasEnthalpy(component.heatCapacity, temperature);
}

double idealGasEntropy(const PureComponent& component, double temperature, double pressure)
{
    return idealGasEntropy(component.heatCapacity, temperature, pressure);
}

}  // namespace thermo
