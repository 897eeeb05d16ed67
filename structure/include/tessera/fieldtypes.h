#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessera {

// A set of field type codes: bit n is set when code n belongs to the set.
using TFieldTypes = std::uint32_t;

constexpr int FieldTypeCount = 23; // codes 0 to 22

constexpr TFieldTypes TypeBit(int code) { return TFieldTypes(1) << code; }
constexpr bool HasType(TFieldTypes set, int code)
{
    return code >= 0 && code < 32 && (set & TypeBit(code)) != 0;
}

extern const std::array<std::string_view, FieldTypeCount> FieldTypeNames;
// Short names that the structure editor's type box lists ("Unknown" ... "Cursor").
extern const std::array<std::string_view, FieldTypeCount> FieldTypeEditorNames;

// Smallint, Integer, Word, Float, Currency, BCD, AutoInc: their templates lose
// their quotes when a condition is turned into SQL.
constexpr TFieldTypes NumericTypes = TypeBit(2) | TypeBit(3) | TypeBit(4) | TypeBit(6) | TypeBit(7)
    | TypeBit(8) | TypeBit(14);

enum class TDSNameKind {
    nkFieldName = 0,
    nkDisplayName = 1,
    nkFullName = 2,
    nkAliasName = 3,
    nkFilterDisplayName = 4,
    nkFilterFullName = 5,
};

// Value editor kinds (TDSField::EditType).
enum TDSEditType : std::uint8_t { etEdit = 0, etList = 1, etCustom = 2 };

// Join kinds (TDSLink::LinkType).
enum TDSLinkType : std::uint8_t { ltInner = 0, ltLeft = 1, ltRight = 2, ltFull = 3 };

} // namespace tessera
