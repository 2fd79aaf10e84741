// ondulix-cli: every operation of a document, from the command line.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliOptions.h"
#include "cli/CommandLineShell.h"

// The arguments exclude the program name. A parse error prints one message line and the usage text
// and exits with kExitUsage. Help and Version print to standard output and finish before any shell
// exists.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseOutcome parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", CliMessageLine(parsed.error).c_str(), UsageText());
        return kExitUsage;
    }
    const CliOptions& options = *parsed.options;
    if (options.command == CliCommand::Help) {
        std::fputs(UsageText(), stdout);
        return kExitOk;
    }
    if (options.command == CliCommand::Version) {
        std::printf("ondulix-cli %s\n", ONDULIX_VERSION);
        return kExitOk;
    }
    // Progress lines only when --quiet is absent and standard error is a terminal.
    CommandLineShell shell(stderr, !options.quiet && isatty(fileno(stderr)) != 0);
    ScopedShell current(shell);
    const int status = RunCommand(options, shell, stdout);
    // Usage errors found while running also end with the usage text.
    if (status == kExitUsage) {
        std::fputs(UsageText(), stderr);
    }
    return status;
}
