#pragma once

#include <tessera/queryobserver.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessera {

class TDSField;
class TDSOperat;
class TFilterBracket;
class TFilterCond;
class TOxQueryModel;

// One row of a query's condition tree: a bracket or a condition. Rows are
// made by a bracket's AddBracket / AddCond and live as long as their bracket
// holds them; the root bracket belongs to the query model.
//
// Every change to an attached row is reported to the model's observers, so
// a GUI follows the data without ever changing it behind the model's back.
class TFilterRow
{
    // First, so that telling a row's kind reads the row's first cache line.
    const std::uint8_t m_rowType;
    bool m_visible = false;
    bool m_attached = false;
    int m_lineIndex = 0;

public:
    virtual ~TFilterRow();
    TFilterRow(const TFilterRow &) = delete;
    TFilterRow &operator=(const TFilterRow &) = delete;

    // 1 for a bracket, 0 for a condition.
    std::uint8_t RowType() const { return m_rowType; }
    bool IsBracket() const { return m_rowType == 1; }
    // Null when the row is of the other kind.
    TFilterBracket *AsBracket();
    const TFilterBracket *AsBracket() const;
    TFilterCond *AsCond();
    const TFilterCond *AsCond() const;

    // "1.", "2.3."; empty for the root bracket.
    const std::string &RowNo() const { return m_rowNo; }
    void SetRowNo(const std::string &rowNo);
    // Number of "." in RowNo: 0 for the root, 2 for "2.3.".
    int Depth() const;

    TFilterBracket *ParentBracket() const { return m_parent; } // Not owned.
    TOxQueryModel *Panel() const { return m_panel; } // Not owned.

    // The panel line the row stands on (the root on 0).
    int LineIndex() const { return m_lineIndex; }
    void SetLineIndex(int lineIndex);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    // Whether the row hangs in its model's tree (and so is reported).
    bool Attached() const { return m_attached; }

protected:
    TFilterRow(TOxQueryModel *panel, std::uint8_t rowType);
    void Notify(TRowChange what);

private:
    friend class TFilterBracket;
    friend class TOxQueryModel;

    TOxQueryModel *m_panel; // Not owned.
    TFilterBracket *m_parent = nullptr;
    std::string m_rowNo;
};

// A group of rows under one link word: 0 all, 1 any, 2 none, 3 not all.
class TFilterBracket : public TFilterRow
{
public:
    // Takes its head and tail text from the panel's bracket title (Titles[1]);
    // throws Exception "Invalid string format" when that title has no "@".
    explicit TFilterBracket(TOxQueryModel *panel);
    // The same with the given title instead of the panel's.
    TFilterBracket(TOxQueryModel *panel, const std::string &title);
    ~TFilterBracket() override;

    int Count() const { return int(m_rows.size()); }
    TFilterRow *Rows(int index) const; // EListError on a bad position
    // The child rows in order, for walks over large trees.
    const std::vector<std::unique_ptr<TFilterRow>> &RowList() const { return m_rows; }
    // Appends the row, makes this bracket its parent and numbers it.
    int AddRow(std::unique_ptr<TFilterRow> row);
    TFilterBracket *AddBracket();
    TFilterCond *AddCond();
    // Position among the children by identity, -1 when absent.
    int IndexOf(const TFilterRow *row) const;
    // Destroys the row at the position with its subtree. With the panel's
    // poNonEmptyBrackets, a non-root bracket holding only that row is deleted
    // from its parent instead, so a chain of single-row brackets collapses up
    // to the first bracket with more rows or to the root. EListError on a bad
    // position.
    void Delete(int index);
    // Destroys every child row with its subtree.
    void Clear();

    // Values outside 0 to 3 can come only from a hand-edited query; they are
    // kept (and written back) but refused when the query is built.
    std::uint8_t LinkType() const { return m_linkType; }
    void SetLinkType(std::uint8_t linkType);

    // The words around the link word: the title's text before and after its
    // first "@". The root takes them from Titles[0] on activation.
    const std::string &HeadText() const { return m_headText; }
    const std::string &TailText() const { return m_tailText; }
    // Throws the given message (leaving the texts as they were) when the
    // title has no "@".
    void SetTitle(const std::string &title, const char *errorMessage = "Invalid string format");

private:
    friend class TOxQueryModel;

    void DestroyRow(int index);

    std::vector<std::unique_ptr<TFilterRow>> m_rows;
    std::uint8_t m_linkType = 0;
    std::string m_headText;
    std::string m_tailText;
};

// A test of one structure field by one operation with up to two values.
class TFilterCond : public TFilterRow
{
public:
    // Takes the first structure field that has operations, when there is one.
    explicit TFilterCond(TOxQueryModel *panel);
    // Starts with the given field (and its first operation), or with none.
    TFilterCond(TOxQueryModel *panel, TDSField *field);
    ~TFilterCond() override;

    TDSField *Field() const { return m_field; } // Not owned.
    TDSOperat *Operat() const { return m_operat; } // Not owned.
    // Values as the user gave them (list fields: the item's value).
    const std::string &Value1() const { return m_value1; }
    const std::string &Value2() const { return m_value2; }
    const std::string &Value(int n) const { return n == 1 ? m_value1 : m_value2; }

    // Another field: its first operation is chosen and both values cleared.
    // A null field leaves the condition without field and operation.
    void SetField(TDSField *field);
    // Always clears both values, also for the operation already chosen.
    void SetOperat(TDSOperat *operat);
    // n == 1 sets Value1, any other n Value2.
    void SetValue(int n, const std::string &value);

    // Names read from a query text that the structure does not hold. They
    // stay until a field (or operation) is chosen, are written back as they
    // are, and make building the query fail.
    const std::string &UnresolvedFieldName() const;
    const std::string &UnresolvedOperatName() const;
    void SetUnresolvedNames(const std::string &fieldName, const std::string &operatName);

    // The names as stored: the field's FullName and the operation's Name, or
    // the unresolved texts.
    std::string FieldName() const;
    std::string OperatName() const;
    // The operation's ValueCount, 0 without an operation.
    int ValueCount() const;

private:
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
