// Values and formulas placed into a fixed query on the demo structure: the
// statement's tokens, literals masked, must equal those of the same query
// built from a harmless value; a formula must stay one column of the SELECT
// list, change nothing after it and call no function that is not allowed.
//
// Input: the first byte picks the case (a field and operation, or the
// formula), the rest is the first value, a NUL, then the second value up to
// the next NUL.
#include "fuzzsupport.h"

#include <tessera/conditiontemplate.h>
#include <tessera/dsoperat.h>
#include <tessera/exceptions.h>
#include <tessera/queryresult.h>
#include <tessera/textroutines.h>

using namespace tessera;

namespace {

struct Case
{
    const char *Field;
    const char *Operation;
    const char *Harmless;
};

// The demo catalogue's templates on a text, a list, an integer, a date, a
// date and time, and a time field.
constexpr Case Cases[] = {
    { "CUSTOMER.Company", "EqualTo", "abc" },
    { "CUSTOMER.Company", "StartingWith", "abc" },
    { "CUSTOMER.Company", "NotContains", "abc" },
    { "CUSTOMER.Company", "InList", "abc" },
    { "CUSTOMER.Company", "Between", "abc" },
    { "ORDERS.PaymentMethod", "NotEqual", "Visa" },
    { "ITEMS.Qty", "GreaterThan", "1" },
    { "ITEMS.Qty", "InList", "1" },
    { "ITEMS.Qty", "Between", "1" },
    { "ITEMS.Qty", "StartingWith", "1" },
    { "ITEMS.Qty", "NotContains", "1" },
    { "ORDERS.ShipDay", "EqualTo", "1995-01-01" },
    { "ORDERS.ShipDay", "InList", "1995-01-01" },
    { "ORDERS.ShipDate", "Between", "1995-01-01" },
    { "ORDERS.ShipDate", "InList", "1995-01-01" },
    { "ORDERS.ShipTime", "LessOrEqual", "12:00" },
};
constexpr std::size_t CaseCount = sizeof Cases / sizeof Cases[0];

struct Setup
{
    Setup()
    {
        AddField("ITEMS", "Qty", 3);
        AddField("ORDERS", "ShipDay", 9);
        AddField("ORDERS", "ShipTime", 10);
    }
    void AddField(const char *table, const char *name, int type)
    {
        TDSField *field = Structure->Fields(Structure->AddField(name, name, nullptr));
        field->Table = Structure->FindTable(table);
        field->FieldType = type;
    }
    std::unique_ptr<TOxDBStructure> Structure = fuzz::LoadDemoStructure();
    fuzz::Database Db { *Structure };
};

Setup &TheSetup()
{
    static Setup setup;
    return setup;
}

// CUSTOMER joined to ORDERS and ITEMS in the old style, so both join forms
// appear; the formula's result field, then a sorted plain one; the condition,
// then a fixed one that a comment or an open bracket would swallow.
std::string Statement(const std::string &formula, const std::string &condition)
{
    TOxDBStructure &structure = *TheSetup().Structure;
    TQueryResult result;
    result.NewJoinsStyle = false;
    TDSTable *customer = structure.FindTable("CUSTOMER");
    TDSTable *orders = structure.FindTable("ORDERS");
    TDSTable *items = structure.FindTable("ITEMS");
    result.RTables().AddTable(customer);
    result.RTables().AddTable(orders, customer->FindLinkTo(orders->Index));
    result.RTables().AddTable(items, orders->FindLinkTo(items->Index));
    TResultField *computed = result.RFields().Insert(0);
    computed->Formula = formula;
    computed->AddField(structure.FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"));
    computed->AddField(structure.FindField(TDSNameKind::nkFullName, "ORDERS.SaleDate"));
    computed->SetName("Computed");
    TResultField *company = result.RFields().Insert(1);
    company->Formula = "@1";
    company->AddField(structure.FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"));
    company->SetName("Company");
    result.WhereLines = { "(", condition + " and", "C.CustNo > 0", ")" };
    result.OrderBy = "Company ASC";
    return fuzz::JoinStatement(result.GetSQL());
}

std::string Condition(const Case &c, const std::string &value1, const std::string &value2)
{
    const TOxDBStructure &structure = *TheSetup().Structure;
    const TDSField *field = structure.FindField(TDSNameKind::nkFullName, c.Field);
    const TDSOperat *operat = structure.FindOperation(c.Operation);
    if (!field || !operat)
        fuzz::Fail(std::string("no such case ") + c.Field + " " + c.Operation);
    return ConditionText(*operat, *field, value1, value2, SqlDialect(), IsoLocale());
}

// The tokens of the SELECT list up to FROM, and those from FROM on.
std::pair<std::vector<std::string>, std::vector<std::string>>
SplitAtFrom(const std::vector<std::string> &tokens)
{
    const auto from = std::find(tokens.begin(), tokens.end(), "W:FROM");
    return { { tokens.begin(), from }, { from, tokens.end() } };
}

int TopLevelCommas(const std::vector<std::string> &tokens)
{
    int depth = 0;
    int commas = 0;
    for (const std::string &t : tokens) {
        depth += t == "(" ? 1 : t == ")" ? -1 : 0;
        commas += t == "," && depth == 0 ? 1 : 0;
    }
    return commas;
}

void CheckValue(const Case &c, const std::string &value1, const std::string &value2)
{
    std::string condition;
    try {
        condition = Condition(c, value1, value2);
    } catch (const EConvertError &) {
        return; // not a number or a date: refused before any SQL is made
    }
    const std::string sql = Statement("@1", condition);
    const std::string harmless = Statement("@1", Condition(c, c.Harmless, c.Harmless));
    if (fuzz::Skeleton(sql) != fuzz::Skeleton(harmless))
        fuzz::Fail(std::string("the value changed the statement: ") + c.Field + " " + c.Operation,
                   sql + "\n----\n" + harmless + "\n----\n" + fuzz::SkeletonText(fuzz::Skeleton(sql))
                       + "\n----\n" + fuzz::SkeletonText(fuzz::Skeleton(harmless)));
    TheSetup().Db.CheckOneSelect(sql);
}

void CheckFormula(const std::string &formula)
{
    const std::string condition = Condition(Cases[0], "abc", "abc");
    std::string sql;
    try {
        sql = Statement(formula, condition);
    } catch (const Exception &) {
        return; // refused by the formula check
    }
    const std::string harmless = Statement("@1", condition);
    const auto [select, rest] = SplitAtFrom(fuzz::Skeleton(sql));
    const auto [harmlessSelect, harmlessRest] = SplitAtFrom(fuzz::Skeleton(harmless));
    if (rest != harmlessRest || TopLevelCommas(select) != TopLevelCommas(harmlessSelect))
        fuzz::Fail("the formula changed the statement", sql + "\n----\n" + harmless);
    const fuzz::Database::Prepared p = TheSetup().Db.Prepare(sql);
    if (p.Ok && p.Columns != 2)
        fuzz::Fail("the formula gave " + std::to_string(p.Columns - 1) + " columns", sql);
    // SQLite names the functions of its LIKE, GLOB, MATCH and REGEXP operators too.
    std::vector<std::string> allowed = TQueryResult().AllowedFunctions();
    allowed.insert(allowed.end(), { "like", "glob", "match", "regexp" });
    for (const std::string &function : p.Functions) {
        const auto same = [&function](const std::string &name) { return SameText(name, function); };
        if (std::none_of(allowed.begin(), allowed.end(), same))
            fuzz::Fail("the formula calls " + function, sql);
    }
    TheSetup().Db.CheckOneSelect(sql, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t pick = data[0] % (CaseCount + 1);
    if (pick == CaseCount) {
        CheckFormula(std::string(rest.substr(0, rest.find('\0'))));
        return 0;
    }
    const std::size_t nul = rest.find('\0');
    const std::string value1(rest.substr(0, nul));
    // Values come from the panel or a query text, neither of which holds a
    // NUL: the second value ends at the next one.
    const std::string_view after = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    const std::string value2(after.substr(0, after.find('\0')));
    CheckValue(Cases[pick], value1, value2);
    return 0;
}
