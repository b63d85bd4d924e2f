#include "ComponentStrings.h"

#include <utility>

#include "ComponentIdMatching.h"
#include "ListArguments.h"
#include "Variant.h"

namespace {

// GetComponentList's outputs, in its argument order.
enum ListSlot {
    kIds,
    kFormulae,
    kNames,
    kBoilingTemperatures,
    kMolecularWeights,
    kCasNumbers,
    kListSlots
};

ListSlot slotOf(ComponentListOutput output) noexcept
{
    switch (output) {
    case ComponentListOutput::Formulae: return kFormulae;
    case ComponentListOutput::Names: return kNames;
    case ComponentListOutput::CasNumbers: return kCasNumbers;
    default: return kIds;
    }
}

constexpr char kUnknownComponent[] = " ";

}  // namespace

HRESULT packageComponentStrings(ComPtr<ICapeThermoPropertyPackage> package,
                                ComponentListOutput output, const CStringArray& requested,
                                CStringArray& answer)
{
    Variant lists[kListSlots];
    HRESULT hr =
        package->GetComponentList(lists[kIds].get(), lists[kFormulae].get(), lists[kNames].get(),
                                  lists[kBoilingTemperatures].get(), lists[kMolecularWeights].get(),
                                  lists[kCasNumbers].get());
    package.reset();
    if (FAILED(hr)) return hr;

    CStringArray packageIds;
    hr = takeStringList(*lists[kIds].get(), packageIds);
    if (FAILED(hr)) return hr;
    if (output == ComponentListOutput::Ids) {
        answer = std::move(packageIds);
        return S_OK;
    }
    CStringArray chosen;
    hr = takeStringList(*lists[slotOf(output)].get(), chosen);
    if (FAILED(hr)) return hr;

    // The package's lists should be parallel; a shorter chosen list gives the filler rather than
    // a read past its end. Ids are the package's own here, as it spelled them: only letter case
    // may differ between a caller and the package.
    for (int i = 0; i < requested.GetSize(); ++i) {
        const CString id = requested.GetAt(i);
        int match = 0;
        while (match < packageIds.GetSize() && !idsMatchIgnoringCase(id, packageIds.GetAt(match)))
            ++match;
        const bool known = match < packageIds.GetSize() && match < chosen.GetSize();
        answer.Add(known ? static_cast<const char*>(chosen.GetAt(match)) : kUnknownComponent);
    }
    return S_OK;
}
