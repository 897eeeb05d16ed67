#include <tessera/sqlkeywords.h>

#include <gtest/gtest.h>

namespace tessera {
namespace {

TEST(SqlKeywords, EachEnginesKeywordsInAnyCase)
{
    // SQLite, PostgreSQL and MariaDB words, and standard SQL's.
    for (const char *word : { "select", "ORDER", "Key", "user", "limit", "window", "pragma",
                              "ilike", "zerofill", "year" })
        EXPECT_TRUE(IsSqlKeyword(word)) << word;
    for (const char *word : { "", "orders", "customer", "name", "id", "selection" })
        EXPECT_FALSE(IsSqlKeyword(word)) << word;
}

} // namespace
} // namespace tessera
