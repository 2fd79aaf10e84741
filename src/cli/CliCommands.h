#pragma once

#include <cstdio>

#include "cli/CliOptions.h"
#include "cli/CommandLineShell.h"

// Exit statuses of ondulix-cli.
inline constexpr int kExitOk = 0;       // the requested files were written
inline constexpr int kExitFailed = 1;   // the work failed; the messages say why
inline constexpr int kExitUsage = 2;    // the command line cannot be carried out

// Carries out one parsed command line (not --help or --version) through a
// document, as the GUI would; results go to `out`, messages through `shell`.
int RunCommand(const CliOptions& options, CommandLineShell& shell, std::FILE* out);
