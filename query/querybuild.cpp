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
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include "conditiontemplate_p.h"
#include "wheretext_p.h"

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

// Where the condition lines go: the result's WhereLines, or one text for a
// caller that only writes the statement out.
class LineSink
{
public:
    // A point to go back to, the last line's length included: the builder
    // adds the joining word to the last line before it knows whether the
    // next row adds any line, and takes it back when it does not.
    struct Mark
    {
        std::size_t Lines = 0;
        std::size_t Size = 0;
        // The last shown line's length, where a sink keeps both forms.
        std::size_t ShownSize = 0;
    };

    virtual ~LineSink() = default;
    virtual Mark Position() const = 0;
    virtual void Push(std::string_view text) = 0;
    // The next line, to be written into before Commit adds it.
    virtual std::string &Next() = 0;
    // The next line as people read it, with its values written in, where
    // the sink keeps that form beside the one that runs; else nullptr.
    virtual std::string *ShownNext() { return nullptr; }
    virtual void Commit() = 0;
    virtual void AppendToLast(std::string_view text) = 0;
    virtual void Restore(const Mark &mark) = 0;
    virtual void Reserve(std::size_t lines) = 0;
};

// The lines of the previous build are written over rather than freed and
// made again: on large trees the allocator's traffic, not the text, is
// what costs.
class WhereLinesSink : public LineSink
{
public:
    explicit WhereLinesSink(StringList &lines)
        : m_lines(lines)
    { }

    Mark Position() const override
    {
        return { m_used, m_used ? m_lines[m_used - 1].size() : 0 };
    }
    void Push(std::string_view text) override
    {
        Next().assign(text);
        ++m_used;
    }
    std::string &Next() override
    {
        if (m_used == m_lines.size())
            m_lines.emplace_back();
        return m_lines[m_used];
    }
    void Commit() override { ++m_used; }
    void AppendToLast(std::string_view text) override { m_lines[m_used - 1].append(text); }
    void Restore(const Mark &mark) override
    {
        m_used = mark.Lines;
        if (m_used)
            m_lines[m_used - 1].resize(mark.Size);
    }
    void Reserve(std::size_t lines) override { m_lines.reserve(lines); }
    // Drops the lines of the previous build that this one did not overwrite.
    void Finish() { m_lines.resize(m_used); }

private:
    StringList &m_lines;
    std::size_t m_used = 0;
};

class TextSink : public LineSink
{
public:
    explicit TextSink(WhereText &where)
        : m_where(where)
    { }

    Mark Position() const override { return { m_where.Ends.size(), m_where.Text.size() }; }
    void Push(std::string_view text) override
    {
        m_where.Text.append(text);
        m_where.Ends.push_back(m_where.Text.size());
    }
    std::string &Next() override { return m_line; }
    void Commit() override { Push(m_line); }
    void AppendToLast(std::string_view text) override
    {
        m_where.Text.append(text);
        m_where.Ends.back() = m_where.Text.size();
    }
    void Restore(const Mark &mark) override
    {
        m_where.Ends.resize(mark.Lines);
        m_where.Text.resize(mark.Size);
        if (mark.Lines)
            m_where.Ends.back() = mark.Size;
    }
    void Reserve(std::size_t lines) override
    {
        m_where.Ends.reserve(lines);
        // Room for long lines costs address space only: pages never written
        // are never touched. Grown step by step, the text was copied again
        // and again into fresh memory.
        m_where.Text.reserve(lines * 64);
    }

private:
    WhereText &m_where;
    std::string m_line;
};

// The lines that run, with placeholders, and beside them the same lines with
// the values written in, for people to read: one build gives both, line for line.
class TwinSink : public LineSink
{
public:
    TwinSink(LineSink &run, LineSink &shown)
        : m_run(run)
        , m_shown(shown)
    { }

    Mark Position() const override
    {
        Mark mark = m_run.Position();
        mark.ShownSize = m_shown.Position().Size;
        return mark;
    }
    void Push(std::string_view text) override
    {
        m_run.Push(text);
        m_shown.Push(text);
    }
    std::string &Next() override { return m_run.Next(); }
    std::string *ShownNext() override { return &m_shown.Next(); }
    void Commit() override
    {
        m_run.Commit();
        m_shown.Commit();
    }
    void AppendToLast(std::string_view text) override
    {
        m_run.AppendToLast(text);
        m_shown.AppendToLast(text);
    }
    void Restore(const Mark &mark) override
    {
        m_run.Restore(mark);
        m_shown.Restore({ mark.Lines, mark.ShownSize, 0 });
    }
    void Reserve(std::size_t lines) override
    {
        m_run.Reserve(lines);
        m_shown.Reserve(lines);
    }

private:
    LineSink &m_run;
    LineSink &m_shown;
};

class QueryBuilder
{
public:
    QueryBuilder(TOxDBStructure &structure, const std::string &mainTableName, TQueryResult &result,
                 ValueForm form, LineSink &sink)
        : m_structure(structure)
        , m_mainTableName(mainTableName)
        , m_result(result)
        , m_tables(result.RTables())
        , m_form(form)
        , m_sink(sink)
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
        const LineSink::Mark open = m_sink.Position();
        m_sink.Push(opening[linkType]);
        bool anyAdded = false;
        const auto &rows = bracket.RowList();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TFilterRow *row = rows[i].get();
            // Rows of a large tree are spread over the heap; asking for the
            // next one now hides most of the wait for it behind this one's work.
            if (i + 2 < rows.size())
                Prefetch(rows[i + 2].get());
            if (i == 0 && rows.size() > 1)
                Prefetch(rows[1].get());
            const LineSink::Mark before = m_sink.Position();
            if (anyAdded)
                m_sink.AppendToLast(joining[linkType]);
            bool added = true;
            if (row->IsBracket())
                added = AddBracketLines(*static_cast<const TFilterBracket *>(row));
            else
                AddConditionLine(*static_cast<const TFilterCond *>(row));
            if (added)
                anyAdded = true;
            else
                m_sink.Restore(before);
        }
        if (!anyAdded) {
            m_sink.Restore(open);
            return false;
        }
        m_sink.Push(")");
        return true;
    }

private:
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
            m_templates.Write(m_sink.Next(), *operat, *field, cond.Value1(), cond.Value2(),
                              m_result.Dialect(), m_result.Locale(),
                              m_form == ValueForm::Placeholders ? &m_result.Parameters : nullptr);
            if (std::string *shown = m_sink.ShownNext())
                m_templates.Write(*shown, *operat, *field, cond.Value1(), cond.Value2(),
                                  m_result.Dialect(), m_result.Locale(), nullptr);
            m_sink.Commit();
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
    LineSink &m_sink;
    ConditionTemplates m_templates;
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

// What a build needs before it may change anything.
void CheckBuildable(const QueryModel &model)
{
    if (model.MainTableName().empty())
        throw Exception("Main table must be set");
    if (!model.DbStruct())
        throw Exception("DBStruct property must be specified");
    if (!model.MainTable())
        throw EDBSError("No such table " + model.MainTableName());
}

// Everything BuildQuery does once CheckBuildable passed, the condition lines
// going to the sink.
void Build(QueryModel &model, ValueForm form, LineSink &sink)
{
    TQueryResult &result = model.QResult();
    result.NewJoinsStyle = model.Options.Contains(poNewJoinsStyle);
    result.AsciiRFields = model.Options.Contains(poAsciiRFields);
    result.OrderBy.clear();
    result.GroupBy.clear();
    result.RTables().Clear();
    result.RTables().AddTable(model.MainTable(), nullptr);
    result.Parameters.clear();
    try {
        QueryBuilder builder(*model.DbStruct(), model.MainTableName(), result, form, sink);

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
                throw Exception("Result field \"" + field.MessageCaption(i)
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

        if (model.Active() && model.RootBracket()) {
            // Sized once: grown line by line, a large tree's lines were
            // moved again and again, touching twice the memory they need.
            sink.Reserve(WhereLineBound(*model.RootBracket()));
            builder.AddBracketLines(*model.RootBracket());
        }
    } catch (...) {
        result.Parameters.clear();
        throw;
    }
}

} // namespace

void QueryModel::BuildQuery(ValueForm form)
{
    CheckBuildable(*this);
    // WhereLines keeps its lines for the builder to write over; a failed
    // build leaves it empty.
    WhereLinesSink sink(m_qResult->WhereLines);
    WhereLinesSink shownSink(m_qResult->ShownWhereLines);
    TwinSink twin(sink, shownSink);
    try {
        if (form == ValueForm::Placeholders)
            Build(*this, form, twin);
        else
            Build(*this, form, sink);
    } catch (...) {
        m_qResult->WhereLines.clear();
        m_qResult->ShownWhereLines.clear();
        throw;
    }
    sink.Finish();
    shownSink.Finish();
}

void QueryModel::WriteQuery(
    ValueForm form, const std::function<void(std::string_view head, std::string_view tail)> &line)
{
    CheckBuildable(*this);
    m_qResult->WhereLines.clear();
    m_qResult->ShownWhereLines.clear();
    WhereText where;
    TextSink sink(where);
    Build(*this, form, sink);
    m_qResult->WriteSQL(line, &where, m_qResult->WhereLines);
}

} // namespace tessera
