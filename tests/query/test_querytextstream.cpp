// The line-at-a-time reader of query texts: which texts it reads itself and
// which it hands over to the section index. What either reads is checked
// alike in the query file tests; here, that the fast way is really taken.
#include "querymodelsupport.h"
#include "querytextstream_p.h"

#include <tessera/exceptions.h>
#include <tessera/textroutines.h>

#include <gtest/gtest.h>

using namespace tessera;
using namespace tessera::testing;

namespace {

class QueryTextStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        structure = LoadDemoStructure();
        model.SetDbStruct(structure.get());
    }

    std::optional<QueryTextStream::Result> Read(const StringList &text)
    {
        QueryTextStream stream(model, model.Titles());
        for (const std::string &line : text)
            stream.Line(line);
        return stream.Finish();
    }

    StringList Written()
    {
        model.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/nested.qry");
        StringList text;
        model.SaveToStrings(text);
        return text;
    }

    std::unique_ptr<TOxDBStructure> structure;
    QueryModel model;
};

TEST_F(QueryTextStreamTest, ReadsWhatTheModelWrites)
{
    const StringList text = Written();
    const std::optional<QueryTextStream::Result> read = Read(text);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->HasTop);
    EXPECT_EQ(read->Top->Count(), model.RootBracket()->Count());
    EXPECT_EQ(read->Head.MainTableName, "CUSTOMER");
    EXPECT_EQ(read->Head.Description, model.Description());
    EXPECT_EQ(read->ResultFields.front(), "[RFields]");
}

// Each of these would read differently line by line than through the index.
TEST_F(QueryTextStreamTest, HandsOverTextsInAnyOtherOrder)
{
    const StringList written = Written();
    const auto at = [&written](const std::string &line) {
        return std::size_t(std::find(written.begin(), written.end(), line) - written.begin());
    };
    // The section of the header taken out, and put back before another
    // header (at the end when none is named, nowhere when "-").
    const auto moved = [&](const std::string &header, const std::string &before) {
        StringList text = written;
        const auto from = text.begin() + std::ptrdiff_t(at(header));
        auto to = from + 1;
        while (to != text.end() && (to->empty() || to->front() != '['))
            ++to;
        const StringList section(from, to);
        text.erase(from, to);
        if (before != "-")
            text.insert(before.empty() ? text.end() : std::find(text.begin(), text.end(), before),
                        section.begin(), section.end());
        return text;
    };
    struct Case
    {
        const char *name;
        StringList text;
    } cases[] = {
        { "rows_out_of_order", moved("[Row1.]", "") },
        { "row_before_the_top_row", moved("[Row2.1.]", "[Row]") },
        { "head_after_the_top_row", moved("[Main]", "") },
        { "titles_after_the_top_row", moved("[Titles]", "") },
        { "result_field_missing", moved("[RField2]", "-") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.text, written);
        EXPECT_FALSE(Read(c.text));
    }
}

// Shapes the model never writes but that keep to its order are read here,
// not handed over; test_queryfile.cpp checks that they read as the index
// reads them.
TEST_F(QueryTextStreamTest, ReadsUnusualShapesItself)
{
    const StringList written = Written();
    const auto at = [](StringList &text, const std::string &line) {
        return std::find(text.begin(), text.end(), line);
    };
    StringList noRows = written;
    noRows.erase(at(noRows, "[Row]"), noRows.end());
    std::optional<QueryTextStream::Result> read = Read(noRows);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->HasTop);
    ASSERT_TRUE(read->Top);
    EXPECT_EQ(read->Top->Count(), 0);
    EXPECT_EQ(read->ResultFields.front(), "[RFields]");

    StringList indented = written;
    indented.insert(at(indented, "[Description]") + 1, { "  indented", "\tafter a tab" });
    read = Read(indented);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Head.Description,
              (StringList { "  indented", "\tafter a tab",
                            "Customers named A, their payments and sellers", "Orders of 1996" }));
    EXPECT_EQ(read->Top->Count(), 4);

    StringList blankRow = written;
    const auto from = at(blankRow, "[Row2.1.]") + 1;
    blankRow.erase(from, std::find(from, blankRow.end(), "[Row2.2.]"));
    blankRow.insert(at(blankRow, "[Row2.2.]"), "");
    read = Read(blankRow);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Top->Count(), 4);
    EXPECT_EQ(read->Top->Rows(1)->AsBracket()->Count(), 1);
}

// A row error waits for the end: only then is it known that the index would
// not have read the rows in another order and failed elsewhere first.
TEST_F(QueryTextStreamTest, ErrorsComeAtTheEnd)
{
    StringList text = Written();
    *std::find(text.begin(), text.end(), "LinkType=1") = "LinkType=300";
    QueryTextStream stream(model, model.Titles());
    for (const std::string &line : text)
        EXPECT_NO_THROW(stream.Line(line));
    try {
        stream.Finish();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid link type 300 in section [Row2.]");
    }
}

} // namespace
