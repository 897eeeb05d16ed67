/*
 * Maps each field type code to names by position: FieldTypeNames gives the "ft" identifier,
 * FieldTypeEditorNames the same without the prefix; code 3 is "ftInteger" and "Integer".
 */
#include <tessera/fieldtypes.h>

namespace tessera {

const std::array<std::string_view, FieldTypeCount> FieldTypeNames = {
    "ftUnknown", "ftString",     "ftSmallint", "ftInteger",     "ftWord",   "ftBoolean",
    "ftFloat",   "ftCurrency",   "ftBCD",      "ftDate",        "ftTime",   "ftDateTime",
    "ftBytes",   "ftVarBytes",   "ftAutoInc",  "ftBlob",        "ftMemo",   "ftGraphic",
    "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",
};

const std::array<std::string_view, FieldTypeCount> FieldTypeEditorNames = {
    "Unknown", "String",     "Smallint", "Integer",     "Word",   "Boolean",
    "Float",   "Currency",   "BCD",      "Date",        "Time",   "DateTime",
    "Bytes",   "VarBytes",   "AutoInc",  "Blob",        "Memo",   "Graphic",
    "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor",
};

} // namespace tessera
