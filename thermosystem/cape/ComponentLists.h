// The six parallel lists of the package's components (ids, formulae, names, normal boiling
// points in K, molecular weights in g/mol, CAS numbers), as both package versions hand them out.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <vector>

#include "PackageModel.h"

// The outputs are cleared only once all six arrays are built, so a failure leaves them as they
// came. Throws CapeError(E_POINTER) for a NULL output.
void putComponentLists(const std::vector<thermo::CompoundRecord>& compounds, VARIANT* compIds, VARIANT* formulae, VARIANT* names, VARIANT* boilTemps,
                       VARIANT* molWts, VARIANT* casNos);
