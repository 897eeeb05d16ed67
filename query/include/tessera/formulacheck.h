#pragma once

#include <string>
#include <vector>

namespace tessera {

/// The functions every formula may call, in upper case: side-effect-free
/// functions that SQLite, PostgreSQL and MariaDB all have.
/// - aggregates: AVG, COUNT, MAX, MIN, SUM;
/// - text: LENGTH, LOWER, UPPER, SUBSTR, TRIM, LTRIM, RTRIM, REPLACE;
/// - numbers: ABS, ROUND;
/// - nulls: COALESCE, NULLIF;
/// - conversion: CAST(... AS type), the type with its size if it has one
///   (DECIMAL(10,2)).
///
/// The engines agree on the names, not always on the results: MariaDB's
/// LENGTH counts bytes, the others characters. Applications allow more
/// through TQueryResult::AllowFunction.
const std::vector<std::string> &BuiltInFunctions();

/// Accepts a result field formula that can only be one expression of a SELECT
/// list: placeholders (@1, @2 ...), numbers, quoted strings, names, calls of
/// the allowed functions, operators, commas and balanced parentheses.
///
/// A name followed by "(" (blanks may stand between) is a call, taken only
/// when the name is on allowedFunctions, in any letter case. Not calls: the
/// words AND, OR, NOT, IN, WHEN, THEN, ELSE, CASE, BETWEEN, LIKE, IS and
/// DISTINCT before a parenthesis, and a type after AS in CAST. Refused: a
/// qualified call (schema.f(...)), a "(" after a quoted name ("f"(...), a call
/// on PostgreSQL and SQLite) or after any other operand, ";", comments,
/// unterminated quotes, unbalanced parentheses, backslashes and words that
/// start another clause, statement or subquery (SELECT, FROM, WHERE, UNION,
/// INTO, TABLE, EXISTS, ...).
///
/// Throws Exception "Invalid formula of result field "CAPTION": reason", for
/// a call "the function "NAME" is not allowed".
void CheckFormula(const std::string &formula, const std::string &caption,
                  const std::vector<std::string> &allowedFunctions);

/// A result field's Name goes unquoted into the SELECT list and ORDER BY, so it
/// must be one name: letters, digits, "_", "$" and characters outside ASCII.
/// Throws Exception "Invalid name of result field NAME".
void CheckResultFieldName(const std::string &name);

} // namespace tessera
