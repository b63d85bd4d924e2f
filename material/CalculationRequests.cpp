// Requests handed to the property package: properties, equilibrium, universal constants and the
// package's checks. The package gets this material object and calls back into it on this thread
// during the request, so nothing of the store is held across a package call.
#include "MaterialObject.h"

#include "ListArguments.h"
#include "PackageFailure.h"
#include "PropertyVocabulary.h"
#include "Variant.h"

// Gets what each package request needs. The self pointer is a counted reference to this object, so
// the object stays alive until the caller's ComPtr goes, whatever the package's callbacks release.
// If the package cannot be had, self is left unset.
HRESULT CMaterialObject::packageWithSelf(ComPtr<ICapeThermoPropertyPackage>& package,
                                         ComPtr<IDispatch>& self)
{
    const HRESULT hr = propertyPackage(package);
    if (FAILED(hr)) return hr;
    return queryInterface(IID_IDispatch, self.putVoid());
}

// The package is dereferenced unchecked, so this may be called only after packageWithSelf has
// succeeded.
HRESULT CMaterialObject::packageFailed(HRESULT code, ICapeThermoPropertyPackage* package)
{
    return m_failures.fail(code,
                           packageFailureCause(*package, IID_ICapeThermoPropertyPackage, code));
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcProp(VARIANT props, VARIANT phases, BSTR calcType)
{
    return reported("CalcProp", [&]() -> HRESULT {
        ComPtr<ICapeThermoPropertyPackage> package;
        ComPtr<IDispatch> self;
        HRESULT hr = packageWithSelf(package, self);
        if (FAILED(hr)) return hr;
        // An error object left on this thread by earlier work could be taken for this request's
        // cause. The clearing therefore comes last before the package call, after packageWithSelf.
        clearThreadErrorInfo();
        hr = package->CalcProp(self.get(), props, phases, calcType);
        return FAILED(hr) ? packageFailed(hr, package.get()) : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcEquilibrium(BSTR flashType, VARIANT props)
{
    return reported("CalcEquilibrium", [&]() -> HRESULT {
        ComPtr<ICapeThermoPropertyPackage> package;
        ComPtr<IDispatch> self;
        HRESULT hr = packageWithSelf(package, self);
        if (FAILED(hr)) return hr;
        // Opened before the package runs, so that the phase fractions it stores through callbacks
        // are noted by storeMixtureValue.
        const PhaseFractionWatch::Scope watch(m_phaseFractions);
        clearThreadErrorInfo();
        hr = package->CalcEquilibrium(self.get(), flashType, props);
        // A failed calculation returns before settling, so no absent phase is marked on its
        // account.
        if (FAILED(hr)) return packageFailed(hr, package.get());
        const HRESULT settled = settleEquilibrium(watch.written());
        // Once settled, the package's own success code goes back, so an S_FALSE is not turned into
        // S_OK.
        return FAILED(settled) ? settled : hr;
    });
}

// A value the store refuses is not noted, so its phase does not count as written.
void CMaterialObject::storeMixtureValue(const CPhasePropSet::Slot& slot, double value)
{
    if (m_mixProps.SetSlotValue(slot, value)) m_phaseFractions.noteStored(slot);
}

// The phase list is read before anything is changed, so a failure here leaves the store as the
// package left it. The zeros of absent phases are in place when settlePresentPhases runs.
HRESULT CMaterialObject::settleEquilibrium(const PhaseFractionWatch::Written& written)
{
    CStringArray phases;
    const HRESULT hr = brokerPhaseIds(phases);
    if (FAILED(hr)) return hr;
    markAbsentPhases(phases, written);
    settlePresentPhases(phases);
    return S_OK;
}

// The phase fraction of the whole material is no phase's amount: Overall is left alone.
void CMaterialObject::markAbsentPhases(const CStringArray& phases,
                                       const PhaseFractionWatch::Written& written)
{
    for (int i = 0; i < phases.GetSize(); ++i) {
        const CPhasePropSet::Slot slot = CPhasePropSet::ResolveSlot(kPhaseFraction, phases[i]);
        // The empty table is tested first because the other two tests dereference it. With two
        // phases listed and 1.0 written for one, the other gets 0.0 here, replacing any fraction
        // kept from an earlier calculation.
        if (!slot.table || *slot.table == PhaseTable::Overall ||
            written.test(static_cast<size_t>(*slot.table)))
            continue;
        storeMixtureValue(slot, 0.0);
    }
}

// The question is a pointer to the interface method to call, which lets three requests share one
// sequence of checks and failure handling.
HRESULT CMaterialObject::askPackage(const char* operation, PackageQuestion question, VARIANT& props,
                                    VARIANT* answer) noexcept
{
    return reported(operation, [&]() -> HRESULT {
        // The package would write through it.
        if (!answer) return fail(E_INVALIDARG, "the output argument is NULL");
        ComPtr<ICapeThermoPropertyPackage> package;
        ComPtr<IDispatch> self;
        HRESULT hr = packageWithSelf(package, self);
        if (FAILED(hr)) return hr;
        clearThreadErrorInfo();
        hr = (package.get()->*question)(self.get(), props, answer);
        return FAILED(hr) ? packageFailed(hr, package.get()) : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetUniversalConstant(VARIANT props, VARIANT* propVals)
{
    return askPackage("GetUniversalConstant", &ICapeThermoPropertyPackage::GetUniversalConstant,
                      props, propVals);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::PropCheck(VARIANT props, VARIANT* valid)
{
    return askPackage("PropCheck", &ICapeThermoPropertyPackage::PropCheck, props, valid);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::ValidityCheck(VARIANT props, VARIANT* relList)
{
    return askPackage("ValidityCheck", &ICapeThermoPropertyPackage::ValidityCheck, props, relList);
}
