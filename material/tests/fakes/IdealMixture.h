// The thermodynamics of the test packages written as other authors write them: Raoult's law with
// a Clausius-Clapeyron vapour pressure through the normal boiling point, constant heat capacities
// and heats of vaporisation, enthalpies relative to the ideal gas at 298.15 K. It knows benzene,
// toluene and o-xylene.
#pragma once
#include <string>
#include <vector>

namespace ideal {

constexpr double kGasConstant = 8.314472;         // J/(mol K)
constexpr double kAtmosphere = 101325.0;          // Pa
constexpr double kReferenceTemperature = 298.15;  // K

struct Component {
    const char* id;
    const char* formula;
    const char* casNumber;
    double molecularWeight;     // g/mol
    double boilingPoint;        // K at 1 atm
    double heatOfVaporisation;  // J/mol
    double heatCapacity;        // J/(mol K), ideal gas
};

extern const Component kComponents[3];

// NULL when the id (without letter case) is none of the components.
const Component* componentNamed(const std::string& id);

using Components = std::vector<const Component*>;

double kValue(const Component& c, double t, double p);
double vapourEnthalpy(const Component& c, double t);
double liquidEnthalpy(const Component& c, double t);

struct Flash {
    double temperature = 0, pressure = 0, beta = 0;  // beta: vapour fraction
    std::vector<double> x, y, k;
    bool liquid() const { return beta < 1.0; }
    bool vapour() const { return beta > 0.0; }
};

double phaseEnthalpy(const Components& cs, const std::vector<double>& x, bool vapour, double t);
double totalEnthalpy(const Components& cs, const Flash& f);

Flash flashTP(const Components& cs, const std::vector<double>& z, double t, double p);
// The temperature at which the TP flash has the given enthalpy (it rises with temperature).
Flash flashPH(const Components& cs, const std::vector<double>& z, double p, double h);
// The pressure (at temperature t) or the temperature (at pressure p) with vapour fraction beta.
Flash flashTVF(const Components& cs, const std::vector<double>& z, double t, double beta);
Flash flashPVF(const Components& cs, const std::vector<double>& z, double p, double beta);

}  // namespace ideal
