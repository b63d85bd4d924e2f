/*
 * Provides the one instantiation that the header's extern template declaration relies on.
 */
#include "PropValueMap.h"

template class StringKeyedMap<double>;
