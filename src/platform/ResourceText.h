#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The line format shared by the program's resource files (dialog templates,
// commands and menus): words and quoted texts separated by blanks, '#' starting
// a comment line. Quoted texts know the escapes \n, \" and \\, and \t where the file
// allows it.

// One word or quoted text of a line.
struct ResourceToken {
    std::string text;
    bool quoted = false;
};

// Splits one line into tokens; nullopt on an unclosed quote or an unknown escape.
std::optional<std::vector<ResourceToken>> TokeniseResourceLine(std::string_view line, bool allowTab = false);

// Whether a tokenised line carries nothing: empty or a comment.
bool IsResourceFiller(const std::vector<ResourceToken>& tokens);

// Reads a whole resource file of at most 1 MiB; nullopt with `error` set otherwise.
std::optional<std::string> ReadResourceFile(const std::string& path, std::string& error);
