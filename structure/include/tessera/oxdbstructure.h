#pragma once

#include <tessera/dsfield.h>
#include <tessera/dslink.h>
#include <tessera/dsoperat.h>
#include <tessera/dspath.h>
#include <tessera/dstable.h>
#include <tessera/fieldtypes.h>
#include <tessera/tableaccessor.h>
#include <tessera/textroutines.h>

#include <memory>
#include <string>
#include <vector>

namespace tessera {

class TOxDBStructure;

/// Something that keeps pointers into a structure (a query model does). The
/// structure tells each of its users when its whole content is replaced and
/// when it is destroyed, so that none of them is left pointing into freed
/// memory. Register with TOxDBStructure::AddUser.
///
/// The handlers must not throw. A handler may remove itself or other users
/// (TOxDBStructure::RemoveUser); a user removed before its turn is not told,
/// and every other one still is.
class StructureUser
{
public:
    /// Sent by ReadStruct (and so LoadFromFile) once the new content has been
    /// read, before it is put in: every table, field, link and operation of
    /// the old content is still intact and is destroyed after
    /// StructureReplaced. Drop or convert (to names, say) every pointer into
    /// the structure's content here.
    virtual void StructureAboutToBeReplaced(TOxDBStructure &structure) = 0;
    /// Sent once the new content is in place, while the old content is still
    /// alive but no longer the structure's: bind to the new content again.
    virtual void StructureReplaced(TOxDBStructure &structure) = 0;
    /// Sent from the structure's destructor while all its objects are still
    /// intact; the user is no longer registered when this is called.
    virtual void StructureDestroyed(TOxDBStructure &structure) = 0;

protected:
    ~StructureUser() = default;
};

/// Describes a database to end users: tables with display names and SQL
/// aliases, fields with value editors and allowed operations, links between
/// tables and a catalogue of operations with SQL templates. Read from and
/// written to the structure text (a `.dbs` file).
///
/// The structure owns its tables, fields, links and operations; the pointers
/// it hands out stay valid until the object is deleted through the structure,
/// or until ReadStruct or LoadFromFile replaces the whole content (which
/// destroys every object of the old content, telling the users first).
///
/// Not supported: several structures sharing objects; use from more than one
/// thread.
class TOxDBStructure
{
public:
    /// A new structure holds the 13 built-in operations. The accessor is used
    /// only by AddField with a table; it may be null when fields are never
    /// looked up in a database.
    explicit TOxDBStructure(std::unique_ptr<TableAccessor> accessor = nullptr);
    TOxDBStructure(const TOxDBStructure &) = delete;
    TOxDBStructure &operator=(const TOxDBStructure &) = delete;
    /// Tells every user (StructureUser::StructureDestroyed), then destroys the content.
    ~TOxDBStructure();

    /// Registers a user to be told when the content is replaced and when the
    /// structure is destroyed. Users are not owned; a user removes itself
    /// before it is destroyed. Adding one twice keeps one; nullptr is ignored.
    void AddUser(StructureUser *user);
    /// Unregisters a user; one that is not registered is ignored. Allowed
    /// while the users are being told something.
    void RemoveUser(StructureUser *user);

    /// For changes the users cannot follow one object at a time (an editor
    /// deleting fields, tables and operations at will): the users hear
    /// StructureUser::StructureAboutToBeReplaced here and
    /// StructureUser::StructureReplaced at the matching EndReplace, as around
    /// ReadStruct, so that they keep what they hold by name meanwhile. Pairs
    /// nest, and ReadStruct inside a pair tells nobody; the users are told at
    /// the outermost pair only.
    void BeginReplace();
    /// Ends a BeginReplace; one without a BeginReplace is ignored.
    void EndReplace();

    /// Replaces the table accessor (owned); nullptr removes it.
    void SetTableAccessor(std::unique_ptr<TableAccessor> accessor);
    /// The table accessor, owned by the structure, or nullptr.
    TableAccessor *GetTableAccessor() { return m_accessor.get(); }
    /// The table accessor, read-only.
    const TableAccessor *GetTableAccessor() const { return m_accessor.get(); }

    /// Version of the structure text last read: 1.2 after creation, 1.1 after
    /// reading a text without a Version key. WriteStruct always writes 1.23.
    double Version = 1.2;
    /// The database the table accessor is asked about. Not part of the
    /// structure text and kept by ReadStruct.
    const std::string &DatabaseName() const { return m_databaseName; }
    /// Sets DatabaseName.
    void SetDatabaseName(const std::string &name);
    /// The table a query model takes as its main table when it has none of its
    /// own; one of the Tables or nullptr. Not owned; reset when that table is
    /// deleted.
    TDSTable *DefaultMainTable = nullptr;
    /// Whether an application that keeps the structure with its own stored
    /// settings includes the structure text. The structure itself neither
    /// reads nor writes it, and the structure text does not hold it.
    bool StoreStruct = true;

    /// The field at that position; throws EDBSError "Invalid field index " + index.
    TDSField *Fields(int index);
    /// The field at that position, read-only; throws as the other form.
    const TDSField *Fields(int index) const;
    /// Number of fields.
    int FieldCount() const { return int(m_fields.size()); }
    /// The table at that position; throws EDBSError "Invalid table index " + index.
    TDSTable *Tables(int index);
    /// The table at that position, read-only; throws as the other form.
    const TDSTable *Tables(int index) const;
    /// Number of tables.
    int TableCount() const { return int(m_tables.size()); }
    /// The link at that position; throws EDBSError "Invalid link index " + index.
    TDSLink *Links(int index);
    /// The link at that position, read-only; throws as the other form.
    const TDSLink *Links(int index) const;
    /// Number of links.
    int LinkCount() const { return int(m_links.size()); }
    /// The operation at that position; throws EDBSError "Invalid operation
    /// index" + index (no blank before the number).
    TDSOperat *Operations(int index);
    /// The operation at that position, read-only; throws as the other form.
    const TDSOperat *Operations(int index) const;
    /// Number of operations.
    int OperationCount() const { return int(m_operations.size()); }

    /// Appends the 13 built-in operations ("EqualTo" … "Between"), also when
    /// operations of those names exist already.
    void AddDefaultOperations();
    /// Appends a table (its alias is the table name) and returns its position.
    int AddTable(const std::string &tableName, const std::string &displayName);
    /// Destroys the table at that position with its links and fields, clears
    /// DefaultMainTable and empties Path when they hold it, and renumbers the
    /// later tables' Index. Throws EListError on a bad position.
    void DeleteTable(int index);
    /// Appends a field and returns its position. With a table, the field's
    /// type and size come from the table accessor for DatabaseName; throws
    /// Exception "No table accessor to read the type of field TABLE.FIELD"
    /// when there is none, and passes on the accessor's exceptions (the field
    /// is then already added, with type and size 0). Without a table, type
    /// and size are 0 and Table must be set by the caller.
    int AddField(const std::string &fieldName, const std::string &displayName, TDSTable *table);
    /// Destroys the field at that position; throws EListError on a bad position.
    void DeleteField(int index);
    /// Moves a field to another position; throws EListError when either
    /// position is bad.
    void MoveField(int current, int newIndex);
    /// Appends an operation and returns its position. Names are not checked
    /// for duplicates here; WriteStruct refuses two different operations of
    /// one name.
    int AddOperation(const std::string &name, const std::string &displayName,
                     const std::string &sqlName, const std::string &valFormat,
                     TFieldTypes appliedTypes);
    /// Destroys the operation at that position. Also drops it from every
    /// field's Operats and renumbers the later positions, so every entry still
    /// names the same operation. Throws EListError on a bad position.
    void DeleteOperation(int index);
    /// Appends a link between two tables named by TableName (ignoring ASCII
    /// letter case) and returns its position; linkType is a TDSLinkType.
    /// Throws EDBSError "No such table " + name when a name matches no table.
    int AddLink(const std::string &table1, const std::string &table2, const std::string &fldName1,
                const std::string &fldName2, std::uint8_t linkType);
    /// Destroys the link at that position; throws EListError on a bad position.
    void DeleteLink(int index);

    /// The first table of that TableName, ignoring ASCII letter case, or nullptr.
    TDSTable *FindTable(const std::string &name);
    /// The same, read-only.
    const TDSTable *FindTable(const std::string &name) const;
    /// The first field whose name of that kind matches, ignoring ASCII letter
    /// case, or nullptr. The filter kinds consider only fields that allow an
    /// operation.
    TDSField *FindField(TDSNameKind kind, const std::string &name);
    /// The same, read-only.
    const TDSField *FindField(TDSNameKind kind, const std::string &name) const;
    /// The first operation of that Name, ignoring ASCII letter case, or nullptr.
    TDSOperat *FindOperation(const std::string &name);
    /// The same, read-only.
    const TDSOperat *FindOperation(const std::string &name) const;
    /// Position of the operation object in the catalogue, -1 when absent.
    int IndexOfOperation(const TDSOperat *operat) const;

    /// Replaces names with the TableName of every table, in order.
    void GetTableNames(StringList &names) const;
    /// Replaces names with the name of that kind of every field, in order; the
    /// filter kinds list only fields that allow an operation.
    void GetFieldNames(TDSNameKind kind, StringList &names) const;
    /// Replaces names with the Name of every operation, in order.
    void GetOperationNames(StringList &names) const;

    /// The shortest chain of linked tables between two tables named by
    /// TableName (breadth first; of chains of equal length, the one through
    /// the earlier links). The returned path is the structure's own Path,
    /// overwritten by the next call. Throws EDBSError "No such table " + name,
    /// and Exception "Cann't find path between tabels" when no chain exists.
    TDSPath &FindPath(const std::string &firstName, const std::string &secondName);
    /// The path found last (empty before the first FindPath).
    TDSPath &Path() { return m_path; }

    /// Replaces the content (operations, tables, links, fields,
    /// DefaultMainTable, Version) with the structure text in lines. Reading is
    /// all-or-nothing: a text that fails to read leaves the structure exactly
    /// as it was, and its users are not told anything. After a successful
    /// read every object of the old content is destroyed; the users hear
    /// StructureUser::StructureAboutToBeReplaced before the new content goes
    /// in and StructureUser::StructureReplaced after (inside a BeginReplace
    /// pair they hear it at its end), and only then does the old content go. Throws EDBSError ("No such table ",
    /// "Operator not found ", "Invalid field type code ", "Invalid edit type "
    /// with the offending name) and EConvertError for a number that does not
    /// read.
    void ReadStruct(const StringList &lines);
    /// Replaces lines with the structure text (Version 1.23). Throws EDBSError
    /// "Field without table " + name, or "Two tables are named ", "Two
    /// operations are named ", "Two links are named ", "Two fields are named "
    /// + name when two different entries share a name and could not be read
    /// back, and the index errors of Tables and TDSField::Operat when a field
    /// refers to a table or operation that is no longer in the structure;
    /// lines are then left as they were.
    void WriteStruct(StringList &lines) const;
    /// ReadStruct on the file's lines (UTF-8, or Windows-1252 when the bytes
    /// are not valid UTF-8); also throws Exception `Cannot open file "NAME"`.
    void LoadFromFile(const std::string &fileName);
    /// WriteStruct into a file, written UTF-8 with CR LF line ends through a
    /// temporary file; also throws Exception `Cannot create file "NAME"`.
    void SaveToFile(const std::string &fileName) const;
    /// The codes of a type set, each followed by "," ("0,1,5,"); empty for none.
    static std::string TypesToText(TFieldTypes types);
    /// The type set of a text written by TypesToText; every code, the last one
    /// too, must be followed by ",". Throws EConvertError for a code that is
    /// not a number and EDBSError "Invalid field type code " + code for one
    /// outside 0 to 22.
    static TFieldTypes TextToTypes(const std::string &text);

private:
    friend class TDSTable;

    void ClearContent();
    // By position, without a copy: a user removed while notified leaves a
    // null slot, swept once the outermost notification is over, so no other
    // user shifts past the loop; one added while notified hears the rest.
    template<typename F> void ForEachUser(F f);
    // Puts the content of a structure read aside in place of this one's,
    // telling the users around it; the old content goes with fresh.
    void ReplaceContent(TOxDBStructure &fresh) noexcept;
    // Exchanges the whole content (and Version) with another structure and
    // points every object at its new owner; the reader builds aside and swaps.
    void SwapContent(TOxDBStructure &other);
    // Destroys a link owned by this structure: out of the structure's list
    // first, then its destructor leaves both tables' lists.
    void DestroyLink(TDSLink *link);
    void DeleteFieldsOfTable(const TDSTable *table);
    int AddLinkBetween(TDSTable *table1, TDSTable *table2, const std::string &fldName1,
                       const std::string &fldName2, std::uint8_t linkType);
    void ReadContent(const StringList &lines);
    // Positions for the lookups, so that both forms of each share one search.
    int TablePosition(const std::string &name) const;
    int FieldPosition(TDSNameKind kind, const std::string &name) const;
    int OperationPosition(const std::string &name) const;

    std::vector<StructureUser *> m_users; // Not owned; not part of the swapped content.
    int m_notifying = 0;
    bool m_userRemoved = false;
    int m_replacing = 0; // Depth of BeginReplace.
    std::unique_ptr<TableAccessor> m_accessor;
    std::string m_databaseName;
    TDSPath m_path;
    std::vector<std::unique_ptr<TDSField>> m_fields;
    std::vector<std::unique_ptr<TDSTable>> m_tables;
    std::vector<std::unique_ptr<TDSOperat>> m_operations;
    std::vector<std::unique_ptr<TDSLink>> m_links;
};

} // namespace tessera
