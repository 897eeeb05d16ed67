#include <tessera/formulacheck.h>

#include <algorithm>
#include <array>
#include <tessera/exceptions.h>
#include <string_view>
#include <tessera/textroutines.h>
#include <vector>

namespace tessera {

namespace {

// Words that begin another clause or statement. Function names that engines
// share with statements (REPLACE) are not here: a formula needs them. TABLE
// and EXISTS start subqueries without SELECT on PostgreSQL ("(TABLE t)").
constexpr std::array<std::string_view, 55> ForbiddenWords {
    "select",  "from",      "where",    "union",    "into",   "insert",   "update",    "delete",
    "drop",    "create",    "alter",    "truncate", "exec",   "execute",  "grant",     "revoke",
    "merge",   "call",      "group",    "order",    "having", "limit",    "offset",    "fetch",
    "join",    "intersect", "except",   "with",     "values", "set",      "declare",   "attach",
    "detach",  "pragma",    "vacuum",   "begin",    "commit", "rollback", "savepoint", "returning",
    "lock",    "unlock",    "shutdown", "copy",     "load",   "handler",  "reindex",   "analyze",
    "explain", "show",      "describe", "rename",   "use",    "table",    "exists"
};

// Words after which "(" opens a parenthesis, not a call.
constexpr std::array<std::string_view, 12> NonCallWords {
    "and", "or", "not", "in", "when", "then", "else", "case", "between", "like", "is", "distinct"
};

bool IsOneOf(std::string_view word, const auto &words)
{
    return std::any_of(words.begin(), words.end(),
                       [word](std::string_view name) { return SameText(word, name); });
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
//
// A function runs with the rights of the connection, and some write, wait or
// read files, so a call is taken only for a name on the allowed list. A call
// is a name followed by "(": the engines read a quoted name there as a call
// too (PostgreSQL's "lo_create"(0)), and a qualified name reaches functions
// of any schema, so both are refused. Inside CAST the words after AS name a
// type, whose "(" holds its size.
std::string FormulaFault(std::string_view f, const std::vector<std::string> &allowedFunctions)
{
    const std::string missingOperand = "an operator needs an operand on each side";
    enum class Token { None, Operator, Open, Word, Quoted, OtherOperand };
    // What each open parenthesis is, innermost last.
    enum class Paren { Group, Call, Cast };
    std::vector<Paren> parens;
    bool any = false;
    bool expectOperand = true; // nothing yet, or an operator or "(" just read
    bool afterCallOpen = false; // the last token was the "(" of a function call
    bool inType = false; // the words after AS in CAST(... AS type)
    Token last = Token::None;
    std::string_view lastText; // the last word, or the text of the last quoted name
    bool afterDot = false; // the last token was the operator "."
    bool lastQualified = false; // the last name followed a "."
    std::size_t nameStart = 0; // where the last name, with its qualifiers, starts
    std::size_t nameEnd = 0;
    size_t i = 0;
    const auto operand = [&](Token token) {
        expectOperand = false;
        afterCallOpen = false;
        afterDot = false;
        inType = inType && token == Token::Word;
        last = token;
    };
    const auto name = [&](std::size_t begin, std::size_t end) {
        lastQualified = afterDot;
        if (!lastQualified)
            nameStart = begin;
        nameEnd = end;
    };
    while (i < f.size()) {
        const char c = f[i];
        const char next = i + 1 < f.size() ? f[i + 1] : '\0';
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        any = true;
        // SQLite reads "x IN name" as membership in a whole table, one the
        // structure may not even describe: after IN only a list may follow.
        if (last == Token::Word && SameText(lastText, "in") && c != '(')
            return "\"" + std::string(lastText) + "\" must be followed by a list in parentheses";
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
            operand(Token::OtherOperand);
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
            lastText = f.substr(i + 1, end - i - 1);
            name(i, end + 1);
            i = end + 1;
            operand(c == '"' ? Token::Quoted : Token::OtherOperand);
            continue;
        }
        if (IsDigit(c) || (c == '.' && expectOperand && IsDigit(next))) {
            // The sign is an operator here; the number starts at a digit or ".".
            i += DecimalNumberLength(f.substr(i));
            operand(Token::OtherOperand);
            continue;
        }
        if (IsNameStart(c)) {
            size_t end = i;
            while (end < f.size() && IsNameChar(f[end]))
                ++end;
            const std::string_view word = f.substr(i, end - i);
            if (IsOneOf(word, ForbiddenWords))
                return "\"" + std::string(word) + "\" is not allowed";
            name(i, end);
            lastText = word;
            const bool startsType = !parens.empty() && parens.back() == Paren::Cast && SameText(word, "as");
            i = end;
            operand(Token::Word);
            inType = inType || startsType;
            continue;
        }
        if (c == '(') {
            Paren paren = Paren::Group;
            // After a keyword, or a type's size: DECIMAL(10,2).
            const bool call = last == Token::Word && !inType && !IsOneOf(lastText, NonCallWords);
            if (call) {
                if (lastQualified)
                    return "the qualified function name \""
                        + std::string(f.substr(nameStart, nameEnd - nameStart)) + "\" is not allowed";
                if (!IsOneOf(lastText, allowedFunctions))
                    return "the function \"" + std::string(lastText) + "\" is not allowed";
                paren = SameText(lastText, "cast") ? Paren::Cast : Paren::Call;
            } else if (last == Token::Quoted) {
                return "the quoted function name \"" + std::string(lastText) + "\" is not allowed";
            } else if (!expectOperand && last != Token::Word) {
                return "\"(\" right after an operand is not allowed";
            }
            parens.push_back(paren);
            ++i;
            afterCallOpen = paren != Paren::Group;
            expectOperand = true;
            afterDot = false;
            inType = false;
            last = Token::Open;
            continue;
        }
        if (c == ')') {
            if (parens.empty())
                return "parentheses are not balanced";
            parens.pop_back();
            // "f()" is a call without arguments; "(a +)" lacks an operand.
            if (expectOperand && !afterCallOpen)
                return missingOperand;
            ++i;
            operand(Token::OtherOperand);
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
            operand(Token::OtherOperand);
            continue;
        }
        if (IsOperator(c)) {
            if (c == ',' && parens.empty())
                return "\",\" is not allowed outside parentheses";
            const bool pair = IsPairOperator(f.substr(i, 2));
            if (expectOperand) {
                if (pair || !IsPrefixOperator(c))
                    return missingOperand;
            }
            i += pair ? 2 : 1;
            expectOperand = true;
            afterCallOpen = false;
            afterDot = c == '.';
            inType = false;
            last = Token::Operator;
            continue;
        }
        return "\"" + std::string(1, c) + "\" is not allowed";
    }
    if (!any)
        return "the formula is empty";
    if (!parens.empty())
        return "parentheses are not balanced";
    if (expectOperand)
        return missingOperand;
    return {};
}

} // namespace

const std::vector<std::string> &BuiltInFunctions()
{
    static const std::vector<std::string> functions {
        "AVG",  "COUNT", "MAX",     "MIN",   "SUM",   "LENGTH",   "LOWER",  "UPPER", "SUBSTR",
        "TRIM", "LTRIM", "RTRIM",   "REPLACE", "ABS", "ROUND",    "COALESCE", "NULLIF", "CAST",
    };
    return functions;
}

void CheckFormula(const std::string &formula, const std::string &caption,
                  const std::vector<std::string> &allowedFunctions)
{
    const std::string fault = FormulaFault(formula, allowedFunctions);
    if (!fault.empty())
        throw Exception("Invalid formula of result field \"" + caption + "\": " + fault);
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
