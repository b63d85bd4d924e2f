// Defines the GUIDs declared by ReferenceGuids.h, once for the DLL and its tests.
#include <initguid.h>

#include "ReferenceGuids.h"
