/*
 * Parses the command file line by line into a CommandTable holding commands with their owners and
 * prompts, key bindings, menu bars of popups, and one toolbar. Each line is tokenised and blank or
 * comment lines are skipped. The rest go to a Parser that dispatches on the first word and
 * remembers the current section, so popup, item and button lines land in the menu or toolbar
 * opened last. Keys, items and buttons must name a command defined on an earlier line. The first
 * bad line ends parsing and yields a table holding only an error with its line number.
 */
#include "ui/CommandTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/ResourceText.h"

namespace {

using Tokens = std::vector<ResourceToken>;

constexpr std::array<std::pair<std::string_view, CommandOwner>, 4> kOwnerNames = {{
    {"view", CommandOwner::View},
    {"document", CommandOwner::Document},
    {"frame", CommandOwner::Frame},
    {"app", CommandOwner::App},
}};

// A positive command or menu id.
std::optional<int> Id(const ResourceToken& token) {
    int value = 0;
    const char* end = token.text.data() + token.text.size();
    // The whole unquoted token must be a number above zero. "12a" stops before the end, "0" and
    // "-3" are too small, and a value beyond int fails with result_out_of_range.
    const auto [stop, error] = std::from_chars(token.text.data(), end, value);
    if (token.quoted || error != std::errc() || stop != end || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<CommandOwner>> Owners(const ResourceToken& token) {
    if (token.quoted) {
        return std::nullopt;
    }
    std::vector<CommandOwner> owners;
    std::string_view rest = token.text;
    while (true) {
        // Splits at each comma, the last piece running to the end. "view,app" gives View then App,
        // keeping the order in which the owners are asked.
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const auto it = std::ranges::find(kOwnerNames, rest.substr(0, comma), &std::pair<std::string_view, CommandOwner>::first);
        // An unknown or empty piece (as in "view,") or an owner named twice rejects the whole
        // token.
        if (it == kOwnerNames.end() || std::ranges::find(owners, it->second) != owners.end()) {
            return std::nullopt;
        }
        owners.push_back(it->second);
        if (comma == rest.size()) {
            return owners;
        }
        rest.remove_prefix(comma + 1);
    }
}

std::optional<CommandInfo> ParseCommand(const Tokens& t) {
    // Takes four or five tokens: keyword, id, unquoted name, owners, and an optional quoted
    // prompt.
    if (t.size() < 4 || t.size() > 5 || t[2].quoted || (t.size() == 5 && !t[4].quoted)) {
        return std::nullopt;
    }
    const auto id = Id(t[1]);
    auto owners = Owners(t[3]);
    if (!id || !owners) {
        return std::nullopt;
    }
    CommandInfo command{*id, t[2].text, std::move(*owners), {}, {}};
    if (t.size() == 5) {
        const std::string& text = t[4].text;
        // The prompt's first line is the status text and the rest is the tooltip. "Open a
        // file\nOpen" gives prompt "Open a file" and tooltip "Open"; without a newline the tooltip
        // stays empty.
        const std::size_t newline = std::min(text.find('\n'), text.size());
        command.prompt = text.substr(0, newline);
        command.tooltip = newline < text.size() ? text.substr(newline + 1) : std::string();
    }
    return command;
}

// The parser's state: where the next menu or toolbar line goes.
class Parser {
public:
    // Handles one non-empty line; an error text on failure.
    std::string Line(const Tokens& t) {
        // A quoted first token is compared as kNone, which matches no keyword and so ends as
        // "unknown keyword".
        const std::string& keyword = t[0].quoted ? kNone : t[0].text;
        if (keyword == "command") return Command(t);
        if (keyword == "key") return Key(t);
        if (keyword == "menu") return Menu(t);
        if (keyword == "popup") return PopupLine(t);
        if (keyword == "item") return Item(t);
        if (keyword == "separator") return Separator(t);
        if (keyword == "toolbar") return Toolbar(t);
        if (keyword == "button") return Button(t);
        return "unknown keyword";
    }

    CommandTable Take() { return std::move(m_table); }

private:
    enum class Section { Commands, Menu, Toolbar };
    static inline const std::string kNone;

    std::string Command(const Tokens& t) {
        auto command = ParseCommand(t);
        if (!command) {
            return "expected: command <id> <NAME> <owner>[,<owner>...] [\"<prompt>\"]";
        }
        if (m_table.Find(command->id) != nullptr) {
            return "command id used twice";
        }
        m_table.commands.push_back(std::move(*command));
        return {};
    }

    std::string Key(const Tokens& t) {
        const auto id = t.size() == 3 && !t[1].quoted ? Id(t[2]) : std::nullopt;
        if (!id) {
            return "expected: key <keys> <id>";
        }
        // Only a command from an earlier line can be bound, so key lines must follow the command
        // lines they name.
        if (m_table.Find(*id) == nullptr) {
            return "key for an unknown command";
        }
        // Keys are compared by exact text; one command may still have several keys.
        const bool taken = std::ranges::any_of(m_table.keys, [&](const KeyBinding& k) { return k.key == t[1].text; });
        if (taken) {
            return "key bound twice";
        }
        m_table.keys.push_back({t[1].text, *id});
        return {};
    }

    std::string Menu(const Tokens& t) {
        const auto id = t.size() == 2 ? Id(t[1]) : std::nullopt;
        if (!id) {
            return "expected: menu <id>";
        }
        if (m_table.FindMenu(*id) != nullptr) {
            return "menu id used twice";
        }
        // The new bar is pushed before the section becomes Menu, so in that section menus.back()
        // always exists for popup and item lines.
        m_table.menus.push_back({*id, {}});
        m_section = Section::Menu;
        return {};
    }

    std::string PopupLine(const Tokens& t) {
        if (t.size() != 2 || !t[1].quoted) {
            return "expected: popup \"<text>\"";
        }
        if (m_section != Section::Menu) {
            return "popup outside a menu";
        }
        m_table.menus.back().popups.push_back({t[1].text, {}});
        return {};
    }

    std::string Item(const Tokens& t) {
        const auto id = t.size() == 3 && t[2].quoted ? Id(t[1]) : std::nullopt;
        if (!id) {
            return "expected: item <id> \"<text>\"";
        }
        return AddToMenu({*id, t[2].text});
    }

    std::string Separator(const Tokens& t) {
        if (t.size() != 1) {
            return "expected: separator";
        }
        // In the toolbar a separator is an empty MenuLine with id 0; anywhere else it must sit
        // inside a popup.
        if (m_section == Section::Toolbar) {
            m_table.toolbar.push_back({});
            return {};
        }
        return AddToMenu({});
    }

    std::string Toolbar(const Tokens& t) {
        if (t.size() != 1) {
            return "expected: toolbar";
        }
        if (m_toolbarSeen) {
            return "toolbar given twice";
        }
        m_toolbarSeen = true;
        m_section = Section::Toolbar;
        return {};
    }

    std::string Button(const Tokens& t) {
        const auto id = t.size() == 3 && !t[2].quoted ? Id(t[1]) : std::nullopt;
        if (!id) {
            return "expected: button <id> <icon>";
        }
        if (m_section != Section::Toolbar) {
            return "button outside the toolbar";
        }
        if (m_table.Find(*id) == nullptr) {
            return "button for an unknown command";
        }
        m_table.toolbar.push_back({*id, t[2].text});
        return {};
    }

    std::string AddToMenu(MenuLine line) {
        // Besides being in the Menu section, the current menu needs a popup to take the line. This
        // also rejects items and separators that appear before any menu.
        if (m_section != Section::Menu || m_table.menus.back().popups.empty()) {
            return "menu line outside a popup";
        }
        if (!line.IsSeparator() && m_table.Find(line.id) == nullptr) {
            return "menu item for an unknown command";
        }
        m_table.menus.back().popups.back().lines.push_back(std::move(line));
        return {};
    }

    CommandTable m_table;
    Section m_section = Section::Commands;
    bool m_toolbarSeen = false;
};

}  // namespace

// Returns the first match of a linear search. The pointer points into the vector and stays valid
// only until the vector reallocates.
const CommandInfo* CommandTable::Find(int id) const {
    const auto it = std::ranges::find(commands, id, &CommandInfo::id);
    return it != commands.end() ? &*it : nullptr;
}

const MenuBar* CommandTable::FindMenu(int id) const {
    const auto it = std::ranges::find(menus, id, &MenuBar::id);
    return it != menus.end() ? &*it : nullptr;
}

std::vector<std::string> CommandTable::KeysOf(int id) const {
    std::vector<std::string> result;
    for (const KeyBinding& binding : keys) {
        if (binding.id == id) {
            result.push_back(binding.key);
        }
    }
    return result;
}

ItemText SplitItemText(std::string_view text) {
    // Only the first tab splits: "&New\tCtrl+N" gives "&New" and "Ctrl+N", and any further tabs
    // stay in the hint.
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) {
        return {std::string(text), {}};
    }
    return {std::string(text.substr(0, tab)), std::string(text.substr(tab + 1))};
}

std::string HintToPortableKey(std::string_view hint) {
    // Angle brackets are stripped only as a pair around the whole hint.
    if (hint.size() >= 2 && hint.front() == '<' && hint.back() == '>') {
        hint = hint.substr(1, hint.size() - 2);
    }
    std::string key;
    for (std::size_t i = 0; i < hint.size(); ++i) {
        // "Pg Up" and "Pg Down" are spelt without the blank.
        if (hint[i] == ' ' && i >= 2 && hint.substr(i - 2, 2) == "Pg") {
            continue;
        }
        key += hint[i];
    }
    return key;
}

CommandTable ParseCommandTable(std::string_view text) {
    Parser parser;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        // Tab escapes are allowed here, so item texts can carry a tab before their key hint.
        const auto tokens = TokeniseResourceLine(text.substr(0, end), true);
        // The last line needs no newline, and a final newline adds no empty line.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Line numbers count from 1 and include blank and comment lines, so they match the file's
        // own lines.
        ++lineNumber;

        std::string error = !tokens ? "unclosed quote or unknown escape"
                                    : IsResourceFiller(*tokens) ? std::string() : parser.Line(*tokens);
        if (!error.empty()) {
            // Everything parsed before the bad line is dropped; only the error is returned.
            CommandTable failed;
            failed.error = "line " + std::to_string(lineNumber) + ": " + error;
            return failed;
        }
    }
    return parser.Take();
}

CommandTable LoadCommandTable(const std::string& path) {
    std::string error;
    const auto text = ReadResourceFile(path, error);
    if (!text) {
        CommandTable failed;
        failed.error = error;
        return failed;
    }
    return ParseCommandTable(*text);
}
