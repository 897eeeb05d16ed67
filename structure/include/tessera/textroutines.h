#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tessera {

/// Lines of a stored text, in order. Texts are held as UTF-8; letter case is
/// compared for ASCII letters only.
using StringList = std::vector<std::string>;

/// Replaces section with the lines of the section "[name]", up to the next
/// line that starts with "[" after trimming. Sections are matched on the
/// trimmed header line, letter case counting. A missing header leaves section
/// empty; one trailing blank line of the section is dropped.
void ReadSection(const StringList &lines, std::string_view name, StringList &section);

/// The text after the "=" of the first line holding "=" whose text before
/// that "=" equals the key, ignoring ASCII letter case. Empty when there is none.
std::string KeyValue(const StringList &section, std::string_view key);

/// The text before the first "=", or empty when the line has none.
std::string EntryName(std::string_view line);

/// The text before the first c, or the whole text when it holds none.
std::string TextBefore(std::string_view text, char c);
/// The text after the first c, or empty when it holds none.
std::string TextAfter(std::string_view text, char c);
/// The source with every occurrence of the pattern replaced, left to right,
/// without rescanning the replacement. An empty pattern changes nothing.
std::string ReplaceAll(std::string_view source, std::string_view pattern,
                       std::string_view replacement);
/// How often c occurs in the text.
int CountChar(std::string_view text, char c);

/// Splits a Links, Operats, Items or Values value by the comma list rules:
/// items are separated by "," and by blanks and control characters; an item
/// in double quotes may hold them (inner quotes doubled), and one without its
/// closing quote runs to the end. A NUL ends the text.
StringList SplitCommaList(std::string_view text);
/// Every item in double quotes (inner quotes doubled), joined by ",".
std::string QuotedList(const StringList &items);
/// One entry of a name list: the name as it stands, or in double quotes when
/// the comma list rules would split, drop or change it (empty, a blank,
/// control character or comma inside, a leading double quote).
std::string NameListItem(const std::string &name);
/// Items joined by the separator as they are, without quoting.
std::string JoinList(const StringList &items, std::string_view separator = ",");

/// An ASCII decimal digit. Unlike std::isdigit, independent of the locale and
/// defined for every char, also the bytes of UTF-8 sequences.
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
/// The text without characters of codes 0 to 32 on both ends, as a view
/// into it.
std::string_view TrimmedView(std::string_view text);
/// Trims characters of codes 0 to 32 on both ends.
std::string Trim(std::string_view text);
/// Whether two texts are equal ignoring the letter case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
/// The text with ASCII letters in lower case; other bytes unchanged.
std::string LowerCase(std::string_view text);

/// A decimal integer with an optional sign after leading blanks. Throws
/// EConvertError "'TEXT' is not a valid integer value" for anything else, a
/// trailing blank included, or a value outside int.
int StrToInt(std::string_view text);
/// The length of the decimal number at the start of the text: an optional
/// sign, digits with an optional "." fraction (at least one digit in all),
/// an optional exponent; 0 when the text does not start with one. "1e" gives
/// 1: an exponent without digits is not part of the number.
std::size_t DecimalNumberLength(std::string_view text);
/// A decimal number in plain or exponent notation, "." as the decimal
/// separator whatever the locale, blanks around it allowed. Throws
/// EConvertError "'TEXT' is not a valid floating point value" for anything
/// else ("inf", "nan" and hexadecimal forms included) or a value out of range.
double StrToFloat(std::string_view text);
/// Shortest decimal text that reads back to the same value, "." as separator.
std::string FloatToStr(double value);

/// Splits a stored text into lines: a line ends at CR LF, a lone CR or a lone
/// LF, and a NUL character ends the text. A final line end adds no empty line.
StringList SplitLines(std::string_view text);
/// Lines as views into a text, which must outlive them.
using LineViews = std::vector<std::string_view>;
/// The lines of SplitLines as views into the text, which must outlive them: a
/// large text is split without a string per line.
LineViews SplitLineViews(std::string_view text);
/// Hands each line of SplitLines to lineFn, as a view into the text, without
/// making a list of them.
void ForEachLineView(std::string_view text, void (*lineFn)(void *context, std::string_view line),
                     void *context);
/// The same with any callable taking a std::string_view.
template<typename F> void ForEachLineView(std::string_view text, F &&f)
{
    ForEachLineView(
        text,
        [](void *context, std::string_view line) {
            (*static_cast<std::remove_reference_t<F> *>(context))(line);
        },
        &f);
}
/// Joins lines, each followed by CR LF, as stored files are written.
std::string JoinLines(const StringList &lines);

/// Reads a whole file in one piece, decoded by DecodeStoredText: bytes that
/// are not valid UTF-8 are read as Windows-1252. Throws Exception
/// `Cannot open file "NAME"` when it cannot be read or is a folder.
std::string ReadTextFromFile(const std::string &fileName);
/// Reads a file through a small buffer, in pieces of raw bytes (not
/// decoded) that end right after an LF, all but the last: every line of the
/// file lies whole in one piece. A piece is valid only during the call.
/// Reading stops when piece returns false, and so does the function. Throws
/// as ReadTextFromFile.
bool ReadFileInPieces(const std::string &fileName,
                      const std::function<bool(std::string_view piece)> &piece);
/// Reads a whole file as lines (SplitLines); the same errors.
StringList ReadLinesFromFile(const std::string &fileName);
/// Writes the lines as they are held, UTF-8, CR LF after each, through a
/// temporary file ("NAME.tmp~") in the same folder renamed over the target,
/// so a failed save never leaves a truncated file. Throws Exception
/// `Cannot create file "NAME"` on failure.
void WriteLinesToFile(const StringList &lines, const std::string &fileName);

} // namespace tessera
