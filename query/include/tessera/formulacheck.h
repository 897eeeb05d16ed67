#pragma once

#include <string>

namespace tessera {

/// Accepts a result field formula that can only be one expression of a SELECT
/// list: placeholders (@1, @2 ...), numbers, quoted strings, names, function
/// calls, operators, commas and balanced parentheses. Rejects ";", comments,
/// unterminated quotes, unbalanced parentheses, backslashes and words that
/// start another clause or statement (SELECT, FROM, WHERE, UNION, INTO, ...).
/// Throws Exception "Invalid formula of result field NAME: reason".
void CheckFormula(const std::string &formula, const std::string &fieldName);

/// A result field's Name goes unquoted into the SELECT list and ORDER BY, so it
/// must be one name: letters, digits, "_", "$" and characters outside ASCII.
/// Throws Exception "Invalid name of result field NAME".
void CheckResultFieldName(const std::string &name);

} // namespace tessera
