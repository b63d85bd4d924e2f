// A host's own CAPE-OPEN 0.9.3 material object, as a host hands it to the broker's property
// package: only ICapeThermoMaterialObject, early-bound, every call passed on to a material it
// keeps (one of ours, so that the numbers are comparable). The bridge cannot give such a material
// to a 1.1 package itself: it shows the package a view of it.
#pragma once
#include <windows.h>

#include "CapeOpen_h.h"
#include "ComPtr.h"

namespace hostmaterial {

// A new host material passing its calls on to `target`; one reference for the caller.
ComPtr<ICapeThermoMaterialObject> wrap(ComPtr<ICapeThermoMaterialObject> target);

}  // namespace hostmaterial
