#pragma once

#include "StringKeyedMap.h"

extern template class StringKeyedMap<void*>;

// Map from a string key to an untyped pointer, with the shape StringKeyedMap describes (17
// buckets, node blocks of 10, byte-exact keys). The map does not own what the pointers point to.
class CMapStringToPtr : public StringKeyedMap<void*> {};
