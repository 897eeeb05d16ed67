/*
 * Helpers behind the result-field editor. They turn a create-menu item into a new result field
 * appended to a TRFieldList, work out which line to select after a delete or a drag, and show a
 * field's formula and placeholder list using the names of its fields. A new field gets a formula
 * whose @n placeholders number its fields in the order they were added. FormulaCaption,
 * PlaceholderLines and FormulaProblem all read that numbering back. FormulaProblem runs the
 * formula check, then GetSelectItem, and returns the first error as text.
 */
#include <tessera/rfieldedit.h>

#include <tessera/dsfield.h>
#include <tessera/exceptions.h>
#include <tessera/formulacheck.h>
#include <tessera/queryresult.h>
#include <tessera/querymodel.h>
#include <tessera/resultfield.h>
#include <tessera/rfieldlist.h>

#include <memory>

namespace tessera {

namespace {

// Maps the four arithmetic menu items to their operator sign; any other item is a caller error and
// throws.
const char *OperatorOf(MakeItem item)
{
    switch (item) {
    case MakePlus:
        return "+";
    case MakeMinus:
        return "-";
    case MakeTimes:
        return "*";
    case MakeDivide:
        return "/";
    default:
        throw Exception("Create menu item " + std::to_string(int(item)) + " is not an operator");
    }
}

// Gives the formula for a field made from a single structure field, where @1 stands for that
// field; for example, MakeSum gives SUM(@1).
const char *AggregateFormula(MakeItem item)
{
    switch (item) {
    case MakeAsIs:
        return "@1";
    case MakeMin:
        return "MIN(@1)";
    case MakeMax:
        return "MAX(@1)";
    case MakeAverage:
        return "AVG(@1)";
    case MakeCount:
        return "COUNT(@1)";
    case MakeSum:
        return "SUM(@1)";
    default:
        throw Exception("Create menu item " + std::to_string(int(item))
                        + " does not make a field of its own");
    }
}

// What people call the field of an entry: a field the structure no longer
// has is still named as the query stored it.
std::string EntryName(const TResultField &field, int index)
{
    if (const TDSField *entry = field.Fields.Items(index); entry && entry->Table)
        return entry->DisplayName;
    return field.FieldText(index);
}

} // namespace

bool IsOperatorItem(MakeItem item)
{
    // Treats every item whose value lies from MakePlus to MakeDivide as an operator, the same four
    // items OperatorOf accepts.
    return item >= MakePlus && item <= MakeDivide;
}

bool MakeItemOffered(MakeItem item, int selectedCount)
{
    // Operators need two or more selected fields, and every other item needs at most one. With two
    // selected, MakeTimes is offered and MakeSum is not; with zero or one it is the other way
    // round.
    return IsOperatorItem(item) == (selectedCount > 1);
}

int AddResultField(TRFieldList &list, TDSField &field, MakeItem item)
{
    auto added = std::make_unique<TResultField>();
    added->Formula = AggregateFormula(item);
    added->SetCaption(field.DisplayName);
    added->AddField(&field);
    // The field is always appended at the end, and the returned position lets the caller select
    // the new line.
    const int position = list.Count();
    list.Insert(position, std::move(added));
    return position;
}

int AddResultExpression(TRFieldList &list, const std::vector<TDSField *> &fields, MakeItem item)
{
    // The item is checked before the empty test, so a non-operator item throws even when no fields
    // are given. No fields gives -1 and leaves the list untouched.
    const std::string op = OperatorOf(item);
    if (fields.empty())
        return -1;
    const int position = list.Count();
    auto added = std::make_unique<TResultField>();
    added->Formula = "@1";
    added->SetCaption("Caption" + std::to_string(position));
    for (TDSField *field : fields) {
        added->AddField(field);
        // Each field after the first extends the formula, so fields A, B and C with MakePlus give
        // "@1 + @2 + @3". The caption takes its number from the insert position, so a list of
        // three gets "Caption3".
        if (const int m = added->FieldCount(); m > 1)
            added->Formula += " " + op + " @" + std::to_string(m);
    }
    list.Insert(position, std::move(added));
    return position;
}

int LineAfterDelete(int deleted, int remaining)
{
    if (remaining <= 0)
        return -1;
    return deleted < remaining ? deleted : remaining - 1;
}

int DropPosition(int dragged, int target, int count)
{
    if (target < 0 || target >= count)
        return count - 1;
    // The line is put in before the target and then taken out of its old
    // place, which moves the target up by one when the line came from above.
    return target > dragged ? target - 1 : target;
}

std::string FormulaCaption(const TResultField &field)
{
    return "= "
        + ReplacePlaceholders(field.Formula, [&field](int number, std::string_view placeholder) {
              // Placeholder numbers start at 1 and field indices at 0. A number with no field
              // keeps its placeholder text, so "SUM(@1) / @3" with the single field Price reads "=
              // SUM(Price) / @3".
              return number <= field.FieldCount() ? EntryName(field, number - 1)
                                                  : std::string(placeholder);
          });
}

StringList PlaceholderLines(const TResultField &field)
{
    StringList lines;
    // Writes one line per field, such as "@2=Quantity", in placeholder order.
    for (int i = 0; i < field.FieldCount(); ++i)
        lines.push_back("@" + std::to_string(i + 1) + "=" + EntryName(field, i));
    return lines;
}

std::string FormulaProblem(const TRFieldList &list, int position)
{
    // An invalid position throws from Items before the try, so the error reaches the caller
    // instead of being returned as text.
    const TResultField &field = *list.Items(position);
    try {
        // Uses the functions the owning query allows when there is an owner, and the built-in set
        // otherwise. An empty result means the field passed both checks.
        CheckFormula(field.Formula, field.MessageCaption(position),
                     list.Owner() ? list.Owner()->AllowedFunctions() : BuiltInFunctions());
        // Placeholders without a field, and fields gone from the structure.
        field.GetSelectItem();
    } catch (const std::exception &error) {
        return error.what();
    }
    return {};
}

const std::string &SortingTitle(const StringList &titles, int sorting)
{
    // Only sortings 0 to 2 pick their own title; any other value falls back to the not-sorted
    // title, so 7 reads like 0. A title list too short for the index throws EListError.
    const int index = TitleNotSorted + (sorting >= 0 && sorting <= 2 ? sorting : 0);
    if (size_t(index) >= titles.size())
        throw EListError(index);
    return titles[size_t(index)];
}

} // namespace tessera
