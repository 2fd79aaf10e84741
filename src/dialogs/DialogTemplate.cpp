/*
 * Turns the text of a template file into DialogTemplates, line by line. Each line is tokenised and
 * filler lines are skipped; a "dialog" line opens a new template, and a "control" line is appended
 * to the last one opened. The first bad line stops the parse and returns a result holding only an
 * error with its line number, so a caller gets either all dialogs or none. Find and RadioGroup
 * then work on the finished templates.
 */
#include "dialogs/DialogTemplate.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "dialogs/DataExchange.h"
#include "platform/ResourceText.h"

namespace {

// Keyword to kind; only an unquoted token that matches one of these names exactly, case included,
// becomes a kind.
constexpr std::array<std::pair<std::string_view, ControlKind>, 9> kKindNames = {{
    {"groupbox", ControlKind::GroupBox},
    {"static", ControlKind::Static},
    {"edit", ControlKind::Edit},
    {"radio", ControlKind::RadioButton},
    {"button", ControlKind::PushButton},
    {"defbutton", ControlKind::DefPushButton},
    {"listbox", ControlKind::ListBox},
    {"trackbar", ControlKind::Trackbar},
    {"icon", ControlKind::Icon},
}};

using Token = ResourceToken;

std::optional<int> Number(const Token& token) {
    // A quoted token is never a number, so 12 in quotes fails where 12 unquoted succeeds;
    // otherwise the rules of an integer edit apply.
    return token.quoted ? std::nullopt : ParseDialogInt(token.text);
}

std::optional<ControlKind> Kind(const Token& token) {
    for (const auto& [name, kind] : kKindNames) {
        if (!token.quoted && token.text == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// Styles are the plain words after the text.
std::optional<std::vector<std::string>> Styles(const std::vector<Token>& tokens, std::size_t from) {
    std::vector<std::string> styles;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        // A quoted token among the styles fails the whole line rather than being skipped.
        if (tokens[i].quoted) {
            return std::nullopt;
        }
        styles.push_back(tokens[i].text);
    }
    return styles;
}

std::optional<DialogTemplate> ParseDialogLine(const std::vector<Token>& t) {
    // Keyword, id, width, height and caption make five tokens; styles are optional.
    if (t.size() < 5) {
        return std::nullopt;
    }
    const auto id = Number(t[1]);
    const auto cx = Number(t[2]);
    const auto cy = Number(t[3]);
    auto styles = Styles(t, 5);
    // The caption must be quoted and both sizes positive; the dialog id may be any integer.
    if (!id || !cx || !cy || !t[4].quoted || !styles || *cx <= 0 || *cy <= 0) {
        return std::nullopt;
    }
    DialogTemplate dialog;
    dialog.id = *id;
    dialog.cx = *cx;
    dialog.cy = *cy;
    dialog.caption = t[4].text;
    dialog.styles = std::move(*styles);
    return dialog;
}

std::optional<ControlTemplate> ParseControlLine(const std::vector<Token>& t) {
    if (t.size() < 8) {
        return std::nullopt;
    }
    // "-" stands for kNoControlId; a written id must be non-negative, so -1 cannot be given as a
    // plain number.
    const bool noId = !t[1].quoted && t[1].text == "-";
    const auto id = noId ? std::optional<int>(kNoControlId) : Number(t[1]);
    const auto kind = Kind(t[2]);
    std::array<std::optional<int>, 4> box = {Number(t[3]), Number(t[4]), Number(t[5]), Number(t[6])};
    auto styles = Styles(t, 8);
    // Position and size must all be non-negative integers, so a width or height of 0 passes.
    if (!id || (!noId && *id < 0) || !kind || !t[7].quoted || !styles ||
        !std::ranges::all_of(box, [](const auto& n) { return n.has_value() && *n >= 0; })) {
        return std::nullopt;
    }
    ControlTemplate control;
    control.id = *id;
    control.kind = *kind;
    control.x = *box[0];
    control.y = *box[1];
    control.cx = *box[2];
    control.cy = *box[3];
    control.text = t[7].text;
    control.styles = std::move(*styles);
    return control;
}

DialogTemplates Failure(int lineNumber, std::string_view what) {
    DialogTemplates result;
    result.error = "line " + std::to_string(lineNumber) + ": " + std::string(what);
    return result;
}

}  // namespace

bool ControlTemplate::HasStyle(std::string_view style) const {
    return std::ranges::find(styles, style) != styles.end();
}

const ControlTemplate* DialogTemplate::Find(int controlId) const {
    if (controlId == kNoControlId) {
        return nullptr;
    }
    const auto it = std::ranges::find(controls, controlId, &ControlTemplate::id);
    return it != controls.end() ? &*it : nullptr;
}

std::vector<int> DialogTemplate::RadioGroup(int radioId) const {
    std::vector<int> group;
    bool found = false;
    // For controls static, A (radio, group), B (radio), C (radio, group) and D with radioId B: the
    // static clears, A clears again and is pushed, B is pushed and sets found, and C's group style
    // then ends the loop, giving {A, B}. A non-radio control also ends a run.
    for (const ControlTemplate& control : controls) {
        const bool radio = control.kind == ControlKind::RadioButton;
        if (!radio || control.HasStyle("group")) {
            if (found) {
                break;
            }
            group.clear();
        }
        if (radio) {
            group.push_back(control.id);
            found = found || control.id == radioId;
        }
    }
    // When radioId never appeared, the run collected last is discarded.
    return found ? group : std::vector<int>();
}

const DialogTemplate* DialogTemplates::Find(int dialogId) const {
    const auto it = std::ranges::find(dialogs, dialogId, &DialogTemplate::id);
    return it != dialogs.end() ? &*it : nullptr;
}

DialogTemplates ParseDialogTemplates(std::string_view text) {
    DialogTemplates result;
    int lineNumber = 0;
    while (!text.empty()) {
        // A line runs up to the next '\n' or the end. After a final '\n' the loop ends without an
        // extra empty line, and a '\r' before the '\n' is left in the line for the tokeniser.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;

        const auto tokens = TokeniseResourceLine(line);
        if (!tokens) {
            return Failure(lineNumber, "unclosed quote or unknown escape");
        }
        // Filler lines still count toward the line numbers in error messages.
        if (IsResourceFiller(*tokens)) {
            continue;
        }
        const std::string& keyword = (*tokens)[0].text;
        if (keyword == "dialog") {
            auto dialog = ParseDialogLine(*tokens);
            if (!dialog) {
                return Failure(lineNumber, "expected: dialog <id> <width> <height> \"<caption>\" [style ...]");
            }
            // A dialog id seen before fails the whole file rather than replacing the earlier
            // template.
            if (result.Find(dialog->id) != nullptr) {
                return Failure(lineNumber, "dialog id used twice");
            }
            result.dialogs.push_back(std::move(*dialog));
        } else if (keyword == "control") {
            auto control = ParseControlLine(*tokens);
            if (!control) {
                return Failure(lineNumber,
                               "expected: control <id|-> <kind> <x> <y> <width> <height> \"<text>\" [style ...]");
            }
            if (result.dialogs.empty()) {
                return Failure(lineNumber, "control before any dialog");
            }
            // Find ignores kNoControlId, so any number of "-" controls may share a dialog, while
            // numbered ids must be unique within it.
            if (result.dialogs.back().Find(control->id) != nullptr) {
                return Failure(lineNumber, "control id used twice in one dialog");
            }
            result.dialogs.back().controls.push_back(std::move(*control));
        } else {
            return Failure(lineNumber, "unknown keyword");
        }
    }
    return result;
}

DialogTemplates LoadDialogTemplates(const std::string& path) {
    std::string error;
    // A read error is passed through as the result's error, without a line number.
    const auto text = ReadResourceFile(path, error);
    if (!text) {
        DialogTemplates result;
        result.error = error;
        return result;
    }
    return ParseDialogTemplates(*text);
}
