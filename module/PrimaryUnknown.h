// The primary IUnknown table of an object that has several interface tables: the pointer handed
// out for IID_IUnknown, and so the object's COM identity. The object's own QueryInterface,
// AddRef and Release serve this table and, as their final overriders, every other table too.
#pragma once
#include <windows.h>
#include <unknwn.h>

struct PrimaryUnknown : IUnknown {};
