#pragma once

#include <tessera/boundvalue.h>
#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/queryobserver.h>
#include <tessera/textroutines.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

class TDSTable;
class TQueryResult;
struct QueryHead;

/// The options of a query panel (QueryModel::Options).
enum TQPOption : std::uint8_t {
    poFlatButtons, ///< Row buttons are drawn flat.
    poRoundButtons, ///< Row buttons have rounded corners.
    /// No bracket stays empty: a new bracket gets a first condition, and
    /// deleting the only row of a bracket deletes the bracket too.
    poNonEmptyBrackets,
    /// Build in the new join style (TQueryResult::NewJoinsStyle); off, inner
    /// links are a table list joined in WHERE.
    poNewJoinsStyle,
    /// Result field names with characters outside ASCII are replaced in SQL.
    poAsciiRFields,
};
/// Number of TQPOption values.
constexpr int TQPOptionCount = 5;
/// The names options are stored by ("poFlatButtons" …), in TQPOption order.
extern const std::array<std::string_view, TQPOptionCount> TQPOptionNames;

/// Positions in the panel's Titles: every word the panel, its rows and the
/// result fields editor show.
enum TitleIndex : int {
    /// The header row: "Choose records where @ of the following apply"; the
    /// link word stands at the "@".
    TitleFilterTitle = 0,
    TitleBracketTitle = 1, ///< Every other bracket row: "@ of the following apply".
    TitleLinkAll = 2, ///< Link word of LinkType 0: "all".
    TitleLinkAny = 3, ///< Link word of LinkType 1: "any".
    TitleLinkNone = 4, ///< Link word of LinkType 2: "none".
    TitleLinkNotAll = 5, ///< Link word of LinkType 3: "not all".
    TitleAddBracket = 6, ///< Row menu command "Add &Bracket".
    TitleAddCondition = 7, ///< Row menu command "Add &Condition".
    TitleDeleteRow = 8, ///< Row menu command "&Delete Current Row".
    TitleAvailableFields = 9, ///< Result fields editor: " &Available fields".
    TitleResultFields = 10, ///< Result fields editor: "Result fields".
    TitleCreateRField = 11, ///< Result fields editor: "Create result field".
    TitleDeleteRField = 12, ///< Result fields editor: "Delete result field".
    TitleSortingType = 13, ///< Result fields editor: "Sorting type".
    TitleNotSorted = 14, ///< Sort name of Sorting 0: "Not Sorted".
    TitleAscending = 15, ///< Sort name of Sorting 1: "Ascending".
    TitleDescending = 16, ///< Sort name of Sorting 2: "Descending".
    TitleSorted = 17, ///< Result fields editor: "Sorted".
    TitleRename = 18, ///< Result fields editor: "Rename".
    TitleDelete = 19, ///< Result fields editor: "Delete".
};

/// A set of TQPOption values.
class TQPOptions
{
public:
    /// The empty set.
    constexpr TQPOptions() = default;
    /// The set of the given options.
    constexpr TQPOptions(std::initializer_list<TQPOption> options)
    {
        for (TQPOption o : options)
            m_bits |= std::uint8_t(1u << o);
    }
    /// Every option: the default of a new panel.
    static constexpr TQPOptions All()
    {
        return { poFlatButtons, poRoundButtons, poNonEmptyBrackets, poNewJoinsStyle,
                 poAsciiRFields };
    }
    /// Whether the option is in the set.
    constexpr bool Contains(TQPOption o) const { return (m_bits & (1u << o)) != 0; }
    /// Adds the option.
    constexpr void Include(TQPOption o) { m_bits |= std::uint8_t(1u << o); }
    /// Removes the option.
    constexpr void Exclude(TQPOption o) { m_bits &= std::uint8_t(~(1u << o)); }
    /// Adds the option when on is true, removes it otherwise.
    constexpr void Set(TQPOption o, bool on) { on ? Include(o) : Exclude(o); }
    /// Equal when both hold the same options.
    constexpr bool operator==(const TQPOptions &) const = default;

private:
    std::uint8_t m_bits = 0;
};

/// The query panel without its widgets: the structure and main table it is
/// bound to, the titles, options and description, the result fields (through
/// QResult), the condition tree and whether it is active. It builds the SQL
/// statement, reads and writes query texts and carries out the panel's row
/// commands; a GUI shows it and follows it through QueryObserver.
///
/// Ownership: the model owns its TQueryResult (with the result fields and
/// tables) and the root bracket, which owns the rows below it. The structure,
/// the main table and every field and operation the rows and result fields
/// point to belong to the structure.
///
/// The model registers with its structure as a user: a structure destroyed
/// while assigned is let go of as SetDbStruct(nullptr) would (should the new
/// root fail, the model is left without root), so nothing points into it.
/// When the structure's content is replaced (TOxDBStructure::ReadStruct), the
/// query stays: its main table, result fields and conditions are kept by
/// their stored names, as the query text holds them, and looked up again in
/// the new content; a name the new content lacks stays as text
/// (TFilterCond::UnresolvedFieldName, an unresolved result field), and
/// BuildQuery names it when it fails. Values, titles, Active and the rows
/// themselves are kept.
///
/// Errors are thrown as tessera::Exception or a class derived from it,
/// carrying the system's message; the calls that read or build say which.
///
/// Not supported: use from more than one thread; deleting a structure's
/// fields, tables or operations one by one while rows refer to them (carry
/// the query across such an edit as text with SaveToStrings /
/// LoadFromStrings).
class QueryModel : private StructureUser
{
public:
    /// Number of Titles.
    static constexpr int TitleCount = TitleDelete + 1;
    /// The twenty titles of a new model, in TitleIndex order.
    static const StringList &DefaultTitles();

    /// A model without structure (and so without root bracket), inactive,
    /// with the default titles and every option.
    QueryModel();
    QueryModel(const QueryModel &) = delete;
    QueryModel &operator=(const QueryModel &) = delete;
    /// Tells the observers (QueryObserver::ModelDestroyed), leaves the
    /// structure and destroys the rows without further notifications.
    ~QueryModel();

    /// Adds an observer (not owned; nullptr and one already added are
    /// ignored). Remove one before it is destroyed, or let its destructor do
    /// it. The model tells them when it is destroyed itself (ModelDestroyed).
    void AddObserver(QueryObserver *observer);
    /// Removes an observer; allowed during a notification.
    void RemoveObserver(QueryObserver *observer);

    /// The structure the query is built on, or nullptr. Not owned.
    TOxDBStructure *DbStruct() const { return m_dbStruct; }
    /// Reads the pending result fields (or looks the present ones up again by
    /// name in the new structure), finds the main table (falling back to
    /// the structure's DefaultMainTable) and replaces the root bracket by a new,
    /// empty one. Assigning the current structure does nothing. Null detaches
    /// (also when the structure is about to be destroyed). A new root that
    /// cannot be made ("Invalid string format") or pending result fields that
    /// cannot be read fail the call with nothing changed. The structure must
    /// outlive the assignment or tell the model when it goes, as it does.
    void SetDbStruct(TOxDBStructure *structure);

    /// The name of the table the query starts from.
    const std::string &MainTableName() const { return m_mainTableName; }
    /// Sets the name; with a structure, MainTable becomes its table of that
    /// name (ignoring ASCII letter case) or nullptr. Not checked here:
    /// BuildQuery fails on a name that matches no table.
    void SetMainTableName(const std::string &name);
    /// The structure's table of MainTableName, or nullptr. Not owned.
    TDSTable *MainTable() const { return m_mainTable; }

    /// The query result: result fields, result tables and the statement
    /// parts of the last build; owned by the model.
    TQueryResult &QResult() { return *m_qResult; }
    /// The query result, read-only.
    const TQueryResult &QResult() const { return *m_qResult; }

    /// Free text stored with the query.
    const StringList &Description() const { return m_description; }
    /// Sets Description (QueryObserver::DescriptionChanged); the same lines
    /// again change nothing.
    void SetDescription(const StringList &lines);

    /// The twenty words the panel shows, in TitleIndex order.
    const StringList &Titles() const { return m_titles; }
    /// One title; throws EListError on a bad index.
    const std::string &Title(int index) const;
    /// Copies entries 0 to 19; a shorter list fails with EListError at the
    /// first missing entry, the entries before it being taken. Rows show the
    /// new words when they next use them.
    void SetTitles(const StringList &titles);
    /// Sets one title; throws EListError on a bad index.
    void SetTitle(int index, const std::string &title);
    /// Replaces words with the four link words (Titles 2 to 5).
    void GetLinkWords(StringList &words) const;
    /// The tables the query refers to, by name: the main table, then the
    /// tables of the conditions' fields in tree order and of the result
    /// fields' fields, each once (ASCII letter case ignored). A field the
    /// structure lacks counts by the table part of its stored name.
    StringList TableNamesInUse() const;

    /// Whether query texts carry the titles: SaveToStrings writes them and
    /// LoadFromStrings takes the non-empty ones it finds.
    bool SaveTitles = true;
    /// Plain values read when they are next used (building, adding, deleting).
    TQPOptions Options = TQPOptions::All();
    /// Extra vertical pixels between two lines. Layout values are for the
    /// GUI; the model only keeps them.
    int RowSpace = 3;
    int TabSpace = 20; ///< Indent in pixels per nesting level.
    int ElemSpace = 5; ///< Horizontal gap in pixels between a row's controls.
    int HeaderLeft = 5; ///< Left edge in pixels of the header row.
    int HeaderTop = 5; ///< Top edge in pixels of the header row.

    /// Whether the condition tree is shown and counts in BuildQuery.
    bool Active() const { return m_active; }
    /// True: the root takes its head and tail from Titles[0] (Exception
    /// "Invalid filter title" without "@"; Active then stays true but nothing
    /// is shown and no ActiveChanged is sent), then every row gets its line
    /// and is shown. False hides every row. ActiveChanged follows every
    /// change. Without a structure (no root) only the flag changes.
    void SetActive(bool active);

    /// The root of the condition tree, owned by the model; nullptr without a
    /// structure. Replaced (and the old tree destroyed) by SetDbStruct.
    TFilterBracket *RootBracket() { return m_root.get(); }
    /// The root, read-only.
    const TFilterBracket *RootBracket() const { return m_root.get(); }
    /// Version of the last query text read (1.2 before any; 1.1 for a text
    /// without a Version key).
    double Version() const { return m_version; }

    /// The result field list in its stored form.
    StringList RFieldsText() const;
    /// Without a structure the lines wait in PendingRFields until one is
    /// assigned; with one they are read at once (throwing the result field
    /// list's errors, with the list unchanged).
    void SetRFieldsText(const StringList &lines);
    /// Result field lines waiting for a structure.
    const StringList &PendingRFields() const { return m_pendingRFields; }

    /// Fills QResult (result tables along FindPath from the main table, ORDER
    /// BY, GROUP BY and, while Active, the condition lines); QResult().GetSQL()
    /// then gives the statement. With ValueForm::Placeholders the condition
    /// values are "?" in the statement and their values QResult().Parameters,
    /// for running it (BoundConditionText); with literals, the statement
    /// people read, Parameters is empty. Throws Exception "Main table must be
    /// set", "DBStruct property must be specified", EDBSError "No such table "
    /// + name for a main table the structure lacks, Exception "Cann't find
    /// path between tabels", and an Exception naming the row or result field
    /// for a condition without field or operation, an invalid link type, a
    /// sorted result field without a name or a result field that is not
    /// resolved, and EConvertError for a value that does not fit its field
    /// (ConditionText). A failed build leaves WhereLines and Parameters empty.
    void BuildQuery(ValueForm form = ValueForm::Literals);
    /// BuildQuery followed by QResult().WriteSQL(line), for a caller that
    /// only writes the statement out: the condition lines are gathered in
    /// one text instead of a string each, which on a large query is most of
    /// the memory a build takes, and WhereLines is left empty. Parameters
    /// are filled as by BuildQuery. Throws as both; nothing is written when
    /// either fails.
    void WriteQuery(ValueForm form,
                    const std::function<void(std::string_view head, std::string_view tail)> &line);

    /// Replaces lines with the query text (version 1.2): titles when
    /// SaveTitles is set, main table, description, result fields and rows.
    /// Date and time values are stored as day numbers; throws EConvertError
    /// for one that does not read in the locale, leaving lines as they were.
    void SaveToStrings(StringList &lines) const;
    /// Reads a query text. All or nothing: a text that fails to read leaves
    /// the query, the titles and Active as they were. A successful read
    /// leaves the panel active. Names of fields and operations that the
    /// structure lacks are kept as text (TFilterCond::UnresolvedFieldName).
    /// Throws Exception "DBStruct property must be specified" without a
    /// structure, "Invalid filter title" when the text's header title has no
    /// "@", "Invalid string format" when its bracket title has none,
    /// EConvertError for a number or stored date that does not read, and
    /// Exception for malformed rows or result fields. A text with neither
    /// result fields nor rows ("[RFields]", "[Row]") is not a query: Exception
    /// "The text is not a query".
    void LoadFromStrings(const StringList &lines);
    /// The same from a whole text, split into lines as a file is (CR LF, a
    /// lone CR or LF; a NUL ends the text).
    void LoadFromText(std::string_view text);
    /// SaveToStrings into a file, UTF-8 with CR LF, written through a
    /// temporary file renamed over the target; also throws Exception
    /// `Cannot create file "NAME"`.
    void SaveToFile(const std::string &fileName) const;
    /// LoadFromText on the file's text (UTF-8, or Windows-1252 when the bytes
    /// are not valid UTF-8); also throws Exception `Cannot open file "NAME"`,
    /// and `"NAME" is not a query file` for a file that is not a query.
    void LoadFromFile(const std::string &fileName);
    /// The condition's values as stored: date and time values as day numbers
    /// ("35065.5"), others unchanged. Throws EConvertError "'TEXT' is not a
    /// valid date and time" for a date value that does not read in the locale.
    void GetStoredValues(const TFilterCond &cond, std::string &value1, std::string &value2) const;
    /// Sets the condition's values from stored ones, date and time values
    /// turned from day numbers into the locale's form. Throws EConvertError
    /// for a day number that does not read or lies outside the years 1 to 9999.
    void SetStoredValues(const std::string &value1, const std::string &value2, TFilterCond &cond);

    /// Puts every row below the root on its line, in tree order from line 1,
    /// and shows it.
    void ShowRows();
    /// Hides the root and every row.
    void HideRows();
    /// Puts every row below the root on its line again, in tree order from line 1.
    void ReindexRows();
    /// Renumbers the bracket's subtree; n is the bracket's position from 1 in
    /// its parent (the root keeps its empty number; called with the root and 0).
    void RenumberRows(TFilterBracket &bracket, int n);

    /// The panel's row menu commands on the row whose button was clicked.
    /// Adding goes to the row itself when it is a bracket, else to its parent;
    /// new rows are shown when the model is active.
    /// The numbers are kept as the data of the panel's menu items; others do
    /// nothing.
    enum RowCommand {
        AddBracket = 1, ///< AddBracketCommand.
        AddCondition = 2, ///< AddConditionCommand.
        DeleteRow = 3 ///< DeleteRowCommand.
    };
    /// Carries out the command on the row; an unknown command does nothing.
    void MenuCommand(RowCommand command, TFilterRow &current);
    /// Adds a bracket and returns it (owned by its parent). With
    /// poNonEmptyBrackets the new bracket gets a first condition. Throws
    /// Exception "Invalid string format" when the bracket title has no "@".
    TFilterBracket *AddBracketCommand(TFilterRow &current);
    /// Adds a condition on the structure's first field that has operations
    /// and returns it (owned by its bracket).
    TFilterCond *AddConditionCommand(TFilterRow &current);
    /// Deletes the row with its subtree (by TFilterBracket::Delete's rules),
    /// then renumbers and re-lines the rows. The root is never deleted (the
    /// command does nothing for it). The row is destroyed by the call.
    void DeleteRowCommand(TFilterRow &current);
    /// The header's link word was picked: the root's LinkType becomes
    /// itemIndex; values outside 0 to 3 are ignored.
    void HeaderLinkChanged(int itemIndex);

    /// A new condition on the line right after the current row: after a
    /// condition in its bracket, first in a bracket (the root included).
    TFilterCond *InsertConditionCommand(TFilterRow &current);
    /// The row that DeleteRowCommand removes for the current one: the row
    /// itself or, with poNonEmptyBrackets, the outermost bracket of a chain of
    /// single-row brackets holding it; null for the root.
    TFilterRow *RowToDelete(TFilterRow &current);
    /// The same, read-only.
    const TFilterRow *RowToDelete(const TFilterRow &current) const;
    /// Takes a row other than the root out of the tree with its subtree, as
    /// deleting it would, and hands it over intact; the rows left are
    /// renumbered and re-lined. Null for the root.
    std::unique_ptr<TFilterRow> TakeOutRow(TFilterRow &row);
    /// Puts a row taken out (or a new one) at the position of the bracket with
    /// its subtree: numbered, re-lined, shown when the model is active. Throws
    /// as TFilterBracket::InsertRow.
    TFilterRow *PutBackRow(TFilterBracket &bracket, int index, std::unique_ptr<TFilterRow> row);
    /// Where a row stands: its positions from the root down, empty for the root.
    std::vector<int> RowPath(const TFilterRow &row) const;
    /// The row at the path, null when the tree has none there.
    TFilterRow *RowAt(const std::vector<int> &path);
    /// The same, read-only.
    const TFilterRow *RowAt(const std::vector<int> &path) const;

private:
    friend class TFilterRow;
    friend class TFilterBracket;
    friend class TFilterCond;

    // By position, without a copy: a notification per row must stay cheap on
    // large trees. An observer added while notified hears the rest; one
    // removed while notified leaves a null slot, swept once the outermost
    // notification is over, so that no other observer shifts past the loop.
    template<typename F> void ForEachObserver(F f) const
    {
        ++m_notifying;
        struct Done
        {
            const QueryModel &Model;
            ~Done()
            {
                if (--Model.m_notifying == 0 && Model.m_observerRemoved)
                    Model.SweepObservers();
            }
        } done{*this};
        for (std::size_t i = 0; i < m_observers.size(); ++i)
            if (QueryObserver *observer = m_observers[i])
                f(*observer);
    }
    void SweepObservers() const;
    void StructureAboutToBeReplaced(TOxDBStructure &structure) override;
    void StructureReplaced(TOxDBStructure &structure) override;
    void StructureDestroyed(TOxDBStructure &structure) override;
    template<typename F> void ForEachCond(F f);
    void NotifyRowCreatedTree(TFilterRow &row);
    void NotifyAboutToBeDeletedTree(TFilterRow &row);
    void ReplaceRoot(std::unique_ptr<TFilterBracket> root);
    // fileName names the file the text came from in the error for a text
    // that is not a query; null for a text from elsewhere.
    void LoadFromLines(std::span<const std::string_view> lines,
                       const std::string *fileName = nullptr);
    void LoadFromTextOf(std::string_view text, const std::string *fileName);
    // Takes what a reader read aside: the result fields first (the last
    // step that can fail), then the head and the rows below top.
    void AdoptRead(QueryHead &&head, TFilterBracket &top, bool hasTop,
                   const StringList &resultFields);
    void ShowHeader();

    // Not owned. Mutable so that a const notification can sweep the slots
    // that observers removed during it.
    mutable std::vector<QueryObserver *> m_observers;
    mutable int m_notifying = 0;
    mutable bool m_observerRemoved = false;
    TOxDBStructure *m_dbStruct = nullptr; // Not owned.
    std::string m_mainTableName;
    TDSTable *m_mainTable = nullptr; // Not owned.
    std::unique_ptr<TQueryResult> m_qResult;
    StringList m_description;
    StringList m_titles;
    StringList m_pendingRFields;
    std::unique_ptr<TFilterBracket> m_root;
    bool m_active = false;
    double m_version = 1.2;
    // A query being adopted reports its result fields with the rest of it.
    bool m_readingQuery = false;
};

} // namespace tessera
