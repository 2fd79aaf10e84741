/*
 * Checks the command-line parser without running the program. Each test splits a line into words,
 * passes them to ParseCommandLine or ParseOperation, and then inspects either the filled
 * CliOptions or the error text of the ParseOutcome. Lines that should parse go through Parse,
 * which records a failure and goes on with default options. Usage errors are matched on a fragment
 * of their message. The last test repeats number parsing while a comma-decimal locale is active.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliOptions.h"
#include "support/CommaLocale.h"

namespace {

// Splits at runs of whitespace, so no argument here can hold a space or be empty. An empty line
// gives no words at all, which is how the "no command" case is built.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// On a failed parse the line and the parser's error are reported, and value_or returns default
// CliOptions. The caller's expectations then fail one by one instead of throwing
// bad_optional_access.
CliOptions Parse(const std::string& line) {
    ParseOutcome outcome = ParseCommandLine(Words(line));
    EXPECT_TRUE(outcome.options.has_value()) << line << ": " << outcome.error;
    return outcome.options.value_or(CliOptions{});
}

}  // namespace

// Names match regardless of case ("INV-R2" gives 2), and a bare number from 0 to 7 is taken as the
// operation itself. "8", "-1", the prefix "inv", the empty text and "1.0" give no value.
TEST(CliOptions, OperationsByNameOrNumber) {
    const std::pair<const char*, int> cases[] = {{"fourier", 0}, {"inv-r", 1},    {"INV-R2", 2}, {"inv-r3", 3},
                                                 {"exp", 4},     {"constant", 5}, {"power", 6},  {"one-frequency", 7},
                                                 {"0", 0},       {"7", 7}};
    for (auto [text, number] : cases) {
        EXPECT_EQ(ParseOperation(text), number) << text;
    }
    for (const char* bad : {"8", "-1", "inv", "", "1.0"}) {
        EXPECT_FALSE(ParseOperation(bad).has_value()) << bad;
    }
}

// One apply line sets every option at once. The --color value red=10/120 fills two slots, the
// average at index 4 and the variation at index 5. Settings that are not named stay without a
// value, as colors[0] shows.
TEST(CliOptions, FullCommandsParse) {
    CliOptions apply = Parse("apply /p/cat.jpg inv-r2 --param 3.5 --out /p/o.bmp --size 640x480 "
                             "--direct --quiet --color red=10/120,light=-5,gamma=60");
    EXPECT_EQ(apply.command, CliCommand::Apply);
    EXPECT_EQ(apply.input, "/p/cat.jpg");
    EXPECT_EQ(apply.operation, 2);
    EXPECT_EQ(apply.param, 3.5);
    EXPECT_EQ(Parse("apply /p/cat.jpg one-frequency --frequency 2,-1 --out o.bmp").frequency, (std::pair{2, -1}));
    EXPECT_EQ(apply.out, "/p/o.bmp");
    EXPECT_EQ(apply.size, (CSize{640, 480}));
    EXPECT_TRUE(apply.direct);
    EXPECT_TRUE(apply.quiet);
    EXPECT_EQ(apply.colors[4], 10);   // red average
    EXPECT_EQ(apply.colors[5], 120);  // red variation
    EXPECT_EQ(apply.colors[6], -5);
    EXPECT_EQ(apply.colors[8], 60);
    EXPECT_FALSE(apply.colors[0].has_value());

    // Queue entries are SUFFIX=OPERATION with an optional :PARAM, and they keep the order of the
    // line ("b" comes first here). A missing :PARAM leaves param empty.
    CliOptions queue = Parse("queue /p/cat.jpg --format bmp b=inv-r:3 a=0 _c=power:-2");
    EXPECT_TRUE(queue.bitmapFormat);
    ASSERT_EQ(queue.entries.size(), 3u);
    EXPECT_EQ(queue.entries[0].suffix, "b");
    EXPECT_EQ(queue.entries[0].operation, 1);
    EXPECT_EQ(queue.entries[0].param, 3.0);
    EXPECT_FALSE(queue.entries[1].param.has_value());
    EXPECT_EQ(queue.entries[2].param, -2.0);  // any exponent is allowed

    EXPECT_EQ(Parse("--help").command, CliCommand::Help);
    EXPECT_EQ(Parse("--version").command, CliCommand::Version);
    EXPECT_EQ(Parse("stats x.bmp").command, CliCommand::Stats);
    EXPECT_EQ(Parse("rebuild x.ft --out y.jpg").command, CliCommand::Rebuild);

    // After -- every argument is a name, also one that looks like an option.
    CliOptions dashed = Parse("queue --direct -- -cat.jpg -a=inv-r --b=0");
    EXPECT_TRUE(dashed.direct);
    EXPECT_EQ(dashed.input, "-cat.jpg");
    ASSERT_EQ(dashed.entries.size(), 2u);
    // The suffix keeps its leading dashes as written.
    EXPECT_EQ(dashed.entries[0].suffix, "-a");
    EXPECT_EQ(dashed.entries[1].suffix, "--b");

    CliOptions spectrum = Parse("spectrum x.bmp --phase --grey --out s.png");
    EXPECT_EQ(spectrum.command, CliCommand::Spectrum);
    EXPECT_TRUE(spectrum.phase);
    EXPECT_TRUE(spectrum.grey);
    EXPECT_EQ(spectrum.out, "s.png");
    EXPECT_FALSE(Parse("spectrum x.bmp --out s.bmp").phase);

    CliOptions radial = Parse("radial x.jpg --range 2.5,40 --csv rings.csv");
    EXPECT_EQ(radial.command, CliCommand::Radial);
    // --range takes two comma-separated numbers, and decimals are allowed. Without the option,
    // range stays empty.
    EXPECT_EQ(radial.range, (std::pair{2.5, 40.0}));
    EXPECT_EQ(radial.csv, "rings.csv");
    EXPECT_FALSE(Parse("radial x.jpg").range.has_value());
}

// Each line must fail to parse. The cases show the limits the parser keeps: the inv-r parameter
// lies in 0..1000 and the exp parameter in 0.01..100000000, while constant takes none. A queue
// suffix has at most 5 characters, suffixes must differ regardless of case ("ab" and "AB" are
// given twice), and a queue has at most 10 entries. A radial range needs 1 <= R1 < R2, so "40,2",
// "0.5,4", a lone "3" and "2,x" are all refused.
TEST(CliOptions, UsageErrorsSayWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no command"},
        {"paint x.jpg", "unknown command"},
        {"apply x.jpg inv-r", "needs --out"},
        {"apply x.jpg blur --out y.jpg", "unknown operation 'blur'"},
        {"apply x.jpg inv-r --param 1000.5 --out y.jpg", "between 0 and 1000"},
        {"apply x.jpg exp --param 0.005 --out y.jpg", "between 0.01 and 100000000"},
        {"apply x.jpg constant --param 2 --out y.jpg", "takes no parameter"},
        {"apply x.jpg inv-r --param abc --out y.jpg", "takes a number"},
        {"apply x.jpg 7 --frequency 1 --out y.jpg", "X,Y"},
        {"transform x.jpg --param 2", "go with apply"},
        {"transform x.jpg --out y.jpg", "takes no --out"},
        {"transform", "wrong number of arguments"},
        {"stats a.jpg b.jpg", "wrong number of arguments"},
        {"stats x.jpg --size 640", "WxH"},
        {"apply x.jpg 1 --out y.jpg --color gamma=101", "between 0 and 100"},
        {"apply x.jpg 1 --out y.jpg --color red=5", "AVERAGE/VARIATION"},
        {"apply x.jpg 1 --out y.jpg --color hue=5", "unknown colour setting"},
        {"stats x.jpg --color gamma=60", "goes with apply and rebuild"},
        {"difference x.jpg 1 --out y.jpg --color light=5", "goes with apply and rebuild"},
        {"stats x.jpg --format bmp", "goes with queue"},
        {"stats x.jpg --bogus", "unknown option"},
        {"stats -x.jpg", "goes after --"},
        {"stats -", "goes after --"},
        {"apply x.jpg 7 --out --quiet", "takes a file name"},
        {"apply x.jpg inv-r --frequency 1,0 --out y.jpg", "one-frequency operation only"},
        {"difference x.jpg power --frequency 1,0 --out y.jpg", "one-frequency operation only"},
        {"queue x.jpg", "at least one"},
        {"queue x.jpg toolong=1", "longer than 5"},
        {"queue x.jpg ab=1 AB=2", "given twice"},
        {"queue x.jpg a=inv-r:2000", "between 0 and 1000"},
        {"queue x.jpg a", "SUFFIX=OPERATION"},
        {"queue x.jpg --format gif a=1", "jpg or bmp"},
        {"queue x.jpg a=1 b=1 c=1 d=1 e=1 f=1 g=1 h=1 i=1 j=1 k=1", "at most 10"},
        {"spectrum x.jpg", "needs --out"},
        {"radial x.jpg --out y.png", "takes no --out"},
        {"stats x.jpg --phase", "go with spectrum"},
        {"radial x.jpg --grey", "go with spectrum"},
        {"spectrum x.jpg --out y.png --range 2,40", "go with radial"},
        {"stats x.jpg --csv r.csv", "go with radial"},
        {"radial x.jpg --csv", "needs a value"},
        {"radial x.jpg --range 40,2", "1 <= R1 < R2"},
        {"radial x.jpg --range 0.5,4", "1 <= R1 < R2"},
        {"radial x.jpg --range 3", "1 <= R1 < R2"},
        {"radial x.jpg --range 2,x", "1 <= R1 < R2"},
    };
    // Only a fragment is looked for, so the wording around it can change without breaking the
    // test.
    for (auto [line, expected] : cases) {
        const ParseOutcome outcome = ParseCommandLine(Words(line));
        EXPECT_FALSE(outcome.options.has_value()) << line;
        EXPECT_NE(outcome.error.find(expected), std::string::npos) << line << " gave: " << outcome.error;
    }
}

// Active() must confirm that the comma locale is in force; otherwise the test stops instead of
// passing for nothing. Under that locale "1.5" must still read as one and a half, and the limit in
// the error text must still print 0.01 with a point.
TEST(CliOptions, NumbersKeepTheirPointUnderACommaDecimalLocale) {
    CommaDecimalLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(Parse("apply x.jpg power --param 1.5 --out y.jpg").param, 1.5);
    ASSERT_EQ(Parse("queue x.jpg a=exp:0.25").entries.size(), 1u);
    EXPECT_EQ(Parse("queue x.jpg a=exp:0.25").entries[0].param, 0.25);
    const ParseOutcome refused = ParseCommandLine(Words("apply x.jpg exp --param 0.005 --out y.jpg"));
    EXPECT_NE(refused.error.find("between 0.01 and 100000000"), std::string::npos) << refused.error;
}
