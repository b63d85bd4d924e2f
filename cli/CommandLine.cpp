/*
 * Parses the words after a subcommand against the options its CommandInfo declares, and builds the
 * help texts from the same table, so the two cannot list different options. Parsing runs left to
 * right: a word is a help request, a positional argument or an option, and an option may consume
 * the word after it. Problems are thrown as usage errors, and the number of positional arguments
 * is checked once all words are read.
 */
#include "CommandLine.h"

#include <cwctype>

#include "HostFailure.h"
#include "ProductFacts.h"
#include "TextInput.h"

namespace {

// Two dashes match long names only and one dash matches aliases only, so "--T" and "-temperature"
// both find nothing. Case matters.
const OptionInfo* findOption(const CommandInfo& info, const std::wstring& word)
{
    const bool isLong = word.rfind(L"--", 0) == 0;
    const std::wstring name = word.substr(isLong ? 2 : 1);
    for (const OptionInfo& option : info.options)
        if (isLong ? name == option.name : (option.alias && name == option.alias)) return &option;
    return nullptr;
}

// A lone "-" is too short to be an option and counts as positional.
bool looksLikeOption(const std::wstring& word)
{
    // "-5" or "-.5" is a negative number (an enthalpy), not an option.
    return word.size() > 1 && word[0] == L'-' && !iswdigit(word[1]) && word[1] != L'.';
}

std::wstring seeHelp(const CommandInfo& info)
{
    return L"\nRun 'thermo-cli " + std::wstring(info.name) + L" --help' for its usage.";
}

}  // namespace

std::wstring ParsedArguments::value(const wchar_t* name, const std::wstring& fallback) const
{
    const auto found = options.find(name);
    return found == options.end() ? fallback : found->second;
}

ParsedArguments parseArguments(const CommandInfo& info, const std::vector<std::wstring>& args)
{
    ParsedArguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring word = withoutTrailingSpace(args[i]);
        // Parsing goes on after a help request, so an unknown option elsewhere on the line is
        // still reported instead of the help.
        if (word == L"--help" || word == L"-h" || word == L"/?") {
            parsed.help = true;
            continue;
        }
        if (!looksLikeOption(word)) {
            parsed.positional.push_back(word);
            continue;
        }
        // Only the first '=' splits: "-z=benzene=0.5,toluene=0.5" gives the key "-z" and the value
        // "benzene=0.5,toluene=0.5". Without '=' the position is npos and the key is the whole
        // word.
        const size_t equals = word.find(L'=');
        const std::wstring key = word.substr(0, equals);
        const OptionInfo* option = findOption(info, key);
        if (!option)
            throw usageError(L"Unknown option '" + key + L"' for '" + info.name + L"'." +
                             seeHelp(info));
        // Options are stored by long name, so "-T 368 --temperature 370" also counts as given
        // twice.
        if (parsed.has(option->name))
            throw usageError(L"Option --" + std::wstring(option->name) + L" is given twice.");
        std::wstring value;
        if (!option->valueName) {
            if (equals != std::wstring::npos)
                throw usageError(L"Option --" + std::wstring(option->name) + L" takes no value." +
                                 seeHelp(info));
        } else if (equals != std::wstring::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value whatever it looks like, even with a leading
            // dash; the increment keeps the loop from reading it again.
            value = withoutTrailingSpace(args[++i]);
        } else {
            throw usageError(L"Option --" + std::wstring(option->name) + L" needs a value (" +
                             option->valueName + L")." + seeHelp(info));
        }
        // A flag is stored with an empty value; has() is what tells that it was given.
        parsed.options[option->name] = value;
    }
    // Returns before the count below, so "show --help" works without a NAME.
    if (parsed.help) return parsed;
    const size_t expected = info.positionalName ? 1 : 0;
    if (parsed.positional.size() != expected) {
        // With none expected, a mismatch means at least one word was given, so front() exists.
        const std::wstring what =
            expected ? L"'" + std::wstring(info.name) + L"' needs one " + info.positionalName + L"."
                     : L"'" + std::wstring(info.name) + L"' takes no argument '" +
                           parsed.positional.front() + L"'.";
        throw usageError(what + seeHelp(info));
    }
    return parsed;
}

std::wstring commandHelp(const CommandInfo& info)
{
    std::wstring text = L"Usage: thermo-cli " + std::wstring(info.name);
    if (info.positionalName) text += std::wstring(L" ") + info.positionalName;
    if (!info.options.empty()) text += L" [options]";
    text += L"\n\n" + std::wstring(info.summary) + L"\n";
    if (!info.options.empty()) {
        text += L"\nOptions:\n";
        for (const OptionInfo& option : info.options) {
            std::wstring left = L"  ";
            left += option.alias ? L"-" + std::wstring(option.alias) + L", " : L"    ";
            left += L"--" + std::wstring(option.name);
            if (option.valueName) left += std::wstring(L" ") + option.valueName;
            // Help starts at column 34. "  -z, --composition FRACTIONS" has 29 characters and gets
            // 5 spaces; a left part of 34 or more would touch the help, so the help moves to the
            // next line.
            if (left.size() < 34)
                left.resize(34, L' ');
            else
                left += L"\n" + std::wstring(34, L' ');
            text += left + option.help + L"\n";
        }
        text += L"  -h, --help                      this help\n";
    }
    if (info.details) text += L"\n" + std::wstring(info.details) + L"\n";
    return text;
}

std::wstring overviewHelp(const std::vector<CommandInfo>& commands)
{
    std::wstring text = L"Usage: thermo-cli COMMAND [arguments] [options]\n\n"
                        L"Drives the installed thermo broker (\"" PRODUCT_BROKER_INDEPENDENT_PROGID
                        "\") and its CAPE-OPEN material\n"
                        L"objects through COM, as a simulation host does.\n\nCommands:\n";
    for (const CommandInfo& info : commands) {
        std::wstring left = L"  " + std::wstring(info.name);
        if (info.positionalName) left += std::wstring(L" ") + info.positionalName;
        // Summaries start at column 18; a longer left part gets one space instead, so the two
        // never run together.
        left.resize(left.size() < 18 ? 18 : left.size() + 1, L' ');
        const std::wstring summary = info.summary;
        // Only the summary's first line is shown; without a line break find() returns npos and the
        // whole text is taken.
        text += left + summary.substr(0, summary.find(L'\n')) + L"\n";
    }
    text +=
        L"\nRun 'thermo-cli COMMAND --help' for a command's options; 'thermo-cli --version' for\n"
        L"the version.\n\n"
        L"Exit codes: 0 success, 1 calculation failed, 2 usage error, 3 broker, package or\n"
        L"file unavailable, 4 internal error.\n";
    return text;
}
