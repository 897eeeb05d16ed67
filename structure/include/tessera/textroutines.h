#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera {

// Lines of a stored text, in order. Texts are held as UTF-8; letter case is
// compared for ASCII letters only.
using StringList = std::vector<std::string>;

// Sections are matched on the trimmed header line, letter case counting.
// The output is cleared; a missing header leaves it empty; one trailing blank
// line of the section is dropped.
void ReadSection(const StringList &lines, std::string_view name, StringList &section);

// The first line holding "=" whose text before that "=" equals the key,
// ignoring ASCII letter case; the text after it. Empty when there is none.
std::string KeyValue(const StringList &section, std::string_view key);

// The text before the first "=", or empty when the line has none.
std::string EntryName(std::string_view line);

std::string TextBefore(std::string_view text, char c);
std::string TextAfter(std::string_view text, char c);
std::string ReplaceAll(std::string_view source, std::string_view pattern,
                       std::string_view replacement);
int CountChar(std::string_view text, char c);

// Splits a Links, Operats, Items or Values value by the comma list rules.
StringList SplitCommaList(std::string_view text);
// Every item in double quotes (inner quotes doubled), joined by ",".
std::string QuotedList(const StringList &items);
// One entry of a name list: the name as it stands, or in double quotes when
// the comma list rules would split, drop or change it (empty, a blank,
// control character or comma inside, a leading double quote).
std::string NameListItem(const std::string &name);
// Items joined by "," as they are.
std::string JoinList(const StringList &items, std::string_view separator = ",");

// Trims characters of codes 0 to 32 on both ends.
std::string Trim(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view text);

// Conversions with the platform's wording on failure (EConvertError):
// "'%s' is not a valid integer value", "'%s' is not a valid floating point value".
// Numbers in stored texts always use "." as the decimal separator.
int StrToInt(std::string_view text);
double StrToFloat(std::string_view text);
// Shortest decimal text that reads back to the same value, "." as separator.
std::string FloatToStr(double value);

// Splits a stored text into lines: a line ends at CR LF, a lone CR or a lone
// LF, and a NUL character ends the text.
StringList SplitLines(std::string_view text);
// The same lines as views into the text, which must outlive them: a large
// text is split without a string per line.
using LineViews = std::vector<std::string_view>;
LineViews SplitLineViews(std::string_view text);
// Joins lines, each followed by CR LF, as stored files are written.
std::string JoinLines(const StringList &lines);

// Reads a whole file in one piece, decoded by DecodeStoredText: bytes that
// are not valid UTF-8 are read as Windows-1252. Throws Exception
// "Cannot open file \"NAME\"" when it cannot be read.
std::string ReadTextFromFile(const std::string &fileName);
// Reads a whole file as lines (SplitLines); the same errors.
StringList ReadLinesFromFile(const std::string &fileName);
// Writes the lines as they are held, UTF-8, (CR LF after each) through a temporary file in the same
// folder renamed over the target, so a failed save never leaves a truncated
// file. Throws Exception "Cannot create file \"NAME\"" on failure.
void WriteLinesToFile(const StringList &lines, const std::string &fileName);

} // namespace tessera
