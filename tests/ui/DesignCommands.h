#pragma once

#include <string>
#include <vector>

// The program's menus, keys and toolbar as designed, written out independently of
// resources/commands.txt so that tests can hold the data file and the built
// menus to them. Id 0 is a separator.

namespace design {

struct Line {
    int id;
    std::string text;
};

struct Menu {
    std::string text;
    std::vector<Line> lines;
};

struct Key {
    std::string key;
    int id;
};

struct Prompt {
    int id;
    std::string prompt;
    std::string tooltip;
};

inline const Line kSeparator{0, ""};

// Menu 3, shown while a document window is active.
inline const std::vector<Menu> kDocumentMenu = {
    {"&File",
     {{57600, "&New\t<Ctrl+N>"}, {57601, "&Open...\t<Ctrl+O>"}, {57602, "&Close\t<Ctrl+F4>"},
      {57603, "&Save\t<Ctrl+S>"}, {57604, "Save &As..."}, kSeparator, {57607, "&Print...\t<Ctrl+P>"},
      {57609, "Print Pre&view"}, {57606, "P&rint Setup..."}, kSeparator, {57616, "Recent File"}, kSeparator,
      {57665, "E&xit\t<Alt+F4>"}}},
    {"&Edit ", {{57634, "&Copy\t<Ctrl+C>"}, {57637, "&Paste\t<Ctrl+V>"}, {32799, "Copy To Result\t<Ctrl+D>"}}},
    {"Fourier && &Colors",
     {{32774, "&Fourier Modifications\t<Enter>"}, {32796, "Fourier Queue ..."}, {32798, "Execute All Queues"},
      {32800, "Save Fourier Transform ..."}, {32801, "Ask Before Delete Saved Fourier Transform"}, kSeparator,
      {32775, "Undo Color\t<Ctrl+Z>"}, {32776, "&Color Change, Result/Original\t<Space>"}, kSeparator,
      {32802, "Set One Frequency"}}},
    {"&View",
     {{59392, "&Toolbar"}, {59393, "&Status Bar"}, kSeparator, {32778, "Prev Magn. \t<Ctrl+Pg Up>"},
      {32770, "&Fit to Window"}, {32771, "&100%"}, {32772, "&200%"}, {32773, "&400%"},
      {32777, "Next Magn. \t<Ctrl+Pg Down>"}, kSeparator, {32803, "Sp&ectrum"}}},  // Spectrum: added later
    {"&Window", {{57648, "&New Window"}, {57650, "&Cascade"}, {57651, "&Tile"}, {57649, "&Arrange Icons"}}},
    {"&Help", {{57664, "&About Ondulix..."}}},
};

// Menu 2, shown while no document window is active.
inline const std::vector<Menu> kFrameMenu = {
    {"&File",
     {{57600, "&New\tCtrl+N"}, {57601, "&Open...\tCtrl+O"}, kSeparator, {57606, "P&rint Setup..."}, kSeparator,
      {57616, "Recent File"}, kSeparator, {57665, "E&xit"}}},
    {"&View", {{59392, "&Toolbar"}, {59393, "&Status Bar"}}},
    {"&Help", {{57664, "&About Ondulix..."}}},
};

// Key table 2 in portable spelling; Enter is both the main key (Return) and the keypad's.
inline const std::vector<Key> kKeys = {
    {"Ctrl+C", 57634},      {"Ctrl+Ins", 57634},    {"Ctrl+D", 32799}, {"Ctrl+N", 57600},
    {"Ctrl+O", 57601},      {"Ctrl+P", 57607},      {"Ctrl+S", 57603}, {"Ctrl+V", 57637},
    {"Shift+Ins", 57637},   {"Ctrl+PgDown", 32777}, {"Ctrl+PgUp", 32778}, {"Return", 32774},
    {"Enter", 32774},       {"Space", 32776},       {"Ctrl+Z", 32775},
};

// Toolbar buttons in order.
inline const std::vector<int> kToolbar = {57600, 57601, 57603, 57604, 0, 57634, 57637, 0, 57607, 0, 32774, 32776};

// Status prompts and tooltips of the commands that have them.
inline const std::vector<Prompt> kPrompts = {
    {57600, "Create a new document", ""},
    {57601, "Open an existing document", ""},
    {57602, "Close the active document", ""},
    {57603, "Save the active document", ""},
    {57604, "Save the active document with a new name", ""},
    {57607, "Print the active document", ""},
    {57609, "Display full pages", ""},
    {57606, "Change the printer and printing options", ""},
    {57616, "Open this document", ""},
    {57665, "Quit the application; prompts to save documents", ""},
    {57634, "Copy the selection and puts it on the Clipboard", ""},
    {57637, "Insert Clipboard contents", ""},
    {32799, "", ""},
    {32774, "Fourier Operation Menu", "Fourier Operation Menu"},
    {32776, "Color Change, Result/Original", "Color Change, Result/Original"},
    {32802, "Set One Frequency", "Set One Frequency"},
    {32803, "Show the spectrum of the active picture in a window of its own", "View Spectrum"},
    {59392, "Show or hide the toolbar", ""},
    {59393, "Show or hide the status bar", ""},
    {57648, "Open another window for the active document", ""},
    {57650, "Arrange windows so they overlap", ""},
    {57651, "Arrange windows as non-overlapping tiles", ""},
    {57649, "Arrange icons at the bottom of the window", ""},
};

}  // namespace design
