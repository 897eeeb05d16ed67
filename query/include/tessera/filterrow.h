#pragma once

#include <tessera/queryobserver.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessera {

class TDSField;
class TDSOperat;
class TFilterBracket;
class TFilterCond;
class TOxDBStructure;
class QueryModel;

/// One row of a query's condition tree: a bracket or a condition. Rows are
/// made by a bracket's AddBracket / AddCond and live as long as their bracket
/// holds them; the root bracket belongs to the query model. Rows hold no
/// user-interface object: a view keeps its controls for a row itself.
///
/// Every change to an attached row is reported to the model's observers, so
/// a GUI follows the data without ever changing it behind the model's back.
/// Not thread-safe, like the model.
class TFilterRow
{
    // First, so that telling a row's kind reads the row's first cache line.
    const std::uint8_t m_rowType;
    bool m_visible = false;
    bool m_attached = false;
    int m_lineIndex = 0;

public:
    /// Destroys the row and, for a bracket, its subtree, without notifications
    /// (the bracket that deletes a row reports it first).
    virtual ~TFilterRow();
    TFilterRow(const TFilterRow &) = delete;
    TFilterRow &operator=(const TFilterRow &) = delete;

    /// 1 for a bracket, 0 for a condition.
    std::uint8_t RowType() const { return m_rowType; }
    /// Whether the row is a TFilterBracket.
    bool IsBracket() const { return m_rowType == 1; }
    /// The row as a bracket; nullptr for a condition.
    TFilterBracket *AsBracket();
    /// The row as a bracket; nullptr for a condition.
    const TFilterBracket *AsBracket() const;
    /// The row as a condition; nullptr for a bracket.
    TFilterCond *AsCond();
    /// The row as a condition; nullptr for a bracket.
    const TFilterCond *AsCond() const;

    /// The row's number: "1.", "2.3."; empty for the root bracket.
    const std::string &RowNo() const { return m_rowNo; }
    /// Sets RowNo (reported as RowNo when it changes). The bracket numbers
    /// the rows it takes; the model's row commands renumber after a deletion.
    void SetRowNo(const std::string &rowNo);
    /// Number of "." in RowNo: 0 for the root, 2 for "2.3.".
    int Depth() const;

    /// The bracket that holds the row; nullptr for the root and for a row not
    /// yet added. Not owned.
    TFilterBracket *ParentBracket() const { return m_parent; }
    /// The query model the row was made for, or nullptr. Not owned.
    QueryModel *Panel() const { return m_panel; }

    /// The panel line the row stands on (the root on 0).
    int LineIndex() const { return m_lineIndex; }
    /// Sets LineIndex; reported as LineIndex even when unchanged, so views
    /// re-arrange the row.
    void SetLineIndex(int lineIndex);
    /// Whether the row is shown; the model shows the tree while it is active.
    bool Visible() const { return m_visible; }
    /// Sets Visible (reported as Visible when it changes).
    void SetVisible(bool visible);

    /// Whether the row hangs in its model's tree (and so is reported).
    bool Attached() const { return m_attached; }

    /// Rows come from a pool of their own, which large trees make and drop
    /// in a fraction of the general heap's time; ownership stays with
    /// std::unique_ptr<TFilterRow> as for any object.
    static void *operator new(std::size_t size);
    /// Gives a row's memory back to its pool.
    static void operator delete(void *row, std::size_t size) noexcept;

protected:
    /// A row of the given kind for the model (which may be nullptr: nothing
    /// is reported then).
    TFilterRow(QueryModel *panel, std::uint8_t rowType);
    /// Reports a change to the model's observers while the row is attached.
    void Notify(RowChange what)
    {
        // Inline: rows being read or built are not attached, and every
        // setter asks.
        if (m_attached && m_panel)
            NotifyObservers(what);
    }

private:
    friend class TFilterBracket;
    friend class QueryModel;

    // SetRowNo for a number made just for the row.
    void AssignRowNo(std::string &&rowNo);
    void NotifyObservers(RowChange what);

    QueryModel *m_panel; // Not owned.
    TFilterBracket *m_parent = nullptr;
    std::string m_rowNo;
};

/// A group of rows under one link word (LinkType): 0 all, 1 any, 2 none,
/// 3 not all. Owns its child rows.
class TFilterBracket : public TFilterRow
{
public:
    /// Takes its head and tail text from the panel's bracket title (Titles[1],
    /// "@ of the following apply" without a model); throws Exception "Invalid
    /// string format" when that title has no "@".
    explicit TFilterBracket(QueryModel *panel);
    /// The same with the given title instead of the panel's.
    TFilterBracket(QueryModel *panel, const std::string &title);
    /// Destroys the child rows without notifications.
    ~TFilterBracket() override;

    /// Number of child rows.
    int Count() const { return int(m_rows.size()); }
    /// The child row at that position (owned by the bracket); throws
    /// EListError on a bad position.
    TFilterRow *Rows(int index);
    /// The same, read-only.
    const TFilterRow *Rows(int index) const;
    /// The child rows in order, for walks over large trees.
    const std::vector<std::unique_ptr<TFilterRow>> &RowList() const { return m_rows; }
    /// Takes the row (made for the same model, in no other bracket), makes
    /// this bracket its parent, numbers it after the last child and returns
    /// its position. When this bracket is attached, the row and its subtree
    /// are reported as created. LineIndex and Visible are left to the caller.
    int AddRow(std::unique_ptr<TFilterRow> row);
    /// Appends a new empty bracket (titled as the single-argument constructor
    /// does, with its error) and returns it; owned by this bracket.
    TFilterBracket *AddBracket();
    /// Appends a new condition on the structure's first field that has
    /// operations (none when there is no such field) and returns it; owned by
    /// this bracket.
    TFilterCond *AddCond();
    /// Position among the children by identity, -1 when absent.
    int IndexOf(const TFilterRow *row) const;
    /// Destroys the row at the position with its subtree, reporting each row
    /// before it goes. With the panel's poNonEmptyBrackets, a non-root bracket
    /// holding only that row is deleted from its parent instead, so a chain of
    /// single-row brackets collapses up to the first bracket with more rows or
    /// to the root; this bracket may then be gone when the call returns.
    /// Later rows keep their RowNo (QueryModel::DeleteRowCommand
    /// renumbers). Throws EListError on a bad position.
    void Delete(int index);
    /// Destroys every child row with its subtree, reporting each row first.
    void Clear();
    /// Takes the row at the position out with its subtree and hands it over
    /// intact (data, numbers and visibility as they were), so that InsertRow
    /// can put it back, as undoing a deletion does. Observers hear
    /// RowAboutToBeDeleted for the subtree, as for a deletion; the rows after
    /// it keep their numbers. Throws EListError on a bad position.
    std::unique_ptr<TFilterRow> TakeRow(int index);
    /// Puts a row of this bracket's model, with its subtree, at the position
    /// (0 to Count()); it and the rows after it are numbered from this
    /// bracket, then the subtree is reported as created. Throws EListError on
    /// a bad position; Exception for a null row, a row still in a bracket,
    /// one of another model or a bracket holding this one.
    void InsertRow(int index, std::unique_ptr<TFilterRow> row);

    /// The link word's position: 0 all, 1 any, 2 none, 3 not all. Values
    /// outside 0 to 3 can come only from a hand-edited query; they are kept
    /// (and written back) but refused when the query is built.
    std::uint8_t LinkType() const { return m_linkType; }
    /// Sets LinkType (reported as LinkType when it changes); not checked.
    void SetLinkType(std::uint8_t linkType);

    /// The words before the link word: the title's text before its first "@".
    /// The root takes its title from Titles[0] on activation.
    const std::string &HeadText() const { return m_title->Head; }
    /// The words after the link word: the title's text after its first "@".
    const std::string &TailText() const { return m_title->Tail; }
    /// Splits the title at its first "@" into HeadText and TailText (reported
    /// as Title). Throws Exception with the given message (leaving the
    /// texts as they were) when the title has no "@".
    void SetTitle(const std::string &title, const char *errorMessage = "Invalid string format");

private:
    friend class QueryModel;

    void DestroyRow(int index);
    void NumberRowsFrom(int index);
    // RowNo of the child at that 1-based position.
    std::string ChildRowNo(int number) const;

    std::vector<std::unique_ptr<TFilterRow>> m_rows;
    std::uint8_t m_linkType = 0;
    // A title split once is shared by the brackets that carry it: a large
    // tree has one title for all of them. Never null.
    struct TitleTexts
    {
        std::string Title;
        std::string Head;
        std::string Tail;
    };
    std::shared_ptr<const TitleTexts> m_title;
};

/// Everything a condition holds, so that it can be put back as it was.
struct ConditionState
{
    TDSField *Field = nullptr; ///< Not owned.
    TDSOperat *Operat = nullptr; ///< Not owned.
    std::string Value1; ///< The first value.
    std::string Value2; ///< The second value.
    std::string UnresolvedField; ///< A field name the structure lacks.
    std::string UnresolvedOperat; ///< An operation name the structure lacks.
    /// Equal when every member is.
    bool operator==(const ConditionState &) const = default;
};

/// A test of one structure field by one operation with up to two values.
/// Field and Operat point into the model's structure without owning it; the
/// model replaces its whole tree when it is given another structure or its
/// structure is destroyed, and looks them up again by name when the
/// structure's content is replaced.
class TFilterCond : public TFilterRow
{
public:
    /// Takes the first field of the model's structure that has operations,
    /// with its first operation, when there is one; otherwise no field.
    explicit TFilterCond(QueryModel *panel);
    /// Starts with the given field (and its first operation), or with none.
    TFilterCond(QueryModel *panel, TDSField *field);
    ~TFilterCond() override;

    /// The structure field tested, or nullptr. Not owned.
    TDSField *Field() const { return m_field; }
    /// The operation applied, or nullptr. Not owned.
    TDSOperat *Operat() const { return m_operat; }
    /// The first value as the user gave it (list fields: the item's value).
    const std::string &Value1() const { return m_value1; }
    /// The second value, used by operations that take two ("Between").
    const std::string &Value2() const { return m_value2; }
    /// Value1 for n == 1, Value2 for any other n.
    const std::string &Value(int n) const { return n == 1 ? m_value1 : m_value2; }

    /// Another field: its first operation is chosen and both values cleared;
    /// the same field again changes nothing. A null field leaves the
    /// condition without field and operation. Throws EDBSError from
    /// TDSField::Operat when the field's first Operats entry names no
    /// operation; the condition is then left as it was, and nothing is
    /// reported.
    void SetField(TDSField *field);
    /// Sets the operation (any, or nullptr; not checked against the field)
    /// and always clears both values, also for the operation already chosen.
    void SetOperat(TDSOperat *operat);
    /// n == 1 sets Value1, any other n Value2; reported only when it changes.
    void SetValue(int n, const std::string &value);

    /// A field name read from a query text that the structure does not hold;
    /// empty when there is none. It stays until a field is chosen, is written
    /// back as it is, and makes building the query fail.
    const std::string &UnresolvedFieldName() const;
    /// The same for the operation name.
    const std::string &UnresolvedOperatName() const;
    /// Keeps the names that did not resolve: each only while no field
    /// (respectively operation) is chosen, and reported as Field / Operat
    /// when it changes.
    void SetUnresolvedNames(const std::string &fieldName, const std::string &operatName);

    /// The field's name as stored: its FullName, or the unresolved text.
    std::string FieldName() const;
    /// The operation's name as stored: its Name, or the unresolved text.
    std::string OperatName() const;
    /// The operation's ValueCount, 0 without an operation.
    int ValueCount() const;

    /// Everything the condition holds.
    ConditionState State() const;
    /// Changes only what differs, through SetField, SetOperat, SetValue and
    /// SetUnresolvedNames, so observers hear the same as for a user's picks.
    void SetState(const ConditionState &state);

private:
    friend class QueryModel;

    // Across a replacement of the structure's content: the field and the
    // operation become their stored names (values stay), then are looked up
    // again by those names, as reading the query text back would.
    void KeepNamesOnly();
    void BindNames(TOxDBStructure &structure);

    TDSField *m_field = nullptr;
    TDSOperat *m_operat = nullptr;
    std::string m_value1;
    std::string m_value2;
    // Rare, so kept out of the row: large trees are walked row by row.
    struct Unresolved
    {
        std::string Field;
        std::string Operat;
    };
    std::unique_ptr<Unresolved> m_unresolved;
};

} // namespace tessera
