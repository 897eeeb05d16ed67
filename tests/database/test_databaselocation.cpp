#include <tessera/databaselocation.h>

#include "databasetestsupport.h"

#include <QDir>
#include <QFileInfo>

namespace tessera::testing {
namespace {

struct UrlCase
{
    const char *Name;
    const char *Url;
    DatabaseLocation Expected;
};

DatabaseLocation Server(DatabaseEngine engine, const char *host, int port, const char *user,
                        const char *database)
{
    DatabaseLocation location;
    location.Engine = engine;
    location.Host = QString::fromUtf8(host);
    location.Port = port;
    location.User = QString::fromUtf8(user);
    location.DatabaseName = QString::fromUtf8(database);
    return location;
}

DatabaseLocation File(const char *path)
{
    DatabaseLocation location;
    location.Path = QString::fromUtf8(path);
    return location;
}

TEST(DatabaseUrls, ReadEveryForm)
{
    using E = DatabaseEngine;
    const UrlCase cases[] = {
        { "sqlite_scheme", "sqlite:/tmp/a.db", File("/tmp/a.db") },
        { "sqlite_scheme_any_extension", "sqlite:/tmp/orders", File("/tmp/orders") },
        { "sqlite_three_slashes", "sqlite:///tmp/x.sqlite3", File("/tmp/x.sqlite3") },
        { "plain_path_db", "/data/shop.db", File("/data/shop.db") },
        { "plain_path_sqlite_upper_case", "/data/Shop.SQLITE", File("/data/Shop.SQLITE") },
        { "postgresql_full", "postgresql://ann@db.example:5433/shop",
          Server(E::PostgreSQL, "db.example", 5433, "ann", "shop") },
        { "postgres_short_scheme", "postgres://db.example/shop",
          Server(E::PostgreSQL, "db.example", -1, "", "shop") },
        { "postgresql_socket_folder", "postgresql://ann@%2Fvar%2Frun%2Fpostgresql/shop",
          Server(E::PostgreSQL, "/var/run/postgresql", -1, "ann", "shop") },
        { "postgresql_ipv6", "postgresql://ann@[::1]:6000/shop",
          Server(E::PostgreSQL, "::1", 6000, "ann", "shop") },
        { "mariadb", "mariadb://bob@127.0.0.1:3307/shop",
          Server(E::MariaDB, "127.0.0.1", 3307, "bob", "shop") },
        { "mysql_scheme_upper_case", "MySQL://bob@localhost/shop",
          Server(E::MariaDB, "localhost", -1, "bob", "shop") },
        { "mariadb_socket", "mariadb://bob@%2Frun%2Fmysqld%2Fmysqld.sock/shop",
          Server(E::MariaDB, "/run/mysqld/mysqld.sock", -1, "bob", "shop") },
        { "encoded_user_and_database", "postgresql://ann%40corp@h/my%20shop",
          Server(E::PostgreSQL, "h", -1, "ann@corp", "my shop") },
        { "sqlite_scheme_upper_case", "SQLITE:/tmp/a.db", File("/tmp/a.db") },
        { "sqlite_three_slashes_upper_case", "SQLite:///tmp/x", File("/tmp/x") },
        { "port_without_host", "postgresql://:5433/db", Server(E::PostgreSQL, "", 5433, "", "db") },
        { "user_and_port_without_host", "mariadb://bob@:3307/db",
          Server(E::MariaDB, "", 3307, "bob", "db") },
        { "highest_port", "postgresql://h:65535/db", Server(E::PostgreSQL, "h", 65535, "", "db") },
        { "lowest_port", "mariadb://h:1/db", Server(E::MariaDB, "h", 1, "", "db") },
        { "postgresql_scheme_upper_case", "POSTGRESQL://h/db",
          Server(E::PostgreSQL, "h", -1, "", "db") },
    };
    for (const UrlCase &row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(LooksLikeDatabaseUrl(QString::fromUtf8(row.Url)));
        EXPECT_EQ(ParseDatabaseUrl(QString::fromUtf8(row.Url)), row.Expected);
    }
}

// Messages name a database by its description: never a password, and a
// port told apart from an IPv6 address.
TEST(DatabaseUrls, LocationsAreDescribedAsUrls)
{
    using E = DatabaseEngine;
    const std::pair<DatabaseLocation, const char *> cases[] = {
        { File("/data/shop.db"), "/data/shop.db" },
        { Server(E::PostgreSQL, "db.example", 5433, "ann", "shop"),
          "postgresql://ann@db.example:5433/shop" },
        { Server(E::MariaDB, "localhost", -1, "bob", "shop"), "mariadb://bob@localhost/shop" },
        { Server(E::PostgreSQL, "h", -1, "", "shop"), "postgresql://h/shop" },
        { Server(E::PostgreSQL, "", 5433, "", "db"), "postgresql://:5433/db" },
        { Server(E::PostgreSQL, "::1", 6000, "ann", "shop"), "postgresql://ann@[::1]:6000/shop" },
        { Server(E::MariaDB, "/run/mysqld/mysqld.sock", -1, "bob", "shop"),
          "mariadb://bob@/run/mysqld/mysqld.sock/shop" },
    };
    for (const auto &[location, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(DescribeLocation(location), QString::fromUtf8(expected));
    }
}

TEST(DatabaseUrls, RelativeSqlitePathIsTakenFromTheCurrentFolder)
{
    EXPECT_EQ(ParseDatabaseUrl(QStringLiteral("sqlite:rel/a.db")).Path,
              QDir::current().absoluteFilePath(QStringLiteral("rel/a.db")));
}

TEST(DatabaseUrls, PasswordsAreRefusedWithoutBeingRepeated)
{
    const char *urls[] = {
        "postgresql://ann:s3cret@host/shop",
        "mariadb://bob:s3cret@host:3306/shop",
        "mysql://:s3cret@host/shop",
        "postgresql://ann@host/shop?password=s3cret",
        "postgresql://?password=s3cret",
        "mariadb://h/db?user=ann&PASSWORD=s3cret",
        "oracle://ann:s3cret@host/shop",
        // The user information ends at the last "@", whatever the password holds.
        "postgresql://ann:s3cret/x@localhost/shop",
        "mariadb://ann:s3c@ret@localhost/shop",
        "postgresql://ann:s3c?ret@localhost/shop",
    };
    for (const char *url : urls) {
        SCOPED_TRACE(url);
        const std::string message = MessageOf([&] { ParseDatabaseUrl(QString::fromUtf8(url)); });
        EXPECT_EQ(message,
                  "A database URL must not hold a password: give it through the engine's own "
                  "store instead (PGPASSWORD or the file ~/.pgpass for PostgreSQL, the option "
                  "file ~/.my.cnf for MariaDB)");
        EXPECT_EQ(message.find("s3cret"), std::string::npos);
    }
}

TEST(DatabaseUrls, MalformedUrlsSayWhatIsWrong)
{
    const std::pair<const char *, const char *> cases[] = {
        // Messages leave out the user information.
        { "postgresql://ann@host", "Database URL postgresql://...@host names no database: add "
                                   "/DBNAME after the host" },

        { "postgresql://host:port/db",
          "Database URL postgresql://host:port/db: 'port' is not a port number" },
        { "mariadb://host:0/db", "Database URL mariadb://host:0/db: '0' is not a port number" },
        { "postgresql://h:65536/db",
          "Database URL postgresql://h:65536/db: '65536' is not a port number" },
        { "postgresql://h:-5/db", "Database URL postgresql://h:-5/db: '-5' is not a port number" },
        { "sqlite:", "Database URL sqlite: names no file" },
        { "oracle://host/db", "Database URL oracle://host/db: unknown engine 'oracle' (use "
                              "sqlite:, postgresql:// or mariadb://)" },
        { "postgresql://host/db?sslmode=require",
          "Database URL postgresql://host/db: parameters after '?' are not supported" },
    };
    for (const auto &[url, expected] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(MessageOf([&] { ParseDatabaseUrl(QString::fromUtf8(url)); }), expected);
    }
}

TEST(DatabaseNames, AliasesFileIsReadIgnoringCase)
{
    const AliasesFile aliases("; test aliases\n"
                              "[Shop]\n"
                              "url = postgresql://ann@db.example/shop\n"
                              "\n"
                              "[archive]\n"
                              "comment=older orders\n"
                              "URL=\"sqlite:/srv/archive.db\"\n");
    EXPECT_EQ(AliasesFilePath(), aliases.Path());
    EXPECT_EQ(ResolveDatabaseName(QStringLiteral("SHOP")),
              ParseDatabaseUrl(QStringLiteral("postgresql://ann@db.example/shop")));
    EXPECT_EQ(ResolveDatabaseName(QStringLiteral("shop")).Engine, DatabaseEngine::PostgreSQL);
    EXPECT_EQ(ResolveDatabaseName(QStringLiteral("Archive")).Path,
              QStringLiteral("/srv/archive.db"));
    // Offered for picking as written, in file order; a comment is no alias.
    EXPECT_EQ(DatabaseAliases(), QStringList({ QStringLiteral("Shop"), QStringLiteral("archive") }));
}

TEST(DatabaseNames, AliasComesBeforeTheNameAsUrl)
{
    const AliasesFile aliases("[shop.db]\nurl=sqlite:/srv/real.db\n");
    EXPECT_EQ(ResolveDatabaseName(QStringLiteral("shop.db")).Path, QStringLiteral("/srv/real.db"));
    EXPECT_EQ(ResolveDatabaseName(QStringLiteral("other.db")).Engine, DatabaseEngine::SQLite);
}

TEST(DatabaseNames, BadAliasesSayWhichNameAndFile)
{
    const AliasesFile aliases("[nourl]\nhost=x\n"
                              "[withpassword]\nurl=postgresql://ann:pw@h/db\n");
    const std::string file = aliases.Path().toStdString();
    EXPECT_EQ(MessageOf([] { ResolveDatabaseName(QStringLiteral("NoUrl")); }),
              "Database NoUrl in " + file + " has no url= line");
    EXPECT_EQ(MessageOf([] { ResolveDatabaseName(QStringLiteral("withpassword")); }).rfind(
                  "Database withpassword in " + file + ": A database URL must not hold a password",
                  0),
              0u);
}

TEST(DatabaseNames, UnknownNameSaysHowToDefineOne)
{
    const AliasesFile aliases("[shop]\nurl=sqlite:/srv/shop.db\n");
    EXPECT_EQ(MessageOf([] { ResolveDatabaseName(QStringLiteral("SALES")); }),
              "Database SALES not found: define it in " + aliases.Path().toStdString()
                  + " or give a URL");
}

TEST(DatabaseNames, MissingAliasesFileIsNoError)
{
    const AliasesFile aliases("");
    QFile::remove(aliases.Path());
    EXPECT_EQ(ResolveDatabaseName(QStringLiteral("sqlite:/srv/a.db")).Path,
              QStringLiteral("/srv/a.db"));
    EXPECT_TRUE(DatabaseAliases().isEmpty());
}

TEST(DatabaseNames, DefaultAliasesFileBelongsToTessera)
{
    const QByteArray previous = qgetenv("TESSERA_DATABASES");
    qunsetenv("TESSERA_DATABASES");
    EXPECT_TRUE(AliasesFilePath().endsWith(QStringLiteral("/tessera/databases.ini")))
        << AliasesFilePath().toStdString();
    if (!previous.isNull())
        qputenv("TESSERA_DATABASES", previous);
}

// DBDEMOS names the sample SQLite file that the build makes, in any letter
// case, and an alias of that name cannot take it over.
TEST(DatabaseNames, SampleDatabaseInAnyCase)
{
    const AliasesFile aliases("[dbdemos]\nurl=postgresql://h/elsewhere\n");
    const DatabaseLocation sample = ResolveDatabaseName(QStringLiteral("DBDEMOS"));
    EXPECT_EQ(sample.Engine, DatabaseEngine::SQLite);
    EXPECT_TRUE(sample.Path.endsWith(QStringLiteral("/dbdemos.sqlite"))) << sample.Path.toStdString();
    EXPECT_TRUE(QFileInfo(sample.Path).isFile()) << sample.Path.toStdString();
    for (const char *spelling : { "dbdemos", "DbDemos" }) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(ResolveDatabaseName(QString::fromUtf8(spelling)), sample);
    }
}

} // namespace
} // namespace tessera::testing
