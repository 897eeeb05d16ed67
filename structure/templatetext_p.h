#pragma once

// How an operation's SQL template is read, shared by the structure's check of
// a template and the query builder that fills it in: both must read the
// quoting exactly alike, or the check passes templates the builder reads
// otherwise.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessera {

enum class TemplatePiece : char { Plain, SingleQuoted, DoubleQuoted, Comment };

// Calls each(kind, begin, end, closed) for the consecutive pieces of a
// template: plain SQL, a string literal or a quoted name with its quotes (a
// doubled quote stays inside; an unclosed one runs to the end, and closed is
// false only for it), or a comment ("--" up to and with the line break, "/*"
// up to "*/"). The pieces cover the whole text, so whoever writes a template
// over rewrites it piece by piece and reads the quoting as the engine will.
template<typename Each> void ForEachTemplatePiece(std::string_view sql, Each each)
{
    std::size_t plain = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        std::size_t end = i;
        TemplatePiece kind = TemplatePiece::Plain;
        bool closed = true;
        if (c == '\'' || c == '"') {
            kind = c == '\'' ? TemplatePiece::SingleQuoted : TemplatePiece::DoubleQuoted;
            end = i + 1;
            for (;;) {
                const std::size_t close = sql.find(c, end);
                if (close == std::string_view::npos) {
                    end = sql.size();
                    closed = false;
                    break;
                }
                end = close + 1;
                if (end < sql.size() && sql[end] == c) {
                    ++end;
                    continue;
                }
                break;
            }
        } else if (c == '-' && next == '-') {
            kind = TemplatePiece::Comment;
            const std::size_t lineEnd = sql.find('\n', i + 2);
            end = lineEnd == std::string_view::npos ? sql.size() : lineEnd + 1;
        } else if (c == '/' && next == '*') {
            kind = TemplatePiece::Comment;
            const std::size_t close = sql.find("*/", i + 2);
            end = close == std::string_view::npos ? sql.size() : close + 2;
        } else {
            ++i;
            continue;
        }
        if (plain < i)
            each(TemplatePiece::Plain, plain, i, true);
        each(kind, i, end, closed);
        i = plain = end;
    }
    if (plain < sql.size())
        each(TemplatePiece::Plain, plain, sql.size(), true);
}

// The placeholder "@1" ... "@count" that starts at pos, or 0 when none does;
// end is left after its digits.
long long TemplatePlaceholderAt(std::string_view text, std::size_t pos, int count,
                                std::size_t &end);

// A numeric field's template loses its single quotes, so that "@f = '@1'"
// compares with a number. A quoted run that holds a placeholder together with
// other text ("like '@1%'") keeps them: without them it is no SQL, and the
// value in it is then written as text. Quotes in double-quoted names and
// comments go as before, so the parse of what remains does not change.
std::string NumericTemplate(std::string_view sql, int valueCount);

} // namespace tessera
