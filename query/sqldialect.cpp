#include "sqldialect.h"

#include <cstdio>

namespace tessera {

namespace {

std::string Doubled(std::string_view text, char quote)
{
    std::string result;
    result.reserve(text.size() + 2);
    for (char c : text) {
        result += c;
        if (c == quote)
            result += quote;
    }
    return result;
}

} // namespace

std::string SqlDialect::EscapeString(std::string_view text) const
{
    return Doubled(text, '\'');
}

std::string SqlDialect::EscapeQuotedName(std::string_view text) const
{
    return Doubled(text, '"');
}

std::string SqlDialect::StringLiteral(std::string_view text) const
{
    return "'" + EscapeString(text) + "'";
}

std::string SqlDialect::DateTimeText(const DateTimeValue &value, int fieldType) const
{
    char buffer[32];
    if (fieldType == 9)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", value.Year, value.Month, value.Day);
    else if (fieldType == 10)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", value.Hour, value.Minute, value.Second);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", value.Year, value.Month,
                      value.Day, value.Hour, value.Minute, value.Second);
    return buffer;
}

std::shared_ptr<const SqlDialect> SqlDialect::Standard()
{
    static const auto standard = std::make_shared<const SqlDialect>();
    return standard;
}

} // namespace tessera
