// Lists of ids the user gives (components, phases), checked before anything is saved or
// calculated: no id twice, and every id one the property package knows. Ids compare
// case-insensitively, as the broker and packages compare them. Failures throw HostFailure (Usage).
#pragma once
#include <string>
#include <vector>

// `what` names the list in the message, e.g. L"--components".
void refuseDuplicates(const std::vector<std::wstring>& ids, const wchar_t* what);

// `kind` is L"component" or L"phase"; `owner` starts the message ("The property package Ideal");
// `seeAlso` ends it (e.g. where the full list is).
void requireKnown(const std::vector<std::wstring>& ids, const std::vector<std::wstring>& known,
                  const wchar_t* kind, const std::wstring& owner, const std::wstring& seeAlso);

// Up to three known ids close to `id` (by edit distance, or starting with it), closest first.
std::vector<std::wstring> nearestIds(const std::wstring& id,
                                     const std::vector<std::wstring>& known);
