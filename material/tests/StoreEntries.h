#pragma once

#include "ComponentPropMap.h"
#include "PhasePropSet.h"

#include <string>
#include <utility>
#include <vector>

// What a start-then-loop iteration over one table of the store hands out, in order.
using Entries = std::vector<std::pair<std::string, double>>;

namespace store_entries_detail {

// More steps than any test stores: a position that never reaches NULL fails instead of hanging.
constexpr int kMaxSteps = 1000;

template <typename Start, typename Next>
Entries collect(Start start, Next next)
{
    Entries entries;
    POSITION pos = start();
    for (int nStep = 0; pos && nStep < kMaxSteps; ++nStep) {
        CString strName;
        double dValue = 0.0;
        next(pos, strName, dValue);
        entries.emplace_back(static_cast<const char*>(strName), dValue);
    }
    return entries;
}

}  // namespace store_entries_detail

inline Entries entriesOf(const CPhasePropSet& set, const char* pszPhase)
{
    return store_entries_detail::collect([&] { return set.GetStartPosition(pszPhase); },
                                         [&](POSITION& pos, CString& strName, double& dValue) {
                                             set.GetNextValue(pszPhase, pos, strName, dValue);
                                         });
}

inline Entries componentEntriesOf(const CComponentPropMap& map, const char* pszPhase,
                                  const char* pszCompId)
{
    return store_entries_detail::collect(
        [&] { return map.GetComponentStartPosition(pszPhase, pszCompId); },
        [&](POSITION& pos, CString& strName, double& dValue) {
            map.GetNextComponentValue(pszPhase, pszCompId, pos, strName, dValue);
        });
}
