#pragma once

#include <memory>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerymodel.h>
#include <tessera/queryobserver.h>
#include <string>
#include <vector>

namespace tessera::testing {

inline std::unique_ptr<TOxDBStructure> LoadDemoStructure()
{
    auto structure = std::make_unique<TOxDBStructure>();
    structure->LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
    return structure;
}

inline const char *ChangeName(TRowChange what)
{
    switch (what) {
    case TRowChange::rcRowNo:
        return "RowNo";
    case TRowChange::rcLineIndex:
        return "LineIndex";
    case TRowChange::rcVisible:
        return "Visible";
    case TRowChange::rcLinkType:
        return "LinkType";
    case TRowChange::rcTitle:
        return "Title";
    case TRowChange::rcField:
        return "Field";
    case TRowChange::rcOperat:
        return "Operat";
    case TRowChange::rcValue1:
        return "Value1";
    case TRowChange::rcValue2:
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
    void RowChanged(TFilterRow &row, TRowChange what) override
    {
        if (what == TRowChange::rcLineIndex && !WithLines)
            return;
        std::string event = "changed " + Name(row) + " " + ChangeName(what);
        if (what == TRowChange::rcLineIndex)
            event += " " + std::to_string(row.LineIndex());
        Events.push_back(event);
    }
    void RowAboutToBeDeleted(TFilterRow &row) override { Events.push_back("deleted " + Name(row)); }
    void ActiveChanged(bool active) override { Events.push_back(active ? "active 1" : "active 0"); }
    void TitlesChanged() override { Events.push_back("titles"); }
    void QueryChanged() override { Events.push_back("query"); }
    void ResultFieldsChanged() override { Events.push_back("result fields"); }
    void DescriptionChanged() override { Events.push_back("description"); }
    void StructureReplaced(TOxQueryModel &) override { Events.push_back("structure replaced"); }
    void ModelDestroyed(TOxQueryModel &) override { Events.push_back("model destroyed"); }

    static std::string Name(const TFilterRow &row)
    {
        return row.RowNo().empty() ? "root" : row.RowNo();
    }
};

// Row numbers and lines of the whole tree in tree order: "1.@1 2.@2 2.1.@3".
inline std::string Layout(const TFilterBracket &bracket)
{
    std::string text;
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
