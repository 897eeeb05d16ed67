#pragma once

#include <cstdint>
#include <functional>
#include <tessera/dsfieldlist.h>
#include <string>
#include <string_view>
#include <tessera/textroutines.h>

namespace tessera {

class TDSField;
class TOxDBStructure;

/// One column of the SELECT list: a formula over structure fields ("@1" is
/// Fields entry 0, "@2" entry 1 ...), its column name, caption and sort order.
///
/// Fields and FieldNames are kept in step, one entry per placeholder field:
/// FieldNames holds the FullName as it was read or added, and Fields the
/// structure field it resolved to, or nullptr when the name matches no field
/// of the structure. An unresolved name is written back unchanged by
/// TRFieldList::SaveToStrings, so a structure edit loses nothing; building SQL
/// with it fails (ResolvedField, CheckFields, GetSelectItem). Change the two
/// lists through AddField, AddFieldName and ClearFields to keep them in step.
/// Owned by its TRFieldList.
class TResultField
{
public:
    /// The fields of the placeholders; not owning: the structure owns the
    /// fields; entries may be nullptr.
    TDSFieldList Fields;
    StringList FieldNames; ///< FullName of each entry, as read or added.
    std::string Formula; ///< SQL expression with "@1", "@2" ... for the fields.
    std::uint8_t Sorting = 0; ///< 0 none, 1 ascending, 2 descending.

    /// The column title users read.
    const std::string &Caption() const { return m_caption; }
    /// A new caption also becomes the name while the name is empty, made
    /// into a name that every engine reads as a column name: blanks and
    /// every other character that is no letter, digit or "_" become "_", a
    /// leading digit gets "_" before it, and a keyword (IsSqlKeyword) or a
    /// word CheckResultFieldName refuses gets "_" after it ("Order date"
    /// gives "Order_date", "e-mail" "e_mail", "order" "order_").
    void SetCaption(const std::string &caption);
    /// The column name in SQL ("as" name, ORDER BY).
    const std::string &Name() const { return m_name; }
    /// Blanks become "_" ("Sale Date" gives "Sale_Date").
    void SetName(const std::string &name);

    /// Appends a resolved field (not owned) and its FullName.
    void AddField(TDSField *field);
    /// Appends a name as read and the field it resolved to, which may be nullptr.
    void AddFieldName(const std::string &fullName, TDSField *field);
    /// Forgets every entry.
    void ClearFields();
    /// Number of entries.
    int FieldCount() const { return Fields.Count(); }
    /// The FullName of a resolved entry, the text as read otherwise.
    std::string FieldText(int index) const;
    /// The structure field of entry index; throws Exception naming this result
    /// field and the missing name when the entry is absent or unresolved.
    TDSField *ResolvedField(int index) const;
    /// Throws like ResolvedField for the first unresolved entry.
    void CheckFields() const;
    /// Looks every entry up again by its name in the structure (none: every
    /// entry unresolved), so that no entry points into a structure the query
    /// has let go of. Names are kept either way.
    void ResolveFields(TOxDBStructure *structure);

    /// The SELECT list text: placeholders (whole numbers) replaced by AliasName,
    /// then " as " + Name when Name differs from the first field's FieldName.
    /// Only placeholders present need fields: "@1 + @1" takes one field.
    /// Throws like ResolvedField for a missing field.
    std::string GetSelectItem() const;
    /// Whether the lower-cased formula contains sum, count, max, min or avg.
    bool IsAggregate() const;
    /// Caption if set, otherwise the name: what people call the field, used
    /// in messages.
    std::string MessageName() const;
    /// Caption if set, otherwise Name, otherwise "#" and position + 1: the
    /// field as people know it, for messages about what they typed.
    std::string MessageCaption(int position) const;

private:
    std::string m_caption;
    std::string m_name;
};

/// The formula with every placeholder ("@" and a whole number from 1, so that
/// "@1" is never taken for the start of "@10") replaced by what replace returns
/// for its number and its text as written; numbers past a million are passed
/// as a million. One pass from the left: replaced text is not scanned again.
std::string ReplacePlaceholders(
    std::string_view formula,
    const std::function<std::string(int number, std::string_view placeholder)> &replace);

} // namespace tessera
