#include <tessera/textroutines.h>

#include <tessera/exceptions.h>
#include <tessera/textencoding.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessera {

namespace {

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Codes 1 to 32: the comma list rules skip these but stop at a NUL.
bool IsSkippable(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

void ReadSection(const StringList &lines, std::string_view name, StringList &section)
{
    section.clear();
    std::string header;
    header.reserve(name.size() + 2);
    header += '[';
    header += name;
    header += ']';
    std::size_t i = 0;
    while (i < lines.size() && Trim(lines[i]) != header)
        ++i;
    if (i == lines.size())
        return;
    for (++i; i < lines.size(); ++i) {
        const std::string trimmed = Trim(lines[i]);
        if (!trimmed.empty() && trimmed.front() == '[')
            break;
        section.push_back(lines[i]);
    }
    if (!section.empty() && Trim(section.back()).empty())
        section.pop_back();
}

std::string KeyValue(const StringList &section, std::string_view key)
{
    for (const std::string &line : section) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key))
            return line.substr(eq + 1);
    }
    return {};
}

std::string EntryName(std::string_view line)
{
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
}

std::string TextBefore(std::string_view text, char c)
{
    const auto pos = text.find(c);
    return std::string(pos == std::string_view::npos ? text : text.substr(0, pos));
}

std::string TextAfter(std::string_view text, char c)
{
    const auto pos = text.find(c);
    return pos == std::string_view::npos ? std::string() : std::string(text.substr(pos + 1));
}

std::string ReplaceAll(std::string_view source, std::string_view pattern,
                       std::string_view replacement)
{
    if (pattern.empty())
        return std::string(source);
    std::string result;
    result.reserve(source.size());
    std::size_t from = 0;
    for (;;) {
        const auto pos = source.find(pattern, from);
        if (pos == std::string_view::npos)
            break;
        result.append(source.substr(from, pos - from));
        result.append(replacement);
        from = pos + pattern.size();
    }
    result.append(source.substr(from));
    return result;
}

int CountChar(std::string_view text, char c)
{
    int count = 0;
    for (char ch : text)
        count += ch == c ? 1 : 0;
    return count;
}

StringList SplitCommaList(std::string_view text)
{
    // A NUL ends the list as it ends the text everywhere else; without this an
    // embedded NUL would be neither skipped nor consumed.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);

    StringList items;
    std::size_t p = 0;
    const std::size_t n = text.size();
    auto skip = [&] {
        while (p < n && IsSkippable(text[p]))
            ++p;
    };
    skip();
    while (p < n) {
        std::string item;
        if (text[p] == '"') {
            // An item without its closing quote runs to the end of the text,
            // so nothing of what was stored is dropped.
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const std::size_t start = p;
            while (p < n && !IsBlankOrControl(text[p]) && text[p] != ',')
                ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        skip();
        if (p < n && text[p] == ',') {
            ++p;
            skip();
        }
    }
    return items;
}

std::string QuotedList(const StringList &items)
{
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += ',';
        result += '"';
        result += ReplaceAll(items[i], "\"", "\"\"");
        result += '"';
    }
    return result;
}

std::string NameListItem(const std::string &name)
{
    bool quote = name.empty() || name.front() == '"';
    for (char c : name)
        quote = quote || c == ',' || static_cast<unsigned char>(c) <= 32;
    return quote ? QuotedList({ name }) : name;
}

std::string JoinList(const StringList &items, std::string_view separator)
{
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += separator;
        result += items[i];
    }
    return result;
}

std::string_view TrimmedView(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Trim(std::string_view text)
{
    return std::string(TrimmedView(text));
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = LowerAscii(c);
    return result;
}

int StrToInt(std::string_view text)
{
    const auto fail = [&]() -> int {
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    };
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ')
        ++p;
    std::string_view digits = text.substr(p);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return fail();
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return fail();
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return fail();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return fail();
    return int(value);
}

std::size_t DecimalNumberLength(std::string_view text)
{
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    std::size_t mantissaDigits = 0;
    while (p < text.size() && IsDigit(text[p]))
        ++p, ++mantissaDigits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p]))
            ++p, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t e = p + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        std::size_t exponentDigits = 0;
        while (e < text.size() && IsDigit(text[e]))
            ++e, ++exponentDigits;
        if (exponentDigits > 0)
            p = e;
    }
    return p;
}

double StrToFloat(std::string_view text)
{
    const auto fail = [&]() -> double {
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    };
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);

    // Only plain decimal notation: from_chars alone would also take "inf",
    // "nan" and hexadecimal forms.
    if (t.empty() || DecimalNumberLength(t) != t.size())
        return fail();
    if (t.front() == '+')
        t.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    if (result.ec != std::errc() || result.ptr != t.data() + t.size())
        return fail();
    return value;
}

std::string FloatToStr(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

StringList SplitLines(std::string_view text)
{
    StringList lines;
    ForEachLineView(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void ForEachLineView(std::string_view text, void (*lineFn)(void *context, std::string_view line),
                     void *context)
{
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    const char *const end = text.data() + text.size();
    const char *start = text.data();
#if defined(__SSE2__)
    // Sixteen bytes are compared at once and every CR or LF among them is
    // taken in turn, instead of a memchr call or two per short line. A CR
    // ends a line, and takes the LF right after it along; an LF so taken is
    // passed over. The tail shorter than sixteen bytes goes to the loop below.
    {
        const __m128i lineFeed = _mm_set1_epi8('\n');
        const __m128i carriageReturn = _mm_set1_epi8('\r');
        const char *chunk = start;
        while (end - chunk >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chunk));
            auto mask = unsigned(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn))));
            for (; mask != 0; mask &= mask - 1) {
                const char *at = chunk + std::countr_zero(mask);
                if (at < start)
                    continue;
                lineFn(context, std::string_view(start, std::size_t(at - start)));
                start = *at == '\r' && at + 1 < end && at[1] == '\n' ? at + 2 : at + 1;
            }
            chunk += 16;
        }
    }
#endif
    // Lines are found with memchr for LF, then the line is searched for a
    // CR, which ends it early when it does not stand right before the LF; a
    // text without any CR needs no search per line.
    const bool hasCr = std::string_view(start, std::size_t(end - start)).find('\r')
        != std::string_view::npos;
    while (start < end) {
        const auto *lf = static_cast<const char *>(std::memchr(start, '\n', std::size_t(end - start)));
        const char *lineEnd = lf ? lf : end;
        const auto *cr = hasCr ? static_cast<const char *>(
                                     std::memchr(start, '\r', std::size_t(lineEnd - start)))
                               : nullptr;
        if (cr) {
            lineFn(context, std::string_view(start, std::size_t(cr - start)));
            start = cr + 1 == lf ? lf + 1 : cr + 1;
            continue;
        }
        lineFn(context, std::string_view(start, std::size_t(lineEnd - start)));
        start = lf ? lf + 1 : end;
    }
}

LineViews SplitLineViews(std::string_view text)
{
    LineViews lines;
    // Stored texts run to a few dozen characters a line; reserving for short
    // lines costs address space only, never touched.
    lines.reserve(text.size() / 8 + 1);
    ForEachLineView(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string JoinLines(const StringList &lines)
{
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

namespace {

// A folder opens like a file here but reads as nothing: taken for an empty
// text it would replace whatever the caller loads it into.
std::ifstream OpenForReading(const std::string &fileName)
{
    std::error_code ignored;
    std::ifstream in(fileName, std::ios::binary);
    if (!in || std::filesystem::is_directory(fileName, ignored))
        throw Exception("Cannot open file \"" + fileName + "\"");
    return in;
}

} // namespace

std::string ReadTextFromFile(const std::string &fileName)
{
    std::ifstream in = OpenForReading(fileName);
    // Sized once and read in one call: a large query file is then one
    // allocation, not a stream's buffer copied into a string.
    std::string text;
    std::error_code ignored;
    const auto size = std::filesystem::file_size(fileName, ignored);
    if (!ignored && size > 0) {
        text.resize(std::size_t(size));
        in.read(text.data(), std::streamsize(size));
        text.resize(std::size_t(in.gcount()));
    }
    // Whatever the size said, read to the end (a file that grew meanwhile).
    if (!in.eof()) {
        in.clear();
        char buffer[4096];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            text.append(buffer, std::size_t(in.gcount()));
    }
    if (in.bad())
        throw Exception("Cannot open file \"" + fileName + "\"");
    // Stored texts are UTF-8; one written in an 8-bit code page is read as
    // Windows-1252 rather than handed on as broken UTF-8.
    return DecodeStoredText(std::move(text));
}

bool ReadFileInPieces(const std::string &fileName,
                      const std::function<bool(std::string_view piece)> &piece)
{
    std::ifstream in = OpenForReading(fileName);
    // Small enough to stay in the cache and to cost few page faults, large
    // enough that a read per piece does not count; a longer line grows it.
    std::vector<char> buffer(std::size_t(256) * 1024);
    std::size_t held = 0;
    for (;;) {
        if (held == buffer.size())
            buffer.resize(buffer.size() * 2);
        in.read(buffer.data() + held, std::streamsize(buffer.size() - held));
        held += std::size_t(in.gcount());
        if (in.bad())
            throw Exception("Cannot open file \"" + fileName + "\"");
        const bool atEnd = !in;
        std::size_t cut = held;
        if (!atEnd) {
            while (cut > 0 && buffer[cut - 1] != '\n')
                --cut;
        }
        if (cut > 0 && !piece(std::string_view(buffer.data(), cut)))
            return false;
        std::memmove(buffer.data(), buffer.data() + cut, held - cut);
        held -= cut;
        if (atEnd)
            return true;
    }
}

StringList ReadLinesFromFile(const std::string &fileName)
{
    return SplitLines(ReadTextFromFile(fileName));
}

void WriteLinesToFile(const StringList &lines, const std::string &fileName)
{
    namespace fs = std::filesystem;
    const std::string tempName = fileName + ".tmp~";
    const auto fail = [&] {
        std::error_code ignored;
        fs::remove(tempName, ignored);
        throw Exception("Cannot create file \"" + fileName + "\"");
    };
    {
        std::ofstream out(tempName, std::ios::binary | std::ios::trunc);
        if (!out)
            fail();
        const std::string text = JoinLines(lines);
        out.write(text.data(), std::streamsize(text.size()));
        out.close();
        if (!out)
            fail();
    }
    std::error_code error;
    fs::rename(tempName, fileName, error);
    if (error)
        fail();
}

} // namespace tessera
