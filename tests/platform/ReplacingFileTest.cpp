#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/ReplacingFile.h"
#include "support/TestFiles.h"

namespace {

void Put(ReplacingFile& file, const char* text) {
    ASSERT_EQ(std::fwrite(text, 1, std::strlen(text), file.Stream()), std::strlen(text));
}

std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(ReplacingFile, CommitPutsTheNewContentInPlaceOfTheOld) {
    TempFolder folder;
    const std::string target = folder.Path("a.bmp");
    WriteFileBytes(target, std::vector<std::uint8_t>{'o', 'l', 'd'});
    ReplacingFile file(target);
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), std::filesystem::path(target).parent_path());
    Put(file, "new content");
    EXPECT_EQ(Text(target), "old");  // untouched while the new file is written
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Text(target), "new content");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.bmp"});
}

TEST(ReplacingFile, AFileNotCommittedIsRemovedAndTheTargetKept) {
    TempFolder folder;
    const std::string target = folder.Path("a.bmp");
    WriteFileBytes(target, std::vector<std::uint8_t>{'o', 'l', 'd'});
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.Open());
        Put(file, "half");
    }
    EXPECT_EQ(Text(target), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.bmp"});
}

TEST(ReplacingFile, OpenFailsInAFolderThatDoesNotExist) {
    TempFolder folder;
    ReplacingFile file(folder.Path("missing/a.bmp"));
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(folder.Names().empty());
}

TEST(ReplacingFile, ACommitThatCannotRenameRemovesTheTemporaryFile) {
    TempFolder folder;
    const std::string target = folder.Path("taken");
    std::filesystem::create_directory(target);  // a file cannot be renamed over a folder
    ReplacingFile file(target);
    ASSERT_TRUE(file.Open());
    Put(file, "content");
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}
