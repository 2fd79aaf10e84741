#include "platform/ResourceText.h"

#include <fstream>
#include <sstream>

namespace {

// Largest resource file we read: the program's own are a few kilobytes.
constexpr std::streamoff kMaxResourceFileBytes = 1 << 20;

// A carriage return counts as blank, so a line ending in "\r" gives the same tokens as without it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The character an escape stands for; 0 for an unknown escape.
char Unescape(char c, bool allowTab) {
    switch (c) {
    case 'n': return '\n';
    // 0 is the rejection mark, so no escape can put a NUL character into a token.
    case 't': return allowTab ? '\t' : 0;
    case '"': return '"';
    case '\\': return '\\';
    default: return 0;
    }
}

}  // namespace

std::optional<std::vector<ResourceToken>> TokeniseResourceLine(std::string_view line, bool allowTab) {
    std::vector<ResourceToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
        } else if (line[i] == '"') {
            ResourceToken token{{}, true};
            for (++i;; ++i) {
                if (i >= line.size()) {
                    return std::nullopt;
                }
                if (line[i] == '"') {
                    ++i;
                    break;
                }
                if (line[i] == '\\') {
                    // A backslash as the last character finds nothing to escape, gives 0 and
                    // rejects the line.
                    const char c = ++i < line.size() ? Unescape(line[i], allowTab) : 0;
                    if (c == 0) {
                        return std::nullopt;
                    }
                    token.text += c;
                } else {
                    token.text += line[i];
                }
            }
            tokens.push_back(std::move(token));
        } else {
            const std::size_t start = i;
            // A bare token stops at a blank or a quote: a"b" gives bare "a", then quoted "b".
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '"') {
                ++i;
            }
            tokens.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return tokens;
}

bool IsResourceFiller(const std::vector<ResourceToken>& tokens) {
    // Only an unquoted first token starting with '#' marks a comment; a quoted "#x" is content.
    return tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with('#'));
}

std::optional<std::string> ReadResourceFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 when the size cannot be found; either failure returns before any byte is
    // read.
    if (size < 0 || size > kMaxResourceFileBytes) {
        error = "unreadable or oversized resource file " + path;
        return std::nullopt;
    }
    file.seekg(0, std::ios::beg);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
