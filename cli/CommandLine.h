// The command line of thermo-cli: a subcommand, its positional arguments and its options
// ("--name value", "--name=value" or a short alias such as "-T value"). Each subcommand declares
// what it accepts; anything else is a usage error.
#pragma once
#include <map>
#include <string>
#include <vector>

struct OptionInfo {
    const wchar_t* name;       // without the leading "--"
    const wchar_t* alias;      // short form without "-", or nullptr
    const wchar_t* valueName;  // nullptr: a flag, which takes no value
    const wchar_t* help;
};

struct ParsedArguments;

struct CommandInfo {
    const wchar_t* name;
    const wchar_t* positionalName;  // nullptr: the command takes no positional argument
    const wchar_t* summary;
    std::vector<OptionInfo> options;
    const wchar_t* details;  // further help text, or nullptr
    int (*run)(const ParsedArguments&);
};

struct ParsedArguments {
    std::vector<std::wstring> positional;
    std::map<std::wstring, std::wstring> options;  // by long name
    bool help = false;

    bool has(const wchar_t* name) const { return options.count(name) != 0; }
    // The option's value, or `fallback` when it was not given.
    std::wstring value(const wchar_t* name, const std::wstring& fallback = L"") const;
};

// Parses the arguments that follow the subcommand's name; throws HostFailure (Usage).
ParsedArguments parseArguments(const CommandInfo& info, const std::vector<std::wstring>& args);

// Help texts: one subcommand, and the overview of all of them.
std::wstring commandHelp(const CommandInfo& info);
std::wstring overviewHelp(const std::vector<CommandInfo>& commands);
