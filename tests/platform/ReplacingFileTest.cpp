#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/ReplacingFile.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

void Put(ReplacingFile& file, const char* text) {
    ASSERT_EQ(std::fwrite(text, 1, std::strlen(text), file.Stream()), std::strlen(text));
}

std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// Every behaviour holds for the unnamed temporary and for the named fallback.
class ReplacingFileTest : public testing::TestWithParam<bool> {
protected:
    bool Anonymous() const { return GetParam(); }
    TempFolder folder;
};

std::string TemporaryKind(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Unnamed" : "Named";
}

}  // namespace

TEST_P(ReplacingFileTest, CommitPutsTheNewContentInPlaceOfTheOld) {
    const std::string target = folder.Path("a.bmp");
    WriteText(target, "old");
    ReplacingFile file(target, Anonymous());
    ASSERT_TRUE(file.Open());
    Put(file, "new content");
    EXPECT_EQ(Text(target), "old");  // untouched while the new file is written
    // The unnamed temporary is invisible; the fallback's name is short, in the same folder.
    EXPECT_EQ(folder.Names().size(), Anonymous() ? 1u : 2u);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Text(target), "new content");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.bmp"});
}

TEST_P(ReplacingFileTest, AFileNotCommittedIsRemovedAndTheTargetKept) {
    const std::string target = folder.Path("a.bmp");
    WriteText(target, "old");
    {
        ReplacingFile file(target, Anonymous());
        ASSERT_TRUE(file.Open());
        Put(file, "half");
    }
    EXPECT_EQ(Text(target), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.bmp"});
}

TEST_P(ReplacingFileTest, OpenFailsInAFolderThatDoesNotExist) {
    ReplacingFile file(folder.Path("missing/a.bmp"), Anonymous());
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_EQ(file.Refusal(), "");
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(folder.Names().empty());
}

TEST_P(ReplacingFileTest, ACommitThatCannotRenameRemovesTheTemporaryFile) {
    const std::string target = folder.Path("taken");
    ReplacingFile file(target, Anonymous());
    ASSERT_TRUE(file.Open());
    Put(file, "content");
    fs::create_directory(target);  // a file cannot be renamed over a folder
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

// The replacement keeps the permission bits the user gave the file; a new file
// gets what any new file gets.
TEST_P(ReplacingFileTest, PermissionBitsOfTheReplacedFileStay) {
    for (const unsigned mode : {0600u, 0640u, 0755u, 0200u}) {
        SCOPED_TRACE(mode);
        const std::string target = folder.Path("a.bmp");
        WriteText(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ReplacingFile file(target, Anonymous());
        ASSERT_TRUE(file.Open());
        Put(file, "new");
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ModeOf(target), mode);
        fs::remove(target);
    }
    const mode_t mask = ::umask(022);
    ReplacingFile file(folder.Path("new.bmp"), Anonymous());
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Commit());
    ::umask(mask);
    EXPECT_EQ(ModeOf(folder.Path("new.bmp")), 0644u);
}

// A symbolic link stays a link; the file it names (through other links, or not
// there yet) gets the new content.
TEST_P(ReplacingFileTest, WritesThroughSymbolicLinks) {
    fs::create_directory(folder.Path("real"));
    WriteText(folder.Path("real/a.bmp"), "old");
    fs::create_symlink("real/a.bmp", folder.Path("link.bmp"));
    fs::create_symlink(folder.Path("link.bmp"), folder.Path("chain.bmp"));
    fs::create_symlink("real/new.bmp", folder.Path("dangling.bmp"));
    const struct {
        const char* link;
        const char* file;
    } cases[] = {{"link.bmp", "real/a.bmp"}, {"chain.bmp", "real/a.bmp"}, {"dangling.bmp", "real/new.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ReplacingFile file(folder.Path(c.link), Anonymous());
        ASSERT_TRUE(file.Open());
        Put(file, c.link);
        ASSERT_TRUE(file.Commit());
        EXPECT_TRUE(fs::is_symlink(folder.Path(c.link)));
        EXPECT_EQ(Text(folder.Path(c.file)), c.link);
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"chain.bmp", "dangling.bmp", "link.bmp", "real"}));
}

// A target the user may not write, or that is no regular file, is refused with
// a reason before anything is created, and stays as it was.
TEST_P(ReplacingFileTest, ReadOnlyAndNonRegularTargetsAreRefused) {
    WriteText(folder.Path("locked.bmp"), "keep");
    ASSERT_EQ(::chmod(folder.Path("locked.bmp").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo(folder.Path("pipe.bmp").c_str(), 0644), 0);
    fs::create_directory(folder.Path("folder.bmp"));
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"locked.bmp", "the file is read-only"},
        {"pipe.bmp", "not a regular file"},
        {"folder.bmp", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplacingFile file(folder.Path(c.name), Anonymous());
        EXPECT_FALSE(file.Open());
        EXPECT_EQ(file.Refusal(), c.refusal);
        EXPECT_EQ(file.Stream(), nullptr);
    }
    EXPECT_EQ(Text(folder.Path("locked.bmp")), "keep");
    EXPECT_EQ(ModeOf(folder.Path("locked.bmp")), 0444u);
    EXPECT_TRUE(fs::is_fifo(folder.Path("pipe.bmp")));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder.bmp", "locked.bmp", "pipe.bmp"}));
}

// The temporary file's name does not grow with the target's.
TEST_P(ReplacingFileTest, NamesUpToTheSystemsLimitWork) {
    for (const std::size_t length : {246u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".bmp";
        ReplacingFile file(folder.Path(name), Anonymous());
        ASSERT_TRUE(file.Open());
        Put(file, "long");
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(Text(folder.Path(name)), "long");
        fs::remove(folder.Path(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacingFileTest, testing::Bool(), TemporaryKind);

// The unnamed temporary of a process killed while writing vanishes with it.
TEST(ReplacingFile, AKilledWriterLeavesNothingBehind) {
    TempFolder folder;
    const std::string target = folder.Path("a.bmp");
    WriteText(target, "old");
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ReplacingFile file(target);
        if (!file.Open()) {
            ::_exit(3);  // nothing written: the parent must not pass on that
        }
        std::fputs("half written", file.Stream());
        std::fflush(file.Stream());
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Text(target), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.bmp"});
}
