#include <tessera/formulacheck.h>

#include <algorithm>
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

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'
        || static_cast<unsigned char>(c) >= 128;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c) || c == '$';
}

// Operators of two characters, read as one so that "<=" is not "<" without
// its right operand.
bool IsPairOperator(std::string_view two)
{
    static constexpr std::array<std::string_view, 8> pairs { "<=", ">=", "<>", "!=",
                                                              "==", "||", "<<", ">>" };
    return std::find(pairs.begin(), pairs.end(), two) != pairs.end();
}

bool IsOperator(char c)
{
    return std::string_view("+-*/%=<>!|&^~.,").find(c) != std::string_view::npos;
}

bool IsPrefixOperator(char c)
{
    return c == '-' || c == '+' || c == '~' || c == '!';
}

// Returns the reason the formula cannot be one expression, or empty.
//
// One result field must give one column: a comma outside parentheses would
// add a column, and a star standing as an operand ("*", "E.*") selects every
// column of a table. So operators are checked for an operand on each side,
// and a star is an operand only as the whole argument list of a function
// ("COUNT(*)"). Words are operands that may follow one another (CASE WHEN ...
// END, AND, NOT, CAST(... AS ...)); only symbols are checked for operands.
std::string FormulaFault(std::string_view f)
{
    const std::string missingOperand = "an operator needs an operand on each side";
    int depth = 0;
    bool any = false;
    bool expectOperand = true; // nothing yet, or an operator or "(" just read
    bool afterName = false; // the last token was a word (a "(" then opens a call)
    bool afterCallOpen = false; // the last token was the "(" of a function call
    size_t i = 0;
    const auto operand = [&] {
        expectOperand = false;
        afterName = false;
        afterCallOpen = false;
    };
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
            operand();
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
            operand();
            continue;
        }
        if (IsDigit(c) || (c == '.' && expectOperand && IsDigit(next))) {
            // The sign is an operator here; the number starts at a digit or ".".
            i += DecimalNumberLength(f.substr(i));
            operand();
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
            operand();
            afterName = true;
            continue;
        }
        if (c == '(') {
            ++depth;
            ++i;
            afterCallOpen = afterName;
            expectOperand = true;
            afterName = false;
            continue;
        }
        if (c == ')') {
            if (--depth < 0)
                return "parentheses are not balanced";
            // "f()" is a call without arguments; "(a +)" lacks an operand.
            if (expectOperand && !afterCallOpen)
                return missingOperand;
            ++i;
            operand();
            continue;
        }
        if (c == '*' && expectOperand) {
            // COUNT(*): the star alone between a call's parentheses.
            size_t close = i + 1;
            while (close < f.size() && (f[close] == ' ' || f[close] == '\t'))
                ++close;
            if (!afterCallOpen || close >= f.size() || f[close] != ')')
                return "\"*\" is not allowed as an operand";
            ++i;
            operand();
            continue;
        }
        if (IsOperator(c)) {
            if (c == ',' && depth == 0)
                return "\",\" is not allowed outside parentheses";
            const bool pair = IsPairOperator(f.substr(i, 2));
            if (expectOperand) {
                if (pair || !IsPrefixOperator(c))
                    return missingOperand;
            }
            i += pair ? 2 : 1;
            expectOperand = true;
            afterName = false;
            afterCallOpen = false;
            continue;
        }
        return "\"" + std::string(1, c) + "\" is not allowed";
    }
    if (!any)
        return "the formula is empty";
    if (depth != 0)
        return "parentheses are not balanced";
    if (expectOperand)
        return missingOperand;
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
    // Reserved words that engines do not take as a column name after "as"
    // (a result field captioned "Order" would give "as Order"), besides the
    // words that begin another clause or statement.
    static constexpr std::array<std::string_view, 37> ReservedNames {
        "all",     "and",     "as",      "between", "case",       "check",  "collate", "default",
        "distinct", "else",   "escape",  "exists",  "in",         "index",  "is",      "isnull",
        "not",     "nothing", "notnull", "null",    "on",         "or",     "primary", "references",
        "table",   "then",    "to",      "unique",  "using",      "when",   "constraint", "foreign",
        "by",      "asc",     "desc",    "end",     "natural"
    };
    const auto invalid = [&name] {
        return Exception("Invalid name of result field \"" + name + "\"");
    };
    for (char c : name) {
        if (!IsNameChar(c))
            throw invalid();
    }
    // "as 2" reads as a number to every engine, and "as 2x" is not a name to SQLite.
    if (!name.empty() && !IsNameStart(name.front()))
        throw invalid();
    const std::string lower = LowerCase(name);
    if (std::find(ReservedNames.begin(), ReservedNames.end(), lower) != ReservedNames.end()
        || std::find(ForbiddenWords.begin(), ForbiddenWords.end(), lower) != ForbiddenWords.end())
        throw invalid();
}

} // namespace tessera
