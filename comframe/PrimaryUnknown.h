// The primary IUnknown table of an object that has several interface tables: the pointer handed
// out for IID_IUnknown, and so the object's COM identity. Every other table forwards its IUnknown
// rows here (DispatchRows), so one QueryInterface, AddRef and Release serve the whole object.
#pragma once
#include <windows.h>
#include <unknwn.h>

struct PrimaryUnknown : IUnknown {};
