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
    TOxQueryModel model;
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
