/*
 * Checks the command table read from the program's commands file against the hand-written design
 * data, and checks the parser on small inline texts. The program table is loaded once and shared
 * by the tests that compare menus, keys, toolbar, prompts and menu hints. The later tests call
 * ParseCommandTable directly on strings to cover item-text splitting, hint conversion,
 * line-numbered error messages and well-formed input. A parse failure is reported through the
 * table's error string, which the tests expect to be empty on success and to start with a
 * line-numbered message otherwise.
 */
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/DesignCommands.h"

namespace {

// Function-local static, so the file is read once on first use and every test sees the same table;
// the path relies on ONDULIX_RESOURCE_DIR being a string literal for the concatenation.
const CommandTable& ProgramTable() {
    static const CommandTable table = LoadCommandTable(ONDULIX_RESOURCE_DIR "/commands.txt");
    return table;
}

// Counts are asserted before indexing, so a length mismatch stops this helper before it reads past
// either vector; since ASSERT only returns from this void helper, the calling test still goes on
// to the next menu.
void ExpectMenuAsDesigned(int menuId, const std::vector<design::Menu>& expected) {
    const MenuBar* bar = ProgramTable().FindMenu(menuId);
    ASSERT_NE(bar, nullptr) << "menu " << menuId;
    ASSERT_EQ(bar->popups.size(), expected.size()) << "menu " << menuId;
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const Popup& popup = bar->popups[p];
        EXPECT_EQ(popup.text, expected[p].text);
        ASSERT_EQ(popup.lines.size(), expected[p].lines.size()) << expected[p].text;
        for (std::size_t i = 0; i < popup.lines.size(); ++i) {
            EXPECT_EQ(popup.lines[i].id, expected[p].lines[i].id) << expected[p].text << " line " << i;
            EXPECT_EQ(popup.lines[i].text, expected[p].lines[i].text) << expected[p].text << " line " << i;
        }
    }
}

TEST(CommandTable, ProgramFileReads) {
    EXPECT_EQ(ProgramTable().error, "");
}

TEST(CommandTable, MenusAsDesigned) {
    ExpectMenuAsDesigned(3, design::kDocumentMenu);
    ExpectMenuAsDesigned(2, design::kFrameMenu);
}

TEST(CommandTable, KeysAsDesigned) {
    const auto& keys = ProgramTable().keys;
    ASSERT_EQ(keys.size(), design::kKeys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, design::kKeys[i].key) << "line " << i;
        EXPECT_EQ(keys[i].id, design::kKeys[i].id) << "line " << i;
    }
}

TEST(CommandTable, ToolbarAsDesigned) {
    std::vector<int> ids;
    for (const MenuLine& button : ProgramTable().toolbar) {
        ids.push_back(button.id);
        // A button must count as a separator exactly when its text is empty, matching the design's
        // use of id 0 with no text.
        EXPECT_EQ(button.IsSeparator(), button.text.empty()) << "button " << button.id;
    }
    // Whole-vector comparison, so order and separator positions must match too.
    EXPECT_EQ(ids, design::kToolbar);
}

TEST(CommandTable, PromptsAndTooltipsAsDesigned) {
    for (const design::Prompt& expected : design::kPrompts) {
        const CommandInfo* command = ProgramTable().Find(expected.id);
        ASSERT_NE(command, nullptr) << expected.id;
        EXPECT_EQ(command->prompt, expected.prompt) << expected.id;
        EXPECT_EQ(command->tooltip, expected.tooltip) << expected.id;
    }
}

// A hint in a menu names one of the command's keys, except the window system's own
// Close and Exit keys.
TEST(CommandTable, MenuHintsNameTheCommandsKeys) {
    for (const MenuBar& bar : ProgramTable().menus) {
        for (const Popup& popup : bar.popups) {
            for (const MenuLine& line : popup.lines) {
                // For example "&Copy\t<Ctrl+C>" yields hint "Ctrl+C", which must be among the keys
                // bound to 57634; items without a tab give an empty hint and are skipped.
                const std::string hint = HintToPortableKey(SplitItemText(line.text).hint);
                if (hint.empty() || line.id == 57602 || line.id == 57665) {
                    continue;
                }
                const auto keys = ProgramTable().KeysOf(line.id);
                EXPECT_NE(std::ranges::find(keys, hint), keys.end()) << line.text;
            }
        }
    }
}

TEST(CommandTable, ItemTextSplitsAtTheTab) {
    const ItemText withHint = SplitItemText("&Copy\t<Ctrl+C>");
    EXPECT_EQ(withHint.label, "&Copy");
    EXPECT_EQ(withHint.hint, "<Ctrl+C>");
    const ItemText plain = SplitItemText("Save &As...");
    EXPECT_EQ(plain.label, "Save &As...");
    EXPECT_EQ(plain.hint, "");
}

TEST(CommandTable, HintsBecomePortableKeys) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<Ctrl+Pg Up>", "Ctrl+PgUp"}, {"<Ctrl+Pg Down>", "Ctrl+PgDown"}, {"<Enter>", "Enter"},
        {"Ctrl+N", "Ctrl+N"},          {"<Alt+F4>", "Alt+F4"},            {"", ""},
    };
    for (const auto& [hint, key] : cases) {
        EXPECT_EQ(HintToPortableKey(hint), key) << hint;
    }
}

TEST(CommandTable, MalformedFilesNameTheirLine) {
    const std::string command = "command 10 ID_A view \"Prompt\\nTip\"\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"bogus 1\n", "line 1: unknown keyword"},
        {"command 10 ID_A somebody\n", "line 1: expected: command"},
        {"command 10 ID_A view,view\n", "line 1: expected: command"},
        {"command 0 ID_A view\n", "line 1: expected: command"},
        {command + command, "line 2: command id used twice"},
        {command + "key Ctrl+A 11\n", "line 2: key for an unknown command"},
        {command + "key Ctrl+A 10\nkey Ctrl+A 10\n", "line 3: key bound twice"},
        {command + "item 10 \"A\"\n", "line 2: menu line outside a popup"},
        {command + "menu 3\nitem 10 \"A\"\n", "line 3: menu line outside a popup"},
        {command + "menu 3\npopup \"&F\"\nitem 11 \"A\"\n", "line 4: menu item for an unknown command"},
        {command + "menu 3\nmenu 3\n", "line 3: menu id used twice"},
        {command + "button 10 icon\n", "line 2: button outside the toolbar"},
        {command + "toolbar\nbutton 11 icon\n", "line 3: button for an unknown command"},
        {command + "toolbar\ntoolbar\n", "line 3: toolbar given twice"},
        {command + "menu 3\npopup \"&F\n", "line 3: unclosed quote"},
        {command + "menu 3\npopup \"\\q\"\n", "line 3: unclosed quote or unknown escape"},
    };
    for (const auto& [text, error] : cases) {
        const CommandTable table = ParseCommandTable(text);
        // starts_with lets the message carry more detail after the line and reason.
        EXPECT_TRUE(table.error.starts_with(error)) << text << "gave: " << table.error;
        // A failed parse must leave no commands, not even the valid one before the bad line.
        EXPECT_TRUE(table.commands.empty()) << text;
    }
}

TEST(CommandTable, WellFormedLinesAreKept) {
    // Comment and blank lines are skipped; separators count as lines in popups and the toolbar
    // alike.
    const CommandTable table = ParseCommandTable(
        "# comment\n\ncommand 10 ID_A document,app \"Prompt\\nTip\"\nkey Ctrl+A 10\n"
        "menu 3\npopup \"&F\"\nitem 10 \"&A\\t<Ctrl+A>\"\nseparator\ntoolbar\nbutton 10 icon-a\nseparator\n");
    ASSERT_EQ(table.error, "");
    const CommandInfo* command = table.Find(10);
    ASSERT_NE(command, nullptr);
    // Owners keep the order written in the comma list.
    EXPECT_EQ(command->owners, (std::vector<CommandOwner>{CommandOwner::Document, CommandOwner::App}));
    EXPECT_EQ(command->prompt, "Prompt");
    EXPECT_EQ(command->tooltip, "Tip");
    EXPECT_EQ(table.KeysOf(10), std::vector<std::string>{"Ctrl+A"});
    ASSERT_EQ(table.menus.size(), 1U);
    ASSERT_EQ(table.menus[0].popups[0].lines.size(), 2U);
    EXPECT_EQ(table.menus[0].popups[0].lines[0].text, "&A\t<Ctrl+A>");
    EXPECT_TRUE(table.menus[0].popups[0].lines[1].IsSeparator());
    ASSERT_EQ(table.toolbar.size(), 2U);
    EXPECT_EQ(table.toolbar[0].text, "icon-a");
    EXPECT_TRUE(table.toolbar[1].IsSeparator());
}

TEST(CommandTable, MissingFileIsAnError) {
    // A missing file is reported through error rather than by throwing.
    EXPECT_NE(LoadCommandTable(ONDULIX_RESOURCE_DIR "/no-such-file.txt").error, "");
}

}  // namespace
