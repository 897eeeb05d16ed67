#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessera {

// Field type codes (TDSField::FieldType); the names are those of FieldTypeNames.
enum TFieldType : int {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
};

// A set of field type codes: bit n is set when code n belongs to the set.
using TFieldTypes = std::uint32_t;

constexpr int FieldTypeCount = ftCursor + 1; // codes 0 to 22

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
constexpr TFieldTypes NumericTypes = TypeBit(ftSmallint) | TypeBit(ftInteger) | TypeBit(ftWord)
    | TypeBit(ftFloat) | TypeBit(ftCurrency) | TypeBit(ftBCD) | TypeBit(ftAutoInc);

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
