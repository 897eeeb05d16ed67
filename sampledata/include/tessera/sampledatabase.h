#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace tessera {

/// The sample database of the demo structure: six tables (CUSTOMER, EMPLOYEE,
/// VENDORS, PARTS, ORDERS, ITEMS) joined by the demo's links, filled with
/// invented, deterministic data: the same scale gives the same rows on every
/// run and every engine.
///
/// Dates and times are written in the forms the statement builder uses in its
/// literals ('yyyy-MM-dd HH:mm:ss', 'yyyy-MM-dd', 'HH:mm:ss'); SQLite keeps them
/// as text in exactly these forms, PostgreSQL and MariaDB in their own date
/// and time types. Text columns on MariaDB use a binary collation without
/// padding, so that they compare as on the other two engines (case, accents
/// and trailing blanks count).
///
/// Not supported: engines other than SQLite, PostgreSQL and MariaDB/MySQL;
/// filling tables that exist already (they are replaced or left alone).
class SampleDatabase
{
public:
    /// Customers per unit of scale.
    static constexpr int CustomersPerScale = 60;
    static constexpr int EmployeesPerScale = 30; ///< Employees per unit of scale.
    static constexpr int VendorsPerScale = 20; ///< Vendors per unit of scale.
    static constexpr int PartsPerScale = 120; ///< Parts per unit of scale.
    /// Orders per unit of scale. Orders carry 1 to 7 items, 4 on average.
    static constexpr int OrdersPerScale = 1000;
    /// Orders are dated from 1 January of FirstOrderYear to 31 December of
    /// LastOrderYear; the most recent ones and a few others are not shipped yet.
    static constexpr int FirstOrderYear = 1994;
    static constexpr int LastOrderYear = 1998; ///< See FirstOrderYear.
    /// Each awkward text is the PO reference of this many orders at any scale.
    static constexpr int OrdersPerAwkwardText = 2;

    /// The data of that scale. Throws tessera::Exception "Scale must be at
    /// least 1" for a smaller one.
    explicit SampleDatabase(int scale = 1);

    /// The scale the rows are made for.
    int Scale() const { return m_scale; }

    /// The tables in the order they are created: referenced tables first.
    static const QStringList &TableNames();

    /// Texts that stand as the PO reference of a few orders: quotes,
    /// backslashes, comment markers, semicolons and line breaks, the kinds of
    /// text that break statements built by pasting values into SQL.
    static const QStringList &AwkwardTexts();

    /// Creates and fills the six tables in one transaction on an open
    /// connection and returns the number of rows written. When one of them
    /// exists already it throws tessera::Exception "Table NAME exists already"
    /// and writes nothing, unless replace is set: then the six are dropped
    /// first. A failure of the engine throws with its message, and what was
    /// written is rolled back (on MariaDB, where creating a table cannot be
    /// rolled back, the new tables are dropped). A connection through another
    /// driver throws "The sample database cannot be written through the
    /// driver " + driver.
    qint64 Write(QSqlDatabase &db, bool replace) const;

private:
    int m_scale;
};

} // namespace tessera
