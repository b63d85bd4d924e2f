// Requests handed to the property package: properties, equilibrium, component constants. The
// package gets this material object and calls back into it on this thread during the request,
// so nothing of the store is held across a package call.
#include "MaterialObject.h"

#include <climits>
#include <vector>

#include "ArrayLimits.h"
#include "Bstr.h"
#include "ComBoundary.h"
#include "HelperFns.h"
#include "ListArguments.h"
#include "Variant.h"

namespace {

// The package's error information: the thread's, when the package says it sets it, otherwise
// the package object's own. NULL when it offers none.
ComPtr<IErrorInfo> packageErrorInfo(ICapeThermoPropertyPackage* package)
{
    ComPtr<IErrorInfo> info;
    ComPtr<ISupportErrorInfo> support;
    if (SUCCEEDED(package->QueryInterface(IID_ISupportErrorInfo, support.putVoid())) &&
        support->InterfaceSupportsErrorInfo(IID_ICapeThermoPropertyPackage) == S_OK)
        GetErrorInfo(0, info.put());
    if (!info) package->QueryInterface(IID_IErrorInfo, info.putVoid());
    return info;
}

// Hands the package's description and source on as this thread's error information, so that a
// host, early or late bound, reports the package's message with the package's code.
void passOnPackageError(ICapeThermoPropertyPackage* package)
{
    const ComPtr<IErrorInfo> packageInfo = packageErrorInfo(package);
    if (!packageInfo) return;
    Bstr description, source;
    packageInfo->GetDescription(description.put());
    packageInfo->GetSource(source.put());
    ComPtr<ICreateErrorInfo> created;
    if (FAILED(CreateErrorInfo(created.put()))) return;
    created->SetGUID(IID_ICapeThermoMaterialObject);
    created->SetDescription(description.get());
    created->SetSource(source.get());
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(created.queryInterface(IID_IErrorInfo, info))) SetErrorInfo(0, info.get());
}

// Trailing white space removed, for matching ids without it.
std::vector<CString> trimmedIds(const CStringArray& ids)
{
    std::vector<CString> trimmed;
    trimmed.reserve(static_cast<size_t>(ids.GetSize()));
    for (int i = 0; i < ids.GetSize(); ++i) {
        trimmed.push_back(ids.GetAt(i));
        trimmed.back().TrimRight();
    }
    return trimmed;
}

// Counts are multiplied in 64 bits: on 32-bit builds size_t would wrap.
bool fitsArray(int rows, int columns) noexcept
{
    const unsigned long long count = static_cast<unsigned long long>(rows) * columns;
    return count <= LONG_MAX && arrayDataFits(static_cast<long>(count), sizeof(double));
}

// The package answers property-major over the broker's ids (entry i x NB + k); the caller gets
// property-major over the requested ids (entry i x NA + j). A requested id takes the values of
// the last broker id equal to it without letter case and trailing white space; an id without a
// match, and entries the package's array does not supply, read 0.0.
HRESULT answerInRequestedOrder(int propertyCount, const CStringArray& brokerIds,
                               const CStringArray& requested, const VARIANT& packageAnswer,
                               VARIANT& result)
{
    if (!fitsArray(propertyCount, brokerIds.GetSize()) ||
        !fitsArray(propertyCount, requested.GetSize()))
        return E_OUTOFMEMORY;
    const size_t np = static_cast<size_t>(propertyCount);
    const size_t nb = static_cast<size_t>(brokerIds.GetSize());
    const size_t na = static_cast<size_t>(requested.GetSize());

    Variant dereferenced;
    const VARIANT* answer = nullptr;
    const HRESULT hr = argumentValue(packageAnswer, dereferenced, answer);
    if (FAILED(hr)) return hr;
    std::vector<double> packageValues(np * nb, 0.0);
    // Reads no more than the array holds and stops at an element that is no number.
    SAFEARRAY* const array = (answer->vt & VT_ARRAY) ? answer->parray : nullptr;
    CHelperFns::SafeArray2DoubleArray(array, packageValues.data(),
                                      static_cast<long>(packageValues.size()));

    constexpr size_t kNoMatch = static_cast<size_t>(-1);
    std::vector<size_t> brokerPosition(na, kNoMatch);
    const std::vector<CString> brokerTrimmed = trimmedIds(brokerIds);
    const std::vector<CString> requestedTrimmed = trimmedIds(requested);
    for (size_t j = 0; j < na; ++j)
        for (size_t k = 0; k < nb; ++k)
            if (requestedTrimmed[j].CompareNoCase(brokerTrimmed[k]) == 0) brokerPosition[j] = k;

    std::vector<double> values(np * na, 0.0);
    for (size_t i = 0; i < np; ++i)
        for (size_t j = 0; j < na; ++j)
            if (brokerPosition[j] != kNoMatch)
                values[i * na + j] = packageValues[i * nb + brokerPosition[j]];
    return CHelperFns::DoubleArray2Variant(static_cast<long>(values.size()), values.data(), result);
}

}  // namespace

HRESULT CMaterialObject::packageWithSelf(ComPtr<ICapeThermoPropertyPackage>& package,
                                         ComPtr<IDispatch>& self) noexcept
{
    const HRESULT hr = propertyPackage(package);
    if (FAILED(hr)) return hr;
    return QueryInterface(IID_IDispatch, self.putVoid());
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcProp(VARIANT props, VARIANT phases, BSTR calcType)
{
    return comBoundary([&]() -> HRESULT {
        ComPtr<ICapeThermoPropertyPackage> package;
        ComPtr<IDispatch> self;
        HRESULT hr = packageWithSelf(package, self);
        if (FAILED(hr)) return hr;
        hr = package->CalcProp(self.get(), props, phases, calcType);
        if (FAILED(hr) && hr != RPC_E_WRONG_THREAD) passOnPackageError(package.get());
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcEquilibrium(BSTR flashType, VARIANT props)
{
    return comBoundary([&]() -> HRESULT {
        ComPtr<ICapeThermoPropertyPackage> package;
        ComPtr<IDispatch> self;
        const HRESULT hr = packageWithSelf(package, self);
        if (FAILED(hr)) return hr;
        return package->CalcEquilibrium(self.get(), flashType, props);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetComponentConstant(VARIANT props, VARIANT compIds,
                                                                VARIANT* propVals)
{
    if (!propVals) return E_INVALIDARG;
    return comBoundary([&]() -> HRESULT {
        // Only the number of properties is used here: the package gets the caller's list.
        CStringArray properties;
        HRESULT hr = takeStringList(props, properties);
        if (FAILED(hr)) return hr;
        CStringArray requested;
        hr = takeStringList(compIds, requested);
        if (FAILED(hr)) return hr;

        Variant packageAnswer;
        {
            ComPtr<ICapeThermoPropertyPackage> package;
            ComPtr<IDispatch> self;
            hr = packageWithSelf(package, self);
            if (FAILED(hr)) return hr;
            hr = package->GetComponentConstant(self.get(), props, packageAnswer.get());
            if (FAILED(hr)) return hr;
        }
        ComPtr<IThermoBroker> broker;
        hr = thermoBroker(broker);
        if (FAILED(hr)) return hr;
        CStringArray brokerIds;
        hr = brokerComponentIds(broker.get(), brokerIds);
        if (FAILED(hr)) return hr;
        return answerInRequestedOrder(properties.GetSize(), brokerIds, requested,
                                      *packageAnswer.get(), *propVals);
    });
}
