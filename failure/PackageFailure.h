// What a property package said about a request it failed, found where hosts look for it: the
// thread's error information when the package's ISupportErrorInfo says it sets it for the
// interface called, else the package object's own IErrorInfo, else the CAPE-OPEN error interfaces
// (ECapeUser) on the package. The same for a 0.9.3 package and a 1.1 one.
#pragma once
#include <windows.h>

#include "CapeOpen_h.h"
#include "FailureReport.h"

// The cause to report for the package's failure `code` in a call through `called`: `failed`
// followed by the package's description, or saying that it gave none. A package that cannot be
// called on this thread is not asked.
FailureCause packageFailureCause(IUnknown& package, REFIID called, HRESULT code,
                                 const char* failed = "the property package failed");
