#pragma once

#include <tessera/resultfield.h>

#include <functional>
#include <memory>
#include <tessera/textroutines.h>
#include <vector>

namespace tessera {

class TOxDBStructure;
class TQueryResult;

/// The ordered result fields of a query; owns them.
///
/// The list tells its change handler (SetChangeHandler) about every change:
/// entries added, removed or moved, the list cleared or read, and entries
/// changed in place, which the list cannot see and which whoever changes
/// them reports through Changed().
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
    /// Reported at once, empty: fill it and call Changed(), or make it aside
    /// and insert it whole.
    TResultField *Insert(int index);
    /// Puts a result field made aside at index (0 to Count) and returns it;
    /// EListError otherwise, and the field is dropped.
    TResultField *Insert(int index, std::unique_ptr<TResultField> field);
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

    /// Who hears the list's changes (the query model that owns it); an empty
    /// function for nobody. Called after the change, never while reading
    /// fails.
    void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    /// Reports an entry changed in place (caption, name, formula, fields or
    /// sorting) to the change handler.
    void Changed() const;

private:
    TQueryResult *m_owner; // Not owned.
    std::function<void()> m_changed;
    std::vector<std::unique_ptr<TResultField>> m_items;
};

} // namespace tessera
