// Byte decoding of stored files: UTF-8 as it is, anything else as Windows-1252.
#include <tessera/textencoding.h>

#include <gtest/gtest.h>

using namespace tessera;

namespace {

struct Utf8Case
{
    const char *name;
    std::string bytes;
    bool valid;
};

// Runs of text that end in the middle, and the forms UTF-8 forbids.
const Utf8Case Utf8Cases[] = {
    { "empty", "", true },
    { "ascii_with_nul", std::string("A\0B", 3), true },
    { "two_byte_u_umlaut", "M\xC3\xBCller", true },
    { "three_byte_euro", "\xE2\x82\xAC", true },
    { "four_byte_highest_code_point", "\xF4\x8F\xBF\xBF", true },
    { "byte_order_mark", "\xEF\xBB\xBF[Main]", true },
    { "cp1252_u_umlaut", "M\xFCller", false },
    { "lone_continuation_byte", "\x80", false },
    { "sequence_cut_at_the_end", "ab\xE2\x82", false },
    { "lead_byte_followed_by_ascii", "\xC3" "A", false },
    { "overlong_two_byte_slash", "\xC0\xAF", false },
    { "overlong_three_byte", "\xE0\x80\xAF", false },
    { "overlong_four_byte", "\xF0\x80\x80\xAF", false },
    { "utf16_surrogate", "\xED\xA0\x80", false },
    { "above_highest_code_point", "\xF4\x90\x80\x80", false },
    { "lead_byte_f5", "\xF5\x80\x80\x80", false },
};

} // namespace

TEST(TextEncoding, Utf8Validity)
{
    for (const Utf8Case &c : Utf8Cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(TextEncoding, Windows1252ToUtf8)
{
    const struct
    {
        const char *name;
        std::string cp1252;
        std::string utf8;
    } cases[] = {
        { "ascii_unchanged", "Company=A\r\n", "Company=A\r\n" },
        { "latin1_half", "M\xFCller \xC4\xD6\xDC\xDF \xA0\xFF", "M\xC3\xBCller \xC3\x84\xC3\x96\xC3\x9C\xC3\x9F \xC2\xA0\xC3\xBF" },
        { "euro_and_quotes", "\x80 \x84\x93\x94", "\xE2\x82\xAC \xE2\x80\x9E\xE2\x80\x9C\xE2\x80\x9D" },
        { "last_of_the_0x80_block", "\x9F", "\xC5\xB8" },
        { "undefined_bytes_kept_as_controls", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.name;
        EXPECT_TRUE(IsValidUtf8(Cp1252ToUtf8(c.cp1252))) << c.name;
    }
}

TEST(TextEncoding, StoredTextIsDecodedAsAWhole)
{
    EXPECT_EQ(DecodeStoredText("Name=M\xC3\xBCller"), "Name=M\xC3\xBCller");
    EXPECT_EQ(DecodeStoredText("Name=M\xFCller"), "Name=M\xC3\xBCller");
    // One stray byte makes the whole file 8-bit: what looked like UTF-8
    // elsewhere in it is read as the two Windows-1252 characters it is there.
    EXPECT_EQ(DecodeStoredText("A=\xC3\xBC\r\nB=\xFC"), "A=\xC3\x83\xC2\xBC\r\nB=\xC3\xBC");
}
