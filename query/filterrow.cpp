/*
 * Builds and edits the tree of a query's filter. Brackets own an ordered list of rows, and
 * conditions hold a field, an operation and up to two values. A child's number is its parent's
 * number followed by its 1-based position and a dot, so the numbers are rebuilt down the tree when
 * rows move. Setters report each change through Notify as a RowChange. Tree-wide creation and
 * deletion go to the QueryModel, but only for attached rows. A condition can trade its field and
 * operation for bare names with KeepNamesOnly and get them back from a structure with BindNames.
 */
#include <tessera/filterrow.h>

#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include "rowpool_p.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tessera {

namespace {

// Gives the default title of a new bracket; without a panel it falls back to a fixed text that
// still holds the "@" SetTitle requires.
const std::string &BracketTitle(QueryModel *panel)
{
    static const std::string fallback = "@ of the following apply";
    return panel ? panel->Title(TitleBracketTitle) : fallback;
}

} // namespace

TFilterRow::TFilterRow(QueryModel *panel, std::uint8_t rowType)
    : m_rowType(rowType)
    , m_panel(panel)
{ }

TFilterRow::~TFilterRow() = default;

// Every row, bracket or condition, comes from RowPool, and the sized delete below hands the same
// size back, so the two must stay paired.
void *TFilterRow::operator new(std::size_t size)
{
    return RowPool::Allocate(size);
}

void TFilterRow::operator delete(void *row, std::size_t size) noexcept
{
    RowPool::Release(row, size);
}

// The cast relies on IsBracket telling the row's real type; AsCond is its complement, so exactly
// one of the two returns non-null.
TFilterBracket *TFilterRow::AsBracket()
{
    return IsBracket() ? static_cast<TFilterBracket *>(this) : nullptr;
}

const TFilterBracket *TFilterRow::AsBracket() const
{
    return IsBracket() ? static_cast<const TFilterBracket *>(this) : nullptr;
}

TFilterCond *TFilterRow::AsCond()
{
    return IsBracket() ? nullptr : static_cast<TFilterCond *>(this);
}

const TFilterCond *TFilterRow::AsCond() const
{
    return IsBracket() ? nullptr : static_cast<const TFilterCond *>(this);
}

void TFilterRow::SetRowNo(const std::string &rowNo)
{
    if (rowNo == m_rowNo)
        return;
    m_rowNo = rowNo;
    Notify(RowChange::RowNo);
}

// Move form of SetRowNo, used by numbering so each new number's string is taken over rather than
// copied; an unchanged number sends no notification.
void TFilterRow::AssignRowNo(std::string &&rowNo)
{
    if (rowNo == m_rowNo)
        return;
    m_rowNo = std::move(rowNo);
    Notify(RowChange::RowNo);
}

// A number ends each level with a dot, so counting dots counts levels: "2.3." gives 2.
int TFilterRow::Depth() const
{
    return int(std::count(m_rowNo.begin(), m_rowNo.end(), '.'));
}

void TFilterRow::SetLineIndex(int lineIndex)
{
    m_lineIndex = lineIndex;
    // Reported even when unchanged: the view re-arranges the row, which is
    // how changed layout values reach rows already shown.
    Notify(RowChange::LineIndex);
}

void TFilterRow::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Notify(RowChange::Visible);
}

// m_panel must be set here; each observer receives the row itself and the kind of change.
void TFilterRow::NotifyObservers(RowChange what)
{
    m_panel->ForEachObserver([&](QueryObserver &o) { o.RowChanged(*this, what); });
}

// --- TFilterBracket ---------------------------------------------------------

TFilterBracket::TFilterBracket(QueryModel *panel)
    : TFilterBracket(panel, BracketTitle(panel))
{ }

// Type 1 marks a bracket; SetTitle checks and splits the title, so a title without "@" makes the
// constructor throw.
TFilterBracket::TFilterBracket(QueryModel *panel, const std::string &title)
    : TFilterRow(panel, 1)
{
    SetTitle(title);
    SetLinkType(0);
}

TFilterBracket::~TFilterBracket() = default;

// Indices here are 0-based, while row numbers count from 1.
TFilterRow *TFilterBracket::Rows(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_rows[std::size_t(index)].get();
}

const TFilterRow *TFilterBracket::Rows(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_rows[std::size_t(index)].get();
}

// The parent is set before numbering, and the number is the new count: the first row added to "2."
// becomes "2.1.", while the returned index is 0.
int TFilterBracket::AddRow(std::unique_ptr<TFilterRow> row)
{
    TFilterRow *added = row.get();
    added->m_parent = this;
    // Brackets seldom stay with one row: room for a few from the start
    // spares growing the list step by step.
    if (m_rows.capacity() == 0)
        m_rows.reserve(4);
    m_rows.push_back(std::move(row));
    added->AssignRowNo(ChildRowNo(Count()));
    if (Attached() && m_panel)
        m_panel->NotifyRowCreatedTree(*added);
    return Count() - 1;
}

TFilterBracket *TFilterBracket::AddBracket()
{
    auto bracket = std::make_unique<TFilterBracket>(m_panel);
    TFilterBracket *added = bracket.get();
    AddRow(std::move(bracket));
    return added;
}

TFilterCond *TFilterBracket::AddCond()
{
    auto cond = std::make_unique<TFilterCond>(m_panel);
    TFilterCond *added = cond.get();
    AddRow(std::move(cond));
    return added;
}

int TFilterBracket::IndexOf(const TFilterRow *row) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == row)
            return int(i);
    return -1;
}

// With poNonEmptyBrackets, removing the last row of a bracket that has a parent removes the
// bracket instead, and the parent applies the same rule, so a chain of single-row brackets goes up
// to the first one with more rows.
void TFilterBracket::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    if (m_parent && m_panel && m_panel->Options.Contains(poNonEmptyBrackets) && Count() == 1) {
        // This bracket is destroyed by the call: nothing may touch it after.
        m_parent->Delete(m_parent->IndexOf(this));
        return;
    }
    DestroyRow(index);
}

// Observers are told while the row and its subtree are still in the list, before anything changes.
void TFilterBracket::DestroyRow(int index)
{
    TFilterRow *row = m_rows[std::size_t(index)].get();
    if (row->Attached() && m_panel)
        m_panel->NotifyAboutToBeDeletedTree(*row);
    std::unique_ptr<TFilterRow> doomed = std::move(m_rows[std::size_t(index)]);
    m_rows.erase(m_rows.begin() + index);
    // Destroyed only once the list no longer holds it.
    doomed.reset();
}

// Every row is announced before any is removed; the swap empties the list first, and the rows are
// destroyed when the local vector leaves scope.
void TFilterBracket::Clear()
{
    if (Attached() && m_panel)
        for (auto &row : m_rows)
            m_panel->NotifyAboutToBeDeletedTree(*row);
    std::vector<std::unique_ptr<TFilterRow>> doomed;
    doomed.swap(m_rows);
}

// Unlike Delete, the row leaves alive and owned by the caller, with no parent, ready for
// InsertRow; it keeps its number until it is inserted again.
std::unique_ptr<TFilterRow> TFilterBracket::TakeRow(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    TFilterRow *row = m_rows[std::size_t(index)].get();
    if (row->Attached() && m_panel)
        m_panel->NotifyAboutToBeDeletedTree(*row);
    std::unique_ptr<TFilterRow> taken = std::move(m_rows[std::size_t(index)]);
    m_rows.erase(m_rows.begin() + index);
    taken->m_parent = nullptr;
    // Without observers the notification above leaves the flags alone; a row
    // out of the tree must not be reported whatever happens to it meanwhile.
    const auto detach = [](auto &self, TFilterRow &r) -> void {
        r.m_attached = false;
        if (TFilterBracket *bracket = r.AsBracket())
            for (auto &child : bracket->m_rows)
                self(self, *child);
    };
    // The lambda passes itself in order to recurse, clearing the flag on every row of the taken
    // subtree.
    detach(detach, *taken);
    return taken;
}

// index may equal Count() to append. Every check runs before anything changes, and the ancestor
// walk rejects this bracket or any bracket above it, which would make the tree a cycle.
void TFilterBracket::InsertRow(int index, std::unique_ptr<TFilterRow> row)
{
    if (index < 0 || index > Count())
        throw EListError(index);
    if (!row)
        throw Exception("There is no row to insert");
    if (row->m_parent)
        throw Exception("The row to insert is still in a bracket");
    if (row->m_panel != m_panel)
        throw Exception("The row to insert belongs to another query");
    for (const TFilterRow *up = this; up; up = up->m_parent)
        if (up == row.get())
            throw Exception("A bracket cannot be inserted into itself");
    TFilterRow *inserted = row.get();
    inserted->m_parent = this;
    m_rows.insert(m_rows.begin() + index, std::move(row));
    // The rows from index on have moved, so they and all rows below them get new numbers:
    // inserting at 0 into "3." with two rows gives "3.1.", "3.2." and "3.3.".
    NumberRowsFrom(index);
    if (Attached() && m_panel)
        m_panel->NotifyRowCreatedTree(*inserted);
}

std::string TFilterBracket::ChildRowNo(int number) const
{
    // Made for every row a large query reads: one allocation at most, and
    // none while the number fits the string's own buffer.
    char buffer[64];
    // The 12 covers an int's at most 11 characters with its sign, plus the dot; to_chars stops one
    // byte short of the end, leaving room for the dot. "1.2." with 3 gives "1.2.3.".
    if (m_rowNo.size() + 12 <= sizeof buffer) {
        std::memcpy(buffer, m_rowNo.data(), m_rowNo.size());
        char *end = std::to_chars(buffer + m_rowNo.size(), buffer + sizeof buffer - 1, number).ptr;
        *end++ = '.';
        return std::string(buffer, end);
    }
    // A longer prefix builds the string directly, reserved to its exact length.
    char digits[12];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    (void)ec;
    std::string rowNo;
    rowNo.reserve(m_rowNo.size() + std::size_t(end - digits) + 1);
    rowNo.append(m_rowNo).append(digits, end).push_back('.');
    return rowNo;
}

// The recursion starts every child bracket at 0 because each child's number contains its parent's.
void TFilterBracket::NumberRowsFrom(int index)
{
    for (int i = index; i < Count(); ++i) {
        TFilterRow &row = *m_rows[std::size_t(i)];
        row.AssignRowNo(ChildRowNo(i + 1));
        if (TFilterBracket *bracket = row.AsBracket())
            bracket->NumberRowsFrom(0);
    }
}

void TFilterBracket::SetLinkType(std::uint8_t linkType)
{
    if (linkType == m_linkType)
        return;
    m_linkType = linkType;
    Notify(RowChange::LinkType);
}

// The title is split at its first "@": "@ of the following apply" gives an empty text before it
// and " of the following apply" after it. Title is notified even when unchanged.
void TFilterBracket::SetTitle(const std::string &title, const char *errorMessage)
{
    const std::size_t at = title.find('@');
    if (at == std::string::npos)
        throw Exception(errorMessage);
    // The brackets of one query are titled alike, mostly one after the other.
    thread_local std::shared_ptr<const TitleTexts> last;
    if (!last || last->Title != title)
        last = std::make_shared<const TitleTexts>(
            TitleTexts { title, title.substr(0, at), title.substr(at + 1) });
    m_title = last;
    Notify(RowChange::Title);
}

// --- TFilterCond ------------------------------------------------------------

TFilterCond::TFilterCond(QueryModel *panel)
    : TFilterRow(panel, 0)
{
    // Without a panel or structure the condition starts with no field; otherwise it takes the
    // first field that offers any operation.
    TOxDBStructure *structure = panel ? panel->DbStruct() : nullptr;
    if (!structure)
        return;
    for (int i = 0; i < structure->FieldCount(); ++i) {
        TDSField *field = structure->Fields(i);
        if (field->OperatCount() > 0) {
            // Looked up by name as the field list offers it: with two fields
            // of one FullName the first one wins, as a pick in the list would.
            SetField(structure->FindField(TDSNameKind::nkFullName, field->FullName()));
            break;
        }
    }
}

TFilterCond::TFilterCond(QueryModel *panel, TDSField *field)
    : TFilterRow(panel, 0)
{
    SetField(field);
}

TFilterCond::~TFilterCond() = default;

// A field change always resets the operation to the field's first one, or to none, and SetOperat
// then empties both values. A stored unresolved field name is dropped.
void TFilterCond::SetField(TDSField *field)
{
    if (field == m_field)
        return;
    // Looked up before anything changes: a field whose first entry names no
    // operation must leave the condition as it was, not half changed.
    TDSOperat *operat = field && field->OperatCount() > 0 ? field->Operat(0) : nullptr;
    m_field = field;
    if (m_unresolved)
        m_unresolved->Field.clear();
    Notify(RowChange::Field);
    SetOperat(operat);
}

// This notifies and empties both values even when the operation is the same one.
void TFilterCond::SetOperat(TDSOperat *operat)
{
    m_operat = operat;
    if (m_unresolved)
        m_unresolved->Operat.clear();
    Notify(RowChange::Operat);
    SetValue(1, std::string());
    SetValue(2, std::string());
}

void TFilterCond::SetValue(int n, const std::string &value)
{
    // Any n other than 1 targets the second value.
    std::string &target = n == 1 ? m_value1 : m_value2;
    if (target == value)
        return;
    target = value;
    Notify(n == 1 ? RowChange::Value1 : RowChange::Value2);
}

// A name is stored only while its field or operation is unset. The holder is made only for a
// non-empty name; once made it stays, and an empty name clears what it held.
void TFilterCond::SetUnresolvedNames(const std::string &fieldName, const std::string &operatName)
{
    if (!m_unresolved) {
        if (fieldName.empty() && operatName.empty())
            return;
        m_unresolved = std::make_unique<Unresolved>();
    }
    if (!m_field && fieldName != m_unresolved->Field) {
        m_unresolved->Field = fieldName;
        Notify(RowChange::Field);
    }
    if (!m_operat && operatName != m_unresolved->Operat) {
        m_unresolved->Operat = operatName;
        Notify(RowChange::Operat);
    }
}

const std::string &TFilterCond::UnresolvedFieldName() const
{
    static const std::string none;
    return m_unresolved ? m_unresolved->Field : none;
}

const std::string &TFilterCond::UnresolvedOperatName() const
{
    static const std::string none;
    return m_unresolved ? m_unresolved->Operat : none;
}

std::string TFilterCond::FieldName() const
{
    return m_field ? m_field->FullName() : UnresolvedFieldName();
}

std::string TFilterCond::OperatName() const
{
    return m_operat ? m_operat->Name : UnresolvedOperatName();
}

int TFilterCond::ValueCount() const
{
    // A negative count from the operation counts as 0.
    return m_operat ? std::max(0, m_operat->ValueCount()) : 0;
}

// No notification is sent, since FieldName and OperatName return the same texts afterwards.
void TFilterCond::KeepNamesOnly()
{
    if (!m_field && !m_operat)
        return;
    // Everything that allocates comes before the change.
    auto names = std::make_unique<Unresolved>(Unresolved{FieldName(), OperatName()});
    m_unresolved = std::move(names);
    m_field = nullptr;
    m_operat = nullptr;
}

// Names that find nothing stay stored, so a later call with another structure can try them again;
// found objects drop their names.
void TFilterCond::BindNames(TOxDBStructure &structure)
{
    if (m_unresolved) {
        if (!m_field && !m_unresolved->Field.empty())
            m_field = structure.FindField(TDSNameKind::nkFullName, m_unresolved->Field);
        if (!m_operat && !m_unresolved->Operat.empty())
            m_operat = structure.FindOperation(m_unresolved->Operat);
        if (m_field)
            m_unresolved->Field.clear();
        if (m_operat)
            m_unresolved->Operat.clear();
    }
    // The objects behind the names are new even where the names are not: a
    // view shows the row afresh, as after a field change.
    Notify(RowChange::Field);
    Notify(RowChange::Operat);
    if (!m_value1.empty())
        Notify(RowChange::Value1);
    if (!m_value2.empty())
        Notify(RowChange::Value2);
}

ConditionState TFilterCond::State() const
{
    return ConditionState{m_field, m_operat, m_value1, m_value2, UnresolvedFieldName(),
                      UnresolvedOperatName()};
}

// Order matters: SetField and SetOperat each empty the values, so the values come last. The
// operation follows the field because SetField replaces it with the field's first, and the
// comparisons keep unchanged steps from resetting anything.
void TFilterCond::SetState(const ConditionState &state)
{
    if (state.Field != m_field)
        SetField(state.Field);
    if (state.Operat != m_operat)
        SetOperat(state.Operat);
    SetUnresolvedNames(state.UnresolvedField, state.UnresolvedOperat);
    SetValue(1, state.Value1);
    SetValue(2, state.Value2);
}

} // namespace tessera
