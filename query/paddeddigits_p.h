#pragma once

namespace tessera {

// The digits of value zero-padded to Width, as printf's "%0*d" writes them
// (a minus sign counts towards the width). Dates are written by the
// hundred thousand in a large query, and parsing a printf format was most of
// their cost. Needs room for 11 characters at out; returns the end.
template<int Width> char *WritePadded(char *out, int value)
{
    static_assert(Width >= 1 && Width <= 9);
    constexpr int limit = [] {
        int l = 1;
        for (int i = 0; i < Width; ++i)
            l *= 10;
        return l;
    }();
    if (value >= 0 && value < limit) {
        // The usual case: exactly Width digits.
        for (int i = Width - 1; i >= 0; --i, value /= 10)
            out[i] = char('0' + value % 10);
        return out + Width;
    }
    int width = Width;
    unsigned magnitude = unsigned(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
        --width;
    }
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = n; i < width; ++i)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

} // namespace tessera
