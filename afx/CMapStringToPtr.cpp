/*
 * Holds the one instantiation that the header's extern template refers to.
 */
#include "CMapStringToPtr.h"

template class StringKeyedMap<void*>;
