#pragma once

#include "StringKeyedMap.h"

extern template class StringKeyedMap<double>;

// One phase table of the property store: property name to value. Keys are stored as given and
// compared byte for byte; the store lower-cases names before they get here. The table's shape
// (17 buckets, node blocks of 10, head insertion) fixes the order in which its names are listed.
class CPropValueMap : public StringKeyedMap<double> {};
