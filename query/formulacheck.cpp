#include <tessera/formulacheck.h>

#include <array>
#include <tessera/exceptions.h>
#include <string_view>
#include <tessera/textroutines.h>

namespace tessera {

namespace {

// Words that begin another clause or statement. Function names that engines
// share with statements (REPLACE, LEFT, RIGHT) are not here: a formula needs them.
constexpr std::array<std::string_view, 53> ForbiddenWords {
    "select",  "from",      "where",    "union",    "into",   "insert",   "update",    "delete",
    "drop",    "create",    "alter",    "truncate", "exec",   "execute",  "grant",     "revoke",
    "merge",   "call",      "group",    "order",    "having", "limit",    "offset",    "fetch",
    "join",    "intersect", "except",   "with",     "values", "set",      "declare",   "attach",
    "detach",  "pragma",    "vacuum",   "begin",    "commit", "rollback", "savepoint", "returning",
    "lock",    "unlock",    "shutdown", "copy",     "load",   "handler",  "reindex",   "analyze",
    "explain", "show",      "describe", "rename",   "use"
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'
        || static_cast<unsigned char>(c) >= 128;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c) || c == '$';
}

bool IsOperator(char c)
{
    return std::string_view("+-*/%=<>!|&^~.,").find(c) != std::string_view::npos;
}

// Returns the reason the formula cannot be one expression, or empty.
std::string FormulaFault(std::string_view f)
{
    int depth = 0;
    bool any = false;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        const char next = i + 1 < f.size() ? f[i + 1] : '\0';
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        any = true;
        if (static_cast<unsigned char>(c) < 32)
            return "line breaks and control characters are not allowed";
        if (c == ';')
            return "\";\" is not allowed";
        if ((c == '-' && next == '-') || (c == '/' && next == '*') || c == '#')
            return "comments are not allowed";
        if (c == '\\')
            return "backslashes are not allowed";
        if (c == '@') {
            size_t end = i + 1;
            while (end < f.size() && IsDigit(f[end]))
                ++end;
            const std::string_view digits = f.substr(i + 1, end - i - 1);
            if (digits.empty() || digits.find_first_not_of('0') == std::string_view::npos)
                return "\"@\" must be followed by a field number from 1";
            i = end;
            continue;
        }
        if (c == '\'' || c == '"') {
            size_t end = i + 1;
            for (;;) {
                if (end >= f.size())
                    return "a quoted text is not closed";
                if (f[end] == c) {
                    if (end + 1 < f.size() && f[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                if (f[end] == '\\')
                    return "backslashes are not allowed";
                ++end;
            }
            i = end + 1;
            continue;
        }
        if (IsDigit(c)) {
            while (i < f.size() && (IsDigit(f[i]) || f[i] == '.'))
                ++i;
            if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
                ++i;
                if (i < f.size() && (f[i] == '+' || f[i] == '-'))
                    ++i;
            }
            continue;
        }
        if (IsNameStart(c)) {
            size_t end = i;
            while (end < f.size() && IsNameChar(f[end]))
                ++end;
            const std::string_view word = f.substr(i, end - i);
            const std::string lower = LowerCase(word);
            for (std::string_view forbidden : ForbiddenWords) {
                if (lower == forbidden)
                    return "\"" + std::string(word) + "\" is not allowed";
            }
            i = end;
            continue;
        }
        if (c == '(') {
            ++depth;
            ++i;
            continue;
        }
        if (c == ')') {
            if (--depth < 0)
                return "parentheses are not balanced";
            ++i;
            continue;
        }
        if (IsOperator(c)) {
            ++i;
            continue;
        }
        return "\"" + std::string(1, c) + "\" is not allowed";
    }
    if (!any)
        return "the formula is empty";
    if (depth != 0)
        return "parentheses are not balanced";
    return {};
}

} // namespace

void CheckFormula(const std::string &formula, const std::string &fieldName)
{
    const std::string fault = FormulaFault(formula);
    if (!fault.empty())
        throw Exception("Invalid formula of result field \"" + fieldName + "\": " + fault);
}

void CheckResultFieldName(const std::string &name)
{
    for (char c : name) {
        if (!IsNameChar(c))
            throw Exception("Invalid name of result field \"" + name + "\"");
    }
}

} // namespace tessera
