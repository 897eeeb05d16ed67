/*
 * Defines the six sample tables and generates their rows. Each row draws from its own Random
 * seeded by table and row index, so a row depends only on those two and never on other rows or on
 * the order of generation. The SampleRows constructor precomputes part prices and customer tax
 * rates, which Orders needs for its totals. OrderItems rebuilds an order's lines from the order's
 * own seed, so Orders and Items, called separately, agree on every line. Each generator calls Add
 * in the column order of the matching TableDef and closes each row with EndRow.
 */
#include "samplerows_p.h"

#include <tessera/sampledatabase.h>

#include <QStringList>

#include <array>
#include <cstdio>
#include <string_view>

namespace tessera::sample {

namespace {

using enum ColumnKind;

// Invented names. Apostrophes and letters outside ASCII come first, so that
// even the smallest scale holds them.
constexpr std::array FirstNames
    = { "Łukasz", "Jürgen", "Siobhán", "Chloé",  "Anna",   "Maria", "Sean",  "Thomas",
        "Ingrid", "Rafael", "Priya",   "Kenji",  "Oksana", "Mateo", "Zofia", "Henrik",
        "Amara",  "Liam",   "Grace",   "Nils",   "Élodie", "Omar",  "Rosa",  "Hannah",
        "Dmitri", "Aoife",  "Felix",   "Beatriz", "Yusuf", "Margit", "Paulo" };
constexpr std::array LastNames
    = { "O'Brien",   "Müller",    "D'Angelo",  "Sørensen",  "Sanderson", "Svensson",
        "Stewart",   "Schmidt",   "Nowak",     "Kowalczyk", "O'Neill",   "Fernández",
        "Johansson", "Lefèvre",   "Okafor",    "Tanaka",    "Brennan",   "Whitaker",
        "Petersen",  "Hughes",    "Alvarez",   "Novák",     "Dubois",    "Keller",
        "Ramírez",   "Lindqvist", "Wiśniewski", "Carlsson", "MacAllister", "Abernathy" };
constexpr std::array CompanyWords
    = { "O'Malley's", "Brückner",  "Nørre",     "Dąbrowa",  "Acorn",   "Alder",  "Amber",
        "Anchor",     "Arrow",     "Beacon",    "Birch",    "Bluestone", "Cedar", "Copper",
        "Driftwood",  "Ember",     "Fernhill",  "Granite",  "Harbour", "Juniper", "Kestrel",
        "Lantern",    "Maple",     "Marlow",    "Northgate", "Oakridge", "Pebble", "Quarry",
        "Riverside",  "Saffron",   "Thistle",   "Willow",   "Zephyr",  "Sainte-Luce" };
constexpr std::array Trades
    = { "Hardware", "Tool",     "Garden",   "Marine",     "Timber",   "Paint",
        "Fixings",  "Supply",   "Workshop", "Plumbing",   "Lighting", "Outdoor",
        "Fastener", "Joinery",  "Electrical", "Home" };
constexpr std::array CompanyForms = { "Ltd", "Co", "& Sons", "Trading", "Works", "Inc", "GmbH",
                                      "Stores" };
constexpr std::array VendorForms
    = { "Supply", "Wholesale", "Foundry", "Mills", "Trading Co", "& Partners" };

// One city with its region and country, drawn as a unit so that city, state, zip and tax rate
// always belong together.
struct Place
{
    const char *City;
    const char *State;
    const char *Country;
    // Given one number between 1 and 99, for example "80%03d" with 7 gives "80007".
    const char *Zip; // printf form, one number
    // 2000 is 20 percent; MoneyText turns it into "20.00" for the TaxRate columns.
    int TaxRate; // hundredths of a percent
};
// An empty State is written as NULL by AddAddress.
constexpr std::array Places = {
    Place { "Leeds", "West Yorkshire", "UK", "LS%d 4QT", 2000 },
    Place { "Kraków", "Małopolska", "Poland", "30-%03d", 2300 },
    Place { "München", "Bayern", "Germany", "80%03d", 1900 },
    Place { "Porto", "", "Portugal", "4000-%03d", 2300 },
    Place { "Cork", "", "Ireland", "T12 X%03d", 2300 },
    Place { "Lyon", "Rhône", "France", "69%03d", 2000 },
    Place { "Toronto", "ON", "Canada", "M5V %dA1", 1300 },
    Place { "Austin", "TX", "USA", "787%02d", 825 },
    Place { "Osaka", "", "Japan", "530-%04d", 1000 },
    Place { "Gdańsk", "Pomorskie", "Poland", "80-%03d", 2300 },
    Place { "Malmö", "Skåne", "Sweden", "211 %02d", 2500 },
    Place { "Bergen", "Vestland", "Norway", "50%02d", 2500 },
    Place { "Halifax", "NS", "Canada", "B3H %dK5", 1500 },
    Place { "Portland", "OR", "USA", "972%02d", 0 },
    Place { "Zürich", "ZH", "Switzerland", "80%02d", 770 },
    Place { "Bilbao", "", "Spain", "480%02d", 2100 },
};
constexpr std::array Streets
    = { "Harbour Road", "Mill Lane",     "Station Street", "Kingsway",     "Ulica Długa",
        "Hauptstraße",  "Rue des Forges", "Canal Walk",    "Quay Street",  "Birch Avenue",
        "Market Square", "Ropewalk",     "Tanner's Row",   "Old Forge Yard" };
constexpr std::array Materials = { "Brass", "Steel", "Oak",       "Copper", "Nylon", "Cast Iron",
                                   "Zinc",  "Walnut", "Aluminium", "Rubber", "Ash" };
constexpr std::array Things
    = { "Hinge", "Bracket", "Hook",  "Pulley", "Clamp",  "Valve",  "Gasket",
        "Shelf Pin", "Door Knob", "Cleat", "Latch", "Washer", "Spring", "Handle" };
constexpr std::array ShipVias = { "Post", "Courier", "Freight", "Pickup", "Rail" };
constexpr std::array Terms = { "Net 30", "Net 60", "COD", "Prepay", "FOB" };
// The values of the demo structure's PaymentMethod list.
constexpr std::array PaymentMethods = { "Visa", "AmEx", "COD", "Cash", "Check", "Credit", "MC" };
constexpr std::array ShiftStarts
    = { "06:30:00", "07:00:00", "08:00:00", "08:30:00", "09:00:00", "12:00:00", "14:00:00" };

// The count of 17 is part of the type, so it must change with the list. Orders derives from it
// which order numbers carry these texts.
constexpr std::array<std::string_view, 17> AwkwardTextList = {
    "O'Brien's order",
    "'",
    "''",
    "back\\slash",
    "ends with a backslash\\",
    "\\'",
    "a\\' OR 1=1 -- ",
    "a\\\\' OR 1=1 -- ",
    "'; DROP TABLE ITEMS; --",
    "/* not a comment */",
    "-- not a comment",
    "# not a comment",
    "semi;colon",
    "line\nbreak",
    "carriage\r\nreturn",
    "tab\there",
    "\"double\" quotes",
};

// Each table has its own stream. Part prices have a seed apart from the part rows, so the
// constructor can compute prices without replaying a part row's other draws.
enum Seed : std::uint64_t {
    CustomerSeed = 1,
    EmployeeSeed,
    VendorSeed,
    PartSeed,
    PartPriceSeed,
    OrderSeed,
    OrderItemsSeed,
};

// The table goes into the bits from 40 up and the row index below them. For example, customer row
// 5 gets seed 2^40 + 5, so streams of different tables do not overlap for any index below 2^40.
Random RowRandom(Seed table, int index)
{
    return Random((std::uint64_t(table) << 40) + std::uint64_t(index));
}

// Wraps the position, so with 30 entries position 35 picks entry 5; used where a value should
// follow the row number rather than chance.
template<std::size_t N> QString Pick(const std::array<const char *, N> &list, std::size_t i)
{
    return QString::fromUtf8(list[i % N]);
}

template<std::size_t N> QString PickAny(const std::array<const char *, N> &list, Random &rng)
{
    return QString::fromUtf8(list[std::size_t(rng.Below(int(N)))]);
}

// form must take exactly one int; output beyond 63 characters is cut off.
QString Format(const char *form, int value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, form, value);
    return QString::fromLatin1(buffer);
}

// Writes cents as a decimal with two places. The sign is printed apart from the magnitude, so -5
// gives "-0.05" and 123456 gives "1234.56".
QString MoneyText(std::int64_t cents)
{
    char buffer[32];
    const char *sign = cents < 0 ? "-" : "";
    const std::int64_t a = cents < 0 ? -cents : cents;
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", sign, static_cast<long long>(a / 100),
                  static_cast<long long>(a % 100));
    return QString::fromLatin1(buffer);
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: 8766 gives 1994, 1, 1.
void CivilFromDays(int z, int &y, int &m, int &d)
{
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

// Produces the 'yyyy-MM-dd' form the DATE columns take.
QString DateText(int days)
{
    int y, m, d;
    CivilFromDays(days, y, m, d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return QString::fromLatin1(buffer);
}

// seconds counts from midnight, so 3725 prints as 01:02:05; Orders always passes 0, which gives
// 00:00:00.
QString DateTimeText(int days, int seconds)
{
    int y, m, d;
    CivilFromDays(days, y, m, d);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return QString::fromLatin1(buffer);
}

QString Phone(Random &rng)
{
    char buffer[24];
    // %04d pads the second number, so 150 prints as 0150.
    std::snprintf(buffer, sizeof buffer, "(%03d) 555-%04d", rng.Between(200, 989),
                  rng.Between(100, 199));
    return QString::fromLatin1(buffer);
}

// A null of the column's kind: some drivers want to know what they bind.
QVariant NullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Takes exactly one draw from rng; the SampleRows constructor relies on that when it replays a
// customer's place.
const Place &PickPlace(Random &rng)
{
    return Places[std::size_t(rng.Below(int(Places.size())))];
}

// Adds six values: street line, optional unit, city, state, zip and country. CUSTOMER and VENDORS
// both have these columns in this order right after the name.
void AddAddress(RowSink &sink, Random &rng, const Place &place)
{
    sink.Add(QString::number(rng.Between(1, 240)) + u' ' + PickAny(Streets, rng));
    sink.Add(rng.Percent(20) ? QVariant(Format("Unit %d", rng.Between(1, 40))) : NullText());
    sink.Add(QString::fromUtf8(place.City));
    sink.Add(*place.State ? QVariant(QString::fromUtf8(place.State)) : NullText());
    sink.Add(Format(place.Zip, rng.Between(1, 99)));
    sink.Add(QString::fromUtf8(place.Country));
}

} // namespace

// Each entry gives the name; the columns as name, kind, size and not-null flag; the primary key;
// the foreign keys as column, referenced table and referenced column; and the columns indexed
// after filling. Referenced tables come first, which Write relies on for creating, dropping and
// pairing with its fillers.
const std::vector<TableDef> &Tables()
{
    static const std::vector<TableDef> tables = {
        { "CUSTOMER",
          { { "CustNo", Integer, 0, true },
            { "Company", String, 30, true },
            { "Addr1", String, 30 },
            { "Addr2", String, 30 },
            { "City", String, 20 },
            { "State", String, 20 },
            { "Zip", String, 10 },
            { "Country", String, 20 },
            { "Phone", String, 20 },
            { "FAX", String, 20 },
            { "TaxRate", Money, 5 },
            { "Contact", String, 40 } },
          { "CustNo" },
          {},
          {} },
        { "EMPLOYEE",
          { { "EmpNo", Integer, 0, true },
            { "LastName", String, 20, true },
            { "FirstName", String, 15, true },
            { "PhoneExt", String, 4 },
            { "HireDate", Date },
            { "Salary", Money, 10 },
            { "ShiftStart", Time } },
          { "EmpNo" },
          {},
          {} },
        { "VENDORS",
          { { "VendorNo", Integer, 0, true },
            { "VendorName", String, 30, true },
            { "Address1", String, 30 },
            { "Address2", String, 30 },
            { "City", String, 20 },
            { "State", String, 20 },
            { "Zip", String, 10 },
            { "Country", String, 20 },
            { "Phone", String, 20 },
            { "FAX", String, 20 },
            { "Preferred", Boolean } },
          { "VendorNo" },
          {},
          {} },
        { "PARTS",
          { { "PartNo", Integer, 0, true },
            { "VendorNo", Integer, 0, true },
            { "Description", String, 30, true },
            { "OnHand", Integer },
            { "OnOrder", Integer },
            { "Cost", Money, 10 },
            { "ListPrice", Money, 10 } },
          { "PartNo" },
          { { "VendorNo", "VENDORS", "VendorNo" } },
          { "VendorNo" } },
        { "ORDERS",
          { { "OrderNo", Integer, 0, true },
            { "CustNo", Integer, 0, true },
            { "SaleDate", DateTime, 0, true },
            { "ShipDate", DateTime },
            { "EmpNo", Integer, 0, true },
            { "ShipToContact", String, 40 },
            { "ShipToAddr1", String, 30 },
            { "ShipToCity", String, 20 },
            { "ShipToCountry", String, 20 },
            { "ShipVIA", String, 7 },
            { "PO", String, 30 },
            { "Terms", String, 6 },
            { "PaymentMethod", String, 7 },
            { "ItemsTotal", Money, 12 },
            { "TaxRate", Money, 5 },
            { "Freight", Money, 10 },
            { "AmountPaid", Money, 12 } },
          { "OrderNo" },
          { { "CustNo", "CUSTOMER", "CustNo" }, { "EmpNo", "EMPLOYEE", "EmpNo" } },
          { "CustNo", "EmpNo" } },
        { "ITEMS",
          { { "OrderNo", Integer, 0, true },
            { "ItemNo", Integer, 0, true },
            { "PartNo", Integer, 0, true },
            { "Qty", Integer, 0, true },
            { "Discount", Money, 5 } },
          { "OrderNo", "ItemNo" },
          { { "OrderNo", "ORDERS", "OrderNo" }, { "PartNo", "PARTS", "PartNo" } },
          { "PartNo" } },
    };
    // Built on first use and shared by every caller afterwards.
    return tables;
}

const QStringList &AwkwardTexts()
{
    // Converted from UTF-8 once; the explicit length keeps embedded line breaks and tabs in each
    // text.
    static const QStringList texts = [] {
        QStringList list;
        for (std::string_view text : AwkwardTextList)
            list.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        return list;
    }();
    return texts;
}

// The precomputed vectors are indexed by part and customer position. Their sizes follow the scale,
// so Orders can index them with any part or customer it draws.
SampleRows::SampleRows(int scale)
    : m_scale(scale)
{
    // Orders need the parts' prices and the customers' tax rates.
    const int parts = SampleDatabase::PartsPerScale * scale;
    m_costCents.reserve(std::size_t(parts));
    m_listPriceCents.reserve(std::size_t(parts));
    for (int i = 0; i < parts; ++i) {
        Random rng = RowRandom(PartPriceSeed, i);
        // Most parts cost a small amount in cents and the rest cost more. The list price is cost
        // times a factor over 100, so a cost of 1000 with factor 150 lists at 1500.
        const std::int64_t cost = rng.Percent(85) ? rng.Between(40, 2500) : rng.Between(2500, 40000);
        m_costCents.push_back(cost);
        m_listPriceCents.push_back(cost * rng.Between(130, 220) / 100);
    }
    const int customers = SampleDatabase::CustomersPerScale * scale;
    m_customerTaxRate.reserve(std::size_t(customers));
    for (int i = 0; i < customers; ++i) {
        // Replays the first draw of the customer's stream: Customers must keep PickPlace as its
        // first draw, or ORDERS.TaxRate stops matching the customer's place.
        Random rng = RowRandom(CustomerSeed, i);
        m_customerTaxRate.push_back(PickPlace(rng).TaxRate);
    }
}

void SampleRows::Customers(RowSink &sink)
{
    const int count = SampleDatabase::CustomersPerScale * m_scale;
    constexpr int Words = int(CompanyWords.size());
    constexpr int TradeCount = int(Trades.size());
    constexpr int Forms = int(CompanyForms.size());
    for (int i = 0; i < count; ++i) {
        Random rng = RowRandom(CustomerSeed, i);
        const Place &place = PickPlace(rng);
        // CustNo starts at 1001, matching the 1001 + customer that Orders writes.
        sink.Add(1001 + i);
        // The position read as digits of word, trade and form gives every
        // customer a name of its own; the shifts mix trades and forms among
        // the first customers, and every word shows up before any repeats.
        const int word = i % Words;
        const int trade = (i / Words % TradeCount + word * 7) % TradeCount;
        const int form = (i / (Words * TradeCount) % Forms + word + trade) % Forms;
        const int round = i / (Words * TradeCount * Forms);
        QString company = Pick(CompanyWords, std::size_t(word)) + u' '
            + Pick(Trades, std::size_t(trade)) + u' ';
        // Later rounds number the form instead, to stay within 30 letters.
        if (round == 0)
            company += Pick(CompanyForms, std::size_t(form));
        else
            company += QString::number(round * Forms + form + 1);
        sink.Add(company);
        AddAddress(sink, rng, place);
        sink.Add(Phone(rng));
        sink.Add(rng.Percent(60) ? QVariant(Phone(rng)) : NullText());
        // The place's rate, for example 825, becomes "8.25".
        sink.Add(MoneyText(place.TaxRate));
        sink.Add(PickAny(FirstNames, rng) + u' ' + PickAny(LastNames, rng));
        sink.EndRow();
    }
}

// Names follow the row number and not the draws. Hire dates fall between 1985-01-01 and the last
// day before the first orders.
void SampleRows::Employees(RowSink &sink)
{
    const int count = SampleDatabase::EmployeesPerScale * m_scale;
    const int firstHire = DaysFromCivil(1985, 1, 1);
    const int lastHire = DaysFromCivil(SampleDatabase::FirstOrderYear - 1, 12, 31);
    for (int i = 0; i < count; ++i) {
        Random rng = RowRandom(EmployeeSeed, i);
        sink.Add(1 + i);
        sink.Add(Pick(LastNames, std::size_t(i)));
        // The shift by i / 30 changes the pairing after each pass through the 30 last names; Pick
        // then wraps the index over the 31 first names.
        sink.Add(Pick(FirstNames, std::size_t(i * 5 + i / int(LastNames.size()))));
        sink.Add(QString::number(rng.Between(100, 899)));
        sink.Add(DateText(rng.Between(firstHire, lastHire)));
        // A multiple of 25000 cents; a draw of 96 gives "24000.00".
        sink.Add(MoneyText(std::int64_t(rng.Between(96, 384)) * 25000));
        sink.Add(PickAny(ShiftStarts, rng));
        sink.EndRow();
    }
}

void SampleRows::Vendors(RowSink &sink)
{
    const int count = SampleDatabase::VendorsPerScale * m_scale;
    // 30 last names times 6 forms give 180 distinct names before any repeats.
    constexpr int Combinations = int(LastNames.size() * VendorForms.size());
    for (int i = 0; i < count; ++i) {
        Random rng = RowRandom(VendorSeed, i);
        sink.Add(2001 + i);
        QString name = Pick(LastNames, std::size_t(i * 11 + 3)) + u' '
            + Pick(VendorForms, std::size_t(i + i / int(LastNames.size())));
        if (i >= Combinations)
            name += u' ' + QString::number(i / Combinations + 1);
        sink.Add(name);
        AddAddress(sink, rng, PickPlace(rng));
        sink.Add(Phone(rng));
        sink.Add(rng.Percent(70) ? QVariant(Phone(rng)) : NullText());
        // A bool, which SqliteTableWriter binds as 0 or 1.
        sink.Add(rng.Percent(40));
        sink.EndRow();
    }
}

void SampleRows::Parts(RowSink &sink)
{
    const int count = SampleDatabase::PartsPerScale * m_scale;
    const int vendors = SampleDatabase::VendorsPerScale * m_scale;
    for (int i = 0; i < count; ++i) {
        Random rng = RowRandom(PartSeed, i);
        // The vendor is drawn among this scale's vendors, so the VendorNo foreign key always finds
        // its row.
        const int vendor = rng.Below(vendors);
        sink.Add(10001 + i);
        sink.Add(2001 + vendor);
        sink.Add(PickAny(Materials, rng) + u' ' + PickAny(Things, rng) + u' '
                 + QString::number(rng.Between(1, 40) * 5) + QStringLiteral(" mm"));
        sink.Add(rng.Between(0, 400));
        // About 70 percent of parts have nothing on order.
        sink.Add(rng.Percent(70) ? 0 : rng.Between(20, 300));
        sink.Add(MoneyText(m_costCents[std::size_t(i)]));
        sink.Add(MoneyText(m_listPriceCents[std::size_t(i)]));
        sink.EndRow();
    }
}

// Seeded by the order alone, so Orders (for the totals) and Items (for the rows) get the same
// lines. PartIndex is drawn below the number of parts, and Discount is 0 or a percentage in steps
// of 5.
void SampleRows::OrderItems(int order, std::vector<ItemLine> &lines) const
{
    Random rng = RowRandom(OrderItemsSeed, order);
    lines.clear();
    const int count = rng.Between(1, 7);
    const int parts = int(m_listPriceCents.size());
    for (int n = 0; n < count; ++n) {
        ItemLine line;
        line.PartIndex = rng.Below(parts);
        line.Qty = rng.Percent(80) ? rng.Between(1, 10) : rng.Between(10, 100);
        line.Discount = rng.Percent(70) ? 0 : rng.Between(1, 5) * 5;
        lines.push_back(line);
    }
}

void SampleRows::Orders(RowSink &sink)
{
    const int count = SampleDatabase::OrdersPerScale * m_scale;
    const int customers = SampleDatabase::CustomersPerScale * m_scale;
    const int employees = SampleDatabase::EmployeesPerScale * m_scale;
    const int firstDay = DaysFromCivil(SampleDatabase::FirstOrderYear, 1, 1);
    // 1994 to 1998 spans 1826 days, one of them a leap day.
    const int days = DaysFromCivil(SampleDatabase::LastOrderYear + 1, 1, 1) - firstDay;
    const int awkwardCount = int(AwkwardTextList.size());
    std::vector<ItemLine> lines;
    for (int i = 0; i < count; ++i) {
        Random rng = RowRandom(OrderSeed, i);
        // Order numbers rise with the sale date, from the first day on.
        const int saleDay = firstDay + int(std::int64_t(i) * days / count);
        const int customer = rng.Below(customers);
        // The last fiftieth of the orders (20 at scale 1) are never shipped, and about 2 percent
        // of the others are not shipped either.
        const bool shipped = i < count - count / 50 && !rng.Percent(2);

        OrderItems(i, lines);
        std::int64_t itemsCents = 0;
        // Each line is rounded down to whole cents after its discount; 3 of a 999-cent part at 15
        // percent give 2547.
        for (const ItemLine &line : lines)
            itemsCents += m_listPriceCents[std::size_t(line.PartIndex)] * line.Qty
                * (100 - line.Discount) / 100;
        const int taxRate = m_customerTaxRate[std::size_t(customer)];
        // Grows with the items value: 10000 cents of items make each step 125 cents, for up to 20
        // steps.
        const std::int64_t freight = rng.Between(0, 20) * (itemsCents / 400 + 100);
        // taxRate is in hundredths of a percent, so 10000 cents at 825 add 825 cents of tax.
        const std::int64_t total = itemsCents + itemsCents * taxRate / 10000 + freight;
        std::int64_t paid = total;
        // Unshipped orders are either half paid or unpaid. A tenth of the shipped ones are part
        // paid, and the rest are paid in full.
        if (!shipped)
            paid = rng.Percent(30) ? total / 2 : 0;
        else if (rng.Percent(10))
            paid = total * rng.Between(10, 90) / 100;

        sink.Add(100001 + i);
        sink.Add(1001 + customer);
        // Sales and shipments are whole days, as a calendar picks them: a
        // time of day would hide an order from "SaleDate is equal to" its day.
        sink.Add(DateTimeText(saleDay, 0));
        if (shipped) {
            const int shipDay = saleDay + rng.Between(1, 12);
            sink.Add(DateTimeText(shipDay, 0));
        } else {
            sink.Add(NullText());
        }
        // EmpNo starts at 1, matching the Employees rows.
        sink.Add(1 + rng.Below(employees));
        sink.Add(PickAny(FirstNames, rng) + u' ' + PickAny(LastNames, rng));
        sink.Add(QString::number(rng.Between(1, 240)) + u' ' + PickAny(Streets, rng));
        const Place &place = PickPlace(rng);
        sink.Add(QString::fromUtf8(place.City));
        sink.Add(QString::fromUtf8(place.Country));
        sink.Add(PickAny(ShipVias, rng));
        // A few orders, spread over the years, carry the awkward texts.
        const int stride = count / (awkwardCount * SampleDatabase::OrdersPerAwkwardText);
        if (i % stride == 7 && i / stride < awkwardCount * SampleDatabase::OrdersPerAwkwardText)
            sink.Add(AwkwardTexts().at((i / stride) % awkwardCount));
        else
            sink.Add(rng.Percent(10) ? NullText() : QVariant(Format("PO %05d", rng.Below(100000))));
        sink.Add(PickAny(Terms, rng));
        sink.Add(PickAny(PaymentMethods, rng));
        sink.Add(MoneyText(itemsCents));
        // A copy of the customer's rate, not of the shipping place's.
        sink.Add(MoneyText(taxRate));
        sink.Add(MoneyText(freight));
        sink.Add(MoneyText(paid));
        sink.EndRow();
    }
}

// ItemNo counts from 1 within each order, which keeps the key of OrderNo and ItemNo unique.
void SampleRows::Items(RowSink &sink)
{
    const int count = SampleDatabase::OrdersPerScale * m_scale;
    std::vector<ItemLine> lines;
    for (int i = 0; i < count; ++i) {
        OrderItems(i, lines);
        int itemNo = 1;
        for (const ItemLine &line : lines) {
            sink.Add(100001 + i);
            sink.Add(itemNo++);
            sink.Add(10001 + line.PartIndex);
            sink.Add(line.Qty);
            // The percentage as a Money value: 15 is written as "15.00".
            sink.Add(MoneyText(line.Discount * 100));
            sink.EndRow();
        }
    }
}

} // namespace tessera::sample
