/*
 * Reads ids and numbers from a material object and stores results in it, for the package methods
 * that calculate from its state. The constructor obtains the interface that the later calls go
 * through. read and readOne are thin fronts for readInto, which holds the GetProp call and the
 * count check, while write sends prepared entries one SetProp at a time. Names travel through
 * nameText, whose cache fills as calls are made, even though the methods are const.
 */
#include "MaterialAccess.h"

#include <cstring>

#include "AutomationValues.h"
#include "CapeErrors.h"
#include "Variant.h"

namespace {

// Error information left on the thread by an earlier call must not pass for the material's.
void clearErrorInfo()
{
    SetErrorInfo(0, nullptr);
}

// For messages: "fraction" and "Vapor" give "fraction (Vapor)".
std::string describe(const char* property, const char* phase)
{
    return std::string(property) + " (" + phase + ")";
}

}  // namespace

MaterialAccess::MaterialAccess(IDispatch* material)
{
    // The null test has to come first: || stops there, so QueryInterface is not called through a
    // null pointer.
    if (!material ||
        FAILED(material->QueryInterface(IID_ICapeThermoMaterialObject, m_material.putVoid())))
        throw CapeError(ECapeInvalidArgumentHR,
                        "the material object given does not implement ICapeThermoMaterialObject");
}

std::vector<std::string> MaterialAccess::componentIds() const
{
    Variant ids;
    clearErrorInfo();
    const HRESULT hr = m_material->get_ComponentIds(ids.put());
    if (FAILED(hr))
        throw CapeError(hr,
                        "the material object did not give its component ids: " +
                            describeFailure(m_material.get(), IID_ICapeThermoMaterialObject, hr));
    std::vector<std::string> texts = stringListOf(*ids.get(), "the material's component ids");
    // Stops an empty list here, so that mixtureOf does not ask the model for a mixture of nothing.
    if (texts.empty())
        throw CapeError(ECapeInvalidArgumentHR, "the material object has no components");
    return texts;
}

std::vector<double> MaterialAccess::read(const char* property, const char* phase,
                                         const char* calcType, const char* basis,
                                         std::size_t count) const
{
    // Sized before the call because readInto fills existing storage and does not grow it.
    std::vector<double> values(count);
    readInto(property, phase, calcType, basis, values.data(), count);
    return values;
}

double MaterialAccess::readOne(const char* property, const char* phase, const char* calcType,
                               const char* basis) const
{
    double value = 0;
    readInto(property, phase, calcType, basis, &value, 1);
    return value;
}

void MaterialAccess::readInto(const char* property, const char* phase, const char* calcType,
                              const char* basis, double* values, std::size_t count) const
{
    Variant allComponents, result;
    clearErrorInfo();
    const HRESULT hr =
        m_material->GetProp(nameText(property), nameText(phase), *allComponents.get(),
                            nameText(calcType), nameText(basis), result.put());
    if (FAILED(hr))
        throw CapeError(hr,
                        "the material object did not give " + describe(property, phase) + ": " +
                            describeFailure(m_material.get(), IID_ICapeThermoMaterialObject, hr));
    const ValueName what{"the material's ", property, " (", phase, ")"};
    const std::size_t found = readNumbers(*result.get(), what, values, count);
    // If count is 3 and the result holds two numbers, found is 2 and this throws, so a caller gets
    // a fully filled buffer or an exception.
    if (found != count)
        throw CapeError(ECapeInvalidArgumentHR, what.text() + " has " + std::to_string(found) +
                                                    " values where " + std::to_string(count) +
                                                    " are needed");
}

void MaterialAccess::write(const std::vector<MaterialWrite>& writes) const
{
    // Entries go out in order, and the first refusal ends the loop by throwing.
    for (const MaterialWrite& w : writes) {
        Variant values, allComponents;
        putDoubles(values.get(), w.values);
        clearErrorInfo();
        const HRESULT hr =
            m_material->SetProp(nameText(w.property), nameText(w.phase), *allComponents.get(),
                                nameText(w.calcType), nameText(w.basis), *values.get());
        if (FAILED(hr))
            throw CapeError(
                hr, "the material object did not take " + describe(w.property, w.phase) + ": " +
                        describeFailure(m_material.get(), IID_ICapeThermoMaterialObject, hr));
    }
}

// Searches by text, not by address, so equal names from different places share one BSTR. The cache
// keeps ownership of what is returned, so the caller must not free it. The key is the caller's
// pointer, stored without a copy, so the name must outlive this object.
BSTR MaterialAccess::nameText(const char* name) const
{
    if (!name) return nullptr;
    for (const auto& [known, text] : m_names)
        if (std::strcmp(known, name) == 0) return text.get();
    if (m_names.empty()) m_names.reserve(8);
    m_names.emplace_back(name, bstrOf(name));
    return m_names.back().second.get();
}
