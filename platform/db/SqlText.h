#pragma once
// Internal to the database layer: scanning SQL text.
#include <string_view>

namespace db::sqltext {

// When s[i] opens a string, a quoted name or a comment, the index just after
// it; otherwise i.
inline size_t SkipLiteral(std::string_view s, size_t i) {
    size_t n = s.size();
    char c = s[i];
    if (c == '\'' || c == '"') {
        ++i;
        while (i < n) {
            if (s[i] == c) {
                if (i + 1 < n && s[i + 1] == c) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return n;
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
        while (i < n && s[i] != '\n') ++i;
        return i;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
        size_t e = s.find("*/", i + 2);
        return e == std::string_view::npos ? n : e + 2;
    }
    return i;
}

}  // namespace db::sqltext
