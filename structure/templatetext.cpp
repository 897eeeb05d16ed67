/*
 * Rewrites an SQL template for a numeric field. ForEachTemplatePiece splits the template into
 * plain text, quoted runs and comments. NumericTemplate strips single quotes piece by piece,
 * keeping those of a closed literal only when it mixes a placeholder with other text.
 * TemplatePlaceholderAt recognises "@n" with n from 1 to count.
 */
#include "templatetext_p.h"

#include <tessera/textroutines.h>

namespace tessera {

namespace {

void AppendWithoutSingleQuotes(std::string &out, std::string_view text)
{
    for (char c : text)
        if (c != '\'')
            out += c;
}

bool IsSpaceOrLineBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

long long TemplatePlaceholderAt(std::string_view text, std::size_t pos, int count,
                                std::size_t &end)
{
    // end is set even when no placeholder starts here.
    end = pos + 1;
    if (text[pos] != '@' || pos + 1 >= text.size() || !IsDigit(text[pos + 1]))
        return 0;
    long long number = 0;
    while (end < text.size() && IsDigit(text[end])) {
        // Digits beyond a million are consumed but no longer added, so a long run cannot overflow
        // and then fails the range test; "@12" with count 5 gives 0 with end after the "2".
        if (number < 1000000)
            number = number * 10 + (text[end] - '0');
        ++end;
    }
    return number >= 1 && number <= count ? number : 0;
}

std::string NumericTemplate(std::string_view sql, int valueCount)
{
    std::string out;
    out.reserve(sql.size());
    ForEachTemplatePiece(sql, [&](TemplatePiece kind, std::size_t begin, std::size_t end,
                                  bool closed) {
        const std::string_view piece = sql.substr(begin, end - begin);
        // An unclosed single-quoted literal is treated like plain text and loses its quotes.
        if (kind != TemplatePiece::SingleQuoted || !closed) {
            AppendWithoutSingleQuotes(out, piece);
            return;
        }
        // The literal without its outer quotes.
        const std::string_view run = piece.substr(1, piece.size() - 2);
        bool placeholder = false;
        bool otherText = false;
        for (std::size_t k = 0; k < run.size();) {
            std::size_t next = k;
            if (TemplatePlaceholderAt(run, k, valueCount, next) != 0) {
                placeholder = true;
                k = next;
                continue;
            }
            otherText = otherText || !IsSpaceOrLineBreak(run[k]);
            ++k;
        }
        // "'@1%'" keeps its quotes, while "' @1 '" becomes " @1 ", since only spaces stand beside
        // the placeholder.
        if (placeholder && otherText)
            out += piece;
        else
            AppendWithoutSingleQuotes(out, run);
    });
    return out;
}

} // namespace tessera
