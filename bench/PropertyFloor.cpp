/*
 * Does the bare lookups and array work of property and component list calls on arguments prepared
 * in advance. The constructors fill the tables and build the argument lists once; after that read
 * and write resolve the names, check the argument types and loop over the components, sharing
 * m_table. Neither reports a failure: a check that does not hold ends the call early with the
 * table untouched.
 */
#include "PropertyFloor.h"

#include "SafeArrayData.h"

namespace {

// Narrow copy of a BSTR in a stack buffer, as every call must make of its texts.
bool toNarrow(const wchar_t* text, char (&buffer)[256])
{
    // Length -1 converts the terminator too, so even an empty text returns 1 and 0 can only mean
    // failure, for instance a text that does not fit 256 bytes with its terminator.
    return WideCharToMultiByte(CP_ACP, 0, text ? text : L"", -1, buffer, sizeof buffer, nullptr,
                               nullptr) > 0;
}

// A few dozen names, as a vocabulary of properties or phase labels holds.
void fillNames(CPropValueMap& table, const wchar_t* name)
{
    char narrow[256];
    toNarrow(name, narrow);
    // The name in use is stored beside the fillers name0 to name29, so resolveNames finds it in a
    // table of realistic size.
    table.SetAt(narrow, 0);
    for (int i = 0; i < 30; ++i) table.SetAt(("name" + std::to_string(i)).c_str(), 0);
}

ULONG elementCount(const VARIANT& list)
{
    // Reads the array without any test, so callers must have established the variant's type first.
    return list.parray->rgsabound[0].cElements;
}

}  // namespace

void putStringList(const std::vector<std::string>& items, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
        Bstr item = Bstr::fromAnsi(items[i].c_str());
        SafeArrayPutElement(array, &i, item.get());
    }
    list->vt = VT_ARRAY | VT_BSTR;
    list->parray = array;
}

void putDoubleList(const std::vector<double>& values, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    {
        // The inner scope ends the data accessor before the array is handed to the variant.
        const SafeArrayData<double> data(array);
        for (size_t i = 0; i < values.size(); ++i) data.data()[i] = values[i];
    }
    list->vt = VT_ARRAY | VT_R8;
    list->parray = array;
}

PropertyFloor::PropertyFloor(const wchar_t* property, const wchar_t* phase,
                             std::vector<std::string> ids)
    : m_property(property), m_phase(phase), m_idText(std::move(ids))
{
    fillNames(m_names, property);
    fillNames(m_phases, phase);
    // Equal shares: ten ids get 0.1 each. m_values holds the same numbers, so write puts back what
    // is already there and repeated runs do not change what read finds.
    for (const std::string& id : m_idText) m_table.SetAt(id.c_str(), 1.0 / m_idText.size());
    putStringList(m_idText, m_ids);
    putDoubleList(std::vector<double>(m_idText.size(), 1.0 / m_idText.size()), m_values);
}

// The looked-up numbers are discarded; only whether both names are present matters, and the first
// failure skips the remaining steps.
bool PropertyFloor::resolveNames()
{
    char property[256], phase[256];
    double found = 0;
    return toNarrow(m_property.get(), property) && toNarrow(m_phase.get(), phase) &&
           m_names.Lookup(property, found) && m_phases.Lookup(phase, found);
}

// The result points either into m_idText or into the caller's buffer, where the next conversion
// overwrites it, so it must be used before the next call. For Ids::All the given array is not
// touched and may be null.
const char* PropertyFloor::key(Ids which, const BSTR* given, std::size_t i,
                               char (&buffer)[256]) const
{
    if (which == Ids::All) return m_idText[i].c_str();
    toNarrow(given[i], buffer);
    return buffer;
}

void PropertyFloor::read(Ids which)
{
    if (!resolveNames()) return;
    const VARIANT& ids = idsFor(which);
    if (which == Ids::Given && ids.vt != (VT_ARRAY | VT_BSTR)) return;
    const std::size_t count = which == Ids::Given ? elementCount(ids) : m_idText.size();
    // Declared before its accessor, so the accessor is destroyed first and the array only after
    // it.
    const SafeArrayHolder result(SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(count)));
    const SafeArrayData<double> out(result.get());
    const SafeArrayData<BSTR> given(which == Ids::Given ? ids.parray : nullptr);
    char buffer[256];
    for (std::size_t i = 0; i < count; ++i)
        m_table.Lookup(key(which, given.data(), i, buffer), out.data()[i]);
}

void PropertyFloor::write(Ids which)
{
    if (!resolveNames()) return;
    const VARIANT& ids = idsFor(which);
    if (m_values->vt != (VT_ARRAY | VT_R8)) return;
    if (which == Ids::Given && ids.vt != (VT_ARRAY | VT_BSTR)) return;
    const std::size_t count = elementCount(*m_values.get());
    // Values and ids must match in number, ten and ten for instance, because one index runs
    // through both arrays below.
    if (count != (which == Ids::Given ? elementCount(ids) : m_idText.size())) return;
    const SafeArrayData<double> in(m_values->parray);
    const SafeArrayData<BSTR> given(which == Ids::Given ? ids.parray : nullptr);
    char buffer[256];
    for (std::size_t i = 0; i < count; ++i)
        m_table.SetAt(key(which, given.data(), i, buffer), in.data()[i]);
}

ComponentListFloor::ComponentListFloor(const std::vector<std::string>& ids)
{
    // Widens character by character without a code page, which is exact for ASCII ids.
    for (const std::string& id : ids) m_ids.emplace_back(id.begin(), id.end());
}

void ComponentListFloor::makeAndRead()
{
    // The strings made below are placed directly in the array and belong to it, so they are freed
    // with it. SafeArrayPutElement would have made a second copy of each.
    const SafeArrayHolder list(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(m_ids.size())));
    const SafeArrayData<BSTR> items(list.get());
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        items.data()[i] = SysAllocString(m_ids[i].c_str());
    char buffer[256];
    for (std::size_t i = 0; i < m_ids.size(); ++i) toNarrow(items.data()[i], buffer);
}
