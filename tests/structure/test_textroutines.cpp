// The text routines shared by every stored text: sections, keys, comma lists,
// conversions, line splitting and files.
#include <tessera/exceptions.h>
#include <tessera/textroutines.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tessera;

namespace {

// Holds the cases the section and key tests need. The header has blanks on both sides, there is a
// key with a leading blank, a key in lower case, a bare "Links" line and a value that contains
// "=". A line of blanks comes just before the next header.
const StringList SectionText = {
    "[Main]",    "Version=1.23", "  [Tables]  ", "CUSTOMER=Customers",
    "",          " Alias=X",     "alias=C",      "Links",
    "Links=A=B", "   ",          "[Next]",       "Key=1",
};

} // namespace

TEST(ReadSection, HeaderMatchesTrimmedLineAndSectionEndsAtNextHeader)
{
    // The section starts with a line of its own, so the check shows that ReadSection replaces the
    // list instead of appending to it.
    StringList section = { "left over" };
    ReadSection(SectionText, "Tables", section);
    // Lines are copied unchanged, blank ones included; only the one trailing
    // blank line is dropped.
    const StringList expected
        = { "CUSTOMER=Customers", "", " Alias=X", "alias=C", "Links", "Links=A=B" };
    EXPECT_EQ(section, expected);
}

TEST(ReadSection, HeaderLetterCaseCountsAndMissingSectionIsEmpty)
{
    StringList section = { "left over" };
    // Header matching counts letter case, so "tables" finds nothing, and the stale lines are still
    // cleared.
    ReadSection(SectionText, "tables", section);
    EXPECT_TRUE(section.empty());
    ReadSection(SectionText, "Nowhere", section);
    EXPECT_TRUE(section.empty());
}

TEST(ReadSection, OnlyOneTrailingBlankLineIsDropped)
{
    StringList section;
    // The "" line stays and only the final " " line is dropped. The second call shows the same
    // result when the text ends without a next header.
    ReadSection({ "[A]", "x=1", "", " ", "[B]" }, "A", section);
    EXPECT_EQ(section, (StringList { "x=1", "" }));
    ReadSection({ "[A]", "x=1", "", " " }, "A", section);
    EXPECT_EQ(section, (StringList { "x=1", "" }));
}

TEST(KeyValue, KeyRules)
{
    StringList section;
    // The rows below look keys up in the [Tables] section of SectionText.
    ReadSection(SectionText, "Tables", section);
    struct Row
    {
        const char *name;
        const char *key;
        const char *value;
    } rows[] = {
        { "key_ignores_letter_case", "ALIAS", "C" },
        { "blank_before_key_is_another_key", " Alias", "X" },
        { "bare_key_line_is_no_key", "Links", "A=B" },
        { "value_runs_from_first_equals", "CUSTOMER", "Customers" },
        { "missing_key_gives_empty", "Nothing", "" },
    };
    for (const Row &row : rows)
        EXPECT_EQ(KeyValue(section, row.key), row.value) << row.name;
    // The value keeps its leading and trailing blanks.
    EXPECT_EQ(KeyValue({ "Key=  padded " }, "Key"), "  padded ");
}

TEST(TextRoutines, SmallRoutines)
{
    // EntryName returns the text before the first "=" and an empty text when there is none.
    // TextBefore gives the whole text when the separator is missing, while TextAfter gives an
    // empty text.
    EXPECT_EQ(EntryName("A=B=C"), "A");
    EXPECT_EQ(EntryName("no equals"), "");
    EXPECT_EQ(TextBefore("a,b,c", ','), "a");
    EXPECT_EQ(TextBefore("abc", ','), "abc");
    EXPECT_EQ(TextAfter("a,b,c", ','), "b,c");
    EXPECT_EQ(TextAfter("abc", ','), "");
    EXPECT_EQ(ReplaceAll("@f = '@1'", "@f", "C.Company"), "C.Company = '@1'");
    // Each replacement is copied through without being searched again, so "aaa" gives six letters
    // and the loop ends.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa"); // replaced text is not scanned again
    EXPECT_EQ(ReplaceAll("aXa", "x", "y"), "aXa"); // letter case counts
    // An empty search text changes nothing.
    EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
    EXPECT_EQ(CountChar("@f between '@1' and '@2'", '@'), 3);
    EXPECT_EQ(CountChar("", '@'), 0);
    // The length 9 keeps the embedded NUL in the string. Trim strips tabs, blanks, NUL, CR and LF
    // from both ends.
    EXPECT_EQ(Trim(std::string("\t \0x y\r\n ", 9)), "x y");
    EXPECT_TRUE(SameText("Customer", "cUSTOMER"));
    EXPECT_FALSE(SameText("Customer", "Customers"));
}

// Blanks and commas both split an unquoted item. A quoted item runs to its closing quote, and a
// doubled quote inside it stands for one quote. A trailing comma adds no empty item. A NUL ends
// the list. An unclosed quote takes the rest of the text, and text after a closing quote starts a
// new item.
TEST(CommaList, SplitRules)
{
    struct Row
    {
        const char *name;
        std::string text;
        StringList items;
    } rows[] = {
        { "plain_names", "ORDERS,PARTS", { "ORDERS", "PARTS" } },
        { "blank_splits_unquoted_name", "New operation", { "New", "operation" } },
        { "two_commas_give_empty_item", "a,,b", { "a", "", "b" } },
        { "trailing_comma_adds_nothing", "a,", { "a" } },
        { "empty_text", "", {} },
        { "blanks_around_items", "  a ,\t b  ", { "a", "b" } },
        { "quoted_items", "\"Visa\",\"American Express\"", { "Visa", "American Express" } },
        { "doubled_quote_inside", "\"say \"\"hi\"\"\"", { "say \"hi\"" } },
        { "one_empty_quoted_item", "\"\"", { "" } },
        { "unterminated_quote_takes_rest", "\"abc,def", { "abc,def" } },
        { "unterminated_after_items", "\"a\",\"b c", { "a", "b c" } },
        { "text_after_closing_quote", "\"x\"y", { "x", "y" } },
        { "nul_ends_the_list", std::string("a,b\0,c", 6), { "a", "b" } },
        { "nul_first", std::string("\0a", 2), {} },
        { "quote_inside_unquoted_name", "a\"b", { "a\"b" } },
    };
    for (const Row &row : rows)
        EXPECT_EQ(SplitCommaList(row.text), row.items) << row.name;
}

// QuotedList quotes every item and doubles any quote inside it, so SplitCommaList gives back the
// same items, including empty ones and ones holding commas. JoinList joins with commas and adds no
// quotes.
TEST(CommaList, QuotedListWritesWhatSplitReadsBack)
{
    struct Row
    {
        const char *name;
        StringList items;
        const char *text;
    } rows[] = {
        { "no_items", {}, "" },
        { "one_empty_item", { "" }, "\"\"" },
        { "card_names", { "Visa", "American Express" }, "\"Visa\",\"American Express\"" },
        { "quote_doubled", { "5\" disk", "a,b" }, "\"5\"\" disk\",\"a,b\"" },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(QuotedList(row.items), row.text) << row.name;
        EXPECT_EQ(SplitCommaList(QuotedList(row.items)), row.items) << row.name;
    }
    EXPECT_EQ(JoinList({ "a", "b", "c" }), "a,b,c");
}

// The whole text must be a decimal integer within the range of int. A leading sign or blank is
// accepted, but a trailing blank, a fraction, hex or an overflow is refused.
TEST(Conversion, IntegerTexts)
{
    struct Row
    {
        const char *text;
        int value;
    } good[] = { { "12", 12 },
                 { "-5", -5 },
                 { "+3", 3 },
                 { " 7", 7 },
                 { "-2147483648", -2147483648 },
                 { "2147483647", 2147483647 } };
    for (const Row &row : good)
        EXPECT_EQ(StrToInt(row.text), row.value) << row.text;
    // Each bad text raises EConvertError, whose message quotes the text back exactly.
    for (const char *text : { "", "12a", "1.5", "7 ", "2147483648", "-", "0x10" }) {
        try {
            StrToInt(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// StrToFloat always takes the dot as decimal point, so "1,23" is refused in any locale. Blanks
// around the number are accepted. Inf, nan, hex floats, a bare exponent and doubled signs are
// refused.
TEST(Conversion, FloatingPointTextsUseTheDotWhateverTheLocale)
{
    struct Row
    {
        const char *text;
        double value;
    } good[] = { { "1.23", 1.23 }, { " 1.2 ", 1.2 }, { "1e3", 1000 },
                 { ".5", 0.5 },    { "5.", 5 },      { "-0.25", -0.25 }, { "+2", 2 } };
    for (const Row &row : good)
        EXPECT_EQ(StrToFloat(row.text), row.value) << row.text;
    for (const char *text : { "", "1,23", "abc", "inf", "nan", "1e", "0x1p3", "1.2.3", "+-5", "-" }) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
    EXPECT_EQ(FloatToStr(1.23), "1.23");
    // FloatToStr writes enough digits for 0.1+0.2 to read back to the same double.
    EXPECT_EQ(StrToFloat(FloatToStr(0.1 + 0.2)), 0.1 + 0.2);
}

// CR, LF and CR LF each end one line, while LF followed by CR ends two. Nothing follows the final
// line end, so no empty last line is added. A NUL ends the whole text.
TEST(Lines, SplitAtEveryLineEndAndStopAtNul)
{
    struct Row
    {
        const char *name;
        std::string text;
        StringList lines;
    } rows[] = {
        { "cr_lf", "a\r\nb\r\n", { "a", "b" } },
        { "lone_cr_and_lone_lf", "a\rb\nc", { "a", "b", "c" } },
        { "lf_cr_is_two_line_ends", "a\n\rb", { "a", "", "b" } },
        { "empty_lines_kept", "a\r\n\r\n", { "a", "" } },
        { "empty_text", "", {} },
        { "nul_ends_text", std::string("a\r\nb\0c\r\nd", 9), { "a", "b" } },
        { "cr_at_the_very_end", "a\r", { "a" } },
        { "cr_cr_lf", "a\r\r\nb", { "a", "", "b" } },
        { "last_line_without_end", "a\r\nlast", { "a", "last" } },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(SplitLines(row.text), row.lines) << row.name;
        // The views of a whole text break at the same places.
        const LineViews views = SplitLineViews(row.text);
        EXPECT_EQ(StringList(views.begin(), views.end()), row.lines) << row.name;
    }
    // JoinLines puts CR LF after every line, the last included.
    EXPECT_EQ(JoinLines({ "a", "", "b" }), "a\r\n\r\nb\r\n");
}

// The folder name holds the random seed and the test name, and the folder is wiped before and
// after each test.
class LineFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("tessera_lines_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(LineFiles, WriteReplacesTheFileAndLeavesNoTemporary)
{
    const std::string file = (m_dir / "x.dbs").string();
    // Writes a first version so the second write must replace an existing file.
    WriteLinesToFile({ "old" }, file);
    WriteLinesToFile({ "[Main]", "Version=1.23" }, file);
    EXPECT_EQ(ReadLinesFromFile(file), (StringList { "[Main]", "Version=1.23" }));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "[Main]\r\nVersion=1.23\r\n");
    // The folder holds only the target, so WriteLinesToFile left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir),
                            std::filesystem::directory_iterator()),
              1);
}

// Pieces end right after an LF, so no line is ever cut: here lines cross
// every buffer boundary, and one is longer than the buffer.
TEST_F(LineFiles, FileReadInPiecesOfWholeLines)
{
    std::string bytes;
    // Line lengths cycle through 0 to 96 and the line ends mix LF with CR LF, so line ends fall at
    // many different offsets.
    for (int i = 0; bytes.size() < 700 * 1024; ++i)
        bytes += "Key" + std::to_string(i) + "=" + std::string(std::size_t(i % 97), 'v')
            + (i % 3 ? "\r\n" : "\n");
    // This 600 KiB line is longer than the read buffer, and the text ends without a line end.
    bytes += std::string(600 * 1024, 'x') + "\r\nlast line without an end";
    const std::string file = (m_dir / "big.qry").string();
    std::ofstream(file, std::ios::binary) << bytes;

    std::string joined;
    int pieces = 0;
    EXPECT_TRUE(ReadFileInPieces(file, [&](std::string_view piece) {
        ++pieces;
        joined.append(piece);
        // Every piece but the last must end in LF, so a reader never gets a cut line.
        EXPECT_TRUE(joined.size() == bytes.size() || piece.back() == '\n');
        return true;
    }));
    EXPECT_EQ(joined, bytes);
    EXPECT_GT(pieces, 2);

    int calls = 0;
    // The callback returns true once and then false, so reading stops after two pieces and the
    // result is false.
    EXPECT_FALSE(ReadFileInPieces(file, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);

    const std::string empty = (m_dir / "empty.qry").string();
    std::ofstream(empty, std::ios::binary).flush();
    // An empty file reports success without calling the callback.
    EXPECT_TRUE(ReadFileInPieces(empty, [](std::string_view) {
        ADD_FAILURE() << "an empty file has no piece";
        return true;
    }));
}

TEST_F(LineFiles, FailuresNameTheFile)
{
    const std::string missing = (m_dir / "missing.dbs").string();
    // A missing file and a folder both fail with the name quoted in the message, both for reading
    // whole and for reading in pieces.
    for (const std::string &name : { missing, m_dir.string() }) {
        try {
            ReadLinesFromFile(name);
            ADD_FAILURE();
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\"");
        }
        try {
            ReadFileInPieces(name, [](std::string_view) { return true; });
            ADD_FAILURE();
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\"");
        }
    }
    // A folder in the target's place cannot be replaced; it must survive and
    // no temporary file may be left beside it.
    const std::string folder = (m_dir / "taken").string();
    std::filesystem::create_directory(folder);
    try {
        WriteLinesToFile({ "x" }, folder);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + folder + "\"");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Only the folder remains in the test directory, so the failed write left no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir),
                            std::filesystem::directory_iterator()),
              1);
    const std::string noFolder = (m_dir / "none" / "x.dbs").string();
    // Writing into a folder that does not exist throws as well.
    EXPECT_THROW(WriteLinesToFile({ "x" }, noFolder), Exception);
}
