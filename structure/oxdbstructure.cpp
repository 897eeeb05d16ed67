/*
 * Keeps the structure's owned lists of fields, tables, links and operations, and offers lookups by
 * position and by name plus additions and deletions that keep their cross-references consistent.
 * Tables carry their own position in Index, which DeleteTable renumbers, and fields hold operation
 * positions in Operats, which DeleteOperation shifts. Registered users are called through
 * ForEachUser, which tolerates removal during the walk by nulling entries and compacting only
 * after the outermost walk ends. ReplaceContent brackets SwapContent between BeginReplace and
 * EndReplace, so users hear about a replacement both before and after the swap.
 */
#include <tessera/oxdbstructure.h>

#include <tessera/exceptions.h>

#include <algorithm>

namespace tessera {

namespace {

// Type sets of the built-in operations.
constexpr TFieldTypes TypesA = TypeBit(ftString) | TypeBit(ftSmallint) | TypeBit(ftInteger)
    | TypeBit(ftWord) | TypeBit(ftBoolean) | TypeBit(ftFloat) | TypeBit(ftCurrency) | TypeBit(ftBCD)
    | TypeBit(ftDate) | TypeBit(ftTime) | TypeBit(ftDateTime) | TypeBit(ftAutoInc);
// Same as TypesA plus the memo kinds; only IsNull uses this set.
constexpr TFieldTypes TypesB = TypesA | TypeBit(ftMemo) | TypeBit(ftFmtMemo);
// Text kinds only, for the like-based operations.
constexpr TFieldTypes TypesC = TypeBit(ftString) | TypeBit(ftMemo) | TypeBit(ftFmtMemo);

// Throws EListError for a negative or past-end position; the negative test comes first, so the
// cast to size_t only ever sees a non-negative index.
template<typename List> void CheckListIndex(const List &list, int index)
{
    if (index < 0 || std::size_t(index) >= list.size())
        throw EListError(index);
}

// The entry at a position of an owned list; the caller decides on const.
template<typename T>
T *Item(const std::vector<std::unique_ptr<T>> &list, int index, const char *message)
{
    // The message carries the bad position appended as text, e.g. "Invalid field index 7".
    if (index < 0 || std::size_t(index) >= list.size())
        throw EDBSError(message + std::to_string(index));
    return list[std::size_t(index)].get();
}

} // namespace

// The path is bound to this structure, and the 13 built-in operations occupy positions 0 to 12
// from the start.
TOxDBStructure::TOxDBStructure(std::unique_ptr<TableAccessor> accessor)
    : m_accessor(std::move(accessor))
    , m_path(this)
{
    AddDefaultOperations();
}

// Calls f for every live user; m_notifying counts nested walks, so a RemoveUser from inside f
// nulls the entry instead of erasing it.
template<typename F> void TOxDBStructure::ForEachUser(F f)
{
    ++m_notifying;
    // Indexed, with the size read again on each pass, so a user added by f is also called and the
    // position stays valid if push_back reallocates.
    for (std::size_t i = 0; i < m_users.size(); ++i)
        if (StructureUser *user = m_users[i])
            f(*user);
    // Only the outermost walk compacts; an inner one erasing would shift the positions the outer
    // loop is still counting.
    if (--m_notifying == 0 && m_userRemoved) {
        m_users.erase(std::remove(m_users.begin(), m_users.end(), nullptr), m_users.end());
        m_userRemoved = false;
    }
}

TOxDBStructure::~TOxDBStructure()
{
    // Each user is unregistered before it is told, and since a walk is running the removal only
    // nulls the entry.
    ForEachUser([this](StructureUser &user) {
        RemoveUser(&user);
        user.StructureDestroyed(*this);
    });
    // Content is freed only after every user has heard, so none is left holding pointers into it.
    ClearContent();
}

void TOxDBStructure::AddUser(StructureUser *user)
{
    // A null user or one already registered is ignored, so a user is called at most once per walk.
    if (user && std::find(m_users.begin(), m_users.end(), user) == m_users.end())
        m_users.push_back(user);
}

void TOxDBStructure::RemoveUser(StructureUser *user)
{
    if (!user)
        return;
    // During a walk an erase would move later users down one place and the loop would skip one;
    // nulling keeps every position.
    if (m_notifying > 0) {
        std::replace(m_users.begin(), m_users.end(), user, static_cast<StructureUser *>(nullptr));
        m_userRemoved = true;
        return;
    }
    m_users.erase(std::remove(m_users.begin(), m_users.end(), user), m_users.end());
}

void TOxDBStructure::ReplaceContent(TOxDBStructure &fresh) noexcept
{
    // Users convert what they hold while the old content is intact and bind
    // again before it is destroyed, so none of them points into freed memory
    // at any moment. A user that threw half way would leave others bound to
    // content about to be freed: noexcept makes that a stop, not a dangle.
    BeginReplace();
    // After the swap, fresh holds the old content, which is freed with fresh once the caller drops
    // it, so after EndReplace.
    SwapContent(fresh);
    EndReplace();
}

void TOxDBStructure::BeginReplace()
{
    // Nested begins are counted; only the outermost one notifies users.
    if (m_replacing++ == 0)
        ForEachUser([this](StructureUser &user) { user.StructureAboutToBeReplaced(*this); });
}

void TOxDBStructure::EndReplace()
{
    // An end without a matching begin is ignored, and only the end that closes the outermost begin
    // notifies.
    if (m_replacing > 0 && --m_replacing == 0)
        ForEachUser([this](StructureUser &user) { user.StructureReplaced(*this); });
}

void TOxDBStructure::SetTableAccessor(std::unique_ptr<TableAccessor> accessor)
{
    m_accessor = std::move(accessor);
}

void TOxDBStructure::SetDatabaseName(const std::string &name)
{
    if (m_databaseName != name)
        m_databaseName = name;
}

TDSField *TOxDBStructure::Fields(int index)
{
    return Item(m_fields, index, "Invalid field index ");
}

const TDSField *TOxDBStructure::Fields(int index) const
{
    return Item(m_fields, index, "Invalid field index ");
}

TDSTable *TOxDBStructure::Tables(int index)
{
    return Item(m_tables, index, "Invalid table index ");
}

const TDSTable *TOxDBStructure::Tables(int index) const
{
    return Item(m_tables, index, "Invalid table index ");
}

TDSLink *TOxDBStructure::Links(int index)
{
    return Item(m_links, index, "Invalid link index ");
}

const TDSLink *TOxDBStructure::Links(int index) const
{
    return Item(m_links, index, "Invalid link index ");
}

TDSOperat *TOxDBStructure::Operations(int index)
{
    return Item(m_operations, index, "Invalid operation index");
}

const TDSOperat *TOxDBStructure::Operations(int index) const
{
    return Item(m_operations, index, "Invalid operation index");
}

// Adds the defaults in a fixed order, so their positions run from 0 (EqualTo) to 12 (Between);
// fields refer to operations by these positions.
void TOxDBStructure::AddDefaultOperations()
{
    AddOperation("EqualTo", "is equal to", "@f = '@1'", "", TypesA);
    AddOperation("NotEqual", "is not equal to", "@f <> '@1'", "", TypesA);
    AddOperation("LessThan", "is less than", "@f < '@1'", "", TypesA);
    AddOperation("LessOrEqual", "is less than or equal to", "@f <= '@1'", "", TypesA);
    AddOperation("GreaterThan", "greater than", "@f >'@1'", "", TypesA);
    AddOperation("GreaterOrEqual", "greater than or equal to", "@f >= '@1'", "", TypesA);
    AddOperation("IsNull", "is null", "@f is null", "", TypesB);
    AddOperation("InList", "is in list", "@f in (@1)", "", TypesA);
    AddOperation("StartingWith", "is starting with", "@f like '@1%'", "", TypesC);
    AddOperation("NotStartingWith", "is not starting with", "not(@f like '@1%')", "", TypesC);
    AddOperation("Contains", "contains", "@f like '%@1%'", "", TypesC);
    AddOperation("NotContains", "not contains", "not(@f like '%@1%')", "", TypesC);
    AddOperation("Between", "is between", "@f between '@1' and '@2'", "and", TypesA);
}

int TOxDBStructure::AddTable(const std::string &tableName, const std::string &displayName)
{
    // Index is set to the count before the push, so it equals the table's position: with three
    // tables the new one gets Index 3 and 3 is returned.
    auto table = std::make_unique<TDSTable>(this);
    table->SetTableName(tableName);
    table->DisplayName = displayName;
    table->Index = TableCount();
    m_tables.push_back(std::move(table));
    return TableCount() - 1;
}

void TOxDBStructure::DeleteTable(int index)
{
    CheckListIndex(m_tables, index);
    // Taken out of the list first, so while the path is checked and the table destroyed the list
    // no longer holds it.
    std::unique_ptr<TDSTable> table = std::move(m_tables[std::size_t(index)]);
    m_tables.erase(m_tables.begin() + index);
    if (DefaultMainTable == table.get())
        DefaultMainTable = nullptr;
    // The path refers to tables without owning them; it must not keep one
    // that is about to go.
    if (m_path.FindTable(table->Index))
        m_path.Assign(TDSPath(this));
    table.reset(); // destroys its links and its fields
    // Closes the gap: deleting position 1 of four tables turns Index 2 and 3 into 1 and 2.
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        m_tables[i]->Index = int(i);
}

int TOxDBStructure::AddField(const std::string &fieldName, const std::string &displayName,
                             TDSTable *table)
{
    // Checked before anything is added, so a missing accessor leaves the field list unchanged.
    if (table && !m_accessor)
        throw Exception("No table accessor to read the type of field " + table->TableName() + "."
                        + fieldName);
    auto field = std::make_unique<TDSField>(this);
    field->FieldName = fieldName;
    field->DisplayName = displayName;
    field->Table = table;
    TDSField *added = field.get();
    m_fields.push_back(std::move(field));
    const int position = FieldCount() - 1;
    // Only a field with a table gets its type and size from the accessor; a field added without a
    // table keeps the defaults of TDSField. The field is already in the list when FieldInfo is
    // called.
    if (table) {
        const ColumnInfo info
            = m_accessor->FieldInfo(m_databaseName, table->TableName(), fieldName);
        added->FieldType = info.FieldType;
        added->FieldSize = info.FieldSize;
    }
    return position;
}

void TOxDBStructure::DeleteField(int index)
{
    CheckListIndex(m_fields, index);
    // The field leaves the list before it is destroyed at the end of this scope.
    std::unique_ptr<TDSField> field = std::move(m_fields[std::size_t(index)]);
    m_fields.erase(m_fields.begin() + index);
}

void TOxDBStructure::MoveField(int current, int newIndex)
{
    CheckListIndex(m_fields, current);
    // newIndex is checked against the current count and names a position in the final order:
    // fields A,B,C with MoveField(0,2) become B,C,A.
    CheckListIndex(m_fields, newIndex);
    std::unique_ptr<TDSField> field = std::move(m_fields[std::size_t(current)]);
    m_fields.erase(m_fields.begin() + current);
    m_fields.insert(m_fields.begin() + newIndex, std::move(field));
}

int TOxDBStructure::AddOperation(const std::string &name, const std::string &displayName,
                                 const std::string &sqlName, const std::string &valFormat,
                                 TFieldTypes appliedTypes)
{
    // The operation's position in the list is its identity for fields, so the returned position is
    // what a field stores in Operats.
    auto operat = std::make_unique<TDSOperat>();
    operat->Name = name;
    operat->DisplayName = displayName;
    operat->SQLName = sqlName;
    operat->ValFormat = valFormat;
    operat->AppliedTypes = appliedTypes;
    m_operations.push_back(std::move(operat));
    return OperationCount() - 1;
}

void TOxDBStructure::DeleteOperation(int index)
{
    CheckListIndex(m_operations, index);
    // Each field's references to later operations must move down with the list, or they would
    // point at the wrong operation.
    m_operations.erase(m_operations.begin() + index);
    for (auto &field : m_fields) {
        auto &operats = field->Operats;
        // References to the deleted operation are dropped first, then larger ones shifted:
        // deleting 2 turns {1,2,4} into {1,3}.
        operats.erase(std::remove(operats.begin(), operats.end(), index), operats.end());
        for (int &position : operats) {
            if (position > index)
                --position;
        }
    }
}

int TOxDBStructure::AddLink(const std::string &table1, const std::string &table2,
                            const std::string &fldName1, const std::string &fldName2,
                            std::uint8_t linkType)
{
    // Table names are matched by FindTable, so the first table whose name matches is used.
    TDSTable *first = FindTable(table1);
    if (!first)
        throw EDBSError("No such table " + table1);
    TDSTable *second = FindTable(table2);
    if (!second)
        throw EDBSError("No such table " + table2);
    return AddLinkBetween(first, second, fldName1, fldName2, linkType);
}

// Links are only created here.
int TOxDBStructure::AddLinkBetween(TDSTable *table1, TDSTable *table2, const std::string &fldName1,
                                   const std::string &fldName2, std::uint8_t linkType)
{
    auto link = std::make_unique<TDSLink>(table1, table2);
    link->FldName1 = fldName1;
    link->FldName2 = fldName2;
    link->LinkType = linkType;
    // The link is registered in both tables' lists; a link from a table to itself therefore stands
    // twice in that table's list.
    table1->m_links.push_back(link.get());
    table2->m_links.push_back(link.get());
    m_links.push_back(std::move(link));
    return LinkCount() - 1;
}

void TOxDBStructure::DeleteLink(int index)
{
    CheckListIndex(m_links, index);
    DestroyLink(m_links[std::size_t(index)].get());
}

// Finds the link by identity; a pointer the structure does not own is ignored.
void TOxDBStructure::DestroyLink(TDSLink *link)
{
    const auto it = std::find_if(m_links.begin(), m_links.end(),
                                 [link](const auto &owned) { return owned.get() == link; });
    if (it == m_links.end())
        return;
    // Taken out of the list before it dies, so its destructor finds the list consistent.
    std::unique_ptr<TDSLink> owned = std::move(*it);
    m_links.erase(it);
}

void TOxDBStructure::DeleteFieldsOfTable(const TDSTable *table)
{
    // Removes every field bound to the table; fields without a table are kept.
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                  [table](const auto &field) { return field->Table == table; }),
                   m_fields.end());
}

void TOxDBStructure::ClearContent()
{
    // Links first and all at once: each one would otherwise search the lists
    // it leaves, which makes discarding a large structure quadratic.
    std::vector<std::unique_ptr<TDSLink>> links = std::move(m_links);
    m_links.clear();
    for (auto &table : m_tables)
        table->m_links.clear();
    // With both ends nulled the links have no table lists to search when they are destroyed below.
    for (auto &link : links) {
        link->Table1 = nullptr;
        link->Table2 = nullptr;
    }
    links.clear();

    // Fields go before tables, because fields point at tables.
    std::vector<std::unique_ptr<TDSField>> fields = std::move(m_fields);
    m_fields.clear();
    fields.clear();

    std::vector<std::unique_ptr<TDSTable>> tables = std::move(m_tables);
    m_tables.clear();
    tables.clear();

    // The built-in operations go too, so a cleared structure has none until new ones are added.
    m_operations.clear();
    DefaultMainTable = nullptr;
    // The path refers to tables by position and could not stay valid once they are gone.
    m_path.Assign(TDSPath(this));
}

void TOxDBStructure::SwapContent(TOxDBStructure &other)
{
    // Users, the accessor and the database name stay with each object; only the content moves.
    std::swap(m_fields, other.m_fields);
    std::swap(m_tables, other.m_tables);
    std::swap(m_operations, other.m_operations);
    std::swap(m_links, other.m_links);
    std::swap(DefaultMainTable, other.DefaultMainTable);
    std::swap(Version, other.Version);
    // Fields and tables point back at their structure, so after the swap each one is pointed at
    // its new owner, and each path is reset because its tables changed.
    for (TOxDBStructure *owner : { this, &other }) {
        for (auto &field : owner->m_fields)
            field->m_structure = owner;
        for (auto &table : owner->m_tables)
            table->m_structure = owner;
        owner->m_path.Assign(TDSPath(owner));
    }
}

int TOxDBStructure::TablePosition(const std::string &name) const
{
    // Returns the first table whose name matches by SameText, or -1 when none does.
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        if (SameText(m_tables[i]->TableName(), name))
            return int(i);
    }
    return -1;
}

TDSTable *TOxDBStructure::FindTable(const std::string &name)
{
    const int i = TablePosition(name);
    return i < 0 ? nullptr : m_tables[std::size_t(i)].get();
}

const TDSTable *TOxDBStructure::FindTable(const std::string &name) const
{
    const int i = TablePosition(name);
    return i < 0 ? nullptr : m_tables[std::size_t(i)].get();
}

// Returns the position of the first field whose name of the given kind matches, or -1.
int TOxDBStructure::FieldPosition(TDSNameKind kind, const std::string &name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const TDSField *field = m_fields[i].get();
        std::string text;
        switch (kind) {
        case TDSNameKind::nkFieldName:
            text = field->FieldName;
            break;
        case TDSNameKind::nkDisplayName:
        case TDSNameKind::nkFilterDisplayName:
            text = field->DisplayName;
            break;
        case TDSNameKind::nkFullName:
        case TDSNameKind::nkFilterFullName:
            text = field->FullName();
            break;
        case TDSNameKind::nkAliasName:
            text = field->AliasName();
            break;
        }
        // The filter kinds look only at fields with at least one operation: a field named "Amount"
        // with an empty Operats is not found by nkFilterDisplayName, though nkDisplayName finds
        // it.
        const bool filtered
            = kind == TDSNameKind::nkFilterDisplayName || kind == TDSNameKind::nkFilterFullName;
        if (filtered && field->Operats.empty())
            continue;
        if (SameText(text, name))
            return int(i);
    }
    return -1;
}

TDSField *TOxDBStructure::FindField(TDSNameKind kind, const std::string &name)
{
    const int i = FieldPosition(kind, name);
    return i < 0 ? nullptr : m_fields[std::size_t(i)].get();
}

const TDSField *TOxDBStructure::FindField(TDSNameKind kind, const std::string &name) const
{
    const int i = FieldPosition(kind, name);
    return i < 0 ? nullptr : m_fields[std::size_t(i)].get();
}

int TOxDBStructure::OperationPosition(const std::string &name) const
{
    for (std::size_t i = 0; i < m_operations.size(); ++i) {
        if (SameText(m_operations[i]->Name, name))
            return int(i);
    }
    return -1;
}

TDSOperat *TOxDBStructure::FindOperation(const std::string &name)
{
    const int i = OperationPosition(name);
    return i < 0 ? nullptr : m_operations[std::size_t(i)].get();
}

const TDSOperat *TOxDBStructure::FindOperation(const std::string &name) const
{
    const int i = OperationPosition(name);
    return i < 0 ? nullptr : m_operations[std::size_t(i)].get();
}

// Compares by identity, not by name, so only an operation owned by this structure is found.
int TOxDBStructure::IndexOfOperation(const TDSOperat *operat) const
{
    for (std::size_t i = 0; i < m_operations.size(); ++i) {
        if (m_operations[i].get() == operat)
            return int(i);
    }
    return -1;
}

void TOxDBStructure::GetTableNames(StringList &names) const
{
    names.clear();
    for (const auto &table : m_tables)
        names.push_back(table->TableName());
}

// Fills names in field order; the filter kinds leave out fields without operations, so the list
// can be shorter than FieldCount.
void TOxDBStructure::GetFieldNames(TDSNameKind kind, StringList &names) const
{
    names.clear();
    for (const auto &field : m_fields) {
        switch (kind) {
        case TDSNameKind::nkFieldName:
            names.push_back(field->FieldName);
            break;
        case TDSNameKind::nkDisplayName:
            names.push_back(field->DisplayName);
            break;
        case TDSNameKind::nkFullName:
            names.push_back(field->FullName());
            break;
        case TDSNameKind::nkAliasName:
            names.push_back(field->AliasName());
            break;
        case TDSNameKind::nkFilterDisplayName:
            if (!field->Operats.empty())
                names.push_back(field->DisplayName);
            break;
        case TDSNameKind::nkFilterFullName:
            if (!field->Operats.empty())
                names.push_back(field->FullName());
            break;
        }
    }
}

void TOxDBStructure::GetOperationNames(StringList &names) const
{
    names.clear();
    for (const auto &operat : m_operations)
        names.push_back(operat->Name);
}

} // namespace tessera
