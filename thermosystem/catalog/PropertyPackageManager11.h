// The reference DLL's CAPE-OPEN 1.1 property package manager (class
// CLSID_PropertyPackageManager11): lists the packages the DLL offers and makes a new 1.1 package
// for a name.
#pragma once
#include <windows.h>

#include "Cape11Object.h"
#include "CapeOpen11_h.h"

class CPropertyPackageManager11 final
    : public Cape11Object<CPropertyPackageManager11, ICapeThermoPropertyPackageManager> {
public:
    static const char* errorSource() noexcept;
    void onTerminate() noexcept {}

    // ICapeThermoPropertyPackageManager
    HRESULT STDMETHODCALLTYPE GetPropertyPackageList(VARIANT* packageNames) override;
    // A new package, one reference owned by the caller, who Initializes it.
    HRESULT STDMETHODCALLTYPE GetPropertyPackage(BSTR packageName, IDispatch** package) override;

private:
    friend class ComObject<CPropertyPackageManager11>;
    CPropertyPackageManager11();
    ~CPropertyPackageManager11() = default;
};
