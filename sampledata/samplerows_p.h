#pragma once

#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace tessera::sample {

enum class ColumnKind { Integer, String, Money, Date, Time, DateTime, Boolean };

struct Column
{
    const char *Name;
    ColumnKind Kind;
    int Size = 0; // String: characters; Money: digits in all
    bool NotNull = false;
};

struct ForeignKey
{
    const char *Column;
    const char *Table;
    const char *RefColumn;
};

struct TableDef
{
    const char *Name;
    std::vector<Column> Columns;
    std::vector<const char *> PrimaryKey;
    std::vector<ForeignKey> ForeignKeys;
    // Columns that get an index of their own once the rows are in (joins).
    std::vector<const char *> Indexed;
};

// The six tables in creation order: every table after the ones it refers to.
const std::vector<TableDef> &Tables();

// Texts that stand as the PO reference of a few orders.
const QStringList &AwkwardTexts();

// Receives the values of one table's rows, in column order.
class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual void Add(QVariant value) = 0;
    virtual void EndRow() = 0;
};

// A small, fast generator with a fixed algorithm (splitmix64), so that the
// data is the same with every compiler and standard library.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Percent(int p) { return Below(100) < p; }

private:
    std::uint64_t m_state;
};

// Makes the rows of each table for a scale. Every row comes from a generator
// seeded by its table and position, so that a row does not depend on the
// order in which tables are written, and orders and their items agree.
class SampleRows
{
public:
    explicit SampleRows(int scale);

    void Customers(RowSink &sink);
    void Employees(RowSink &sink);
    void Vendors(RowSink &sink);
    void Parts(RowSink &sink);
    void Orders(RowSink &sink);
    void Items(RowSink &sink);

private:
    struct ItemLine
    {
        int PartIndex;
        int Qty;
        int Discount; // percent
    };
    void OrderItems(int order, std::vector<ItemLine> &lines) const;

    int m_scale;
    std::vector<std::int64_t> m_costCents; // by part index
    std::vector<std::int64_t> m_listPriceCents; // by part index
    std::vector<int> m_customerTaxRate; // hundredths of a percent, by customer index
};

} // namespace tessera::sample
