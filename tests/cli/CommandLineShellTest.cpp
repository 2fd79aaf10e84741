// The command-line shell: one line per message, reasons on the same line, and
// the progress line with its percentage.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "cli/CommandLineShell.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Everything written to `file` so far.
std::string Contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

}  // namespace

TEST(CommandLineShell, AFailureAndItsReasonMakeOneLine) {
    const struct {
        const char* text;
        const char* reason;
        const char* line;
    } cases[] = {
        {"Failed to read 2: /p/a.bmp", "bit count 64 not supported",
         "ondulix-cli: Failed to read 2: /p/a.bmp: bit count 64 not supported\n"},
        {"can't open /p/a.jpg\n", "No such file", "ondulix-cli: can't open /p/a.jpg: No such file\n"},
        {"Read Fourier error", "", "ondulix-cli: Read Fourier error\n"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<std::FILE, FileCloser> err(std::tmpfile());
        ASSERT_TRUE(err);
        CommandLineShell shell(err.get(), false);
        shell.ShowFailure(c.text, c.reason, MessageIcon::None);
        EXPECT_EQ(Contents(err.get()), c.line);
    }
}

TEST(CommandLineShell, TheProgressLineShowsThePercentageAndIsClearedAtTheEnd) {
    std::unique_ptr<std::FILE, FileCloser> err(std::tmpfile());
    ASSERT_TRUE(err);
    CommandLineShell shell(err.get(), true, std::chrono::milliseconds(0));
    shell.SetTask("computing the transform");
    shell.BeginWaitCursor();
    // The line appears at once; wait for the thread that writes (and flushes) it,
    // looking at the file's size so as not to move the stream under it.
    const auto written = [&err] {
        struct stat info {};
        return ::fstat(::fileno(err.get()), &info) == 0 && info.st_size > 0;
    };
    for (int i = 0; i < 5000 && !written(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    shell.ShowProgress(37);
    shell.ShowProgress(100);
    // A named step replaces the task, and its percentages start afresh.
    shell.ShowProgressStep("Queue entry 2 of 3: hills_b.jpg");
    shell.ShowProgress(5);
    shell.EndWaitCursor();
    const std::string text = Contents(err.get());
    EXPECT_NE(text.find("ondulix-cli: computing the transform 37% ..."), std::string::npos) << text;
    EXPECT_NE(text.find("ondulix-cli: computing the transform 100% ..."), std::string::npos) << text;
    EXPECT_NE(text.find("ondulix-cli: Queue entry 2 of 3: hills_b.jpg ..."), std::string::npos) << text;
    EXPECT_NE(text.find("ondulix-cli: Queue entry 2 of 3: hills_b.jpg 5% ..."), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
}
