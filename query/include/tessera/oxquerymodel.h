#pragma once

#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/queryobserver.h>
#include <tessera/textroutines.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

class TDSTable;
class TQueryResult;

enum TQPOption : std::uint8_t {
    poFlatButtons,
    poRoundButtons,
    poNonEmptyBrackets,
    poNewJoinsStyle,
    poAsciiRFields,
};
constexpr int TQPOptionCount = 5;
// Options are stored by these names.
extern const std::array<std::string_view, TQPOptionCount> TQPOptionNames;

// Positions in the panel's Titles: every word the panel, its rows and the
// result fields editor show.
enum TTitleIndex : int {
    tiFilterTitle = 0, // the header row: "Choose records where @ of the following apply"
    tiBracketTitle = 1, // every other bracket row: "@ of the following apply"
    tiLinkAll = 2, // the link words, in LinkType order
    tiLinkAny = 3,
    tiLinkNone = 4,
    tiLinkNotAll = 5,
    tiAddBracket = 6, // row menu commands
    tiAddCondition = 7,
    tiDeleteRow = 8,
    tiAvailableFields = 9, // result fields editor
    tiResultFields = 10,
    tiCreateRField = 11,
    tiDeleteRField = 12,
    tiSortingType = 13,
    tiNotSorted = 14, // sort names, in sorting order
    tiAscending = 15,
    tiDescending = 16,
    tiSorted = 17,
    tiRename = 18,
    tiDelete = 19,
};

// A set of TQPOption values.
class TQPOptions
{
public:
    constexpr TQPOptions() = default;
    constexpr TQPOptions(std::initializer_list<TQPOption> options)
    {
        for (TQPOption o : options)
            m_bits |= std::uint8_t(1u << o);
    }
    static constexpr TQPOptions All()
    {
        return { poFlatButtons, poRoundButtons, poNonEmptyBrackets, poNewJoinsStyle,
                 poAsciiRFields };
    }
    constexpr bool Contains(TQPOption o) const { return (m_bits & (1u << o)) != 0; }
    constexpr void Include(TQPOption o) { m_bits |= std::uint8_t(1u << o); }
    constexpr void Exclude(TQPOption o) { m_bits &= std::uint8_t(~(1u << o)); }
    constexpr void Set(TQPOption o, bool on) { on ? Include(o) : Exclude(o); }
    constexpr bool operator==(const TQPOptions &) const = default;

private:
    std::uint8_t m_bits = 0;
};

// The query panel without its widgets: the structure and main table it is
// bound to, the titles, options and description, the result fields (through
// QResult), the condition tree and whether it is active. It builds the SQL
// statement, reads and writes query texts and carries out the panel's row
// commands; a GUI shows it and follows it through QueryObserver.
//
// The model registers with its structure as a user: a structure destroyed
// while assigned is let go of as SetDbStruct(nullptr) would (should the new
// root fail, the model is left without root), so nothing points into it.
//
// Not supported: use from more than one thread; a structure that is edited
// while rows refer to its fields (carry the query across such an edit as
// text with SaveToStrings / LoadFromStrings).
class TOxQueryModel : private StructureUser
{
public:
    static constexpr int TitleCount = tiDelete + 1;
    static const StringList &DefaultTitles();

    TOxQueryModel();
    TOxQueryModel(const TOxQueryModel &) = delete;
    TOxQueryModel &operator=(const TOxQueryModel &) = delete;
    ~TOxQueryModel();

    // Observers are not owned; remove one before it is destroyed. The model
    // tells them when it is destroyed itself (ModelDestroyed).
    void AddObserver(QueryObserver *observer);
    void RemoveObserver(QueryObserver *observer);

    TOxDBStructure *DbStruct() const { return m_dbStruct; } // Not owned.
    // Reads the pending result fields (or looks the present ones up again by
    // name in the new structure), finds the main table (falling back to
    // the structure's DefaultMainTable) and replaces the root bracket by a new,
    // empty one. Assigning the current structure does nothing. Null detaches
    // (also when the structure is about to be destroyed). A new root that
    // cannot be made ("Invalid string format") or pending result fields that
    // cannot be read fail the call with nothing changed.
    void SetDbStruct(TOxDBStructure *structure);

    const std::string &MainTableName() const { return m_mainTableName; }
    // With a structure, MainTable becomes its table of that name or null.
    void SetMainTableName(const std::string &name);
    TDSTable *MainTable() const { return m_mainTable; } // Not owned.

    TQueryResult &QResult() { return *m_qResult; }
    const TQueryResult &QResult() const { return *m_qResult; }

    const StringList &Description() const { return m_description; }
    void SetDescription(const StringList &lines);

    const StringList &Titles() const { return m_titles; }
    const std::string &Title(int index) const; // EListError on a bad index
    // Copies entries 0 to 19; a shorter list fails with EListError at the
    // first missing entry, the entries before it being taken.
    void SetTitles(const StringList &titles);
    void SetTitle(int index, const std::string &title); // EListError on a bad index
    // Empties the list and adds the four link words (Titles 2 to 5).
    void GetLinkWords(StringList &words) const;

    bool SaveTitles = true;
    // Plain values read when they are next used (building, adding, deleting).
    TQPOptions Options = TQPOptions::All();
    // Layout values for the GUI; the model only keeps them.
    int RowSpace = 3;
    int TabSpace = 20;
    int ElemSpace = 5;
    int HeaderLeft = 5;
    int HeaderTop = 5;

    bool Active() const { return m_active; }
    // True: the root takes its head and tail from Titles[0] (Exception
    // "Invalid filter title" without "@"; Active then stays true but nothing
    // is shown and no ActiveChanged is sent), then every row gets its line
    // and is shown. False hides every row. ActiveChanged follows every
    // change. Without a structure (no root) only the flag changes.
    void SetActive(bool active);

    TFilterBracket *RootBracket() const { return m_root.get(); }
    // Version of the last query text read.
    double Version() const { return m_version; }

    // The result field list in its stored form.
    StringList RFieldsText() const;
    // Without a structure the lines wait in PendingRFields until one is
    // assigned; with one they are read at once.
    void SetRFieldsText(const StringList &lines);
    const StringList &PendingRFields() const { return m_pendingRFields; }

    // Fills QResult; QResult().GetSQL() then gives the statement.
    void BuildQuery();

    void SaveToStrings(StringList &lines) const;
    // All or nothing: a text that fails to read leaves the query, the titles
    // and Active as they were. A successful read leaves the panel active.
    void LoadFromStrings(const StringList &lines);
    // The same from a whole text, split into lines as a file is (CR LF, a
    // lone CR or LF; a NUL ends the text).
    void LoadFromText(std::string_view text);
    // Written through a temporary file renamed over the target.
    void SaveToFile(const std::string &fileName) const;
    void LoadFromFile(const std::string &fileName);
    // Date and time values as day numbers ("35065.5"), others unchanged.
    void GetStoredValues(const TFilterCond &cond, std::string &value1, std::string &value2) const;
    void SetStoredValues(const std::string &value1, const std::string &value2, TFilterCond &cond);

    // Rows on their lines: the root on 0, the others in tree order.
    void ShowRows();
    void HideRows();
    void ReindexRows();
    // Renumbers the bracket's subtree; called with the root and 0.
    void RenumberRows(TFilterBracket &bracket, int n);

    // The panel's row menu commands on the row whose button was clicked.
    // Adding goes to the row itself when it is a bracket, else to its parent;
    // new rows are shown when the model is active.
    // The numbers are kept as the data of the panel's menu items; others do
    // nothing.
    enum TRowCommand { rcmAddBracket = 1, rcmAddCondition = 2, rcmDeleteRow = 3 };
    void MenuCommand(TRowCommand command, TFilterRow &current);
    // With poNonEmptyBrackets the new bracket gets a first condition.
    TFilterBracket *AddBracketCommand(TFilterRow &current);
    TFilterCond *AddConditionCommand(TFilterRow &current);
    // The root is never deleted (the command does nothing for it).
    void DeleteRowCommand(TFilterRow &current);
    // The header's link word was picked: the root's LinkType.
    void HeaderLinkChanged(int itemIndex);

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
            const TOxQueryModel &Model;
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
    void StructureDestroyed(TOxDBStructure &structure) override;
    void NotifyRowCreatedTree(TFilterRow &row);
    void NotifyAboutToBeDeletedTree(TFilterRow &row);
    void ReplaceRoot(std::unique_ptr<TFilterBracket> root);
    void LoadFromLines(std::span<const std::string_view> lines);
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
};

} // namespace tessera
