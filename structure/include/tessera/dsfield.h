#pragma once

#include <tessera/textroutines.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessera {

class TDSOperat;
class TDSTable;
class TOxDBStructure;

/// Base of the value editors. DefValue and DefCaption are edited in the
/// structure editor only; they are not part of the structure text.
class TDSFieldEditor
{
public:
    virtual ~TDSFieldEditor() = default;
    std::string DefValue; ///< Value a new condition starts with.
    std::string DefCaption; ///< Caption of DefValue.
};

/// EditType 0: free text.
class TDSTextEditor : public TDSFieldEditor
{
};

/// EditType 1: a fixed list; the value at a position belongs to the caption at
/// the same position.
class TDSListEditor : public TDSFieldEditor
{
public:
    StringList Items;  ///< Captions the user picks from.
    StringList Values; ///< Values put into SQL.
};

/// EditType 2: the application supplies the value through the panel's custom edit event.
class TDSCustomEditor : public TDSFieldEditor
{
};

/// A field of a table that end users may use in conditions and result
/// fields, with its value editor and the operations allowed on it. Owned by
/// the structure; create fields through TOxDBStructure::AddField.
class TDSField
{
public:
    /// A field of the structure with a free text editor (not added to its list).
    explicit TDSField(TOxDBStructure *structure);
    TDSField(const TDSField &) = delete;
    TDSField &operator=(const TDSField &) = delete;

    /// Positions in the structure's Operations of the operations allowed for
    /// this field, in the order shown to users.
    std::vector<int> Operats;
    std::string FieldName; ///< The column's name in the database.
    std::string DisplayName; ///< What users read.
    TDSTable *Table = nullptr; ///< The field's table; not owned.
    int FieldType = 0; ///< Field type code 0 to 22 (FieldTypeNames).
    int FieldSize = 0; ///< Size in characters for text columns, else 0.

    /// The structure that owns the field.
    TOxDBStructure *Structure() const { return m_structure; }

    /// The kind of value editor, a TDSEditType.
    std::uint8_t EditType() const { return m_editType; }
    /// Nothing happens for the current value; otherwise the editor is replaced
    /// by a new empty one of the matching kind. Values above 2 give a free text
    /// editor.
    void SetEditType(std::uint8_t editType);
    /// The value editor, owned by the field.
    TDSFieldEditor &Editor() { return *m_editor; }
    /// The value editor, read-only.
    const TDSFieldEditor &Editor() const { return *m_editor; }
    /// The list editor when EditType is 1, otherwise nullptr.
    TDSListEditor *ListEditor();
    /// The same, read-only.
    const TDSListEditor *ListEditor() const;

    /// The catalogue operation at Operats[index]; throws EDBSError
    /// "Invalid operator index" + index.
    TDSOperat *Operat(int index) const;
    /// Number of operations allowed for the field.
    int OperatCount() const { return int(Operats.size()); }
    /// Appends the catalogue position of the operation whose Name equals the
    /// name exactly and returns its position in Operats; throws EDBSError
    /// "Operator not found " + name when there is none.
    int AddOperat(const std::string &name);
    /// Removes the operation at that position of Operats; throws EListError on a bad position.
    void DeleteOperat(int index);
    /// Moves an operation within Operats; throws EListError on a bad position.
    void MoveOperat(int current, int newIndex);

    /// The name stored texts use: TableName "." FieldName, "EMPLOYEE.LastName".
    std::string FullName() const;
    /// The name SQL uses: Alias "." FieldName, "E.LastName".
    std::string AliasName() const;

private:
    friend class TOxDBStructure; // re-points fields and links when a read swaps content in

    TOxDBStructure *m_structure; // Not owned.
    std::uint8_t m_editType = 0;
    std::unique_ptr<TDSFieldEditor> m_editor;
};

} // namespace tessera
