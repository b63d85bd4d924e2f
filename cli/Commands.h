// The subcommands of thermo-cli, each in its own file, and the table that names them.
#pragma once
#include <vector>

#include "CommandLine.h"

const std::vector<CommandInfo>& cliCommands();

int runServers(const ParsedArguments& args);
int runPackages(const ParsedArguments& args);
int runShow(const ParsedArguments& args);
int runDefine(const ParsedArguments& args);
int runDelete(const ParsedArguments& args);
int runComponents(const ParsedArguments& args);
int runFlash(const ParsedArguments& args);
int runTxy(const ParsedArguments& args);
int runEnvelope(const ParsedArguments& args);
int runKij(const ParsedArguments& args);
