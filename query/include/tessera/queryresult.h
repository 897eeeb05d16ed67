#pragma once

#include <tessera/localeservices.h>
#include <tessera/resulttable.h>
#include <tessera/rfieldlist.h>
#include <tessera/sqldialect.h>

#include <memory>
#include <string>
#include <tessera/textroutines.h>

namespace tessera {

class TOxDBStructure;

// The parts of one SELECT statement and their assembly into lines. The build
// step fills RTables (main table first), WhereLines, OrderBy and GroupBy;
// GetSQL then writes the statement in the chosen join style.
class TQueryResult
{
public:
    TQueryResult();
    TQueryResult(const TQueryResult &) = delete;
    TQueryResult &operator=(const TQueryResult &) = delete;
    ~TQueryResult();

    TRFieldList &RFields() { return m_rFields; }
    const TRFieldList &RFields() const { return m_rFields; }
    TRTableList &RTables() { return m_rTables; }
    const TRTableList &RTables() const { return m_rTables; }

    StringList FromLines; // rebuilt by GetFromLines
    std::string OrderBy; // text after "Order By "
    StringList WhereLines; // condition lines
    std::string GroupBy; // text after "Group By "
    bool CommaJoins = false; // set by GetFromLines when it wrote a comma entry
    bool NewJoinsStyle = true; // false: inner links as a table list joined in WHERE
    bool AsciiRFields = false; // rename result fields with names outside ASCII
    StringList SQLLines; // rebuilt by GetSQL

    // With AsciiRFields set, every result field whose Name holds a character
    // of code 128 or above is named "C" + its position from 1. The build step
    // calls this before making ORDER BY so both use the new names.
    void RenameNonAsciiFields();

    std::string GetSelectLine();
    const StringList &GetFromLines();
    // Old style: appends "   " + JoinText for every inner link after the main
    // table, " and" after all but the last; true when any was appended.
    bool AddLinkConditions(StringList &lines) const;
    // Checks every result field (formula, name, fields) first, then rebuilds
    // SQLLines. Exception "Main table must be set" when RTables is empty.
    const StringList &GetSQL();

    // The structure that resolves result field names when they are read; may be nullptr.
    void SetStructure(TOxDBStructure *structure) { m_structure = structure; }
    TOxDBStructure *Structure() const { return m_structure; }

    // nullptr restores the defaults (standard SQL, ISO forms).
    void SetDialect(std::shared_ptr<const SqlDialect> dialect);
    const SqlDialect &Dialect() const { return *m_dialect; }
    void SetLocale(std::shared_ptr<const LocaleServices> locale);
    const LocaleServices &Locale() const { return *m_locale; }

private:
    TRFieldList m_rFields;
    TRTableList m_rTables;
    TOxDBStructure *m_structure = nullptr; // Not owned.
    std::shared_ptr<const SqlDialect> m_dialect;
    std::shared_ptr<const LocaleServices> m_locale;
};

} // namespace tessera
