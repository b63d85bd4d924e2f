// Defines, once for the whole program, every GUID declared by the generated headers.
#include <initguid.h>

#include "CapeOpen_h.h"
#include "CapeOpen11_h.h"
#include "CapeCategories.h"
#include "ProductClasses.h"
#include "ThermoBroker_h.h"
