#include <tessera/dsfield.h>

#include <tessera/dsoperat.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>

namespace tessera {

namespace {

std::unique_ptr<TDSFieldEditor> NewEditor(std::uint8_t editType)
{
    switch (editType) {
    case etList:
        return std::make_unique<TDSListEditor>();
    case etCustom:
        return std::make_unique<TDSCustomEditor>();
    default:
        // Edit types without an editor of their own (a stored text may hold
        // any number) keep their number and edit as free text.
        return std::make_unique<TDSTextEditor>();
    }
}

} // namespace

TDSField::TDSField(TOxDBStructure *structure)
    : m_structure(structure)
    , m_editor(std::make_unique<TDSTextEditor>())
{ }

void TDSField::SetEditType(std::uint8_t editType)
{
    if (editType == m_editType)
        return;
    m_editType = editType;
    m_editor = NewEditor(editType);
}

TDSListEditor *TDSField::ListEditor()
{
    return m_editType == etList ? static_cast<TDSListEditor *>(m_editor.get()) : nullptr;
}

const TDSListEditor *TDSField::ListEditor() const
{
    return m_editType == etList ? static_cast<const TDSListEditor *>(m_editor.get()) : nullptr;
}

TDSOperat *TDSField::Operat(int index) const
{
    // Built only on failure: conditions look operations up on every build.
    const auto invalid = [index] {
        return EDBSError("Invalid operator index" + std::to_string(index));
    };
    if (index < 0 || index >= OperatCount())
        throw invalid();
    const int position = Operats[std::size_t(index)];
    if (position < 0 || position >= m_structure->OperationCount())
        throw invalid();
    return m_structure->Operations(position);
}

int TDSField::AddOperat(const std::string &name)
{
    for (int i = 0; i < m_structure->OperationCount(); ++i) {
        if (m_structure->Operations(i)->Name == name) {
            Operats.push_back(i);
            return OperatCount() - 1;
        }
    }
    throw EDBSError("Operator not found " + name);
}

void TDSField::DeleteOperat(int index)
{
    if (index < 0 || index >= OperatCount())
        throw EListError(index);
    Operats.erase(Operats.begin() + index);
}

void TDSField::MoveOperat(int current, int newIndex)
{
    if (current < 0 || current >= OperatCount())
        throw EListError(current);
    if (newIndex < 0 || newIndex >= OperatCount())
        throw EListError(newIndex);
    const int value = Operats[std::size_t(current)];
    Operats.erase(Operats.begin() + current);
    Operats.insert(Operats.begin() + newIndex, value);
}

std::string TDSField::FullName() const
{
    // A field without a table has nothing to qualify it with; the bare name
    // is still a usable column reference.
    return Table ? Table->TableName() + "." + FieldName : FieldName;
}

std::string TDSField::AliasName() const
{
    return Table ? Table->Alias + "." + FieldName : FieldName;
}

} // namespace tessera
