// The ways component ids are matched. Which way a place uses is part of what hosts and packages
// see, so each way has a name here and each place says why it uses its own. Ids are ANSI text:
// only ASCII letters are matched without case; every other byte compares as it is.
//
// The third way, exactly (every byte, case and white space included), has no function: it is the
// property store's, whose records are keyed by the id itself (CComponentPropMap).
#pragma once

#include "CString.h"

// The white space hosts pad ids with at their end (space, \t, \n, \v, \f, \r), removed.
void trimIdPadding(CString& id) noexcept;

bool idsMatchIgnoringCase(const CString& left, const CString& right) noexcept;

// As idsMatchIgnoringCase after trimIdPadding on both; leading white space still counts.
bool idsMatchIgnoringCaseAndTrailingSpaces(const CString& left, const CString& right) noexcept;
