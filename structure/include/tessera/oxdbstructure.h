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

// Something that keeps pointers into a structure (a query model does). The
// structure tells each of its users when it is destroyed, so that none of
// them is left pointing into freed memory.
class StructureUser
{
public:
    // Sent from the structure's destructor while all its objects are still
    // intact; the user is no longer registered when this is called.
    virtual void StructureDestroyed(TOxDBStructure &structure) = 0;

protected:
    ~StructureUser() = default;
};

// Describes a database to end users: tables with display names and SQL
// aliases, fields with value editors and allowed operations, links between
// tables and a catalogue of operations with SQL templates.
//
// Not supported: several structures sharing objects; use from more than one thread.
class TOxDBStructure
{
public:
    // A new structure holds the 13 built-in operations. The accessor is used
    // only by AddField with a table; it may be null when fields are never
    // looked up in a database.
    explicit TOxDBStructure(std::unique_ptr<TableAccessor> accessor = nullptr);
    TOxDBStructure(const TOxDBStructure &) = delete;
    TOxDBStructure &operator=(const TOxDBStructure &) = delete;
    ~TOxDBStructure();

    // Users are not owned and are told when the structure is destroyed;
    // a user removes itself before it is destroyed. Adding one twice keeps one.
    void AddUser(StructureUser *user);
    void RemoveUser(StructureUser *user);

    void SetTableAccessor(std::unique_ptr<TableAccessor> accessor);
    TableAccessor *GetTableAccessor() const { return m_accessor.get(); }

    // Version of the structure text last read: 1.2 after creation, 1.1 after
    // reading a text without a Version key.
    double Version = 1.2;
    const std::string &DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const std::string &name);
    TDSTable *DefaultMainTable = nullptr; // Not owned; one of Tables or nullptr.
    bool StoreStruct = true;

    // Indexed accessors raise EDBSError with the position appended.
    TDSField *Fields(int index) const;         // "Invalid field index "
    int FieldCount() const { return int(m_fields.size()); }
    TDSTable *Tables(int index) const;         // "Invalid table index "
    int TableCount() const { return int(m_tables.size()); }
    TDSLink *Links(int index) const;           // "Invalid link index "
    int LinkCount() const { return int(m_links.size()); }
    TDSOperat *Operations(int index) const;    // "Invalid operation index"
    int OperationCount() const { return int(m_operations.size()); }

    void AddDefaultOperations();
    int AddTable(const std::string &tableName, const std::string &displayName);
    void DeleteTable(int index); // EListError on a bad position
    // With a table, asks the table accessor for the column's type and size.
    int AddField(const std::string &fieldName, const std::string &displayName, TDSTable *table);
    void DeleteField(int index);                 // EListError on a bad position
    void MoveField(int current, int newIndex);   // EListError on a bad position
    int AddOperation(const std::string &name, const std::string &displayName,
                     const std::string &sqlName, const std::string &valFormat,
                     TFieldTypes appliedTypes);
    // Also drops the operation from every field's Operats and renumbers the
    // later positions, so every entry still names the same operation.
    void DeleteOperation(int index); // EListError on a bad position
    // EDBSError "No such table " + name when a name matches no table.
    int AddLink(const std::string &table1, const std::string &table2, const std::string &fldName1,
                const std::string &fldName2, std::uint8_t linkType);
    void DeleteLink(int index);

    // Lookups ignore ASCII letter case and return nullptr when nothing matches.
    TDSTable *FindTable(const std::string &name) const;
    TDSField *FindField(TDSNameKind kind, const std::string &name) const;
    TDSOperat *FindOperation(const std::string &name) const;
    // Position of the operation object in the catalogue, -1 when absent.
    int IndexOfOperation(const TDSOperat *operat) const;

    void GetTableNames(StringList &names) const;
    void GetFieldNames(TDSNameKind kind, StringList &names) const;
    void GetOperationNames(StringList &names) const;

    // The shortest chain of linked tables; the returned path is the
    // structure's own Path, overwritten by the next call.
    // EDBSError "No such table " + name; Exception "Cann't find path between tabels".
    TDSPath &FindPath(const std::string &firstName, const std::string &secondName);
    TDSPath &Path() { return m_path; }

    // The structure text. Reading is all-or-nothing: a text that fails to read
    // leaves the structure exactly as it was.
    void ReadStruct(const StringList &lines);
    void WriteStruct(StringList &lines) const;
    void LoadFromFile(const std::string &fileName);
    void SaveToFile(const std::string &fileName) const;
    static std::string TypesToText(TFieldTypes types);
    static TFieldTypes TextToTypes(const std::string &text);

private:
    friend class TDSLink;
    friend class TDSTable;

    void ClearContent();
    // Exchanges the whole content (and Version) with another structure and
    // points every object at its new owner; the reader builds aside and swaps.
    void SwapContent(TOxDBStructure &other);
    void RemoveLinkFromList(TDSLink *link);
    // Destroys a link owned by this structure; it leaves all three lists.
    void DestroyLink(TDSLink *link);
    void DeleteFieldsOfTable(const TDSTable *table);
    int AddLinkBetween(TDSTable *table1, TDSTable *table2, const std::string &fldName1,
                       const std::string &fldName2, std::uint8_t linkType);
    void ReadContent(const StringList &lines);

    std::vector<StructureUser *> m_users; // Not owned; not part of the swapped content.
    std::unique_ptr<TableAccessor> m_accessor;
    std::string m_databaseName;
    TDSPath m_path;
    std::vector<std::unique_ptr<TDSField>> m_fields;
    std::vector<std::unique_ptr<TDSTable>> m_tables;
    std::vector<std::unique_ptr<TDSOperat>> m_operations;
    std::vector<std::unique_ptr<TDSLink>> m_links;
};

} // namespace tessera
