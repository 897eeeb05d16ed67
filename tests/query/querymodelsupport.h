/*
 * Shared helpers for the query model tests. They load the demo structure from the test data and
 * turn what a QueryModel reports into strings tests can compare. EventLog appends one short string
 * to Events for each QueryObserver notification and names rows by their RowNo. Layout flattens a
 * whole filter tree into one line of row numbers and line indexes.
 */
#pragma once

#include <memory>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryobserver.h>
#include <string>
#include <vector>

namespace tessera::testing {

// Loads dbdemos.dbs from TESSERA_TEST_DATA. Each call returns a separate structure owned by the
// caller.
inline std::unique_ptr<TOxDBStructure> LoadDemoStructure()
{
    auto structure = std::make_unique<TOxDBStructure>();
    structure->LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
    return structure;
}

// Gives each RowChange a short name for event strings. A value outside the listed cases yields
// "?".
inline const char *ChangeName(RowChange what)
{
    switch (what) {
    case RowChange::RowNo:
        return "RowNo";
    case RowChange::LineIndex:
        return "LineIndex";
    case RowChange::Visible:
        return "Visible";
    case RowChange::LinkType:
        return "LinkType";
    case RowChange::Title:
        return "Title";
    case RowChange::Field:
        return "Field";
    case RowChange::Operat:
        return "Operat";
    case RowChange::Value1:
        return "Value1";
    case RowChange::Value2:
        return "Value2";
    }
    return "?";
}

// Records what a view would see, one line per notification: "created 1.",
// "changed 2.1. Value1", "deleted 3.", "active 1". The root is "root".
class EventLog : public QueryObserver
{
public:
    std::vector<std::string> Events;
    bool WithLines = false; // LineIndex changes are many; off unless asked for

    void RowCreated(TFilterRow &row) override { Events.push_back("created " + Name(row)); }
    void RowChanged(TFilterRow &row, RowChange what) override
    {
        // LineIndex notifications are skipped unless WithLines is set. When kept, they carry the
        // row's line, as in "changed 2. LineIndex 3".
        if (what == RowChange::LineIndex && !WithLines)
            return;
        std::string event = "changed " + Name(row) + " " + ChangeName(what);
        if (what == RowChange::LineIndex)
            event += " " + std::to_string(row.LineIndex());
        Events.push_back(event);
    }
    void RowAboutToBeDeleted(TFilterRow &row) override { Events.push_back("deleted " + Name(row)); }
    void ActiveChanged(bool active) override { Events.push_back(active ? "active 1" : "active 0"); }
    void TitlesChanged() override { Events.push_back("titles"); }
    void QueryChanged() override { Events.push_back("query"); }
    void ResultFieldsChanged() override { Events.push_back("result fields"); }
    void DescriptionChanged() override { Events.push_back("description"); }
    void StructureReplaced(QueryModel &) override { Events.push_back("structure replaced"); }
    void ModelDestroyed(QueryModel &) override { Events.push_back("model destroyed"); }

    // The root bracket has an empty RowNo, so it is logged as "root". Every other row uses its
    // number, such as "2.1.".
    static std::string Name(const TFilterRow &row)
    {
        return row.RowNo().empty() ? "root" : row.RowNo();
    }
};

// Row numbers and lines of the whole tree in tree order: "1.@1 2.@2 2.1.@3".
inline std::string Layout(const TFilterBracket &bracket)
{
    std::string text;
    // Each row is written as RowNo@LineIndex, and a bracket's children follow it depth first. An
    // empty bracket adds nothing, so no double space appears.
    for (int i = 0; i < bracket.Count(); ++i) {
        const TFilterRow *row = bracket.Rows(i);
        text += (text.empty() ? "" : " ") + row->RowNo() + "@" + std::to_string(row->LineIndex());
        if (row->IsBracket()) {
            std::string inner = Layout(*row->AsBracket());
            if (!inner.empty())
                text += " " + inner;
        }
    }
    return text;
}

} // namespace tessera::testing
