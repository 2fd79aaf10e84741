/*
 * Turns the argument list into CliOptions, or into one error text, without touching any file. The
 * first argument picks the command, or help or version. The remaining arguments are scanned once
 * for options and positional names, and cross-checks then tie each option to the commands that
 * take it. Small parsers for integers, sizes, pairs, colour settings and queue entries return
 * nullopt or an error text instead of throwing. This lets ParseCommandLine stop at the first
 * problem and return it through Fail. ParseOperation is also visible outside, and UsageText gives
 * the help listing.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "dialogs/DataExchange.h"

namespace {

// Operation names in operation-number order.
constexpr std::array<const char*, 8> kOperationNames = {"fourier", "inv-r",    "inv-r2", "inv-r3",
                                                        "exp",     "constant", "power",  "one-frequency"};

// The operation that keeps one frequency (--frequency).
constexpr int kOneFrequency = 7;
// Longest queue suffix, as in the queue dialog.
constexpr std::size_t kMaxSuffix = 5;
// Slots of a document's queue.
constexpr std::size_t kQueueSlots = 10;

// Bounds of an operation's parameter, as the Fourier Operations dialog checks them.
struct ParamRule {
    // When takesParam is false, any parameter is an error. When bounded is false, any number
    // passes and min and max are not read.
    bool takesParam;
    bool bounded;
    double min;
    double max;
};

// Operations 1 to 3 accept 0 to 1000, 4 accepts 0.01 to 100000000, and 6 accepts any number.
// Operations 0, 5 and 7 take none.
ParamRule RuleFor(int operation) {
    switch (operation) {
        case 1:
        case 2:
        case 3: return {true, true, 0.0, 1000.0};
        case 4: return {true, true, 0.01, 100000000.0};
        case 6: return {true, false, 0.0, 0.0};
        default: return {false, false, 0.0, 0.0};
    }
}

std::string Lower(std::string s) {
    // The cast to unsigned char keeps tolower defined for bytes above 127 where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The whole text must be a decimal int. For example, "12" and "-3" read, while "12a", "+12", "
// 12", "" and values beyond int range give nullopt.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Checks a parameter against its operation; an empty text means it is fine.
std::string CheckParam(int operation, const std::optional<double>& param) {
    // A missing parameter always passes, even for an operation that takes one. The bounds are
    // inclusive, so inv-r with 1000 passes and with 1000.5 fails.
    if (!param) {
        return {};
    }
    const ParamRule rule = RuleFor(operation);
    if (!rule.takesParam) {
        return std::string("operation ") + kOperationNames[operation] + " takes no parameter";
    }
    if (rule.bounded && (*param < rule.min || *param > rule.max)) {
        return std::string("the parameter of ") + kOperationNames[operation] + " must be between " +
               FormatDialogDouble(rule.min) + " and " + FormatDialogDouble(rule.max);
    }
    return {};
}

std::optional<CSize> ParseSize(const std::string& text) {
    // Splits at the first x or X, and both sides must be positive ints. For example, "1280x960"
    // reads, while "0x960", "1280" and "x960" give nullopt.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto w = ParseInt(text.substr(0, x));
    auto h = ParseInt(text.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0) {
        return std::nullopt;
    }
    return CSize{*w, *h};
}

// "A,B" read by parse on each side; nullopt unless both sides read.
template <typename T>
std::optional<std::pair<T, T>> ParsePair(const std::string& text, std::optional<T> (*parse)(const std::string&)) {
    // Splits at the first comma only, so everything after it, commas included, goes to the second
    // parse.
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    auto a = parse(text.substr(0, comma));
    auto b = parse(text.substr(comma + 1));
    if (!a || !b) {
        return std::nullopt;
    }
    return std::pair<T, T>{*a, *b};
}

std::optional<std::pair<int, int>> ParseFrequency(const std::string& text) {
    // Negative values pass here; Apply checks the pair against the picture's half size.
    return ParsePair(text, ParseInt);
}

// R1,R2 with 1 ≤ R1 < R2: the ring radii a fit runs over.
std::optional<std::pair<double, double>> ParseRange(const std::string& text) {
    // The lambda has no captures, so it converts to the function pointer ParsePair takes. For
    // example, "2,100" passes, while "0.5,10" and "5,5" fail.
    auto range = ParsePair<double>(text, [](const std::string& s) { return ParseDialogDouble(s); });
    if (!range || range->first < 1.0 || range->first >= range->second) {
        return std::nullopt;
    }
    return range;
}

// getline yields no trailing empty part. "a,b," gives two parts, "a,,b" gives an empty middle
// part, and an empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// Applies one NAME=VALUE of --color; an empty text means it is fine.
std::string ParseColorSetting(const std::string& item, ColorOverrides& colors) {
    // The name is matched case-insensitively; the value keeps its case.
    const auto eq = item.find('=');
    if (eq == std::string::npos) {
        return "--color takes NAME=VALUE, not '" + item + "'";
    }
    const std::string name = Lower(item.substr(0, eq));
    const std::string value = item.substr(eq + 1);

    // Channels take AVERAGE/VARIATION, in percent.
    const std::array<const char*, 3> channels = {"blue", "green", "red"};
    // Channel c fills indices 2c and 2c + 1, so "red=10/90" sets index 4 to 10 and index 5 to 90.
    // Without a slash the variation is missing and the setting fails.
    for (std::size_t c = 0; c < channels.size(); ++c) {
        if (name == channels[c]) {
            const auto slash = value.find('/');
            auto average = ParseInt(value.substr(0, slash));
            auto variation = slash == std::string::npos ? std::optional<int>() : ParseInt(value.substr(slash + 1));
            if (!average || !variation) {
                return "--color " + name + " takes AVERAGE/VARIATION as two integers, e.g. " + name + "=0/100";
            }
            colors[2 * c] = average;
            colors[2 * c + 1] = variation;
            return {};
        }
    }

    struct Range {
        const char* name;
        std::size_t index;
        int min;
        int max;
    };
    constexpr Range ranges[] = {{"light", 6, -100, 100}, {"contrast", 7, 0, 200}, {"gamma", 8, 0, 100},
                                {"result", 9, 0, 100}};
    // The bounds are inclusive: light=-100 passes and contrast=201 fails. A later setting of the
    // same name overwrites an earlier one, here and for channels.
    for (const Range& r : ranges) {
        if (name == r.name) {
            auto v = ParseInt(value);
            if (!v || *v < r.min || *v > r.max) {
                return std::string("--color ") + r.name + " must be an integer between " + std::to_string(r.min) +
                       " and " + std::to_string(r.max);
            }
            colors[r.index] = v;
            return {};
        }
    }
    return "unknown colour setting '" + name + "' (red, green, blue, light, contrast, gamma, result)";
}

// Parses SUFFIX=OPERATION[:PARAM]; an empty text means it is fine.
std::string ParseQueueEntry(const std::string& text, std::vector<QueueEntryArg>& entries) {
    // An entry that starts with '=' is refused, since the suffix may not be empty.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return "a queue entry is SUFFIX=OPERATION[:PARAM], not '" + text + "'";
    }
    QueueEntryArg entry;
    entry.suffix = text.substr(0, eq);
    if (entry.suffix.size() > kMaxSuffix) {
        return "the queue suffix '" + entry.suffix + "' is longer than 5 characters";
    }
    // Suffixes are compared ignoring case, so "A" after "a" is a duplicate.
    for (const QueueEntryArg& e : entries) {
        if (Lower(e.suffix) == Lower(entry.suffix)) {
            return "the queue suffix '" + entry.suffix + "' is given twice";
        }
    }
    std::string operation = text.substr(eq + 1);
    const auto colon = operation.find(':');
    // The parameter is cut off at the first colon before the operation is read. For example,
    // "b=exp:2.5" gives suffix b, operation 4 and parameter 2.5, which passes the 0.01 to
    // 100000000 check.
    if (colon != std::string::npos) {
        entry.param = ParseDialogDouble(operation.substr(colon + 1));
        if (!entry.param) {
            return "the parameter in '" + text + "' is not a number";
        }
        operation.resize(colon);
    }
    auto number = ParseOperation(operation);
    if (!number) {
        return "unknown operation '" + operation + "'";
    }
    entry.operation = *number;
    if (std::string error = CheckParam(entry.operation, entry.param); !error.empty()) {
        return error;
    }
    entries.push_back(entry);
    return {};
}

// Command names match exactly, case included.
std::optional<CliCommand> CommandNamed(const std::string& name) {
    const std::pair<const char*, CliCommand> commands[] = {
        {"transform", CliCommand::Transform}, {"apply", CliCommand::Apply}, {"difference", CliCommand::Difference},
        {"rebuild", CliCommand::Rebuild},     {"queue", CliCommand::Queue}, {"stats", CliCommand::Stats},
        {"spectrum", CliCommand::Spectrum},   {"radial", CliCommand::Radial},
    };
    for (auto [text, command] : commands) {
        if (name == text) {
            return command;
        }
    }
    return std::nullopt;
}

// How many positional arguments each command takes (queue: at least that many).
std::size_t PositionalCount(CliCommand command) {
    switch (command) {
        case CliCommand::Apply:
        case CliCommand::Difference: return 2;
        default: return 1;
    }
}

ParseOutcome Fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

// A numeric text is only an operation number from 0 to 7, and a number outside that range fails
// without trying names. Otherwise names match ignoring case, so "INV-R2" gives 2.
std::optional<int> ParseOperation(const std::string& text) {
    if (auto n = ParseInt(text)) {
        if (*n >= 0 && *n < static_cast<int>(kOperationNames.size())) {
            return n;
        }
        return std::nullopt;
    }
    const std::string name = Lower(text);
    for (std::size_t i = 0; i < kOperationNames.size(); ++i) {
        if (name == kOperationNames[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

ParseOutcome ParseCommandLine(const std::vector<std::string>& args) {
    CliOptions options;
    if (args.empty()) {
        return Fail("no command given");
    }
    // Help and version count only as the first argument; later they are unknown options.
    if (args[0] == "--help" || args[0] == "-h") {
        options.command = CliCommand::Help;
        return {options, {}};
    }
    if (args[0] == "--version") {
        options.command = CliCommand::Version;
        return {options, {}};
    }
    auto command = CommandNamed(args[0]);
    if (!command) {
        return Fail("unknown command '" + args[0] + "'");
    }
    options.command = *command;

    std::vector<std::string> positional;
    bool formatGiven = false;
    // After "--", every argument, even one starting with '-', is positional.
    bool optionsEnded = false;  // after "--" every argument is a name
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Takes the next argument as the option's value and advances i so it is not scanned again;
        // at the last argument it returns false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--direct") {
            options.direct = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--phase") {
            options.phase = true;
        } else if (arg == "--grey") {
            options.grey = true;
        } else if (arg == "--csv" || arg == "--range") {
            if (!value(v)) {
                return Fail(arg + " needs a value");
            }
            if (arg == "--csv") {
                options.csv = v;
            } else if (!(options.range = ParseRange(v))) {
                return Fail("--range takes R1,R2 with 1 <= R1 < R2, not '" + v + "'");
            }
        } else if (arg == "--param" || arg == "--frequency" || arg == "--out" || arg == "--size" ||
                   arg == "--color" || arg == "--format") {
            if (!value(v)) {
                return Fail(arg + " needs a value");
            }
            // A repeated option overwrites its earlier value, while --color settings accumulate
            // across repeats.
            if (arg == "--param") {
                options.param = ParseDialogDouble(v);
                if (!options.param) {
                    return Fail("--param takes a number, not '" + v + "'");
                }
            } else if (arg == "--frequency") {
                options.frequency = ParseFrequency(v);
                if (!options.frequency) {
                    return Fail("--frequency takes X,Y as two integers, not '" + v + "'");
                }
            } else if (arg == "--out") {
                // A value such as "-x" is refused; "./-x" names the same file and passes.
                if (!v.empty() && v[0] == '-') {  // most likely an option taken for the name
                    return Fail("--out takes a file name, not '" + v + "' (write ./" + v + " for such a name)");
                }
                options.out = v;
            } else if (arg == "--size") {
                options.size = ParseSize(v);
                if (!options.size) {
                    return Fail("--size takes WxH, not '" + v + "'");
                }
            } else if (arg == "--format") {
                const std::string f = Lower(v);
                if (f != "jpg" && f != "bmp") {
                    return Fail("--format is jpg or bmp, not '" + v + "'");
                }
                options.bitmapFormat = f == "bmp";
                formatGiven = true;
            } else {
                for (const std::string& item : Split(v, ',')) {
                    if (std::string error = ParseColorSetting(item, options.colors); !error.empty()) {
                        return Fail(error);
                    }
                }
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("unknown option '" + arg + "' (a name that starts with '-' goes after --)");
        } else {
            positional.push_back(arg);
        }
    }

    const CliCommand c = options.command;
    const bool takesOperation = c == CliCommand::Apply || c == CliCommand::Difference;
    // Apply and difference take exactly two positional arguments, the others other than queue
    // exactly one, and queue at least one.
    if (positional.size() < PositionalCount(c) || (c != CliCommand::Queue && positional.size() > PositionalCount(c))) {
        return Fail("wrong number of arguments for '" + args[0] + "'");
    }
    // positional[0] exists, since every command needs at least one positional argument.
    options.input = positional[0];
    if (takesOperation) {
        auto operation = ParseOperation(positional[1]);
        if (!operation) {
            return Fail("unknown operation '" + positional[1] + "'");
        }
        options.operation = *operation;
        if (std::string error = CheckParam(options.operation, options.param); !error.empty()) {
            return Fail(error);
        }
        // --frequency is only for operation 7, and --param is checked against the chosen
        // operation's rule.
        if (options.frequency && options.operation != kOneFrequency) {
            return Fail("--frequency goes with the one-frequency operation only");
        }
    } else if (options.param || options.frequency) {
        return Fail("--param and --frequency go with apply and difference");
    }
    // Apply, difference, rebuild and spectrum need --out, and every other command refuses it.
    const bool needsOut = takesOperation || c == CliCommand::Rebuild || c == CliCommand::Spectrum;
    if (needsOut && options.out.empty()) {
        return Fail("'" + args[0] + "' needs --out PATH");
    }
    if (!needsOut && !options.out.empty()) {
        return Fail("'" + args[0] + "' takes no --out");
    }
    const bool colorsGiven = std::any_of(options.colors.begin(), options.colors.end(),
                                         [](const std::optional<int>& v) { return v.has_value(); });
    // Colour settings are only for apply and rebuild, where ApplyColors runs them before writing.
    if (colorsGiven && c != CliCommand::Apply && c != CliCommand::Rebuild) {
        return Fail("--color changes the Result before it is written: it goes with apply and rebuild");
    }
    if (formatGiven && c != CliCommand::Queue) {
        return Fail("--format goes with queue");
    }
    if ((options.phase || options.grey) && c != CliCommand::Spectrum) {
        return Fail("--phase and --grey go with spectrum");
    }
    if ((!options.csv.empty() || options.range) && c != CliCommand::Radial) {
        return Fail("--csv and --range go with radial");
    }
    if (c == CliCommand::Queue) {
        if (positional.size() < 2) {
            return Fail("queue needs at least one SUFFIX=OPERATION[:PARAM] entry");
        }
        // More than kQueueSlots entries fail before any entry is parsed.
        if (positional.size() - 1 > kQueueSlots) {
            return Fail("a queue holds at most 10 entries");
        }
        // Entries are parsed in order and the first bad one ends the parse; duplicates are caught
        // against the entries already kept.
        for (std::size_t i = 1; i < positional.size(); ++i) {
            if (std::string error = ParseQueueEntry(positional[i], options.entries); !error.empty()) {
                return Fail(error);
            }
        }
    }
    return {options, {}};
}

const char* UsageText() {
    // A string literal, so the caller neither owns nor frees it.
    return "usage: ondulix-cli transform PICTURE\n"
           "       ondulix-cli apply PICTURE OPERATION [--param P | --frequency X,Y] --out PATH\n"
           "       ondulix-cli difference PICTURE OPERATION [--param P | --frequency X,Y] --out PATH\n"
           "       ondulix-cli rebuild FOURIER_FILE --out PATH\n"
           "       ondulix-cli queue PICTURE [--format jpg|bmp] SUFFIX=OPERATION[:PARAM]...\n"
           "       ondulix-cli stats PICTURE\n"
           "       ondulix-cli spectrum PICTURE [--phase] [--grey] --out PATH.png|bmp|jpg\n"
           "       ondulix-cli radial PICTURE [--range R1,R2] [--csv PATH]\n"
           "       ondulix-cli --help | --version\n"
           "a file name that starts with '-' goes after --\n"
           "options for every command: --size WxH  --direct  --quiet\n"
           "options for apply and rebuild: --color NAME=VALUE[,NAME=VALUE...]\n"
           "OPERATION: 0-7 or fourier, inv-r, inv-r2, inv-r3, exp, constant, power, one-frequency\n"
           "--color names: red, green, blue (AVERAGE/VARIATION), light, contrast, gamma, result\n"
           "spectrum: log(1 + |G|) with (0,0) at the centre, or the phase (--phase); --grey for the channels' mean\n"
           "radial: per channel SLOPE INTERCEPT of log10 power against log10 radius over rings R1..R2\n"
           "        (default 2 to a quarter of the shorter side); --csv writes every ring's mean power\n";
}
