/*
 * Builds a query-builder structure (a TOxDBStructure) from descriptions of a database's tables,
 * columns and foreign keys, and collects notes on everything it leaves out. StructureFromTables
 * drives a Builder through a fixed order. The constructor fills the operation catalogue, AddTables
 * adds tables with aliases, AddFields adds columns with display names and operations, AddLinks
 * turns single-column foreign keys into inner links, and ChooseMainTable picks the table most
 * linked to. Each step reads what the earlier ones stored: fields need the kept tables, links need
 * the kept columns, and the main table needs the links. One table of operations per field type
 * feeds both the catalogue's applied types and each field's list.
 */
#include <tessera/structurefromdatabase.h>

#include <tessera/fieldtypes.h>
#include <tessera/sqlidentifier.h>

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace tessera {

namespace {

// One catalogue entry: its key name, the text shown for it, the SQL template where @f stands for
// the field and @1, @2 for values, and a value format that only Between sets.
struct Operation
{
    const char *Name;
    const char *DisplayName;
    const char *SqlName;
    const char *ValFormat;
};

// The sample structure's catalogue, in its order, then the day comparison
// (its template depends on the engine).
constexpr std::array<Operation, 13> SampleOperations { {
    { "EqualTo", "is equal to", "@f = '@1'", "" },
    { "NotEqual", "is not equal to", "@f <> '@1'", "" },
    { "LessThan", "is less than", "@f < '@1'", "" },
    { "LessOrEqual", "is less than or equal to", "@f <= '@1'", "" },
    { "GreaterThan", "greater than", "@f >'@1'", "" },
    { "GreaterOrEqual", "greater than or equal to", "@f >= '@1'", "" },
    { "IsNull", "is null", "@f is null", "" },
    { "InList", "is in list", "@f in (@1)", "" },
    { "StartingWith", "is starting with", "@f like '@1%'", "" },
    { "NotStartingWith", "is not starting with", "not(@f like '@1%')", "" },
    { "Contains", "contains", "@f like '%@1%'", "" },
    { "NotContains", "not contains", "not(@f like '%@1%')", "" },
    { "Between", "is between", "@f between '@1' and '@2'", "and" },
} };

// One constant, because the catalogue entry, the date-time list in OperationsByType and
// AppliedTypesOf must all use the same name.
constexpr const char *IsOnDay = "IsOnDay";

// One placeholder of each kind: the condition row shows one value editor
// for a template with exactly two "@".
const char *IsOnDayTemplate(DatabaseEngine engine)
{
    // SQLite keeps date-times as text, and CAST(... AS date) would make a
    // number of its leading year.
    if (engine == DatabaseEngine::SQLite)
        return "date(@f) = date('@1')";
    // Both sides are cast to a date, so a stored date-time with a time of day still matches a
    // value giving that day alone.
    return "cast(@f as date) = cast('@1' as date)";
}

// Field types that offer the same operations, in the same order.
struct TypeOperations
{
    std::vector<int> Types;
    std::vector<const char *> Operations; // In the order offered.
};

// Builds the table on the first call and returns the same static object afterwards, so the
// references that OperationsFor hands out stay valid for the program's lifetime. Numbers get the
// comparisons plus InList and IsNull, dates and times get the comparisons plus IsNull, and
// date-times get the same with IsOnDay first. Strings get pattern matches, and booleans get only
// equality and null.
const std::vector<TypeOperations> &OperationsByType()
{
    // Comparisons shared by numbers, dates and date-times, in the order they are offered.
    static const std::vector<const char *> ordered { "EqualTo",     "NotEqual",
                                                     "LessThan",    "LessOrEqual",
                                                     "GreaterThan", "GreaterOrEqual",
                                                     "Between" };
    // A lambda lets the derived lists be spliced together before the static is initialised, and
    // C++ runs that initialisation once, also across threads.
    static const std::vector<TypeOperations> table = [] {
        std::vector<const char *> numbers = ordered;
        numbers.insert(numbers.end(), { "InList", "IsNull" });
        std::vector<const char *> dates = ordered;
        dates.push_back("IsNull");
        std::vector<const char *> dateTimes { IsOnDay };
        dateTimes.insert(dateTimes.end(), dates.begin(), dates.end());
        return std::vector<TypeOperations> {
            { { ftString, ftMemo, ftFmtMemo },
              { "EqualTo", "NotEqual", "StartingWith", "NotStartingWith", "Contains",
                "NotContains", "InList", "IsNull" } },
            { { ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc }, numbers },
            { { ftDate, ftTime }, dates },
            { { ftDateTime }, dateTimes },
            { { ftBoolean }, { "EqualTo", "NotEqual", "IsNull" } },
        };
    }();
    return table;
}

// Returns the list of the first group whose types include fieldType; a type in no group is offered
// only IsNull.
const std::vector<const char *> &OperationsFor(int fieldType)
{
    static const std::vector<const char *> others { "IsNull" };
    for (const TypeOperations &entry : OperationsByType()) {
        if (std::find(entry.Types.begin(), entry.Types.end(), fieldType) != entry.Types.end())
            return entry.Operations;
    }
    return others;
}

// Derives an operation's applied-type mask from the same table the fields use, so the catalogue
// and each field's list cannot disagree. It tries every type from 0 to FieldTypeCount - 1 and sets
// that type's bit when OperationsFor offers the operation. IsNull ends up set for every type,
// since every list, the fallback included, holds it.
TFieldTypes AppliedTypesOf(const char *operation)
{
    TFieldTypes types = 0;
    for (int type = 0; type < FieldTypeCount; ++type) {
        const std::vector<const char *> &offered = OperationsFor(type);
        // Compares the text, not the pointers: the same name may sit at different addresses in
        // different string literals.
        if (std::any_of(offered.begin(), offered.end(),
                        [&](const char *name) { return std::string_view(name) == operation; }))
            types |= TypeBit(type);
    }
    return types;
}

// Removes whatever operations the structure holds, then adds the thirteen fixed ones in array
// order and the day comparison last. The catalogue's order is therefore the same on every engine,
// and only the IsOnDay template differs.
void AddCatalogue(TOxDBStructure &structure, DatabaseEngine engine)
{
    // Deletes at index 0 repeatedly, so the loop ends only once the count reaches zero.
    while (structure.OperationCount() > 0)
        structure.DeleteOperation(0);
    for (const Operation &operation : SampleOperations)
        structure.AddOperation(operation.Name, operation.DisplayName, operation.SqlName,
                               operation.ValFormat, AppliedTypesOf(operation.Name));
    structure.AddOperation(IsOnDay, "is on day", IsOnDayTemplate(engine), "",
                           AppliedTypesOf(IsOnDay));
}

// Limits initials to ASCII A–Z, so a word starting with a digit or a non-Latin letter still counts
// as a word but adds no initial.
bool IsPlainLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Words run over letters and digits (any alphabet) and break at every other
// character and where a capital follows a small letter.
QString Initials(const QString &name)
{
    QString initials;
    bool inWord = false;
    QChar previous;
    for (const QChar c : name) {
        const bool wordChar = c.isLetterOrNumber();
        // A word starts at the string's start, after a non-word character, or where a capital
        // follows a small letter. E.g. "order_lineItem" gives O, L and I, so "OLI".
        const bool starts = wordChar && (!inWord || (previous.isLower() && c.isUpper()));
        // At most three initials are kept; e.g. "customer_order_line_item" gives "COL".
        if (starts && IsPlainLetter(c) && initials.size() < 3)
            initials += c.toUpper();
        inWord = wordChar;
        previous = c;
    }
    // A name with no ASCII letter starting a word, such as "_123", falls back to "T".
    return initials.isEmpty() ? QStringLiteral("T") : initials;
}

// Aliases given so far (in lower case), and the number to try next after
// each set of initials: a thousand tables named table_... would otherwise
// try T1, T2 ... afresh for each.
struct Aliases
{
    std::set<QString> Taken;
    std::map<QString, int> NextNumber;
};

// Tries the bare initials first, then appends numbers counting on from where these initials last
// stopped. It skips any alias already given (compared without case) and any that IsSqlKeyword
// accepts. E.g. tables "order" and "orders" both give "O"; the first keeps "O" and the second
// becomes "O1".
QString UniqueAlias(const QString &name, Aliases &aliases)
{
    const QString initials = Initials(name);
    QString alias = initials;
    // A reference into the map, so the increments below are remembered for the next table with the
    // same initials; new initials start at 0.
    int &number = aliases.NextNumber[initials];
    while (aliases.Taken.count(alias.toLower()) || IsSqlKeyword(alias.toStdString()))
        alias = initials + QString::number(++number);
    // Stored in lower case, so a later "o" and "O" collide.
    aliases.Taken.insert(alias.toLower());
    return alias;
}

// Turns each run of underscores into one space and trims; e.g. "unit__price_" gives "unit price".
// A name made only of underscores would become empty, so it is returned unchanged.
QString Readable(const QString &name)
{
    static const QRegularExpression underscores(QStringLiteral("_+"));
    const QString readable = QString(name).replace(underscores, QStringLiteral(" ")).trimmed();
    return readable.isEmpty() ? name : readable;
}

// Tests for any control character below 32, tab included, not only line breaks.
bool HasLineBreak(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32; });
}

std::string Std(const QString &text)
{
    return text.toStdString();
}

// Lowers only the ASCII letters A–Z and leaves every other byte unchanged, multi-byte UTF-8
// sequences included.
std::string AsciiLower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Ties a kept table's description to the table it became in the structure. Description and Columns
// point into the caller's vector, so that vector must outlive the Builder.
struct TableEntry
{
    const TableDescription *Description;
    TDSTable *Table;
    std::vector<const ColumnDescription *> Columns; // Those that went in.
};

// Holds the structure being built and the bookkeeping the steps pass on to each other: the kept
// tables, their lookup by listed name, and the lower-case table names already used.
class Builder
{
public:
    // The catalogue is filled first, so operations exist before any field lists them.
    Builder(DatabaseEngine engine, const QString &databaseName)
        : m_engine(engine)
    {
        m_result.Structure = std::make_unique<TOxDBStructure>();
        m_result.Structure->SetDatabaseName(Std(databaseName));
        AddCatalogue(*m_result.Structure, engine);
    }

    // Skips, with a note, any table whose listed name holds a control character or "=". It also
    // skips any table whose SQL name matches an earlier one apart from ASCII case; the first of
    // such a pair is kept. Views get a " (view)" suffix on their display name.
    void AddTables(const std::vector<TableDescription> &tables)
    {
        // Aliases are unique only among the tables of this call.
        Aliases aliases;
        for (const TableDescription &description : tables) {
            const QString listed = description.ListedName();
            if (HasLineBreak(listed) || listed.contains(QLatin1Char('='))) {
                Note(QStringLiteral("Table %1 is left out: a structure cannot hold a table name "
                                    "with a line break or \"=\"")
                         .arg(listed));
                continue;
            }
            const QString tableName = SqlTableName(m_engine, description.Schema, description.Name);
            // As TOxDBStructure::FindTable compares names, without a search per table.
            if (!m_tableNames.insert(AsciiLower(Std(tableName))).second) {
                Note(QStringLiteral("Table %1 is left out: its name differs only in letter case "
                                    "from another table's")
                         .arg(listed));
                continue;
            }
            QString displayName = listed;
            if (description.IsView)
                displayName += QStringLiteral(" (view)");
            // AddTable returns the new table's position, and Tables(position) fetches the table so
            // its alias can be set.
            const int position = Structure().AddTable(Std(tableName), Std(displayName));
            TDSTable *table = Structure().Tables(position);
            // The alias comes from the bare Name, not from the schema-qualified one.
            table->Alias = Std(UniqueAlias(description.Name, aliases));
            m_tables.push_back({ &description, table, {} });
        }
        // The index is filled only after the loop, because pushing to m_tables can reallocate the
        // vector and move earlier entries, which would leave stored pointers dangling.
        for (const TableEntry &entry : m_tables)
            m_entries.insert(entry.Description->ListedName(), &entry);
    }

    // Runs in two passes. The first picks each table's columns and counts, per readable name, how
    // many tables have one. The second adds the fields and puts the table's readable name in front
    // when more than one table shares a name. E.g. if orders and customers both have "id", the
    // fields read "orders id" and "customers id", while a "total" found only in orders stays
    // "total".
    void AddFields()
    {
        // How many tables have a column of each display name.
        std::map<QString, int> tablesPerName;
        for (TableEntry &entry : m_tables) {
            // A set, so a table with both "unit_price" and "unit__price" counts once for "unit
            // price".
            std::set<QString> names;
            std::set<QString> fieldNames;
            for (const ColumnDescription &column : entry.Description->Columns) {
                const QString where = entry.Description->ListedName() + QLatin1Char('.') + column.Name;
                if (HasLineBreak(column.Name)) {
                    Note(QStringLiteral("Column %1 is left out: a structure cannot hold a name with "
                                        "a line break")
                             .arg(where));
                    continue;
                }
                // Folded with Qt's Unicode lowering, unlike the ASCII-only folding used for table
                // names.
                if (!fieldNames.insert(column.Name.toLower()).second) {
                    Note(QStringLiteral("Column %1 is left out: its name differs only in letter "
                                        "case from another column's")
                             .arg(where));
                    continue;
                }
                entry.Columns.push_back(&column);
                names.insert(Readable(column.Name).toLower());
            }
            for (const QString &name : names)
                ++tablesPerName[name];
        }
        for (const TableEntry &entry : m_tables) {
            for (const ColumnDescription *column : entry.Columns) {
                QString displayName = Readable(column->Name);
                // Looked up by the lowered display name, the same lowering the first pass counted
                // with.
                if (tablesPerName[displayName.toLower()] > 1)
                    displayName = Readable(entry.Description->Name) + QLatin1Char(' ')
                        + displayName;
                // The SQL name is the column name as SqlIdentifier renders it for the engine; the
                // owning table is set on the next lines.
                const int position = Structure().AddField(
                    Std(SqlIdentifier(m_engine, column->Name)), Std(displayName), nullptr);
                TDSField *field = Structure().Fields(position);
                field->Table = entry.Table;
                field->FieldType = column->Type.FieldType;
                field->FieldSize = column->Type.FieldSize;
                if (field->FieldType == ftDate || field->FieldType == ftDateTime)
                    field->SetEditType(etCustom);
                // Each field lists the same operations, in the same order, that AppliedTypesOf
                // used for the catalogue.
                for (const char *operation : OperationsFor(field->FieldType))
                    field->AddOperat(operation);
            }
        }
    }

    void AddLinks()
    {
        // AddLink refuses a second key between two linked tables, so this order decides which key
        // becomes the link. Tables go in the order AddTables kept them, and within a table keys go
        // by their columns; stable_sort keeps the engine's order only for keys on equal columns.
        for (const TableEntry &entry : m_tables) {
            const QString holder = entry.Description->ListedName();
            std::vector<const ForeignKey *> keys;
            for (const ForeignKey &key : entry.Description->ForeignKeys)
                keys.push_back(&key);
            // Engines list a table's keys in orders of their own; the same
            // database must give the same structure on every engine.
            std::stable_sort(keys.begin(), keys.end(), [](const ForeignKey *a, const ForeignKey *b) {
                // Compared without case; e.g. keys on "customer_id" and "Address_id" sort with
                // Address_id first.
                return a->Columns.join(QLatin1Char(','))
                           .compare(b->Columns.join(QLatin1Char(',')), Qt::CaseInsensitive)
                    < 0;
            });
            for (const ForeignKey *key : keys)
                AddLink(entry, holder, *key);
        }
    }

    // Picks the table that the most distinct other tables link to, looking at views only when no
    // plain table was kept. On a tie the earliest table in AddTables order stays, since only a
    // strictly greater count replaces it. With no tables at all, the default main table is null.
    void ChooseMainTable()
    {
        // Tables that link to each table, each counted once.
        std::map<const TDSTable *, std::set<const TDSTable *>> linkedFrom;
        // Per Table2, collects the distinct Table1 values, so two links from the same table count
        // once.
        for (int i = 0; i < Structure().LinkCount(); ++i) {
            const TDSLink *link = Structure().Links(i);
            linkedFrom[link->Table2].insert(link->Table1);
        }
        const TableEntry *best = nullptr;
        std::size_t bestCount = 0;
        for (const bool views : { false, true }) {
            for (const TableEntry &entry : m_tables) {
                if (entry.Description->IsView != views)
                    continue;
                // operator[] adds an empty set for a table nothing links to, giving it a count of
                // 0.
                const std::size_t count = linkedFrom[entry.Table].size();
                if (!best || count > bestCount) {
                    best = &entry;
                    bestCount = count;
                }
            }
            if (best)
                break;
        }
        Structure().DefaultMainTable = best ? best->Table : nullptr;
    }

    // Moves the result out and leaves the Builder's structure pointer empty, so no step may run
    // after it.
    GeneratedStructure Take() { return std::move(m_result); }

private:
    TOxDBStructure &Structure() { return *m_result.Structure; }

    void Note(const QString &note) { m_result.Notes << note; }

    // Returns null for a name that AddTables did not keep, since QHash::value gives a
    // default-constructed pointer.
    const TableEntry *EntryOf(const QString &listedName) const
    {
        return m_entries.value(listedName);
    }

    // Matches only the columns AddFields kept, with exact case, so a key on a dropped column is
    // refused.
    static bool HasColumn(const TableEntry &entry, const QString &name)
    {
        return std::any_of(entry.Columns.begin(), entry.Columns.end(),
                           [&](const ColumnDescription *column) { return column->Name == name; });
    }

    // Notes and skips keys on more than one column, keys from a table to itself, keys whose table
    // or either column was left out, and a key between two tables already linked. Otherwise it
    // adds an inner join on the two columns' SQL identifiers. The self-reference test may run
    // before the null test, but the column lookups run only once referenced is known to be
    // non-null.
    void AddLink(const TableEntry &entry, const QString &holder, const ForeignKey &key)
    {
        // Built up front, so every note names the key the same way.
        const QString what = QStringLiteral("The foreign key %1 (%2) to %3 (%4)")
                                 .arg(holder, key.Columns.join(QLatin1String(", ")),
                                      key.ReferencedTable,
                                      key.ReferencedColumns.join(QLatin1String(", ")));
        if (key.Columns.size() != 1 || key.ReferencedColumns.size() != 1) {
            Note(what + QStringLiteral(" is left out: a link joins on one column"));
            return;
        }
        const TableEntry *referenced = EntryOf(key.ReferencedTable);
        if (referenced == &entry) {
            Note(what + QStringLiteral(" is left out: a link joins two different tables"));
            return;
        }
        if (!referenced || !HasColumn(entry, key.Columns.front())
            || !HasColumn(*referenced, key.ReferencedColumns.front())) {
            Note(what + QStringLiteral(" is left out: it refers to a table or column that is "
                                       "not in the structure"));
            return;
        }
        // Checks the structure's own record of links, so whichever key from this table to that one
        // comes first in AddLinks's order wins.
        if (entry.Table->FindLinkTo(referenced->Table->Index)) {
            Note(what + QStringLiteral(" is left out: the two tables are linked already"));
            return;
        }
        Structure().AddLink(entry.Table->TableName(), referenced->Table->TableName(),
                            Std(SqlIdentifier(m_engine, key.Columns.front())),
                            Std(SqlIdentifier(m_engine, key.ReferencedColumns.front())), ltInner);
    }

    DatabaseEngine m_engine;
    GeneratedStructure m_result;
    std::vector<TableEntry> m_tables; // Not moved once AddTables is done.
    QHash<QString, const TableEntry *> m_entries; // By ListedName.
    std::set<std::string> m_tableNames; // Lower-case TableNames.
};

} // namespace

// The Builder keeps pointers into tables and its column lists for the whole call.
GeneratedStructure StructureFromTables(const std::vector<TableDescription> &tables,
                                       DatabaseEngine engine, const QString &databaseName)
{
    Builder builder(engine, databaseName);
    builder.AddTables(tables);
    builder.AddFields();
    builder.AddLinks();
    builder.ChooseMainTable();
    return builder.Take();
}

// Asks connections for the named database's description and its engine, then builds as
// StructureFromTables does; the name also becomes the structure's database name.
GeneratedStructure StructureFromDatabase(DatabaseConnections &connections,
                                         const QString &databaseName)
{
    return StructureFromTables(connections.Describe(databaseName),
                               connections.Engine(databaseName), databaseName);
}

} // namespace tessera
