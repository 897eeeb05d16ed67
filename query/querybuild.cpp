// The build step of the query model: result tables, ORDER BY, GROUP BY and
// the condition lines.
#include <tessera/conditiontemplate.h>
#include <tessera/conditionvalueerror.h>
#include <tessera/dsfield.h>
#include <tessera/dslink.h>
#include <tessera/dsoperat.h>
#include <tessera/dspath.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerymodel.h>
#include <tessera/queryresult.h>
#include "conditiontemplate_p.h"

namespace tessera {

namespace {

std::string RowLabel(const TFilterRow &row)
{
    return row.RowNo().empty() ? std::string("The header row") : "Row " + row.RowNo();
}

void Prefetch(const TFilterRow *row)
{
#if defined(__GNUC__)
    const char *bytes = reinterpret_cast<const char *>(row);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
#else
    (void)row;
#endif
}

class QueryBuilder
{
public:
    QueryBuilder(TOxDBStructure &structure, const std::string &mainTableName, TQueryResult &result,
                 ValueForm form)
        : m_structure(structure)
        , m_mainTableName(mainTableName)
        , m_result(result)
        , m_tables(result.RTables())
        , m_form(form)
    { }

    // The owner's label is made only for the message: this runs once per condition.
    template<typename Label> void EnsureTableOf(const TDSField &field, Label ownerLabel)
    {
        if (!field.Table)
            throw Exception(ownerLabel() + " refers to the field " + field.FieldName
                            + " that has no table");
        // Seeing the very table object settles it without comparing names.
        if (m_tables.IndexOfTable(field.Table) >= 0)
            return;
        EnsureTable(field.Table->TableName());
    }

    void EnsureTable(const std::string &tableName)
    {
        if (m_tables.FindTable(tableName))
            return;
        TDSPath &path = m_structure.FindPath(m_mainTableName, tableName);
        for (int i = 0; i + 1 < path.Count(); ++i) {
            TDSTable *from = path.Tables(i);
            TDSTable *to = path.Tables(i + 1);
            TDSLink *link = from->FindLinkTo(to->Index);
            if (!m_tables.FindTable(to->TableName()))
                m_tables.AddTable(to, link);
        }
    }

    // Returns whether the bracket added any line. A bracket with no
    // condition anywhere below it adds nothing, and its neighbours are
    // joined as if it were not there.
    bool AddBracketLines(const TFilterBracket &bracket)
    {
        if (bracket.Count() == 0)
            return false;
        static const char *const opening[] = { "(", "(", " not (", " not (" };
        static const char *const joining[] = { " and", " or", " or", " and" };
        const int linkType = bracket.LinkType();
        if (linkType > 3)
            throw Exception(RowLabel(bracket) + " has the invalid link type "
                            + std::to_string(linkType));
        StringList &lines = m_result.WhereLines;
        const std::size_t openLine = m_used;
        PushLine(opening[linkType]);
        std::size_t lastLineOfPrevious = std::string::npos;
        const auto &rows = bracket.RowList();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TFilterRow *row = rows[i].get();
            // Rows of a large tree are spread over the heap; asking for the
            // next one now hides most of the wait for it behind this one's work.
            if (i + 2 < rows.size())
                Prefetch(rows[i + 2].get());
            if (i == 0 && rows.size() > 1)
                Prefetch(rows[1].get());
            bool added = true;
            if (row->IsBracket())
                added = AddBracketLines(*static_cast<const TFilterBracket *>(row));
            else
                AddConditionLine(*static_cast<const TFilterCond *>(row));
            if (!added)
                continue;
            if (lastLineOfPrevious != std::string::npos)
                lines[lastLineOfPrevious] += joining[linkType];
            lastLineOfPrevious = m_used - 1;
        }
        if (lastLineOfPrevious == std::string::npos) {
            m_used = openLine;
            return false;
        }
        PushLine(")");
        return true;
    }

    // Drops the lines of the previous build that this one did not overwrite.
    void Finish() { m_result.WhereLines.resize(m_used); }

private:
    // The lines of the previous build are written over rather than freed and
    // made again: on large trees the allocator's traffic, not the text, is
    // what costs.
    void PushLine(std::string_view text)
    {
        StringList &lines = m_result.WhereLines;
        if (m_used < lines.size())
            lines[m_used].assign(text);
        else
            lines.emplace_back(text);
        ++m_used;
    }

    void AddConditionLine(const TFilterCond &cond)
    {
        const TDSField *field = cond.Field();
        if (!field)
            throw Exception(cond.UnresolvedFieldName().empty() ? RowLabel(cond) + " has no field"
                                                               : RowLabel(cond)
                                    + " refers to a missing field " + cond.UnresolvedFieldName());
        const TDSOperat *operat = cond.Operat();
        if (!operat)
            throw Exception(cond.UnresolvedOperatName().empty()
                                ? RowLabel(cond) + " has no operation"
                                : RowLabel(cond) + " refers to a missing operation "
                                    + cond.UnresolvedOperatName());
        EnsureTableOf(*field, [&cond] { return RowLabel(cond); });
        try {
            StringList &lines = m_result.WhereLines;
            if (m_used == lines.size())
                lines.emplace_back();
            m_templates.Write(lines[m_used], *operat, *field, cond.Value1(), cond.Value2(),
                              m_result.Dialect(), m_result.Locale(),
                              m_form == ValueForm::Placeholders ? &m_result.Parameters : nullptr);
            ++m_used;
        } catch (const EConvertError &e) {
            throw EConditionValueError(e.Message(), cond, FailingValue(*operat, *field, cond),
                                       cond.RowNo());
        }
    }

    // Which value a failed conversion came from. Both values pass the same
    // checks for one field, so the first value alone in both places fails
    // exactly when it is the culprit; this runs only once a build has failed.
    int FailingValue(const TDSOperat &operat, const TDSField &field, const TFilterCond &cond) const
    {
        if (cond.ValueCount() < 2)
            return 1;
        try {
            ConditionText(operat, field, cond.Value1(), cond.Value1(), m_result.Dialect(),
                          m_result.Locale());
        } catch (const EConvertError &) {
            return 1;
        }
        return 2;
    }

    TOxDBStructure &m_structure;
    const std::string &m_mainTableName;
    TQueryResult &m_result;
    TRTableList &m_tables;
    ValueForm m_form;
    ConditionTemplates m_templates;
    std::size_t m_used = 0; // lines of WhereLines written by this build
};

// The most condition lines a bracket gives: one per condition, two per bracket.
std::size_t WhereLineBound(const TFilterBracket &bracket)
{
    std::size_t count = 2;
    for (const auto &row : bracket.RowList())
        count += row->IsBracket() ? WhereLineBound(*row->AsBracket()) : 1;
    return count;
}

void DropTrailingSeparator(std::string &text)
{
    if (!text.empty())
        text.resize(text.size() >= 2 ? text.size() - 2 : 0);
}

} // namespace

void TOxQueryModel::BuildQuery(ValueForm form)
{
    if (m_mainTableName.empty())
        throw Exception("Main table must be set");
    if (!m_dbStruct)
        throw Exception("DBStruct property must be specified");
    if (!m_mainTable)
        throw EDBSError("No such table " + m_mainTableName);

    TQueryResult &result = *m_qResult;
    result.NewJoinsStyle = Options.Contains(poNewJoinsStyle);
    result.AsciiRFields = Options.Contains(poAsciiRFields);
    result.OrderBy.clear();
    result.GroupBy.clear();
    result.RTables().Clear();
    result.RTables().AddTable(m_mainTable, nullptr);
    result.Parameters.clear();
    // WhereLines keeps its lines for the builder to write over; a failed
    // build leaves it empty.
    try {
        QueryBuilder builder(*m_dbStruct, m_mainTableName, result, form);

        // Renamed first, so that ORDER BY names the columns the SELECT list has.
        if (result.AsciiRFields)
            result.RenameNonAsciiFields();

        const TRFieldList &fields = result.RFields();
        bool anyAggregate = false;
        for (int i = 0; i < fields.Count(); ++i) {
            const TResultField &field = *fields.Items(i);
            anyAggregate = anyAggregate || field.IsAggregate();
            for (int j = 0; j < field.FieldCount(); ++j)
                builder.EnsureTableOf(*field.ResolvedField(j), [&field] {
                    return "Result field \"" + field.MessageName() + "\"";
                });
            // Order By names the column, and a field without a name has none.
            if ((field.Sorting == 1 || field.Sorting == 2) && field.Name().empty())
                throw Exception("Result field \""
                                + (field.MessageName().empty() ? "#" + std::to_string(i + 1)
                                                               : field.MessageName())
                                + "\" is sorted but has no name");
            if (field.Sorting == 1)
                result.OrderBy += field.Name() + " ASC, ";
            else if (field.Sorting == 2)
                result.OrderBy += field.Name() + " DESC, ";
        }
        DropTrailingSeparator(result.OrderBy);

        if (anyAggregate) {
            for (int i = 0; i < fields.Count(); ++i) {
                const TResultField &field = *fields.Items(i);
                if (field.IsAggregate())
                    continue;
                for (int j = 0; j < field.FieldCount(); ++j)
                    result.GroupBy += field.ResolvedField(j)->AliasName() + ", ";
            }
            DropTrailingSeparator(result.GroupBy);
        }

        if (m_active && m_root) {
            // Sized once: grown line by line, a large tree's lines were
            // moved again and again, touching twice the memory they need.
            result.WhereLines.reserve(WhereLineBound(*m_root));
            builder.AddBracketLines(*m_root);
        }
        builder.Finish();
    } catch (...) {
        result.WhereLines.clear();
        result.Parameters.clear();
        throw;
    }
}

} // namespace tessera
