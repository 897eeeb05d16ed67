// Malformed structure texts: each must fail with its exact message and leave
// the structure as it was, or read to a defined result; none may crash or hang.
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include "structuretestdata.h"

#include <gtest/gtest.h>
#include <random>

using namespace tessera;
using tessera::testing::DemoFile;
using tessera::testing::FileBytes;
using tessera::testing::LoadDemo;
using tessera::testing::WrittenText;

namespace {

// The demo file's text split into lines, the starting point for every damaged text.
StringList DemoLines()
{
    return SplitLines(FileBytes(DemoFile()));
}

// The demo text with the first line equal to `from` replaced by the lines of
// `to` (none removes it).
StringList ReplacedOnce(const std::string &from, const StringList &to)
{
    // A missing line is recorded as a failure, but the lines are still returned unchanged so the
    // row can run.
    StringList lines = DemoLines();
    const auto it = std::find(lines.begin(), lines.end(), from);
    EXPECT_NE(it, lines.end()) << from;
    if (it == lines.end())
        return lines;
    // erase returns the position of the next line, so the replacement lines land where the removed
    // line was, and an empty list just deletes it.
    const auto at = lines.erase(it);
    lines.insert(at, to.begin(), to.end());
    return lines;
}

struct BadText
{
    const char *name;
    StringList lines;
    std::string message;
    // Tells which of the two exception types the row must raise.
    bool conversion; // EConvertError rather than EDBSError
};

} // namespace

TEST(BadInput, FailingTextsKeepTheStructureAsItWas)
{
    // The literal's length of 12 keeps the NUL, so the line is FieldSize=2, NUL, 0. substr(10)
    // takes the value after "FieldSize=", NUL included, which shows the NUL survives inside a line
    // and into the message.
    const std::string nulValue = std::string("FieldSize=2\0", 12) + "0";
    const BadText rows[] = {
        { "version_not_a_number", ReplacedOnce("Version=1.23", { "Version=abc" }),
          "'abc' is not a valid floating point value", true },
        { "version_with_decimal_comma", ReplacedOnce("Version=1.23", { "Version=1,23" }),
          "'1,23' is not a valid floating point value", true },
        { "edit_type_missing", ReplacedOnce("EditType=0", {}), "'' is not a valid integer value",
          true },
        { "edit_type_text", ReplacedOnce("EditType=0", { "EditType=zero" }),
          "'zero' is not a valid integer value", true },
        { "edit_type_negative", ReplacedOnce("EditType=0", { "EditType=-1" }),
          "Invalid edit type -1", false },
        { "edit_type_beyond_a_byte", ReplacedOnce("EditType=2", { "EditType=256" }),
          "Invalid edit type 256", false },
        { "field_type_decimal", ReplacedOnce("FieldType=11", { "FieldType=11.0" }),
          "'11.0' is not a valid integer value", true },
        { "field_size_overflow", ReplacedOnce("FieldSize=20", { "FieldSize=99999999999" }),
          "'99999999999' is not a valid integer value", true },
        { "field_size_with_nul", ReplacedOnce("FieldSize=20", { nulValue }),
          "'" + nulValue.substr(10) + "' is not a valid integer value", true },
        { "applied_types_without_last_comma",
          ReplacedOnce("AppliedTypes=1,16,18,", { "AppliedTypes=1,16,18" }),
          "'' is not a valid integer value", true },
        { "applied_types_letter", ReplacedOnce("AppliedTypes=1,16,18,", { "AppliedTypes=1,x," }),
          "'x' is not a valid integer value", true },
        { "applied_types_beyond_cursor",
          ReplacedOnce("AppliedTypes=1,16,18,", { "AppliedTypes=1,23," }),
          "Invalid field type code 23", false },
        { "applied_types_negative", ReplacedOnce("AppliedTypes=1,16,18,", { "AppliedTypes=-1," }),
          "Invalid field type code -1", false },
        { "unknown_operator",
          ReplacedOnce("Operats=EqualTo,NotEqual", { "Operats=EqualTo,Equals" }),
          "Operator not found Equals", false },
        { "operator_in_other_letter_case",
          ReplacedOnce("Operats=EqualTo,NotEqual", { "Operats=equalto" }),
          "Operator not found equalto", false },
        { "link_to_missing_table", ReplacedOnce("Links=ORDERS,PARTS", { "Links=ORDERS,PART" }),
          "No such table PART", false },
        { "field_table_unknown", ReplacedOnce("TableName=VENDORS", { "TableName=VENDOR" }),
          "No such table VENDOR", false },
        { "field_table_key_missing", ReplacedOnce("TableName=VENDORS", {}), "No such table ",
          false },
        { "field_section_missing", ReplacedOnce("[Field:PARTS.Cost]", { "[Field:PARTS.Costs]" }),
          "No such table ", false },
        { "tables_section_missing", ReplacedOnce("[Tables]", { "[Tablez]" }),
          "No such table EMPLOYEE", false },
    };
    // Each row reads into a freshly loaded structure so failures do not carry over.
    for (const BadText &row : rows) {
        const auto structure = LoadDemo();
        try {
            structure->ReadStruct(row.lines);
            // Reached only when ReadStruct did not throw, which is itself a failure for these
            // rows.
            ADD_FAILURE() << row.name << " was read";
        } catch (const EConvertError &e) {
            EXPECT_TRUE(row.conversion) << row.name;
            EXPECT_EQ(e.Message(), row.message) << row.name;
        } catch (const EDBSError &e) {
            EXPECT_FALSE(row.conversion) << row.name;
            EXPECT_EQ(e.Message(), row.message) << row.name;
        }
        // Writing back must give the demo file byte for byte, which shows the failed read left
        // every table, field and link as it was.
        EXPECT_TRUE(WrittenText(*structure) == FileBytes(DemoFile())) << row.name;
        // The link graph must still work after the failure: the CUSTOMER to VENDORS path keeps its
        // 5 tables.
        EXPECT_EQ(structure->FindPath("CUSTOMER", "VENDORS").Count(), 5) << row.name;
    }
}

TEST(BadInput, NulInTheMiddleEndsTheText)
{
    std::string text = FileBytes(DemoFile());
    const std::string cut = "[Field:ORDERS.Terms]\r\nFieldName=Terms\r\n";
    const auto at = text.find(cut);
    ASSERT_NE(at, std::string::npos);
    // The NUL comes right after FieldName=Terms. Reading stops there, so the field gets no
    // TableName and the read fails with an empty table name.
    text.insert(at + cut.size(), 1, '\0');
    const auto structure = LoadDemo();
    try {
        structure->ReadStruct(SplitLines(text));
        ADD_FAILURE();
    } catch (const EDBSError &e) {
        EXPECT_EQ(e.Message(), "No such table ");
    }
    EXPECT_TRUE(WrittenText(*structure) == FileBytes(DemoFile()));

    // Before the fields the cut leaves a readable text without them.
    text = FileBytes(DemoFile());
    // A NUL before [Fields] cuts off every field section. The tables before it still read, so this
    // text succeeds.
    text.insert(text.find("[Fields]"), 1, '\0');
    // The structure left unchanged by the earlier failure is read into again, this time
    // successfully.
    structure->ReadStruct(SplitLines(text));
    EXPECT_EQ(structure->FieldCount(), 0);
    EXPECT_EQ(structure->TableCount(), 6);
}

TEST(BadInput, LoneCrAndLoneLfLineEndsReadAsCrLf)
{
    const std::string crlf = FileBytes(DemoFile());
    struct Row
    {
        const char *name;
        std::string text;
    } rows[] = {
        { "lone_cr", ReplaceAll(crlf, "\r\n", "\r") },
        { "lone_lf", ReplaceAll(crlf, "\r\n", "\n") },
        { "mixed", ReplaceAll(ReplaceAll(crlf, "]\r\n", "]\n"), "=\r\n", "=\r") },
    };
    for (const Row &row : rows) {
        TOxDBStructure structure;
        structure.ReadStruct(SplitLines(row.text));
        // The writer always uses CRLF, so every variant must come back as the original file.
        EXPECT_TRUE(WrittenText(structure) == crlf) << row.name;
    }
}

TEST(BadInput, UnterminatedQuotedItemTakesTheRestOfTheValue)
{
    TOxDBStructure structure;
    // With the closing quote missing, the second item takes everything after its opening quote,
    // comma included.
    structure.ReadStruct(ReplacedOnce(
        "Items=\"Visa\",\"American Express\",\"COD\",\"Cash\",\"Check\",\"Credit\",\"MC\"",
        { "Items=\"Visa\",\"American Express, COD" }));
    const TDSListEditor *list = structure.Fields(8)->ListEditor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Items, (StringList { "Visa", "American Express, COD" }));
    // Values keeps its seven entries, so the broken Items line affects nothing else.
    EXPECT_EQ(list->Values.size(), 7u);
}

TEST(BadInput, VeryLongLinesAreReadWhole)
{
    const std::string longName(2'000'000, 'n');
    const std::string longGarbage(1'000'000, '[');
    StringList lines = ReplacedOnce("DisplayName=EmplLastName", { "DisplayName=" + longName });
    lines.insert(lines.begin() + 4, longGarbage); // a header no one asks for
    // A final line of 500000 commas, then =, then 500000 double quotes.
    lines.push_back(std::string(500'000, ',') + "=" + std::string(500'000, '"'));
    TOxDBStructure structure;
    structure.ReadStruct(lines);
    EXPECT_TRUE(structure.Fields(0)->DisplayName == longName);
    // Version and the field count confirm that the rest of the file was still read past the huge
    // lines.
    EXPECT_EQ(structure.Version, 1.23);
    EXPECT_EQ(structure.FieldCount(), 11);

    // 300000 commas read as 300000 items, one for each comma.
    const std::string manyItems = "Items=" + std::string(300'000, ',');
    TOxDBStructure lists;
    lists.ReadStruct(ReplacedOnce(
        "Items=\"Visa\",\"American Express\",\"COD\",\"Cash\",\"Check\",\"Credit\",\"MC\"",
        { manyItems }));
    EXPECT_EQ(lists.Fields(8)->ListEditor()->Items.size(), 300'000u);
}

// Random damage to the demo text and random bytes: every text either reads or
// fails with one of the model's own exceptions, and a failure changes nothing.
TEST(BadInput, DeepGarbageNeverCrashes)
{
    const StringList demo = DemoLines();
    const std::string demoText = FileBytes(DemoFile());
    const std::string alphabet = "[]=,\" \t\r\n\0:.-0123456789abcAZ@";
    int failed = 0;
    int read = 0;
    // Each seed gives a repeatable text, and failures report the seed so a case can be reproduced.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::string text;
        // Every third seed uses random characters of up to 3999 bytes. Other seeds damage the demo
        // text between 1 and 12 times.
        if (seed % 3 == 0) {
            const std::size_t size = random() % 4000;
            for (std::size_t i = 0; i < size; ++i)
                text += alphabet[random() % alphabet.size()];
        } else {
            text = demoText;
            const int damage = 1 + int(random() % 12);
            for (int d = 0; d < damage; ++d) {
                const std::size_t at = random() % text.size();
                // Four kinds of damage: erase up to 39 bytes, insert one alphabet character,
                // overwrite a byte with any value, or copy a piece of up to 199 bytes from
                // elsewhere in the text.
                switch (random() % 4) {
                case 0:
                    text.erase(at, random() % 40);
                    break;
                case 1:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                case 2:
                    text[at] = char(random() % 256);
                    break;
                default:
                    text.insert(at, text.substr(random() % text.size(), random() % 200));
                }
            }
        }
        // Seeds 50, 100 and so on up to 300 are wrapped in seed × 100 brackets on each side, which
        // is 30000 of each for seed 300.
        if (seed % 50 == 0)
            text = std::string(seed * 100, '[') + text + std::string(seed * 100, ']');
        const auto structure = LoadDemo();
        try {
            // A text that reads must also write back without throwing.
            structure->ReadStruct(SplitLines(text));
            ++read;
            StringList lines;
            try {
                structure->WriteStruct(lines);
            } catch (const EDBSError &) {
                // only a field without a table cannot be written, and the
                // reader never leaves one
                ADD_FAILURE() << "seed " << seed;
            }
        } catch (const Exception &) {
            // A failed read must leave the demo structure exactly as it was loaded.
            ++failed;
            EXPECT_TRUE(WrittenText(*structure) == demoText) << "seed " << seed;
        }
    }
    // More than 20 of each outcome shows that the damage exercises both the reading path and the
    // failing path.
    EXPECT_GT(failed, 20);
    EXPECT_GT(read, 20);
}
