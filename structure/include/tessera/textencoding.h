#pragma once

#include <string>
#include <string_view>

namespace tessera {

/// @file
/// Byte decoding of stored texts. Tessera holds every text as UTF-8; files
/// written by programs that use an 8-bit code page are taken for Windows-1252.

/// Whether the bytes are well-formed UTF-8: no overlong forms, no UTF-16
/// surrogates, nothing above U+10FFFF. Plain ASCII is valid.
bool IsValidUtf8(std::string_view bytes);

/// The Windows-1252 bytes as UTF-8. The five bytes the code page leaves
/// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
/// the same number, as Windows reads them, so no byte is lost.
std::string Cp1252ToUtf8(std::string_view bytes);

/// The bytes of a stored file as UTF-8: unchanged when they are valid UTF-8,
/// otherwise read as Windows-1252. A byte order mark is kept as it is.
std::string DecodeStoredText(std::string bytes);

} // namespace tessera
