// Type information of one interface from a registered type library (LCID 9: our libraries are
// registered for English), which the IDispatch rows of our objects dispatch on.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include "ComPtr.h"

HRESULT loadRegisteredTypeInfo(REFGUID libid, WORD major, WORD minor, REFIID iid,
                               ComPtr<ITypeInfo>& typeInfo) noexcept;
