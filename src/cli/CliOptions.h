#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

// The command line of ondulix-cli, parsed and checked before any file is touched.

enum class CliCommand { Transform, Apply, Difference, Rebuild, Queue, Stats, Spectrum, Radial, Help, Version };

// One SUFFIX=OPERATION[:PARAM] of the queue command.
struct QueueEntryArg {
    std::string suffix;
    int operation = 0;
    std::optional<double> param;
};

// Colour settings given with --color, by position in the colour record:
// blue average, blue variation, green…, red…, light, contrast, gamma, result.
using ColorOverrides = std::array<std::optional<int>, 10>;

// Everything the command line asks for.
struct CliOptions {
    CliCommand command = CliCommand::Help;
    std::string input;                           // PICTURE or FOURIER_FILE
    int operation = 0;                           // apply, difference
    std::optional<double> param;                 // --param
    std::optional<std::pair<int, int>> frequency;  // --frequency X,Y
    std::string out;                             // --out
    bool bitmapFormat = false;                   // queue --format bmp
    std::vector<QueueEntryArg> entries;          // queue entries, in the given order
    std::optional<CSize> size;                   // --size WxH
    bool direct = false;                         // --direct
    bool quiet = false;                          // --quiet
    ColorOverrides colors;                       // --color
    bool phase = false;                          // spectrum --phase
    bool grey = false;                           // spectrum --grey
    std::string csv;                             // radial --csv
    std::optional<std::pair<double, double>> range;  // radial --range R1,R2
};

// Either the options or the reason they are unusable.
struct ParseOutcome {
    std::optional<CliOptions> options;
    std::string error;
};

// Parses the arguments after the program name.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args);

// The operation number of a name ("inv-r") or a number ("1"); nullopt if neither.
std::optional<int> ParseOperation(const std::string& text);

// The short usage text printed with usage errors and --help.
const char* UsageText();
