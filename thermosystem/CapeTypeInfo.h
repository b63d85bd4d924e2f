// Type information of the CAPE-OPEN interfaces, from our registered CAPE-OPEN library
// (version 0.93, LCID 9). Installers and tests register the library; without it the objects of
// this DLL are not created, as their IDispatch rows would have nothing to dispatch on.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include "ComPtr.h"

HRESULT loadCapeOpenTypeInfo(REFIID iid, ComPtr<ITypeInfo>& typeInfo) noexcept;
