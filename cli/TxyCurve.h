// Bubble and dew curves of a binary mixture at one pressure, each point a flash through a fresh
// material object: a PVF flash at vapour fraction 0 gives the bubble temperature of a liquid of
// that composition, at vapour fraction 1 the dew temperature of a vapour of that composition.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "MaterialStream.h"

struct TxyPoint {
    double z;        // mole fraction of the first component in the feed
    double bubbleT;  // K, feed as liquid at its bubble point
    double bubbleY;  // first component's fraction in the incipient vapour (NaN: not given)
    double dewT;     // K, feed as vapour at its dew point
    double dewX;     // first component's fraction in the incipient liquid (NaN: not given)
    bool bubbleExtrapolated = false;  // the property package extrapolates at this bubble point
    bool dewExtrapolated = false;     // ... at this dew point
};

// Asked after each saturation flash, with the material and its temperature [K]: whether the
// property package extrapolates there.
using ExtrapolationProbe = std::function<bool(MaterialStream& material, double temperature)>;

// `points` evenly spaced feeds from 0 to 1 (points >= 2), and more between them where a curve
// bends (its midpoint lies off the chord by more than a small part of the temperature span),
// in order of feed; newMaterial makes a material object for each flash. Throws HostFailure
// naming the feed when a flash fails.
std::vector<TxyPoint> computeTxy(const std::function<MaterialStream()>& newMaterial,
                                 const std::vector<std::wstring>& phaseIds, double pressure,
                                 int points, const ExtrapolationProbe& extrapolated);

// The points as CSV, one line per feed, with a header naming the components; the last two
// columns are 1 where the package extrapolates.
std::string txyCsv(const std::vector<std::wstring>& components,
                   const std::vector<TxyPoint>& points);
