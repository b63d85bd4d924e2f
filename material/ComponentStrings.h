// Component constants that are strings (ids, formulae, names, CAS numbers): the material object
// keeps none of them and asks the property package's GetComponentList at every request.
#pragma once
#include <windows.h>

#include "CStringArray.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "PropertyVocabulary.h"

// The package's ids for ComponentListOutput::Ids, in its order, whatever was requested.
// Otherwise one string per requested id, in the requested order: the string at the position of
// the first package id equal to it without letter case (no trimming), or " " when no package id
// matches or the chosen list is shorter than that position. The package reference is released
// as soon as GetComponentList returns; its failure, and failures to read its lists, are returned.
HRESULT packageComponentStrings(ComPtr<ICapeThermoPropertyPackage> package,
                                ComponentListOutput output, const CStringArray& requested,
                                CStringArray& answer);
