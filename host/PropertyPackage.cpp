/*
 * Puts questions to a CAPE-OPEN property package over COM and turns its VARIANT answers into
 * standard containers. A failed call, or an answer that does not read as the wanted array, ends as
 * nullopt, while the identity falls back to empty text. Questions about a material hand over its
 * bare object pointer, so the stream must stay alive during the call.
 */
#include "PropertyPackage.h"

#include "Bstr.h"
#include "ComCall.h"
#include "ComValues.h"
#include "Variant.h"

std::optional<PackageComponents> PropertyPackage::components()
{
    Variant ids, formulae, names, boilingPoints, weights, cas;
    clearErrorInfo();
    if (FAILED(m_package->GetComponentList(ids.get(), formulae.get(), names.get(),
                                           boilingPoints.get(), weights.get(), cas.get())))
        return std::nullopt;
    auto idList = readStringArray(*ids.get());
    // Without ids the other lists have nothing to be matched against, so the whole answer is given
    // up.
    if (!idList) return std::nullopt;
    PackageComponents result{*idList, {}, {}, {}};
    const size_t count = idList->size();
    // The other lists are optional extras: a short or missing one is left empty.
    if (auto list = readStringArray(*formulae.get()); list && list->size() == count)
        result.formulae = *list;
    // One element that does not convert spoils the whole list, so the boiling points come back
    // complete or not at all.
    if (auto list = readDoubleArray(*boilingPoints.get()); list && list->size() == count)
        result.boilingPoints = *list;
    if (auto list = readDoubleArray(*weights.get()); list && list->size() == count)
        result.molecularWeights = *list;
    return result;
}

std::optional<std::vector<std::wstring>> PropertyPackage::phaseIds()
{
    Variant phases;
    clearErrorInfo();
    if (FAILED(m_package->GetPhaseList(phases.get()))) return std::nullopt;
    return readStringArray(*phases.get());
}

std::wstring PropertyPackage::identity()
{
    ComPtr<ICapeIdentification> identification;
    if (FAILED(m_package.queryInterface(IID_ICapeIdentification, identification))) return L"";
    Bstr name, description;
    clearErrorInfo();
    identification->get_ComponentName(name.put());
    identification->get_ComponentDescription(description.put());
    std::wstring text = name.get() ? name.get() : L"";
    // The separator appears only when both parts exist; a description without a name stands alone.
    if (description.get() && *description.get())
        text += (text.empty() ? L"" : L": ") + std::wstring(description.get());
    return text;
}

std::optional<std::vector<double>>
PropertyPackage::componentConstants(MaterialStream& material,
                                    const std::vector<std::wstring>& names)
{
    Variant list, values;
    setStringArray(list, names);
    clearErrorInfo();
    if (FAILED(m_package->GetComponentConstant(material.object(), *list.get(), values.put())))
        return std::nullopt;
    // The number of values is not compared with the names here; a caller that indexes by constant
    // must check it.
    return readDoubleArray(*values.get());
}

std::optional<std::vector<long>>
PropertyPackage::validity(MaterialStream& material, const std::vector<std::wstring>& properties)
{
    Variant list, codes;
    setStringArray(list, properties);
    clearErrorInfo();
    if (FAILED(m_package->ValidityCheck(material.object(), *list.get(), codes.put())))
        return std::nullopt;
    auto result = readLongArray(*codes.get());
    // Codes are matched to properties by position, so with two properties and one code nothing
    // could be attributed.
    if (!result || result->size() != properties.size()) return std::nullopt;
    return result;
}
