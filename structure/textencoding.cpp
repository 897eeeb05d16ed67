/*
 * Turns stored bytes into UTF-8. DecodeStoredText returns the text unchanged when IsValidUtf8
 * accepts it, and otherwise converts every byte as Windows-1252. The conversion uses a 32-entry
 * table for bytes 0x80 to 0x9F and maps 0xA0 to 0xFF to the same code point. AppendUtf8 writes one
 * to three bytes, which covers every value the table and Latin-1 produce.
 */
#include <tessera/textencoding.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace tessera {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the upper half is
// Latin-1 and maps to itself.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

void AppendUtf8(std::string &out, char32_t c)
{
    // Below 0x80 takes one byte, below 0x800 two, and anything else three; a four-byte form is
    // never needed here.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // Example: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // Stored texts are mostly ASCII: 32 bytes, then eight, at a time
        // until a high bit shows.
        constexpr std::uint64_t highBits = 0x8080808080808080u;
        // When a block shows a high bit, the byte-wise check resumes at that block's start, so
        // ASCII bytes before the high byte pass through the b < 0x80 branch.
        while (n - i >= 32) {
            std::uint64_t words[4];
            std::memcpy(words, bytes.data() + i, 32);
            if ((words[0] | words[1] | words[2] | words[3]) & highBits)
                break;
            i += 32;
        }
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if (word & highBits)
                break;
            i += 8;
        }
        if (i == n)
            break;
        const auto b = std::uint8_t(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // The bounds of the second byte rule out overlong forms, surrogates
        // (ED A0..BF) and code points above U+10FFFF (F4 90.. and up).
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        // Leads C0 and C1 could only start overlong forms, 80 to BF are continuation bytes, and F5
        // and up lie beyond Unicode, so all of them fail below.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid.
        if (n - i < std::size_t(length))
            return false;
        const auto second = std::uint8_t(bytes[i + 1]);
        // E0 80 80 fails as overlong and ED A0 80 as a surrogate.
        if (second < low || second > high)
            return false;
        for (int k = 2; k < length; ++k) {
            const auto next = std::uint8_t(bytes[i + std::size_t(k)]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += std::size_t(length);
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Reserves an eighth extra, because each high byte grows to two or three bytes.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto b = std::uint8_t(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            AppendUtf8(out, Cp1252High[b - 0x80]);
        else
            AppendUtf8(out, char32_t(b));
    }
    return out;
}

std::string DecodeStoredText(std::string bytes)
{
    // Pure ASCII is valid UTF-8, so it is returned as it is.
    if (IsValidUtf8(bytes))
        return bytes;
    return Cp1252ToUtf8(bytes);
}

} // namespace tessera
