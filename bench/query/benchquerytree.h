#pragma once

// The large condition trees the query benchmarks measure, shared with the
// generator of query files for whole-process timing.

#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>

#include <cstdint>
#include <iterator>

namespace tessera {

// The field, operation and values of one condition of the benchmark trees.
struct ConditionContent
{
    const char *field;
    const char *operat;
    const char *value1;
    const char *value2;
};

// The demo structure's fields with operations, in turn.
inline const ConditionContent ConditionContents[] = {
    { "EMPLOYEE.LastName", "StartingWith", "S", "" },
    { "CUSTOMER.Company", "Contains", "Dive", "" },
    { "ORDERS.PaymentMethod", "EqualTo", "AmEx", "" },
    { "VENDORS.VendorName", "NotEqual", "O'Brien & Sons", "" },
    { "ORDERS.SaleDate", "Between", "1995-01-01", "1995-12-31 12:00:00" },
    { "EMPLOYEE.FirstName", "InList", "'Ann','Bob'", "" },
};

// Two result fields, both sorted.
inline StringList BenchRFieldsText()
{
    return { "[RFields]",       "Count=2",         "",          "[RField1]",
             "Formula=@1",      "Fields=CUSTOMER.Company",      "Name=Company",
             "Caption=Company", "Sorting=1",       "",          "[RField2]",
             "Formula=@1",      "Fields=ORDERS.SaleDate",       "Name=SaleDate",
             "Caption=SaleDate", "Sorting=2",      "" };
}

class TreeMaker
{
public:
    TreeMaker(TOxDBStructure &structure, int conditions)
        : m_structure(structure)
        , m_remaining(conditions)
    { }

    // Brackets of four rows, nested up to five levels below the root: inner
    // brackets hold two conditions and two brackets, the deepest four conditions.
    void Fill(TFilterBracket &root)
    {
        while (m_remaining > 0)
            FillBracket(*root.AddBracket(), 1);
    }

private:
    void FillBracket(TFilterBracket &bracket, int depth)
    {
        bracket.SetLinkType(std::uint8_t(m_linkTypes++ % 4));
        for (int i = 0; i < 4 && m_remaining > 0; ++i) {
            if (depth < 5 && i % 2 == 1)
                FillBracket(*bracket.AddBracket(), depth + 1);
            else
                AddCond(bracket);
        }
    }

    void AddCond(TFilterBracket &bracket)
    {
        const ConditionContent &content = ConditionContents[m_next++ % std::size(ConditionContents)];
        TFilterCond *cond = bracket.AddCond();
        cond->SetField(m_structure.FindField(TDSNameKind::nkFullName, content.field));
        cond->SetOperat(m_structure.FindOperation(content.operat));
        cond->SetValue(1, content.value1);
        cond->SetValue(2, content.value2);
        --m_remaining;
    }

    TOxDBStructure &m_structure;
    int m_remaining;
    unsigned m_next = 0;
    unsigned m_linkTypes = 0;
};

} // namespace tessera
