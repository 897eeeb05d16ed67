/*
 * Checks the controls of a single condition row. It covers the words each operation shows, how a
 * change of field or operation removes, adds or clears values, list captions, the OnChangeValue
 * and OnCustomEdit handlers, link styling, hidden rows and names the structure lacks. The fixture
 * adds one condition through the menu and keeps it in Cond. Pick chooses a field and an operation
 * in the labels, and AliveCount counts labels by object name so widgets left alive are caught.
 */
#include "querypanel_support.h"

#include <QSignalSpy>

namespace tessera::testing {
namespace {

class QueryPanelRows : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Panel->SetActive(true);
        RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
        Cond = Root().Rows(0)->AsCond();
    }

    // The controls are looked up on each call because they change with the operation: Value2Label
    // is null again after leaving between.
    ConditionControls &Row() { return CondControls(*Cond); }

    // Field and operation picked in the labels, as the user does.
    void Pick(const QString &field, const QString &operat)
    {
        PickFromLabel(Row().FieldLabel(), field);
        // An empty operation keeps whatever the chosen field starts with.
        if (!operat.isEmpty())
            PickFromLabel(Row().Elem2(), operat);
    }

    int AliveCount(const QString &objectName) const
    {
        // Counts every live label with that object name, hidden or not.
        return int(ContentOf(*Panel)->findChildren<QLabel *>(objectName).size());
    }

    TFilterCond *Cond = nullptr;
};

TEST_F(QueryPanelRows, BetweenShowsAndAndASecondValueInLineOrder)
{
    Pick("SaleDate", "is between");
    EXPECT_EQ(LineCaptions(*Panel, *Cond),
              QStringList({"1.", "SaleDate", "is between", "_____", "and", "_____"}));
    const std::vector<QWidget *> controls = Row().LineControls();
    // Six controls: row number, field, operation, value 1, the "and" word and value 2.
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_EQ(controls[4], Row().ValFormatLabel());
    EXPECT_EQ(controls[5], Row().Value2Label());
    for (std::size_t i = 1; i < controls.size(); ++i) {
        EXPECT_TRUE(controls[i]->isVisible()) << i;
        // Each control starts ElemSpace pixels after the previous one ends.
        EXPECT_EQ(controls[i]->x(),
                  controls[i - 1]->x() + controls[i - 1]->width() + Panel->ElemSpace());
    }
    EXPECT_EQ(Row().Value2Label()->DropDownType(), ddtCustom);
}

TEST_F(QueryPanelRows, SwitchingAwayFromBetweenRemovesTheSecondValueAndClearsBoth)
{
    Pick("SaleDate", "is between");
    Cond->SetValue(1, "1/1/95");
    Cond->SetValue(2, "12/31/95");
    EXPECT_EQ(LineCaptions(*Panel, *Cond).mid(3),
              QStringList({"1/1/95", "and", "12/31/95"}));

    PickFromLabel(Row().Elem2(), "is equal to");
    EXPECT_EQ(Row().ValFormatLabel(), nullptr);
    EXPECT_EQ(Row().Value2Label(), nullptr);
    // Zero shows the two labels were destroyed, not merely hidden.
    EXPECT_EQ(AliveCount("ValFormatLabel") + AliveCount("Value2Label"), 0);
    EXPECT_EQ(Cond->Value1(), "");
    EXPECT_EQ(Cond->Value2(), "");
    EXPECT_EQ(LineCaptions(*Panel, *Cond), QStringList({"1.", "SaleDate", "is equal to", "_____"}));
}

TEST_F(QueryPanelRows, ChoosingBetweenAgainKeepsOneOfEachAndClearsTheValues)
{
    Pick("SaleDate", "is between");
    Cond->SetValue(1, "1/1/95");
    Cond->SetValue(2, "12/31/95");
    PickFromLabel(Row().Elem2(), "is between");
    // Choosing between again keeps exactly one of each label instead of adding a second pair.
    EXPECT_EQ(AliveCount("ValFormatLabel"), 1);
    EXPECT_EQ(AliveCount("Value2Label"), 1);
    EXPECT_EQ(Cond->Value1(), "");
    EXPECT_EQ(Cond->Value2(), "");
    EXPECT_EQ(LineCaptions(*Panel, *Cond).mid(3), QStringList({"_____", "and", "_____"}));
}

TEST_F(QueryPanelRows, AnotherFieldTakesItsFirstOperationAndItsValueKind)
{
    Pick("Company", "is starting with");
    TypeIntoLabel(Row().Value1Label(), "Ocean Paradise");
    EXPECT_EQ(Cond->Value1(), "Ocean Paradise");

    PickFromLabel(Row().FieldLabel(), "PaymentMethod");
    EXPECT_EQ(Cond->Field(), Field("ORDERS.PaymentMethod"));
    // The new field starts with its first operation, EqualTo, and the old value is dropped.
    EXPECT_EQ(Cond->Operat()->Name, "EqualTo");
    EXPECT_EQ(Cond->Value1(), "");
    EXPECT_EQ(Row().Elem2()->Items(), QStringList({"is equal to", "is not equal to"}));
    EXPECT_EQ(Row().Value1Label()->DropDownType(), ddtList);
    EXPECT_EQ(LineCaptions(*Panel, *Cond),
              QStringList({"1.", "PaymentMethod", "is equal to", "_____"}));
}

TEST_F(QueryPanelRows, ListValueStoresTheValueAndShowsTheCaption)
{
    Pick("PaymentMethod", "");
    PickFromLabel(Row().Value1Label(), "American Express");
    // The model stores the list's value while the label shows the chosen caption.
    EXPECT_EQ(Cond->Value1(), "AmEx");
    EXPECT_EQ(Row().Value1Label()->Caption(), "American Express");
    // A value set through the model finds its caption the same way.
    Cond->SetValue(1, "MC");
    EXPECT_EQ(Row().Value1Label()->Caption(), "MC");
    Cond->SetValue(1, "Gold");
    EXPECT_EQ(Row().Value1Label()->Caption(), "_____");
}

TEST_F(QueryPanelRows, ChangeValueHandlerRecaptionsWithoutChangingTheValue)
{
    Pick("Company", "");
    QList<QStringList> calls;
    QObject::connect(Panel.get(), &TOxQueryPanel::OnChangeValue,
                     [&calls](TDSField *field, const QString &value, QString *caption) {
                         calls.append({QString::fromStdString(field->FullName()), value, *caption});
                         *caption = "<" + value.toUpper() + ">";
                     });
    TypeIntoLabel(Row().Value1Label(), "acme");
    ASSERT_EQ(calls.size(), 1);
    // The caption handed in equals the typed value.
    EXPECT_EQ(calls.at(0), QStringList({"CUSTOMER.Company", "acme", "acme"}));
    EXPECT_EQ(Cond->Value1(), "acme");
    EXPECT_EQ(Row().Value1Label()->Caption(), "<ACME>");
    // The label's width follows the new caption, and the line is arranged again.
    EXPECT_EQ(Row().Value1Label()->width(), Row().Value1Label()->sizeHint().width());
}

TEST_F(QueryPanelRows, ReadQueryShowsItsValuesThroughTheChangeValueHandler)
{
    Pick("Company", "");
    Cond->SetValue(1, "acme");
    StringList text;
    Panel->SaveToStrings(text);

    TOxQueryPanel other;
    other.SetDbStruct(&Structure);
    QStringList seen;
    // The handler is connected before loading, so values read from text pass through it.
    QObject::connect(&other, &TOxQueryPanel::OnChangeValue,
                     [&seen](TDSField *, const QString &value, QString *caption) {
                         seen.append(value);
                         *caption = value.toUpper();
                     });
    other.LoadFromStrings(text);
    ASSERT_EQ(other.RootBracket()->Count(), 1);
    // Only the value that is there is shown through the handler.
    EXPECT_EQ(seen, QStringList({"acme"}));
    EXPECT_EQ(LineCaptions(other, *other.RootBracket()->Rows(0)).at(3), "ACME");
    // The handler changes only the caption; the stored value keeps its case.
    EXPECT_EQ(other.RootBracket()->Rows(0)->AsCond()->Value1(), "acme");
}

TEST_F(QueryPanelRows, CustomValueWithoutHandlerChangesNothing)
{
    Pick("SaleDate", "is equal to");
    Cond->SetValue(1, "1/1/95");
    // With no OnCustomEdit handler, the click leaves both the value and its caption untouched.
    Row().Value1Label()->Click();
    EXPECT_EQ(Cond->Value1(), "1/1/95");
    EXPECT_EQ(Row().Value1Label()->Caption(), "1/1/95");
}

TEST_F(QueryPanelRows, CustomValueHandlerEditsTheValueInPlace)
{
    Pick("SaleDate", "is between");
    Cond->SetValue(2, "1/1/95");
    QStringList seen;
    QObject::connect(Panel.get(), &TOxQueryPanel::OnCustomEdit,
                     [&seen](TDSField *field, QString *value) {
                         seen.append(QString::fromStdString(field->FieldName) + ":" + *value);
                         *value = "12/31/95";
                     });
    // The first click passes value 1's empty text and the second value 2's "1/1/95"; each returns
    // "12/31/95".
    Row().Value1Label()->Click();
    Row().Value2Label()->Click();
    EXPECT_EQ(seen, QStringList({"SaleDate:", "SaleDate:1/1/95"}));
    EXPECT_EQ(Cond->Value1(), "12/31/95");
    EXPECT_EQ(Cond->Value2(), "12/31/95");
    EXPECT_EQ(LineCaptions(*Panel, *Cond).mid(3), QStringList({"12/31/95", "and", "12/31/95"}));
}

TEST_F(QueryPanelRows, CustomValueHandlerMayDeleteTheRow)
{
    Pick("SaleDate", "is equal to");
    QObject::connect(Panel.get(), &TOxQueryPanel::OnCustomEdit,
                     [this](TDSField *, QString *value) {
                         Root().Delete(Root().IndexOf(Cond));
                         *value = "12/31/95";
                     });
    // The label is taken before the click because Row() would look up Cond after the handler
    // deleted it.
    TDropDownLabel *label = Row().Value1Label();
    label->Click();
    EXPECT_EQ(Root().Count(), 0);
}

TEST_F(QueryPanelRows, ShownDropDownLabelsAreBlueAndUnderlined)
{
    Pick("SaleDate", "is between");
    for (QWidget *control : Row().LineControls()) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Drop-down labels must be underlined and blue, and plain labels neither; controls that
        // are not labels are skipped.
        const bool link = qobject_cast<TDropDownLabel *>(control) != nullptr;
        if (!qobject_cast<QLabel *>(control))
            continue;
        EXPECT_EQ(control->font().underline(), link);
        EXPECT_EQ(control->palette().color(QPalette::WindowText) == QColor(Qt::blue), link);
    }
    // The header's words around its link word are plain.
    FilterRowControls &header = Controls(Root());
    EXPECT_FALSE(header.Elem1()->font().underline());
    EXPECT_TRUE(header.Elem2()->font().underline());
}

TEST_F(QueryPanelRows, SecondValueOfAHiddenRowStaysHidden)
{
    // On an inactive panel the between controls are created but stay hidden.
    Panel->SetActive(false);
    Cond->SetField(Field("ORDERS.SaleDate"));
    Cond->SetOperat(Structure.FindOperation("Between"));
    ASSERT_NE(Row().Value2Label(), nullptr);
    EXPECT_FALSE(Row().Value2Label()->isVisible());
    EXPECT_FALSE(Row().ValFormatLabel()->isVisible());
    Panel->SetActive(true);
    // Activating the panel shows them with the link style.
    EXPECT_TRUE(Row().Value2Label()->isVisible());
    EXPECT_TRUE(Row().Value2Label()->font().underline());
}

// A name the structure lacks stays in view, marked as a value that fails is;
// the operation stored with a missing field is still shown. Picking a field
// takes the mark away.
TEST_F(QueryPanelRows, ConditionWithUnknownNamesShowsThemMarked)
{
    Pick(QStringLiteral("Company"), QStringLiteral("contains"));
    TypeIntoLabel(Row().Value1Label(), QStringLiteral("Ltd"));
    StringList text;
    Panel->SaveToStrings(text);
    // Each case rewrites one line of the saved text to a name the structure lacks.
    const struct
    {
        const char *name;
        const char *from;
        const char *to;
        QStringList captions; // field, operation, value
        bool fieldMarked;
        bool operationMarked;
    } cases[] = {
        { "missing_field", "FldName=CUSTOMER.Company", "FldName=CUSTOMER.City",
          { "CUSTOMER.City", "contains", "Ltd" }, true, false },
        { "missing_operation", "Operator=Contains", "Operator=Resembles",
          { "Company", "Resembles", "Ltd" }, false, true },
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh copy of the saved text.
        StringList changed = text;
        for (std::string &line : changed)
            if (line == c.from)
                line = c.to;
        TOxQueryPanel other;
        other.SetDbStruct(&Structure);
        other.LoadFromStrings(changed);
        ASSERT_EQ(other.RootBracket()->Count(), 1) << c.name;
        TFilterCond &cond = *other.RootBracket()->Rows(0)->AsCond();
        // mid(1, 3) skips the row number. A missing field is shown by its full name, a missing
        // operation by its stored name.
        EXPECT_EQ(LineCaptions(other, cond).mid(1, 3), c.captions) << c.name;
        auto &controls = dynamic_cast<ConditionControls &>(ControlsOf(other, cond));
        EXPECT_EQ(!controls.FieldLabel()->ErrorMark().isEmpty(), c.fieldMarked) << c.name;
        EXPECT_EQ(!controls.Elem2()->ErrorMark().isEmpty(), c.operationMarked) << c.name;
        if (c.fieldMarked) {
            EXPECT_TRUE(
                controls.FieldLabel()->ErrorMark().contains(QStringLiteral("CUSTOMER.City")));
        }

        // Picking a known field clears the marks on both the field and the operation.
        cond.SetField(Field("EMPLOYEE.LastName"));
        EXPECT_TRUE(controls.FieldLabel()->ErrorMark().isEmpty()) << c.name;
        EXPECT_TRUE(controls.Elem2()->ErrorMark().isEmpty()) << c.name;
    }
}

} // namespace
} // namespace tessera::testing
