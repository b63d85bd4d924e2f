// Heat of vaporisation of a pure component from DIPPR 106: 0 at and above its critical
// temperature; below the triple point the same expression is used (smooth and bounded there).
#pragma once
#include "PureComponent.h"

namespace thermo {

double heatOfVaporization(const PureComponent& component, double temperature);  // J/mol
// d Hvap / dT [J/(mol K)]; 0 at and above the critical temperature.
double heatOfVaporizationSlope(const PureComponent& component, double temperature);

}  // namespace thermo
