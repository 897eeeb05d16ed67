#pragma once

#include <tessera/boundvalue.h>
#include <tessera/localeservices.h>
#include <tessera/resulttable.h>
#include <tessera/rfieldlist.h>
#include <tessera/sqldialect.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <tessera/textroutines.h>

namespace tessera {

class TOxDBStructure;
class QueryModel;
struct WhereText;

/// The parts of one SELECT statement and their assembly into lines. The build
/// step fills RTables (main table first), WhereLines, OrderBy and GroupBy;
/// GetSQL then writes the statement in the chosen join style. Owns its result
/// fields and result tables; refers to the structure without owning it.
class TQueryResult
{
public:
    /// Empty parts, standard SQL and ISO date forms.
    TQueryResult();
    TQueryResult(const TQueryResult &) = delete;
    TQueryResult &operator=(const TQueryResult &) = delete;
    ~TQueryResult();

    /// The result fields, the SELECT list.
    TRFieldList &RFields() { return m_rFields; }
    /// The result fields, the SELECT list.
    const TRFieldList &RFields() const { return m_rFields; }
    /// The tables of the FROM part.
    TRTableList &RTables() { return m_rTables; }
    /// The tables of the FROM part.
    const TRTableList &RTables() const { return m_rTables; }

    StringList FromLines; ///< Rebuilt by GetFromLines.
    std::string OrderBy; ///< Text after "Order By ", or empty.
    StringList WhereLines; ///< Condition lines, or empty.
    /// After a build with placeholders (ValueForm::Placeholders): the
    /// condition lines as people read them, the values written in, line for
    /// line with WhereLines. Empty after a build with literals.
    StringList ShownWhereLines;
    std::string GroupBy; ///< Text after "Group By ", or empty.
    bool CommaJoins = false; ///< Set by GetFromLines when it wrote a comma entry.
    bool NewJoinsStyle = true; ///< False: inner links as a table list joined in WHERE.
    bool AsciiRFields = false; ///< Rename result fields with names outside ASCII.
    StringList SQLLines; ///< Rebuilt by GetSQL.
    /// The values of the "?" placeholders of WhereLines, in order, when the
    /// build step wrote them with placeholders; empty after a build with literals.
    std::vector<BoundValue> Parameters;

    /// With AsciiRFields set, every result field whose Name holds a character
    /// of code 128 or above is named "C" + its position from 1. The build step
    /// calls this before making ORDER BY so both use the new names.
    void RenameNonAsciiFields();

    /// "Select " and the result fields' SELECT items, or "Select *" without
    /// result fields. Renames as RenameNonAsciiFields does; throws like
    /// TResultField::GetSelectItem.
    std::string GetSelectLine();
    /// Rebuilds FromLines from RTables in the chosen join style. Exception
    /// "Main table must be set" when RTables is empty.
    const StringList &GetFromLines();
    /// Old style: appends "   " + JoinText for every table written as a comma
    /// entry (an inner link after the main table, unless a later JOIN needs it
    /// joined explicitly), " and" after all but the last; true when any was
    /// appended.
    bool AddLinkConditions(StringList &lines) const;
    /// Checks every result field (formula against AllowedFunctions, name,
    /// fields) first, then rebuilds SQLLines. Exception "Main table must be set" when RTables is empty.
    const StringList &GetSQL();
    /// The statement as people read it: like GetSQL, but after a build with
    /// placeholders its condition lines are ShownWhereLines, the values
    /// written in where GetSQL has "?". After a build with literals it is
    /// the statement GetSQL gives. Rebuilds SQLLines.
    const StringList &GetShownSQL();
    /// Checks like GetSQL, then hands the statement's lines to the callback
    /// in order, each as a head and a tail to be written one after the other,
    /// without building SQLLines: a caller that only prints or streams the
    /// statement copies none of its condition lines. The views last until the
    /// callback returns.
    void WriteSQL(const std::function<void(std::string_view head, std::string_view tail)> &line);

    /// The structure that resolves result field names when they are read
    /// (not owned); may be nullptr.
    void SetStructure(TOxDBStructure *structure) { m_structure = structure; }
    /// The structure that resolves result field names, or nullptr.
    TOxDBStructure *Structure() const { return m_structure; }

    /// How literals and names are written; nullptr restores standard SQL.
    void SetDialect(std::shared_ptr<const SqlDialect> dialect);
    /// How literals and names are written.
    const SqlDialect &Dialect() const { return *m_dialect; }
    /// Lets formulas call the function (a name, matched in any letter case)
    /// besides BuiltInFunctions: one the application knows to be safe on
    /// its databases, its own or an engine's.
    void AllowFunction(const std::string &name);
    /// The functions formulas may call: BuiltInFunctions, then those added
    /// by AllowFunction. GetSQL and the result fields editor (FormulaProblem)
    /// check formulas against this list.
    const std::vector<std::string> &AllowedFunctions() const { return m_allowedFunctions; }

    /// How dates and numbers are read and shown; nullptr restores the ISO forms.
    void SetLocale(std::shared_ptr<const LocaleServices> locale);
    /// How dates and numbers are read and shown.
    const LocaleServices &Locale() const { return *m_locale; }

private:
    friend class QueryModel;

    // WriteSQL with the condition lines taken from where, when given,
    // instead of whereLines.
    void WriteSQL(const std::function<void(std::string_view head, std::string_view tail)> &line,
                  const WhereText *where, const StringList &whereLines);
    // GetSQL with the given condition lines.
    const StringList &WriteSQLLines(const StringList &whereLines);
    // Which entries the old style writes after a comma, with their join
    // condition in the WHERE part; the others are JOIN lines. Independent of
    // NewJoinsStyle.
    std::vector<bool> CommaEntries() const;

    TRFieldList m_rFields;
    TRTableList m_rTables;
    TOxDBStructure *m_structure = nullptr; // Not owned.
    std::shared_ptr<const SqlDialect> m_dialect;
    std::shared_ptr<const LocaleServices> m_locale;
    std::vector<std::string> m_allowedFunctions;
};

} // namespace tessera
