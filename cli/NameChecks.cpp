/*
 * Checks lists of ids and words the complaints about them. Comparisons go through lower, while
 * messages keep the spelling of the user or of the known list. requireKnown gathers every unknown
 * id, asks nearestIds for suggestions and throws once at the end, so the user sees all the
 * mistakes together.
 */
#include "NameChecks.h"

#include <algorithm>
#include <cwctype>

#include "HostFailure.h"

namespace {

std::wstring lower(const std::wstring& text)
{
    std::wstring result(text);
    for (wchar_t& c : result) c = static_cast<wchar_t>(towlower(c));
    return result;
}

// Counts the insertions, deletions and substitutions that turn one text into the other, keeping
// just two rows of the table: "watr" to "water" gives 1.
size_t editDistance(const std::wstring& a, const std::wstring& b)
{
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // The finished row becomes previous for the next round, which is why the answer is read
        // from previous after the loop.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

bool contains(const std::vector<std::wstring>& known, const std::wstring& id)
{
    const std::wstring wanted = lower(id);
    return std::any_of(known.begin(), known.end(),
                       [&](const std::wstring& k) { return lower(k) == wanted; });
}

std::wstring quotedList(const std::vector<std::wstring>& ids)
{
    std::wstring text;
    for (const std::wstring& id : ids) text += (text.empty() ? L"'" : L", '") + id + L"'";
    return text;
}

}  // namespace

// Compares each id with those before it and reports the later spelling: "Water,water" complains
// about 'water'.
void refuseDuplicates(const std::vector<std::wstring>& ids, const wchar_t* what)
{
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (lower(ids[i]) == lower(ids[j]))
                throw usageError(std::wstring(what) + L" names '" + ids[i] + L"' twice.");
}

std::vector<std::wstring> nearestIds(const std::wstring& id, const std::vector<std::wstring>& known)
{
    const std::wstring wanted = lower(id);
    // Close enough to be a typing slip: a third of the longer name, at least 2 edits.
    std::vector<std::pair<size_t, std::wstring>> scored;
    for (const std::wstring& candidate : known) {
        const std::wstring name = lower(candidate);
        // Names of up to 8 characters allow 2 edits, 9 to 11 allow 3, and 12 allow 4.
        const size_t limit = std::max<size_t>(2, std::max(name.size(), wanted.size()) / 3);
        // A known id that begins with the typed text scores 0 however much longer it is, so "meth"
        // finds "methane". Empty text is excluded because every name begins with it.
        const size_t distance =
            name.rfind(wanted, 0) == 0 && !wanted.empty() ? 0 : editDistance(name, wanted);
        if (distance <= limit) scored.push_back({distance, candidate});
    }
    // Stable sorting leaves ids at equal distance in the order of the known list.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::wstring> result;
    for (size_t i = 0; i < scored.size() && i < 3; ++i) result.push_back(scored[i].second);
    return result;
}

void requireKnown(const std::vector<std::wstring>& ids, const std::vector<std::wstring>& known,
                  const wchar_t* kind, const std::wstring& owner, const std::wstring& seeAlso)
{
    std::wstring message;
    for (const std::wstring& id : ids) {
        if (contains(known, id)) continue;
        message += (message.empty() ? L"" : L"\n") + owner + L" has no " + kind + L" '" + id + L"'";
        const std::vector<std::wstring> nearest = nearestIds(id, known);
        message += nearest.empty() ? L"." : L"; did you mean " + quotedList(nearest) + L"?";
    }
    // An empty message means every id was found, and the function returns without throwing.
    if (!message.empty()) throw usageError(message + L"\n" + seeAlso);
}
