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

// Base of the value editors. DefValue and DefCaption are edited in the
// structure editor only; they are not part of the structure text.
class TDSFieldEditor
{
public:
    virtual ~TDSFieldEditor() = default;
    std::string DefValue;
    std::string DefCaption;
};

// EditType 0: free text.
class TDSTextEditor : public TDSFieldEditor
{
};

// EditType 1: a fixed list; the value at a position belongs to the caption at
// the same position.
class TDSListEditor : public TDSFieldEditor
{
public:
    StringList Items;  // captions the user picks from
    StringList Values; // values put into SQL
};

// EditType 2: the application supplies the value through the panel's custom edit event.
class TDSCustomEditor : public TDSFieldEditor
{
};

class TDSField
{
public:
    explicit TDSField(TOxDBStructure *structure);
    TDSField(const TDSField &) = delete;
    TDSField &operator=(const TDSField &) = delete;

    // Positions in the structure's Operations of the operations allowed for
    // this field, in the order shown to users.
    std::vector<int> Operats;
    std::string FieldName;
    std::string DisplayName;
    TDSTable *Table = nullptr; // Not owned.
    int FieldType = 0;
    int FieldSize = 0;

    TOxDBStructure *Structure() const { return m_structure; }

    std::uint8_t EditType() const { return m_editType; }
    // Nothing happens for the current value; otherwise the editor is replaced
    // by a new empty one of the matching kind.
    void SetEditType(std::uint8_t editType);
    TDSFieldEditor &Editor() const { return *m_editor; }
    // The list editor when EditType is 1, otherwise nullptr.
    TDSListEditor *ListEditor() const;

    // The catalogue operation at Operats[index]; EDBSError "Invalid operator index" + index.
    TDSOperat *Operat(int index) const;
    int OperatCount() const { return int(Operats.size()); }
    // Appends the catalogue position of the operation whose Name equals the
    // name exactly; EDBSError "Operator not found " + name when there is none.
    int AddOperat(const std::string &name);
    void DeleteOperat(int index);              // EListError on a bad position
    void MoveOperat(int current, int newIndex); // EListError on a bad position

    // "EMPLOYEE.LastName" and "E.LastName".
    std::string FullName() const;
    std::string AliasName() const;

private:
    friend class TOxDBStructure; // re-points fields and links when a read swaps content in

    TOxDBStructure *m_structure; // Not owned.
    std::uint8_t m_editType = 0;
    std::unique_ptr<TDSFieldEditor> m_editor;
};

} // namespace tessera
