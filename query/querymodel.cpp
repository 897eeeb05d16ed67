#include <tessera/querymodel.h>

#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldlist.h>

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>

namespace tessera {

const std::array<std::string_view, TQPOptionCount> TQPOptionNames = {
    "poFlatButtons", "poRoundButtons", "poNonEmptyBrackets", "poNewJoinsStyle", "poAsciiRFields",
};

const StringList &QueryModel::DefaultTitles()
{
    static const StringList titles = {
        "Choose records where @ of the following apply",
        "@ of the following apply",
        "all",
        "any",
        "none",
        "not all",
        "Add &Bracket",
        "Add &Condition",
        "&Delete Current Row",
        " &Available fields",
        "Result fields",
        "Create result field",
        "Delete result field",
        "Sorting type",
        "Not Sorted",
        "Ascending",
        "Descending",
        "Sorted",
        "Rename",
        "Delete",
    };
    return titles;
}

QueryModel::QueryModel()
    : m_qResult(std::make_unique<TQueryResult>())
    , m_titles(DefaultTitles())
{
    m_qResult->NewJoinsStyle = Options.Contains(poNewJoinsStyle);
    m_qResult->AsciiRFields = Options.Contains(poAsciiRFields);
    m_qResult->RFields().SetChangeHandler([this] {
        if (!m_readingQuery)
            ForEachObserver([](QueryObserver &o) { o.ResultFieldsChanged(); });
    });
}

QueryModel::~QueryModel()
{
    if (m_dbStruct)
        m_dbStruct->RemoveUser(this);
    ForEachObserver([this](QueryObserver &o) { o.ModelDestroyed(*this); });
    // Nobody hears about the rows any more: they go without notifications.
    for (QueryObserver *observer : m_observers)
        if (observer)
            std::erase(observer->m_models, this);
    m_observers.clear();
    // Rows reach the model while they are destroyed; they must go first.
    m_root.reset();
}

QueryObserver::~QueryObserver()
{
    // A copy: leaving a model edits the list.
    const std::vector<QueryModel *> models = m_models;
    for (QueryModel *model : models)
        model->RemoveObserver(this);
}

void QueryModel::AddObserver(QueryObserver *observer)
{
    if (observer
        && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
        observer->m_models.push_back(this);
    }
}

void QueryModel::RemoveObserver(QueryObserver *observer)
{
    if (!observer || std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        return;
    std::erase(observer->m_models, this);
    if (m_notifying > 0) {
        std::replace(m_observers.begin(), m_observers.end(), observer,
                     static_cast<QueryObserver *>(nullptr));
        m_observerRemoved = true;
        return;
    }
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void QueryModel::SweepObservers() const
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), nullptr),
                      m_observers.end());
    m_observerRemoved = false;
}

void QueryModel::SetDbStruct(TOxDBStructure *structure)
{
    if (structure == m_dbStruct)
        return;
    // Everything that can fail comes first, so a failure leaves the panel on
    // its old structure: rows must never outlive the structure they point into.
    auto root = std::make_unique<TFilterBracket>(this);
    TOxDBStructure *old = m_dbStruct;
    m_qResult->SetStructure(structure);
    if (structure && !m_pendingRFields.empty()) {
        try {
            m_qResult->RFields().LoadFromStrings(m_pendingRFields);
        } catch (...) {
            m_qResult->SetStructure(old);
            throw;
        }
        m_pendingRFields.clear();
    } else {
        // The old structure may be destroyed once it is let go of.
        m_qResult->RFields().ResolveFields(structure);
    }
    if (old)
        old->RemoveUser(this);
    if (structure)
        structure->AddUser(this);
    m_dbStruct = structure;
    // The tables of the last build belong to the old structure; a statement
    // asked for before the next build must not reach into it.
    m_qResult->RTables().Clear();
    if (structure) {
        m_mainTable = m_mainTableName.empty() ? nullptr : structure->FindTable(m_mainTableName);
        if (!m_mainTable && structure->DefaultMainTable) {
            m_mainTable = structure->DefaultMainTable;
            m_mainTableName = m_mainTable->TableName();
        }
    } else {
        // The table belonged to the structure that is going away.
        m_mainTable = nullptr;
    }
    ReplaceRoot(std::move(root));
    ForEachObserver([](QueryObserver &o) { o.QueryChanged(); });
    // An active panel shows its new header at once rather than an empty area.
    if (m_active) {
        ShowHeader();
        ShowRows();
    }
}

void QueryModel::StructureDestroyed(TOxDBStructure &structure)
{
    assert(&structure == m_dbStruct);
    try {
        SetDbStruct(nullptr);
    } catch (...) {
        // A destructor is calling: the failure cannot travel. Let go of the
        // structure anyway, and of the rows, which point into it.
        if (m_dbStruct == &structure) {
            m_qResult->SetStructure(nullptr);
            m_qResult->RFields().ResolveFields(nullptr);
            m_qResult->RTables().Clear();
            m_dbStruct = nullptr;
            m_mainTable = nullptr;
            if (m_root)
                NotifyAboutToBeDeletedTree(*m_root);
            m_root.reset();
            ForEachObserver([](QueryObserver &o) { o.QueryChanged(); });
        }
        // Otherwise only showing the new header failed; the structure is gone
        // from the model already.
    }
}

namespace {

// Visits the rows below the bracket in tree order: a bracket before its rows.
template<typename F> void WalkRows(TFilterBracket &bracket, F &f)
{
    for (const auto &child : bracket.RowList()) {
        f(*child);
        if (child->IsBracket())
            WalkRows(*child->AsBracket(), f);
    }
}

} // namespace

template<typename F> void QueryModel::ForEachCond(F f)
{
    if (!m_root)
        return;
    auto cond = [&f](TFilterRow &row) {
        if (TFilterCond *c = row.AsCond())
            f(*c);
    };
    WalkRows(*m_root, cond);
}

void QueryModel::StructureAboutToBeReplaced(TOxDBStructure &structure)
{
    assert(&structure == m_dbStruct);
    m_mainTable = nullptr;
    // The tables of the last build belong to the old content.
    m_qResult->RTables().Clear();
    try {
        m_qResult->RFields().ResolveFields(nullptr);
        ForEachCond([](TFilterCond &cond) { cond.KeepNamesOnly(); });
    } catch (...) {
        // Names could not be kept (out of memory): nothing may go on pointing
        // into the old content, so the model lets go of the structure as if
        // it were destroyed, and hears nothing more from it.
        StructureDestroyed(structure);
    }
}

void QueryModel::StructureReplaced(TOxDBStructure &structure)
{
    assert(&structure == m_dbStruct);
    try {
        // A name the new content lacks is kept, so that building names it;
        // a model without one takes the new default, as on assignment.
        if (!m_mainTableName.empty())
            m_mainTable = structure.FindTable(m_mainTableName);
        else if (structure.DefaultMainTable) {
            m_mainTable = structure.DefaultMainTable;
            m_mainTableName = m_mainTable->TableName();
        }
        m_qResult->RFields().ResolveFields(&structure);
        ForEachCond([&structure](TFilterCond &cond) { cond.BindNames(structure); });
        ForEachObserver([this](QueryObserver &o) { o.StructureReplaced(*this); });
        ForEachObserver([](QueryObserver &o) { o.QueryChanged(); });
    } catch (...) {
        // The structure cannot hear a failure. What is bound at this point
        // points into the new content, the rest is kept by name: nothing
        // dangles, and building names what did not resolve.
    }
}

void QueryModel::ReplaceRoot(std::unique_ptr<TFilterBracket> root)
{
    if (m_root)
        NotifyAboutToBeDeletedTree(*m_root);
    std::unique_ptr<TFilterBracket> old = std::move(m_root);
    m_root = std::move(root);
    NotifyRowCreatedTree(*m_root);
    old.reset();
}

void QueryModel::SetMainTableName(const std::string &name)
{
    m_mainTableName = name;
    if (m_dbStruct)
        m_mainTable = m_dbStruct->FindTable(name);
    ForEachObserver([](QueryObserver &o) { o.QueryChanged(); });
}

void QueryModel::SetDescription(const StringList &lines)
{
    if (lines == m_description)
        return;
    m_description = lines;
    ForEachObserver([](QueryObserver &o) { o.DescriptionChanged(); });
}

const std::string &QueryModel::Title(int index) const
{
    if (index < 0 || index >= int(m_titles.size()))
        throw EListError(index);
    return m_titles[std::size_t(index)];
}

void QueryModel::SetTitle(int index, const std::string &title)
{
    if (index < 0 || index >= int(m_titles.size()))
        throw EListError(index);
    m_titles[std::size_t(index)] = title;
    ForEachObserver([](QueryObserver &o) { o.TitlesChanged(); });
}

void QueryModel::SetTitles(const StringList &titles)
{
    const int copied = std::min(int(titles.size()), TitleCount);
    std::copy(titles.begin(), titles.begin() + copied, m_titles.begin());
    ForEachObserver([](QueryObserver &o) { o.TitlesChanged(); });
    if (copied < TitleCount)
        throw EListError(copied);
}

StringList QueryModel::TableNamesInUse() const
{
    StringList names;
    const auto add = [&names](const std::string &name) {
        if (name.empty())
            return;
        for (const std::string &known : names)
            if (SameText(known, name))
                return;
        names.push_back(name);
    };
    add(m_mainTableName);
    // A stored field name is the table's name, ".", the field's.
    const auto tableOf = [](const std::string &fullName) { return TextBefore(fullName, '.'); };
    if (m_root) {
        std::function<void(const TFilterBracket &)> walk = [&](const TFilterBracket &bracket) {
            for (const auto &row : bracket.RowList()) {
                if (const TFilterCond *cond = row->AsCond())
                    add(tableOf(cond->FieldName()));
                else
                    walk(*row->AsBracket());
            }
        };
        walk(*m_root);
    }
    const TRFieldList &fields = m_qResult->RFields();
    for (int i = 0; i < fields.Count(); ++i)
        for (int j = 0; j < fields.Items(i)->FieldCount(); ++j)
            add(tableOf(fields.Items(i)->FieldText(j)));
    return names;
}

void QueryModel::GetLinkWords(StringList &words) const
{
    words.assign(m_titles.begin() + TitleLinkAll, m_titles.begin() + TitleLinkNotAll + 1);
}

StringList QueryModel::RFieldsText() const
{
    StringList lines;
    m_qResult->RFields().SaveToStrings(lines);
    return lines;
}

void QueryModel::SetRFieldsText(const StringList &lines)
{
    if (m_dbStruct) {
        // The list reports what it read.
        m_qResult->RFields().LoadFromStrings(lines);
        m_pendingRFields.clear();
        return;
    }
    m_pendingRFields = lines;
    ForEachObserver([](QueryObserver &o) { o.QueryChanged(); });
}

// --- activation and lines ---------------------------------------------------

void QueryModel::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_root) {
        if (active) {
            ShowHeader();
            ShowRows();
        } else {
            m_root->SetVisible(false);
            HideRows();
        }
    }
    ForEachObserver([active](QueryObserver &o) { o.ActiveChanged(active); });
}

void QueryModel::ShowHeader()
{
    m_root->SetTitle(Title(TitleFilterTitle), "Invalid filter title");
    m_root->SetLineIndex(0);
    m_root->SetVisible(true);
}

void QueryModel::ShowRows()
{
    if (!m_root)
        return;
    int line = 1;
    auto show = [&line](TFilterRow &row) {
        row.SetLineIndex(line++);
        row.SetVisible(true);
    };
    WalkRows(*m_root, show);
}

void QueryModel::HideRows()
{
    if (!m_root)
        return;
    m_root->SetVisible(false);
    auto hide = [](TFilterRow &row) { row.SetVisible(false); };
    WalkRows(*m_root, hide);
}

void QueryModel::ReindexRows()
{
    if (!m_root)
        return;
    int line = 1;
    auto reindex = [&line](TFilterRow &row) { row.SetLineIndex(line++); };
    WalkRows(*m_root, reindex);
}

void QueryModel::RenumberRows(TFilterBracket &bracket, int n)
{
    if (&bracket != m_root.get() && bracket.ParentBracket())
        bracket.SetRowNo(bracket.ParentBracket()->RowNo() + std::to_string(n) + ".");
    for (int i = 0; i < bracket.Count(); ++i) {
        TFilterRow *row = bracket.Rows(i);
        if (row->IsBracket())
            RenumberRows(*row->AsBracket(), i + 1);
        else
            row->SetRowNo(bracket.RowNo() + std::to_string(i + 1) + ".");
    }
}

// --- row commands -----------------------------------------------------------

namespace {

TFilterBracket &TargetBracket(TFilterRow &current)
{
    return current.IsBracket() ? *current.AsBracket() : *current.ParentBracket();
}

// A row just added to an active tree is shown on a provisional line below its
// bracket's last one; ReindexRows then puts every row on its final line.
void ShowAddedRow(TFilterRow &row, const TFilterBracket &bracket, bool active)
{
    if (!active)
        return;
    row.SetLineIndex(bracket.Count() + bracket.LineIndex());
    row.SetVisible(true);
}

} // namespace

void QueryModel::MenuCommand(RowCommand command, TFilterRow &current)
{
    switch (command) {
    case AddBracket:
        AddBracketCommand(current);
        break;
    case AddCondition:
        AddConditionCommand(current);
        break;
    case DeleteRow:
        DeleteRowCommand(current);
        break;
    default:
        break;
    }
}

TFilterBracket *QueryModel::AddBracketCommand(TFilterRow &current)
{
    TFilterBracket &target = TargetBracket(current);
    TFilterBracket *bracket = target.AddBracket();
    ShowAddedRow(*bracket, target, m_active);
    if (Options.Contains(poNonEmptyBrackets))
        ShowAddedRow(*bracket->AddCond(), *bracket, m_active);
    ReindexRows();
    return bracket;
}

TFilterCond *QueryModel::AddConditionCommand(TFilterRow &current)
{
    TFilterBracket &target = TargetBracket(current);
    TFilterCond *cond = target.AddCond();
    ShowAddedRow(*cond, target, m_active);
    ReindexRows();
    return cond;
}

void QueryModel::DeleteRowCommand(TFilterRow &current)
{
    TFilterBracket *parent = current.ParentBracket();
    if (!parent)
        return;
    parent->Delete(parent->IndexOf(&current));
    if (m_root)
        RenumberRows(*m_root, 0);
    ReindexRows();
}

void QueryModel::HeaderLinkChanged(int itemIndex)
{
    if (m_root && itemIndex >= 0 && itemIndex <= 3)
        m_root->SetLinkType(std::uint8_t(itemIndex));
}

TFilterCond *QueryModel::InsertConditionCommand(TFilterRow &current)
{
    TFilterBracket *bracket = current.AsBracket();
    int index = 0;
    if (!bracket) {
        bracket = current.ParentBracket();
        if (!bracket)
            return nullptr;
        index = bracket->IndexOf(&current) + 1;
    }
    return static_cast<TFilterCond *>(
        PutBackRow(*bracket, index, std::make_unique<TFilterCond>(this)));
}

const TFilterRow *QueryModel::RowToDelete(const TFilterRow &current) const
{
    const TFilterRow *row = &current;
    if (!row->ParentBracket())
        return nullptr;
    if (Options.Contains(poNonEmptyBrackets))
        // Mirrors TFilterBracket::Delete, which collapses such a chain.
        for (const TFilterBracket *parent = row->ParentBracket();
             parent->ParentBracket() && parent->Count() == 1; parent = parent->ParentBracket())
            row = parent;
    return row;
}

TFilterRow *QueryModel::RowToDelete(TFilterRow &current)
{
    // The row found is current or one of the brackets holding it, all of
    // which the caller may change through current's parent chain.
    if (!current.ParentBracket())
        return nullptr;
    TFilterRow *row = &current;
    for (const TFilterRow *target = RowToDelete(std::as_const(current)); row != target;)
        row = row->ParentBracket();
    return row;
}

std::unique_ptr<TFilterRow> QueryModel::TakeOutRow(TFilterRow &row)
{
    TFilterBracket *parent = row.ParentBracket();
    if (!parent)
        return nullptr;
    std::unique_ptr<TFilterRow> taken = parent->TakeRow(parent->IndexOf(&row));
    if (m_root)
        RenumberRows(*m_root, 0);
    ReindexRows();
    return taken;
}

TFilterRow *QueryModel::PutBackRow(TFilterBracket &bracket, int index,
                                      std::unique_ptr<TFilterRow> row)
{
    TFilterRow *inserted = row.get();
    // Out of the tree the rows are not reported: hidden until they stand on
    // their lines, so a view never shows them at a stale place.
    const auto setVisible = [](auto &self, TFilterRow &r, bool visible) -> void {
        r.SetVisible(visible);
        if (TFilterBracket *b = r.AsBracket())
            for (const auto &child : b->RowList())
                self(self, *child, visible);
    };
    if (inserted)
        setVisible(setVisible, *inserted, false);
    bracket.InsertRow(index, std::move(row));
    ReindexRows();
    if (m_active && bracket.Attached())
        setVisible(setVisible, *inserted, true);
    return inserted;
}

std::vector<int> QueryModel::RowPath(const TFilterRow &row) const
{
    std::vector<int> path;
    for (const TFilterRow *r = &row; r->ParentBracket(); r = r->ParentBracket())
        path.insert(path.begin(), r->ParentBracket()->IndexOf(r));
    return path;
}

namespace {

template<typename Row> Row *RowAtPath(Row *root, const std::vector<int> &path)
{
    Row *row = root;
    for (int index : path) {
        auto *bracket = row ? row->AsBracket() : nullptr;
        if (!bracket || index < 0 || index >= bracket->Count())
            return nullptr;
        row = bracket->RowList()[std::size_t(index)].get();
    }
    return row;
}

} // namespace

TFilterRow *QueryModel::RowAt(const std::vector<int> &path)
{
    return RowAtPath<TFilterRow>(m_root.get(), path);
}

const TFilterRow *QueryModel::RowAt(const std::vector<int> &path) const
{
    return RowAtPath<const TFilterRow>(m_root.get(), path);
}

// --- notifications ----------------------------------------------------------

void QueryModel::NotifyRowCreatedTree(TFilterRow &row)
{
    row.m_attached = true;
    ForEachObserver([&row](QueryObserver &o) { o.RowCreated(row); });
    if (row.IsBracket())
        for (const auto &child : row.AsBracket()->RowList())
            NotifyRowCreatedTree(*child);
}

void QueryModel::NotifyAboutToBeDeletedTree(TFilterRow &row)
{
    // The rows are destroyed next, so without observers there is nothing to do.
    if (m_observers.empty())
        return;
    if (row.IsBracket())
        for (const auto &child : row.AsBracket()->RowList())
            NotifyAboutToBeDeletedTree(*child);
    ForEachObserver([&row](QueryObserver &o) { o.RowAboutToBeDeleted(row); });
    row.m_attached = false;
}

} // namespace tessera
