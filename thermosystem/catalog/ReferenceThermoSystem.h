// The reference CAPE-OPEN thermo system (class CLSID_DefaultThermoSystem): lists its property
// packages and resolves a package name to a new package object.
#pragma once
#include <windows.h>

#include "CapeObject.h"
#include "CapeOpen_h.h"

class CReferenceThermoSystem final : public CapeObject<CReferenceThermoSystem, ICapeThermoSystem> {
public:
    static const char* errorSource() noexcept;

    // ICapeThermoSystem
    HRESULT STDMETHODCALLTYPE GetPropertyPackages(VARIANT* propPackageList) override;
    HRESULT STDMETHODCALLTYPE ResolvePropertyPackage(BSTR propertyPackage,
                                                     IDispatch** propPackObject) override;

private:
    friend class ComObject<CReferenceThermoSystem>;
    CReferenceThermoSystem();
    ~CReferenceThermoSystem() = default;
};
