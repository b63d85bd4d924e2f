// The package definition: names, description, property package name and the three id lists.
// Material objects read the lists at every call (ours read the component list in place), so a
// change is seen at once by all of them.
#include "ThermoBroker.h"

#include <memory>
#include <utility>

#include "Bstr.h"
#include "BstrConversion.h"
#include "ComponentIdMatching.h"
#include "HelperFns.h"
#include "StringArrayVariant.h"
#include "Variant.h"

namespace {

constexpr char kNotAList[] =
    "the ids are not VT_EMPTY or a one-dimensional array of texts (VT_BSTR or VT_VARIANT)";

bool isStringArray(VARTYPE vt) noexcept
{
    return vt == (VT_ARRAY | VT_BSTR) || vt == (VT_ARRAY | VT_VARIANT);
}

}  // namespace

// The getters' only failures: a NULL output, or no memory for the copy.
HRESULT CThermoBroker::outputFailure(HRESULT hr)
{
    return hr == E_INVALIDARG ? fail(hr, "the output argument is NULL") : hr;
}

HRESULT CThermoBroker::textFailure(HRESULT hr)
{
    return FAILED(hr) ? fail(hr, "the text is NULL or cannot be converted to the ANSI code page")
                      : hr;
}

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPackageName(BSTR* name)
{
    return reported("GetPackageName",
                    [&] { return outputFailure(copyAnsiToBstr(m_strPackageName, name)); });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPackageDescription(BSTR* description)
{
    return reported("GetPackageDescription", [&] {
        return outputFailure(copyAnsiToBstr(m_strPackageDescription, description));
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPropertyPackageName(BSTR* name)
{
    return reported("GetPropertyPackageName",
                    [&] { return outputFailure(copyAnsiToBstr(m_strPropertyPackage, name)); });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::GetComponentIds(VARIANT* componentIds)
{
    return reported("GetComponentIds", [&] {
        return outputFailure(m_componentIds.current()->toVariant(componentIds));
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::GetComponentCount(LONG* count)
{
    return reported("GetComponentCount", [&] {
        if (!count) return outputFailure(E_INVALIDARG);
        *count = m_componentIds.current()->size();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPhaseIds(VARIANT* phaseIds)
{
    return reported("GetPhaseIds",
                    [&] { return outputFailure(stringArrayToVariant(m_arrPhaseIds, phaseIds)); });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::GetAuxiliaryIds(VARIANT* auxiliaryIds)
{
    return reported("GetAuxiliaryIds", [&] {
        return outputFailure(stringArrayToVariant(m_arrAuxiliaryIds, auxiliaryIds));
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SetPackageName(BSTR name)
{
    return reported("SetPackageName",
                    [&] { return textFailure(replaceWithBstrText(name, m_strPackageName)); });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SetPackageDescription(BSTR description)
{
    return reported("SetPackageDescription", [&] {
        return textFailure(replaceWithBstrText(description, m_strPackageDescription));
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SetPropertyPackageName(BSTR name)
{
    return reported("SetPropertyPackageName", [&]() -> HRESULT {
        CString newName;
        if (CHelperFns::BSTRtoCString(name, newName) == 0) return textFailure(E_FAIL);
        // Byte-wise: the same name in other letter case is another package.
        if (newName.Compare(m_strPropertyPackage) == 0) return S_OK;
        m_strPropertyPackage = newName;
        m_componentIds.replace(emptyComponentIds());
        m_arrPhaseIds.RemoveAll();
        m_arrAuxiliaryIds.RemoveAll();
        invalidatePackage();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SetComponentIds(VARIANT componentIds)
{
    return reported("SetComponentIds", [&]() -> HRESULT {
        CStringArray ids;
        const HRESULT hr = setIdList(componentIds, ids, true);
        if (FAILED(hr)) return hr;
        m_componentIds.replace(std::make_shared<const ComponentIdList>(std::move(ids)));
        return S_OK;
    });
}

SharedComponentIds CThermoBroker::currentComponentIds() noexcept
{
    return m_componentIds.current();
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SetPhaseIds(VARIANT phaseIds)
{
    return reported("SetPhaseIds", [&] { return setIdList(phaseIds, m_arrPhaseIds, false); });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SetAuxiliaryIds(VARIANT auxiliaryIds)
{
    return reported("SetAuxiliaryIds",
                    [&] { return setIdList(auxiliaryIds, m_arrAuxiliaryIds, false); });
}

// The new list is built aside and replaces the old one only when the whole argument converted:
// a refused or half-converted argument leaves the list as it was.
HRESULT CThermoBroker::setIdList(const VARIANT& ids, CStringArray& list, bool isComponentList)
{
    if (ids.vt == VT_EMPTY) {
        list.RemoveAll();
        return S_OK;
    }
    Variant dereferenced;
    SAFEARRAY* array = nullptr;
    if (ids.vt == (VT_VARIANT | VT_BYREF)) {
        const HRESULT hr = dereferenceArgument(dereferenced.get(), ids);
        if (FAILED(hr)) return fail(hr, kNotAList);
        // Script hosts pass variables by reference: accept what a direct argument may hold.
        if (isStringArray(dereferenced.type())) array = dereferenced->parray;
    } else if (ids.vt & VT_ARRAY) {
        array = (ids.vt & VT_BYREF) ? (ids.pparray ? *ids.pparray : nullptr) : ids.parray;
    }
    if (!array) return fail(E_FAIL, kNotAList);

    CStringArray converted;
    const HRESULT hr = CHelperFns::SafeArraytoCStringArray(array, converted);
    if (FAILED(hr)) return fail(hr, kNotAList);
    if (!isComponentList) {
        list = std::move(converted);
        return S_OK;
    }
    // Hosts pad ids to a fixed width; the padding is no part of the id, and an id of padding
    // alone names no component.
    CStringArray kept;
    for (int i = 0; i < converted.GetSize(); ++i) {
        CString id = converted.GetAt(i);
        trimIdPadding(id);
        if (!id.IsEmpty()) kept.Add(id);
    }
    list = std::move(kept);
    return S_OK;
}
