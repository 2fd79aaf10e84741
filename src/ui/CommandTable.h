#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's commands, key table, menu bars and toolbar as data, read from
// resources/commands.txt (format described at the top of that file). Plain C++:
// the Qt layer builds its actions, menus and toolbar from it.

// Who a command is offered to, in routing order.
enum class CommandOwner { View, Document, Frame, App };

// One command: its id and name, who handles it, its status prompt and tooltip.
struct CommandInfo {
    int id = 0;
    std::string name;                  // e.g. "ID_FILE_NEW"
    std::vector<CommandOwner> owners;  // in the order they are asked
    std::string prompt;                // status-bar text; empty when none
    std::string tooltip;               // text after the prompt's "\n"; empty when none
};

// One line of the key table: a key in portable spelling ("Ctrl+PgUp") and its command.
struct KeyBinding {
    std::string key;
    int id = 0;
};

// One line of a menu or of the toolbar; id 0 is a separator.
struct MenuLine {
    int id = 0;
    std::string text;  // menu item text, or toolbar icon name

    bool IsSeparator() const { return id == 0; }
};

// One menu of a menu bar.
struct Popup {
    std::string text;
    std::vector<MenuLine> lines;
};

// One menu bar (resource id 2 or 3).
struct MenuBar {
    int id = 0;
    std::vector<Popup> popups;
};

// The whole file, or the first error with its line number.
struct CommandTable {
    std::vector<CommandInfo> commands;
    std::vector<KeyBinding> keys;
    std::vector<MenuBar> menus;
    std::vector<MenuLine> toolbar;  // buttons: id and icon name
    std::string error;              // empty on success

    // The command with `id`, null when there is none.
    const CommandInfo* Find(int id) const;
    // The menu bar with `id`, null when there is none.
    const MenuBar* FindMenu(int id) const;
    // The keys of command `id`, in table order.
    std::vector<std::string> KeysOf(int id) const;
};

// A menu item's text split at its tab: the label and the key hint.
struct ItemText {
    std::string label;  // "&New"
    std::string hint;   // "<Ctrl+N>", "Ctrl+N" or empty
};
ItemText SplitItemText(std::string_view text);

// A key hint in portable key spelling: "<Ctrl+Pg Up>" gives "Ctrl+PgUp"; "" stays "".
std::string HintToPortableKey(std::string_view hint);

// Parses the text of a command file.
CommandTable ParseCommandTable(std::string_view text);
// Reads and parses a command file; a file that cannot be read is an error.
CommandTable LoadCommandTable(const std::string& path);
