#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessera {

/// @file
/// Field type codes, their names and sets of them, name kinds, editor and
/// join kinds.

/// Field type codes (TDSField::FieldType); the names are those of FieldTypeNames.
enum TFieldType : int {
    ftUnknown, ///< Unknown or not read.
    ftString, ///< Text of a fixed maximum length.
    ftSmallint, ///< 16-bit integer.
    ftInteger, ///< 32-bit integer.
    ftWord, ///< 16-bit unsigned integer.
    ftBoolean, ///< True or false.
    ftFloat, ///< Floating-point number.
    ftCurrency, ///< Money amount.
    ftBCD, ///< Exact decimal number.
    ftDate, ///< Date.
    ftTime, ///< Time of day.
    ftDateTime, ///< Date and time of day.
    ftBytes, ///< Fixed-length bytes.
    ftVarBytes, ///< Variable-length bytes.
    ftAutoInc, ///< Integer the database numbers itself.
    ftBlob, ///< Binary object.
    ftMemo, ///< Long text.
    ftGraphic, ///< Picture.
    ftFmtMemo, ///< Formatted long text.
    ftParadoxOle, ///< OLE object (Paradox).
    ftDBaseOle, ///< OLE object (dBASE).
    ftTypedBinary, ///< Typed binary object.
    ftCursor, ///< Cursor.
};

/// A set of field type codes: bit n is set when code n belongs to the set.
using TFieldTypes = std::uint32_t;

constexpr int FieldTypeCount = ftCursor + 1; ///< Codes 0 to 22.

/// The set holding only that code (0 to 31).
constexpr TFieldTypes TypeBit(int code) { return TFieldTypes(1) << code; }
/// Whether the code belongs to the set; false for codes outside 0 to 31.
constexpr bool HasType(TFieldTypes set, int code)
{
    return code >= 0 && code < 32 && (set & TypeBit(code)) != 0;
}

/// Names of the codes, "ftUnknown" to "ftCursor".
extern const std::array<std::string_view, FieldTypeCount> FieldTypeNames;
/// Short names that the structure editor's type box lists ("Unknown" ... "Cursor").
extern const std::array<std::string_view, FieldTypeCount> FieldTypeEditorNames;

/// Smallint, Integer, Word, Float, Currency, BCD, AutoInc: their templates lose
/// their quotes when a condition is turned into SQL.
constexpr TFieldTypes NumericTypes = TypeBit(ftSmallint) | TypeBit(ftInteger) | TypeBit(ftWord)
    | TypeBit(ftFloat) | TypeBit(ftCurrency) | TypeBit(ftBCD) | TypeBit(ftAutoInc);

/// Which name of a field a lookup or a list uses.
enum class TDSNameKind {
    nkFieldName = 0, ///< FieldName.
    nkDisplayName = 1, ///< DisplayName.
    nkFullName = 2, ///< TableName "." FieldName.
    nkAliasName = 3, ///< Alias "." FieldName.
    nkFilterDisplayName = 4, ///< DisplayName, fields with operations only.
    nkFilterFullName = 5, ///< FullName, fields with operations only.
};

/// Value editor kinds (TDSField::EditType).
enum TDSEditType : std::uint8_t {
    etEdit = 0, ///< Free text.
    etList = 1, ///< A fixed list of captions and values.
    etCustom = 2, ///< Edited by the application.
};

/// Join kinds (TDSLink::LinkType).
enum TDSLinkType : std::uint8_t {
    ltInner = 0, ///< Inner join.
    ltLeft = 1, ///< Left outer join.
    ltRight = 2, ///< Right outer join.
    ltFull = 3, ///< Full outer join.
};

} // namespace tessera
