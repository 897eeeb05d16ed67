#pragma once

#include <tessera/resultfield.h>

#include <memory>
#include <tessera/textroutines.h>
#include <vector>

namespace tessera {

class TOxDBStructure;
class TQueryResult;

/// The ordered result fields of a query; owns them.
class TRFieldList
{
public:
    /// owner: the query result whose structure resolves names; may be nullptr.
    explicit TRFieldList(TQueryResult *owner = nullptr);
    TRFieldList(const TRFieldList &) = delete;
    TRFieldList &operator=(const TRFieldList &) = delete;
    ~TRFieldList();

    /// Number of result fields.
    int Count() const { return int(m_items.size()); }
    /// The result field at that position (owned by the list); throws
    /// EListError on a bad position.
    TResultField *Items(int index);
    /// The same, read-only.
    const TResultField *Items(int index) const;
    /// A new empty result field at index (0 to Count); EListError otherwise.
    TResultField *Insert(int index);
    /// Takes the entry out of the list; the caller owns it. EListError on a
    /// bad position.
    std::unique_ptr<TResultField> Delete(int index);
    /// Destroys every result field.
    void Clear();
    /// Moves a result field to another position; EListError on a bad position.
    void Move(int current, int newIndex);

    /// Replaces the list by the "[RFields]" text of the lines. All or nothing:
    /// when reading fails the list stays as it was. Names that match no field of
    /// the owner's structure (or any name, without a structure) stay unresolved.
    void LoadFromStrings(const StringList &lines);
    /// Every result field's entries looked up again in the structure (or
    /// none): TResultField::ResolveFields.
    void ResolveFields(TOxDBStructure *structure);
    /// Appends the "[RFields]" text.
    void SaveToStrings(StringList &lines) const;

    /// The query result the list belongs to, or nullptr.
    TQueryResult *Owner() const { return m_owner; }

private:
    TQueryResult *m_owner; // Not owned.
    std::vector<std::unique_ptr<TResultField>> m_items;
};

} // namespace tessera
