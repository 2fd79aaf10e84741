/*
 * Converts between dialog members and control texts, one control at a time, inside a
 * CDataExchange. Each DDX_ step checks Failed and calls PrepareCtrl so a later DDV_ step or Fail
 * knows which control to focus. It then either writes the member into the control (loading) or
 * reads the control into the member (saving). DDV_ steps only judge on save and must follow the
 * DDX_ step of the same control. Numbers are parsed after trimming blanks and one leading '+', and
 * doubles are written with a '.' whatever the locale.
 */
#include "dialogs/DataExchange.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Shell.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    // Only space, tab, CR and LF count as blanks; other whitespace stays and makes the parse fail.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars takes no leading '+'; an edit may.
std::string_view DropPlus(std::string_view text) {
    // Drops one '+' only when something other than a sign follows: "+5" becomes "5", while "+",
    // "+-5" and "++5" are left as they are and then fail in from_chars.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

std::string FormatInt(int value) {
    return std::to_string(value);
}

}  // namespace

// An edit holding a number: written with `format`, read with `parse`; text
// that does not parse fails with `message` and leaves the member alone.
template <typename Number, typename Parse, typename Format>
static void ExchangeNumber(CDataExchange& dx, int id, Number& value, Parse parse, Format format,
                           std::string_view message) {
    // Once a step has failed, later steps leave both member and control untouched, so the message
    // shown is about the first bad control.
    if (dx.Failed()) {
        return;
    }
    dx.PrepareCtrl(id);
    if (!dx.SaveAndValidate()) {
        dx.Controls().SetText(id, format(value));
    } else if (const std::optional<Number> parsed = parse(dx.Controls().GetText(id))) {
        value = *parsed;
    } else {
        dx.Fail(message);
    }
}

void CDataExchange::Fail(std::string_view message) {
    ShowMessage(message, MessageButtons::Ok, MessageIcon::Exclamation);
    // An id of 0 means no control has been prepared in this exchange, so the focus is left where
    // it is.
    if (m_idLastControl != 0) {
        m_controls.SetFocus(m_idLastControl);
    }
    m_bFailed = true;
}

std::optional<int> ParseDialogInt(std::string_view text) {
    text = DropPlus(TrimBlanks(text));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed: "12x" stops at 'x' and is rejected, as are "" and a
    // value outside int, which from_chars reports as result_out_of_range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseDialogDouble(std::string_view text) {
    text = DropPlus(TrimBlanks(text));
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars accepts "inf" and "nan"; isfinite turns them away, so a member never receives a
    // non-finite number from an edit.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// to_chars, unlike printf, ignores the process locale, which a desktop
// program takes from the user: the edits always show a '.'.
std::string FormatDialogDouble(double value) {
    char buffer[64];
    // Uses digits10 (15) significant digits in general format, so 0.1 shows as "0.1" and 1e20 as
    // "1e+20". A conversion error yields an empty string.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                            std::numeric_limits<double>::digits10);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

void DDX_Text(CDataExchange& dx, int id, int& value) {
    ExchangeNumber(dx, id, value, ParseDialogInt, FormatInt, "Please enter an integer.");
}

void DDX_Text(CDataExchange& dx, int id, double& value) {
    ExchangeNumber(dx, id, value, ParseDialogDouble, FormatDialogDouble, "Please enter a number.");
}

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    if (dx.Failed()) {
        return;
    }
    dx.PrepareCtrl(id);
    if (dx.SaveAndValidate()) {
        value = dx.Controls().GetText(id);
    } else {
        dx.Controls().SetText(id, value);
    }
}

void DDX_Radio(CDataExchange& dx, std::span<const int> group, int& value) {
    if (dx.Failed() || group.empty()) {
        return;
    }
    // The first button stands for the whole group when a later range check fails and sets the
    // focus.
    dx.PrepareCtrl(group.front());
    if (dx.SaveAndValidate()) {
        // On save the first checked button in group order wins; -1 stays when none is checked.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (dx.Controls().IsChecked(group[i])) {
                value = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // On load, a value outside 0..size-1, such as -1, leaves every button unchecked.
    for (std::size_t i = 0; i < group.size(); ++i) {
        dx.Controls().SetChecked(group[i], static_cast<int>(i) == value);
    }
}

void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum) {
    if (dx.Failed() || !dx.SaveAndValidate() || (value >= minimum && value <= maximum)) {
        return;
    }
    dx.Fail("Please enter an integer between " + FormatInt(minimum) + " and " + FormatInt(maximum) + ".");
}

void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum) {
    if (dx.Failed() || !dx.SaveAndValidate() || (value >= minimum && value <= maximum)) {
        return;
    }
    dx.Fail("Please enter a number between " + FormatDialogDouble(minimum) + " and " +
            FormatDialogDouble(maximum) + ".");
}

void DDV_MaxChars(CDataExchange& dx, const std::string& value, int maxChars) {
    if (dx.Failed()) {
        return;
    }
    if (!dx.SaveAndValidate()) {
        // When loading, the limit goes to the last prepared control, so this call has to come
        // right after the DDX_Text of that edit.
        dx.Controls().SetTextLimit(dx.LastControl(), maxChars);
    } else if (value.size() > static_cast<std::size_t>(maxChars)) {
        dx.Fail("Please enter no more than " + FormatInt(maxChars) + " characters.");
    }
}
