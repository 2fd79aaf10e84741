/*
 * Stands in for a dialog's controls by keeping each control's state in maps keyed by control id,
 * so a dialog can run without windows. Ids that were never set read as defaults: empty text,
 * unchecked, no lines, selection -1, slider 0 and enabled.
 */
#include "cli/HeadlessControls.h"

namespace {

// Looks the id up without inserting, unlike operator[], so reads never create entries.
template <typename Map>
auto ValueOr(const Map& map, int id, typename Map::mapped_type fallback) {
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

std::string HeadlessControls::GetText(int id) const {
    return ValueOr(m_texts, id, std::string());
}

void HeadlessControls::SetText(int id, std::string_view text) {
    m_texts[id] = std::string(text);
}

bool HeadlessControls::IsChecked(int id) const {
    return ValueOr(m_checked, id, false);
}

void HeadlessControls::SetChecked(int id, bool checked) {
    m_checked[id] = checked;
}

int HeadlessControls::GetLineCount(int id) const {
    auto it = m_lines.find(id);
    return it == m_lines.end() ? 0 : static_cast<int>(it->second.size());
}

std::string HeadlessControls::GetLine(int id, int index) const {
    // An index outside the lines gives an empty string rather than throwing.
    if (index < 0 || index >= GetLineCount(id)) {
        return {};
    }
    return m_lines.at(id)[static_cast<std::size_t>(index)];
}

int HeadlessControls::AddLine(int id, std::string_view text) {
    // operator[] creates the list for a new id. The returned index is the new line's position, so
    // the third line added gives 2.
    auto& lines = m_lines[id];
    lines.emplace_back(text);
    return static_cast<int>(lines.size()) - 1;
}

void HeadlessControls::DeleteLine(int id, int index) {
    if (index >= 0 && index < GetLineCount(id)) {
        auto& lines = m_lines[id];
        lines.erase(lines.begin() + index);
    }
}

void HeadlessControls::ClearLines(int id) {
    m_lines[id].clear();
    // Clearing the lines also drops any selection to -1.
    m_selection[id] = -1;
}

int HeadlessControls::GetSelection(int id) const {
    return ValueOr(m_selection, id, -1);
}

void HeadlessControls::SetSelection(int id, int index) {
    // An index outside the lines is stored as -1, so selecting index 5 of 3 lines selects nothing.
    m_selection[id] = (index >= 0 && index < GetLineCount(id)) ? index : -1;
}

int HeadlessControls::GetSliderPosition(int id) const {
    return ValueOr(m_sliders, id, 0);
}

void HeadlessControls::SetSliderPosition(int id, int position) {
    m_sliders[id] = position;
}

void HeadlessControls::Enable(int id, bool enabled) {
    m_enabled[id] = enabled;
}

bool HeadlessControls::IsEnabled(int id) const {
    // An id never touched counts as enabled.
    return ValueOr(m_enabled, id, true);
}
