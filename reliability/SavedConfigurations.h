// The two configurations the interrupted-save test saves over each other under one name: a small
// one, and a large one whose file takes long enough to write that a kill can land inside it.
// Shared by the test and the program it kills.
#pragma once
#include <windows.h>

#include "ThermoBroker_h.h"

inline constexpr wchar_t kDurablePackage[] = L"Durable";

HRESULT configureSmall(IThermoBroker& broker);
HRESULT configureLarge(IThermoBroker& broker);
