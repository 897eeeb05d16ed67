#pragma once

#include <tessera/localeservices.h>

#include <string>

namespace tessera {

/// The type of a value that travels beside a statement instead of in it.
enum class BoundValueType { Text, Integer, Real, Date, Time, DateTime };

/// The type's name as applications read it: "text", "integer", "real",
/// "date", "time" or "datetime".
const char *BoundValueTypeName(BoundValueType type);

/// A condition value for one "?" of a statement with placeholders.
///
/// Text holds every value in one plain form, whatever its type: a text as
/// the user gave it; a number in decimal notation without a "+" sign or
/// leading zeros ("10", "-650.0", "0.5e3"), which both SQL and JSON read; a
/// date "1995-12-31", a time "12:00:00", a date and time "1995-12-31 00:00:00".
/// The typed members hold the same value for the types they belong to.
struct BoundValue
{
    BoundValueType Type = BoundValueType::Text; ///< What the value is.
    std::string Text; ///< The value in its plain form.
    long long Integer = 0; ///< The number, for Integer.
    /// The number, for Real: the nearest double, so 0 for a number too small
    /// for a double (1e-400) and plus or minus infinity for one too large
    /// (1e400). Text holds it exactly, to every digit.
    double Real = 0;
    DateTimeValue DateTime; ///< The date and time, for Date, Time and DateTime.

    /// Equal in every member.
    friend bool operator==(const BoundValue &, const BoundValue &) = default;
};

/// How the build step writes condition values into the statement.
enum class ValueForm {
    Literals, ///< As SQL literals: the statement people read, store and print.
    Placeholders ///< As "?" with the values beside the statement, for running it.
};

} // namespace tessera
