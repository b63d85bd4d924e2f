// The floors: the least work a call must do, done directly on the arguments a host passes, so
// that a figure divided by its floor says what our plumbing costs on top of it.
//
// A read or write of one property over n components must, whatever the implementation:
// - read the property name and phase label (each converted to narrow text in a stack buffer)
//   and resolve each by one hash lookup;
// - check the argument types and, for a write, that there are as many values as ids;
// - for explicit ids, read every id from the caller's array and convert it to narrow text, since
//   the store keys are narrow; with VT_EMPTY ids the keys are known in place;
// - look up (read) or store (write) one value per component, reading the caller's doubles in
//   place for a write;
// - for a read, create, fill and destroy the result array of n doubles.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "PropValueMap.h"
#include "Variant.h"

// Whether a call names its components or asks for all of them (VT_EMPTY ids).
enum class Ids { Given, All };

class PropertyFloor {
public:
    PropertyFloor(const wchar_t* property, const wchar_t* phase, std::vector<std::string> ids);

    // The host's arguments: the ids as VT_ARRAY|VT_BSTR, one double per id as VT_ARRAY|VT_R8.
    BSTR property() const { return m_property.get(); }
    BSTR phase() const { return m_phase.get(); }
    const VARIANT& ids() const { return *m_ids.get(); }
    const VARIANT& values() const { return *m_values.get(); }
    const VARIANT& allIds() const { return *m_empty.get(); }
    const VARIANT& idsFor(Ids which) const { return which == Ids::Given ? ids() : allIds(); }

    void read(Ids which);
    void write(Ids which);

private:
    // Both texts to narrow and resolved; false for a failure the call would report.
    bool resolveNames();
    // The key of component i: converted from the caller's id, or the one known in place.
    const char* key(Ids which, const BSTR* given, std::size_t i, char (&buffer)[256]) const;

    Bstr m_property, m_phase;
    std::vector<std::string> m_idText;
    Variant m_ids, m_values, m_empty;
    CPropValueMap m_names, m_phases, m_table;
};

// The least a call handing out the component list must do: a new array of n BSTRs made from the
// stored ids, read once by the caller (each id converted to narrow text) and destroyed.
class ComponentListFloor {
public:
    explicit ComponentListFloor(const std::vector<std::string>& ids);
    void makeAndRead();

private:
    std::vector<std::wstring> m_ids;
};

// VT_ARRAY|VT_BSTR and VT_ARRAY|VT_R8 lists for a call's arguments.
void putStringList(const std::vector<std::string>& items, Variant& list);
void putDoubleList(const std::vector<double>& values, Variant& list);
