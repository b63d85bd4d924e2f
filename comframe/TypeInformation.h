// Type information from our registered type libraries (LCID 9: they are registered for English),
// which the IDispatch rows of our objects dispatch on.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include "ComPtr.h"

HRESULT loadRegisteredTypeLib(REFGUID libid, WORD major, WORD minor,
                              ComPtr<ITypeLib>& library) noexcept;

// The type information of one interface of such a library.
HRESULT loadRegisteredTypeInfo(REFGUID libid, WORD major, WORD minor, REFIID iid,
                               ComPtr<ITypeInfo>& typeInfo) noexcept;
