/*
 * Turns command-line text into checked values and throws a usage error at the first thing it
 * cannot accept. The parsers build on each other: parseNumber and parseList trim their input, and
 * parseComposition splits with parseList, reads each amount with parseNumber and then checks the
 * sum. The remaining functions format counts, make control characters visible, strip pasted line
 * ends and vet package names. No state is kept between calls.
 */
#include "TextInput.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "HostFailure.h"

std::wstring trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return L"";
    // The length is last minus first plus one: "  ab " has its first character at 2 and its last
    // at 3, so two characters are kept.
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

namespace {

std::wstring optionName(const wchar_t* option)
{
    return L"--" + std::wstring(option);
}

}  // namespace

double parseNumber(const std::wstring& text, const wchar_t* option)
{
    const std::wstring t = trimmed(text);
    wchar_t* end = nullptr;
    // wcstod leaves end at the first character it could not read, so "12abc" stops at 'a' and is
    // refused. For empty text end stays null, which is why t.empty() must be tested before *end
    // below. isfinite refuses "inf", "nan" and overflow such as "1e999".
    const double value = t.empty() ? 0.0 : std::wcstod(t.c_str(), &end);
    if (t.empty() || *end != L'\0' || !std::isfinite(value))
        throw usageError(optionName(option) + L" needs a number, not '" + text + L"'.");
    return value;
}

std::vector<std::wstring> parseList(const std::wstring& text, const wchar_t* option)
{
    std::vector<std::wstring> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        // For the last entry comma is npos, and substr clips the huge length to the rest of the
        // text. After a trailing comma start equals text.size(), which substr accepts, so "a,b,"
        // yields an empty entry and is refused.
        const std::wstring item = trimmed(text.substr(start, comma - start));
        if (item.empty())
            throw usageError(optionName(option) +
                             L" needs a comma-separated list without empty "
                             L"entries, not '" +
                             text + L"'.");
        items.push_back(item);
        if (comma == std::wstring::npos) return items;
        start = comma + 1;
    }
}

std::vector<double> parseComposition(const std::wstring& text,
                                     const std::vector<std::wstring>& components, bool normalize)
{
    const std::vector<std::wstring> items = parseList(text, L"composition");
    // The first entry decides the form for the whole list; parseList returns at least one, so
    // front() exists. "A=0.4,0.6" then fails in the loop for mixing forms, while "0.4,B=0.6" is
    // read as plain values and fails in parseNumber.
    const bool named = items.front().find(L'=') != std::wstring::npos;
    std::vector<double> fractions(components.size(), 0.0);
    std::vector<bool> given(components.size(), false);
    if (!named && items.size() != components.size())
        throw usageError(L"--composition has " + std::to_wstring(items.size()) + L" values for " +
                         countOf(components.size(), L"component") +
                         L"; give one per component or use id=value.");
    for (size_t i = 0; i < items.size(); ++i) {
        size_t index = i;
        std::wstring number = items[i];
        if (named) {
            const size_t equals = items[i].find(L'=');
            if (equals == std::wstring::npos)
                throw usageError(L"--composition mixes 'id=value' and plain values: '" + items[i] +
                                 L"'.");
            const std::wstring id = trimmed(items[i].substr(0, equals));
            // components.size() is one past the last valid index and serves as "not found" after
            // the search.
            index = components.size();
            for (size_t k = 0; k < components.size(); ++k)
                if (_wcsicmp(components[k].c_str(), id.c_str()) == 0) index = k;
            if (index == components.size())
                throw usageError(L"--composition names '" + id +
                                 L"', which is not one of the "
                                 L"package's components.");
            if (given[index]) throw usageError(L"--composition gives '" + id + L"' twice.");
            number = items[i].substr(equals + 1);
        }
        const double fraction = parseNumber(number, L"composition");
        // Amounts above 1 are accepted only when they will be scaled: with normalize, "2,3"
        // becomes 0.4 and 0.6.
        if (fraction < 0.0 || (!normalize && fraction > 1.0))
            throw usageError(L"--composition: mole fraction " + trimmed(number) +
                             (normalize ? L" is negative." : L" is outside 0..1."));
        fractions[index] = fraction;
        given[index] = true;
    }
    double sum = 0.0;
    for (double f : fractions) sum += f;
    if (normalize) {
        // No amount is negative here, so a sum of 0 means that all are 0 and the division below
        // would give NaN.
        if (!(sum > 0))
            throw usageError(L"--composition: the amounts sum to 0; nothing to normalise.");
        for (double& f : fractions) f /= sum;
        return fractions;
    }
    // Three entries of 0.333 sum to 0.999 and are refused; three of 0.3333333 sum to 0.9999999 and
    // pass. Nine digits in the message keep a small deviation visible.
    if (std::fabs(sum - 1.0) > 1e-6) {
        wchar_t text[64];
        swprintf(text, 64, L"%.9g", sum);
        throw usageError(L"--composition: the mole fractions sum to " + std::wstring(text) +
                         L", not 1 (within 1e-6). Add --normalize to scale them to a sum of 1.");
    }
    return fractions;
}

std::wstring countOf(size_t count, const wchar_t* noun)
{
    return std::to_wstring(count) + L" " + noun + (count == 1 ? L"" : L"s");
}

std::wstring visibleText(const std::wstring& text, bool keepLineBreaks)
{
    std::wstring shown;
    for (wchar_t c : text) {
        if (c == L'\r')
            shown += L"\\r";
        else if (c == L'\n')
            shown += keepLineBreaks ? L"\n" : L"\\n";
        else if (c == L'\t')
            shown += L"\\t";
        else if (c < 32 || c == 127) {
            // Codes here are below 32 or 127, so two hex digits suffice: "\x1b" is four characters
            // and the terminator.
            wchar_t code[8];
            swprintf(code, 8, L"\\x%02x", static_cast<unsigned>(c));
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::wstring withoutTrailingSpace(const std::wstring& text)
{
    const size_t last = text.find_last_not_of(L" \t\r\n");
    return last == std::wstring::npos ? L"" : text.substr(0, last + 1);
}

void checkPackageName(const std::wstring& name)
{
    static const wchar_t kForbidden[] = L"\\/:*?\"<>|";
    // The empty test comes first because front() and back() need at least one character.
    bool plain = !name.empty() && name.size() <= 100 && name != L"." && name != L".." &&
                 !iswspace(name.front()) && !iswspace(name.back()) && name.back() != L'.';
    for (wchar_t c : name)
        if (c < 32 || std::wcschr(kForbidden, c)) plain = false;
    if (!plain)
        throw usageError(L"'" + name +
                         L"' is not a plain package name: use up to 100 characters "
                         L"without \\ / : * ? \" < > |, control characters, leading or trailing "
                         L"spaces or a trailing dot.");
}
