// The package's side of a CAPE-OPEN material object: what it reads through ComponentIds and
// GetProp, and what it writes through SetProp. Reads ask with VT_EMPTY component ids (all
// components, in the material's order) and check that exactly the expected count of numbers
// comes back. A failing call on the material throws CapeError with the material's HRESULT and
// a message naming what was being read or written and what the material said.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"

// One SetProp call, prepared before anything is written. The texts are names from the package's
// own tables, which live as long as the DLL.
struct MaterialWrite {
    const char* property;
    const char* phase;
    const char* calcType;  // nullptr: NULL BSTR
    const char* basis;     // nullptr: NULL BSTR
    std::vector<double> values;
};

class MaterialAccess {
public:
    // Queries the given object for ICapeThermoMaterialObject; throws CapeError (invalid
    // argument) when it is NULL or has no such interface.
    explicit MaterialAccess(IDispatch* material);

    // The material's component ids (UTF-8), in its order.
    std::vector<std::string> componentIds() const;

    // GetProp(property, phase, VT_EMPTY, calcType, basis), which must give `count` numbers.
    std::vector<double> read(const char* property, const char* phase, const char* calcType,
                             const char* basis, std::size_t count) const;
    double readOne(const char* property, const char* phase, const char* calcType,
                   const char* basis) const;

    // SetProp for each, in order, values as VT_ARRAY|VT_R8 with VT_EMPTY component ids.
    void write(const std::vector<MaterialWrite>& writes) const;

private:
    // The BSTR of a name sent to the material (NULL for nullptr), made once for this access: a
    // call sends the same few names ("fraction", "Overall", "mole") again and again.
    BSTR nameText(const char* name) const;
    // GetProp as for read(), its `count` numbers stored in `values`.
    void readInto(const char* property, const char* phase, const char* calcType, const char* basis,
                  double* values, std::size_t count) const;

    ComPtr<ICapeThermoMaterialObject> m_material;
    mutable std::vector<std::pair<const char*, Bstr>> m_names;
};
