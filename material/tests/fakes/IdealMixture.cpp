/*
 * Calculates vapour-liquid equilibrium and enthalpies of an ideal mixture from a constant table of
 * three components. K-values feed a Rachford-Rice balance whose sign tells flashTP which phases
 * exist; the other flashes bisect on temperature or pressure and finish with a flashTP call. The
 * vectors z, x, y and k run parallel to the component list passed in, so a caller must keep them
 * all in that order.
 */
#include "IdealMixture.h"

#include <cmath>
#include <cstring>

namespace ideal {

const Component kComponents[3] = {
    {"benzene", "C6H6", "71-43-2", 78.11, 353.2, 30720.0, 82.4},
    {"toluene", "C7H8", "108-88-3", 92.14, 383.8, 33180.0, 103.6},
    {"o-xylene", "C8H10", "95-47-6", 106.17, 417.6, 36240.0, 133.0},
};

const Component* componentNamed(const std::string& id)
{
    for (const Component& component : kComponents)
        if (_stricmp(id.c_str(), component.id) == 0) return &component;
    return nullptr;
}

double kValue(const Component& c, double t, double p)
{
    // At the normal boiling point the exponent is 0, so benzene at 353.2 K and 101325 Pa has K =
    // 1, and at half that pressure K = 2.
    return kAtmosphere *
           std::exp(c.heatOfVaporisation / kGasConstant * (1.0 / c.boilingPoint - 1.0 / t)) / p;
}

double vapourEnthalpy(const Component& c, double t)
{
    return c.heatCapacity * (t - kReferenceTemperature);
}

double liquidEnthalpy(const Component& c, double t)
{
    return vapourEnthalpy(c, t) - c.heatOfVaporisation;
}

namespace {

// Rachford-Rice: positive while more vapour than beta would form.
double balance(const std::vector<double>& z, const std::vector<double>& k, double beta)
{
    // With z = {0.5, 0.5} and k = {2, 0.5} this gives 0.25 at beta 0 and -0.25 at beta 1, so both
    // phases exist; the root is beta = 0.5.
    double sum = 0;
    for (size_t i = 0; i < z.size(); ++i) sum += z[i] * (k[i] - 1) / (1 + beta * (k[i] - 1));
    return sum;
}

std::vector<double> kValues(const Components& cs, double t, double p)
{
    std::vector<double> k;
    for (const Component* c : cs) k.push_back(kValue(*c, t, p));
    return k;
}

}  // namespace

Flash flashTP(const Components& cs, const std::vector<double>& z, double t, double p)
{
    Flash f;
    f.temperature = t;
    f.pressure = p;
    f.k = kValues(cs, t, p);
    if (balance(z, f.k, 0.0) <= 0.0) {
        f.beta = 0.0;
    } else if (balance(z, f.k, 1.0) >= 0.0) {
        f.beta = 1.0;
    } else {
        double low = 0, high = 1;
        for (int step = 0; step < 200; ++step) {
            const double mid = 0.5 * (low + high);
            (balance(z, f.k, mid) > 0 ? low : high) = mid;
        }
        f.beta = 0.5 * (low + high);
    }
    // For an absent phase this leaves only a K-value estimate, which need not sum to 1;
    // totalEnthalpy gives it zero weight.
    for (size_t i = 0; i < z.size(); ++i) {
        f.x.push_back(z[i] / (1 + f.beta * (f.k[i] - 1)));
        f.y.push_back(f.k[i] * f.x.back());
    }
    // A single phase has the feed's composition.
    if (!f.vapour()) f.x = z;
    if (!f.liquid()) f.y = z;
    return f;
}

double phaseEnthalpy(const Components& cs, const std::vector<double>& x, bool vapour, double t)
{
    double h = 0;
    for (size_t i = 0; i < cs.size(); ++i)
        h += x[i] * (vapour ? vapourEnthalpy(*cs[i], t) : liquidEnthalpy(*cs[i], t));
    return h;
}

double totalEnthalpy(const Components& cs, const Flash& f)
{
    return (1 - f.beta) * phaseEnthalpy(cs, f.x, false, f.temperature) +
           f.beta * phaseEnthalpy(cs, f.y, true, f.temperature);
}

Flash flashPH(const Components& cs, const std::vector<double>& z, double p, double h)
{
    // A target beyond the enthalpies at 150 K or 1500 K converges to the nearer bound; no failure
    // is reported.
    double low = 150, high = 1500;
    for (int step = 0; step < 200; ++step) {
        const double mid = 0.5 * (low + high);
        (totalEnthalpy(cs, flashTP(cs, z, mid, p)) < h ? low : high) = mid;
    }
    return flashTP(cs, z, 0.5 * (low + high), p);
}

// The balance at beta falls as the pressure rises (K = Psat/P): bisection on log P.
Flash flashTVF(const Components& cs, const std::vector<double>& z, double t, double beta)
{
    double low = std::log(1.0), high = std::log(1e9);
    for (int step = 0; step < 200; ++step) {
        const double mid = 0.5 * (low + high);
        (balance(z, kValues(cs, t, std::exp(mid)), beta) > 0 ? low : high) = mid;
    }
    Flash f = flashTP(cs, z, t, std::exp(0.5 * (low + high)));
    // flashTP solves for its own beta, so the requested one is put back for liquid() and vapour()
    // to answer by.
    f.beta = beta;
    return f;
}

// The balance at beta rises with the temperature: bisection on T.
Flash flashPVF(const Components& cs, const std::vector<double>& z, double p, double beta)
{
    double low = 100, high = 2000;
    for (int step = 0; step < 200; ++step) {
        const double mid = 0.5 * (low + high);
        (balance(z, kValues(cs, mid, p), beta) < 0 ? low : high) = mid;
    }
    Flash f = flashTP(cs, z, 0.5 * (low + high), p);
    f.beta = beta;
    return f;
}

}  // namespace ideal
