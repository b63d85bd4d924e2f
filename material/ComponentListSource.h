// How a material object reads its own broker's component list in place, without the array of
// BSTRs IThermoBroker hands out and converting it back at every call. In-module only: it is never
// marshaled (a proxy has no stub for it and refuses it), and a broker that is not ours does not
// know it; the material object then reads the list through IThermoBroker.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include "ComponentIdList.h"

// {8AA774A8-8497-400D-8A45-31761B2F8973}
inline constexpr IID IID_IComponentListSource = {
    0x8aa774a8, 0x8497, 0x400d, {0x8a, 0x45, 0x31, 0x76, 0x1b, 0x2f, 0x89, 0x73}};

struct IComponentListSource : IUnknown {
    // The list as it is now, for the caller to hold while it works with it.
    virtual SharedComponentIds currentComponentIds() noexcept = 0;
};
