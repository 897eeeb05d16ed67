// The query panel with a few hundred and a few thousand rows: activation,
// a condition added to the root and the first row deleted, each with the
// panel's own follow-up work (re-lining every row, fitting the scroll range).
#include <tessera/dropdownlabel.h>
#include <tessera/filterbtn.h>
#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>

#include "filterrowcontrols_p.h"
#include "oxquerypanel_p.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <memory>

namespace tessera {
namespace {

// A shown panel on the demo structure holding rows conditions: most of them
// in the root, a block of brackets of ten rows in the middle, so that the
// first row stays a condition while rows are deleted from the front and
// added at the end.
class PanelWithRows
{
public:
    explicit PanelWithRows(int rows)
    {
        Structure.LoadFromFile(TESSERA_SAMPLE_STRUCTURE);
        Panel = std::make_unique<TOxQueryPanel>();
        Panel->resize(640, 480);
        Panel->SetDbStruct(&Structure);
        Panel->show();
        TFilterBracket &root = *Panel->RootBracket();
        const int bracketed = rows / 10 * 5;
        const int flat = rows - bracketed;
        for (int i = 0; i < flat / 2; ++i)
            root.AddCond();
        for (int i = 0; i < bracketed / 10; ++i) {
            TFilterBracket *bracket = root.AddBracket();
            for (int k = 0; k < 9; ++k)
                bracket->AddCond();
        }
        for (int i = flat / 2; i < flat; ++i)
            root.AddCond();
        QCoreApplication::processEvents();
    }

    ~PanelWithRows() { Panel.reset(); }

    QAction *Command(QMenu *menu, QueryModel::RowCommand command) const
    {
        for (QAction *action : menu->actions())
            if (action->data().toInt() == command)
                return action;
        return nullptr;
    }

    // The user's click on the row's button, without waiting for a pick.
    void OpenMenuOf(const TFilterRow &row)
    {
        TOxQueryPanelPrivate &panel = TOxQueryPanelPrivate::Get(*Panel);
        panel.OpenMenu(panel.Controls(row)->Button());
        QMenu *menu = &row == Panel->RootBracket() ? Panel->HeaderMenu() : Panel->RowMenu();
        menu->hide();
    }

    TOxDBStructure Structure;
    std::unique_ptr<TOxQueryPanel> Panel;
};

void BM_Activation(benchmark::State &state)
{
    PanelWithRows fixture(int(state.range(0)));
    for (auto _ : state) {
        fixture.Panel->SetActive(true);
        QCoreApplication::processEvents();
        state.PauseTiming();
        fixture.Panel->SetActive(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
}

void BM_AddConditionToRoot(benchmark::State &state)
{
    PanelWithRows fixture(int(state.range(0)));
    fixture.Panel->SetActive(true);
    TFilterBracket &root = *fixture.Panel->RootBracket();
    QAction *add = fixture.Command(fixture.Panel->HeaderMenu(), QueryModel::AddCondition);
    QAction *remove = fixture.Command(fixture.Panel->RowMenu(), QueryModel::DeleteRow);
    for (auto _ : state) {
        fixture.OpenMenuOf(root);
        add->trigger();
        QCoreApplication::processEvents();
        state.PauseTiming();
        fixture.OpenMenuOf(*root.Rows(root.Count() - 1));
        remove->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
}

void BM_DeleteFirstRow(benchmark::State &state)
{
    PanelWithRows fixture(int(state.range(0)));
    fixture.Panel->SetActive(true);
    TFilterBracket &root = *fixture.Panel->RootBracket();
    QAction *add = fixture.Command(fixture.Panel->HeaderMenu(), QueryModel::AddCondition);
    QAction *remove = fixture.Command(fixture.Panel->RowMenu(), QueryModel::DeleteRow);
    for (auto _ : state) {
        fixture.OpenMenuOf(*root.Rows(0));
        remove->trigger();
        QCoreApplication::processEvents();
        state.PauseTiming();
        fixture.OpenMenuOf(root);
        add->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
}

// The shape of the tree must not drift while rows come and go, so the
// commands run a fixed number of times.
BENCHMARK(BM_Activation)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddConditionToRoot)->Arg(200)->Arg(2000)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteFirstRow)->Arg(200)->Arg(2000)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessera

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
