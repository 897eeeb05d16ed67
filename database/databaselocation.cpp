/*
 * Turns a database name into a DatabaseLocation: the sample database, an alias from an INI-style
 * aliases file, or a SQLite, PostgreSQL or MariaDB URL, tried in that order by
 * ResolveDatabaseName. ParseDatabaseUrl picks the engine and ParseServerUrl splits server URLs by
 * hand, refusing any password. Failures throw tessera Exception, and messages show server URLs
 * without their user information. The extra sample folders are process-wide state under a mutex
 * and are searched before the program's own and standard data folders.
 */
#include <tessera/databaselocation.h>

#include <tessera/exceptions.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace tessera {

namespace {

[[noreturn]] void Refuse(const QString &message)
{
    throw Exception(message.toStdString());
}

// It names no part of the URL, so a typed password is never echoed back.
const QString PasswordRefused = QStringLiteral(
    "A database URL must not hold a password: give it through the engine's own store "
    "instead (PGPASSWORD or the file ~/.pgpass for PostgreSQL, the option file ~/.my.cnf "
    "for MariaDB)");

// Case-insensitive, so "Data.DB" counts; it marks a bare path as SQLite and lets text pass as
// URL-like.
bool HasSqliteSuffix(const QString &text)
{
    return text.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)
        || text.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive)
        || text.endsWith(QLatin1String(".sqlite3"), Qt::CaseInsensitive);
}

// Percent-decodes through UTF-8, so a host "%2Frun%2Fpostgresql" becomes the socket folder
// "/run/postgresql".
QString Decoded(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// Where the user information of a server URL ends: at its last "@", as URL
// parsers read it, so that a password holding "/", "?" or "@" stays inside
// it. -1 without user information.
qsizetype UserInfoEnd(const QString &url, qsizetype restAt)
{
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'));
    return at >= restAt ? at : -1;
}

// The URL as messages show it: without its user information, which may hold
// a password typed where it does not belong.
QString UrlForMessages(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return url;
    const qsizetype at = UserInfoEnd(url, schemeEnd + 3);
    if (at < 0)
        return url;
    return url.left(schemeEnd + 3) + QLatin1String("...") + url.mid(at);
}

// postgresql://user@host:port/dbname and the MariaDB forms. Parsed by hand:
// QUrl refuses a host that decodes to a socket path.
DatabaseLocation ParseServerUrl(DatabaseEngine engine, const QString &url, qsizetype restAt)
{
    DatabaseLocation location;
    location.Engine = engine;
    const QString shown = UrlForMessages(url);
    const qsizetype userInfoEnd = UserInfoEnd(url, restAt);
    if (userInfoEnd >= 0) {
        const QString userInfo = url.mid(restAt, userInfoEnd - restAt);
        // Any colon in the user information is taken as user:password and refused before anything
        // else is read.
        if (userInfo.contains(QLatin1Char(':')))
            Refuse(PasswordRefused);
        location.User = Decoded(userInfo);
        if (location.User.contains(QLatin1Char('/')))
            Refuse(QStringLiteral("Database URL %1: the user name holds a '/'").arg(shown));
        restAt = userInfoEnd + 1;
    }
    QString rest = url.mid(restAt);
    const qsizetype queryAt = rest.indexOf(QLatin1Char('?'));
    if (queryAt >= 0) {
        // Any query part is refused: one mentioning a password gets the password message, others a
        // message showing the URL only up to the "?".
        if (rest.mid(queryAt).contains(QLatin1String("password"), Qt::CaseInsensitive))
            Refuse(PasswordRefused);
        Refuse(QStringLiteral("Database URL %1: parameters after '?' are not supported")
                 .arg(UrlForMessages(url.left(restAt) + rest.left(queryAt))));
    }
    // The first "/" after the host ends host and port; the remainder is the database name, refused
    // below if it holds another "/".
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString hostPort = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QString() : rest.mid(slash + 1);
    QString portText;
    // Bracketed IPv6 host: its colons do not split off a port, and the text inside the brackets is
    // not percent-decoded.
    if (hostPort.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0)
            Refuse(QStringLiteral("Database URL %1: unclosed '[' in the host").arg(shown));
        location.Host = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':')))
                Refuse(QStringLiteral("Database URL %1: text after the host").arg(shown));
            portText = after.mid(1);
        }
    } else {
        // Otherwise the last colon splits off the port, so "db.local:5433" gives host db.local and
        // port 5433.
        const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
        location.Host = Decoded(colon < 0 ? hostPort : hostPort.left(colon));
        if (colon >= 0)
            portText = hostPort.mid(colon + 1);
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        // toInt fails on empty or non-digit text; 0 and anything above 65535 are refused too. With
        // no port text, Port keeps DatabaseLocation's default.
        if (!ok || port <= 0 || port > 65535)
            Refuse(QStringLiteral("Database URL %1: '%2' is not a port number").arg(shown, portText));
        location.Port = port;
    }
    // No "/" at all, or nothing after it, decodes to an empty name and is refused.
    location.DatabaseName = Decoded(path);
    if (location.DatabaseName.isEmpty())
        Refuse(QStringLiteral("Database URL %1 names no database: add /DBNAME after the host")
                 .arg(shown));
    if (location.DatabaseName.contains(QLatin1Char('/')))
        Refuse(QStringLiteral("Database URL %1: '%2' is not a database name")
                 .arg(shown, location.DatabaseName));
    return location;
}

// Found tells a section named after the alias apart from its absence; Url stays empty when that
// section has no url= line.
struct AliasLookup
{
    bool Found = false;
    QString Url;
};

// The aliases file is read by hand rather than with QSettings, which treats
// section and key names case-sensitively and gives some characters of
// values a meaning of its own.
AliasLookup FindAlias(const QString &file, const QString &name)
{
    // A missing file means no alias rather than an error; an existing file that cannot be opened
    // is an error.
    QFile in(file);
    if (!in.exists())
        return {};
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        Refuse(QStringLiteral("Cannot read the database aliases file %1: %2")
                 .arg(file, in.errorString()));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    bool inSection = false;
    AliasLookup result;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // Once the matching section has been entered, the next header ends the search, so a later
        // section of the same name is never read.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            if (result.Found)
                break;
            inSection = line.mid(1, line.size() - 2).trimmed().compare(name.trimmed(),
                                                                       Qt::CaseInsensitive)
                == 0;
            if (inSection)
                result.Found = true;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // Only the url key counts, compared case-insensitively; if it appears twice in the
        // section, the last one wins.
        if (line.left(equals).trimmed().compare(QLatin1String("url"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // One pair of surrounding double quotes is removed; single quotes and inner quotes are
        // kept.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"'))
            && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        result.Url = value;
    }
    return result;
}

} // namespace

// A quick guess with no parsing: any "://", a "sqlite:" start, or a SQLite file suffix.
bool LooksLikeDatabaseUrl(const QString &text)
{
    return text.contains(QLatin1String("://"))
        || text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) || HasSqliteSuffix(text);
}

DatabaseLocation ParseDatabaseUrl(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    if (url.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)
        || (schemeEnd < 0 && HasSqliteSuffix(url))) {
        DatabaseLocation location;
        location.Engine = DatabaseEngine::SQLite;
        QString path = url;
        if (path.startsWith(QLatin1String("sqlite://"), Qt::CaseInsensitive))
            path = path.mid(9);
        else if (path.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
            path = path.mid(7);
        if (path.isEmpty())
            Refuse(QStringLiteral("Database URL %1 names no file").arg(url));
        // Relative paths are resolved against the current folder at parse time and cleaned, so one
        // file gives one Path however it was spelled; DatabaseConnections compares locations to
        // share a connection.
        location.Path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        return location;
    }
    if (schemeEnd < 0)
        Refuse(QStringLiteral("%1 is not a database URL (sqlite:PATH, "
                            "postgresql://user@host:port/dbname or "
                            "mariadb://user@host:port/dbname)")
                 .arg(url));
    // Whatever the engine, a password in the text is refused without repeating it.
    const qsizetype userInfoEnd = UserInfoEnd(url, schemeEnd + 3);
    // Checked before the scheme is known, so a URL with an unknown engine and a password is
    // refused without its text appearing in any message.
    if (userInfoEnd >= 0 && url.mid(schemeEnd + 3, userInfoEnd - schemeEnd - 3).contains(QLatin1Char(':')))
        Refuse(PasswordRefused);
    // Scheme matching is case-insensitive; postgres and mysql are accepted as other spellings.
    const QString scheme = url.left(schemeEnd).toLower();
    if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres"))
        return ParseServerUrl(DatabaseEngine::PostgreSQL, url, schemeEnd + 3);
    if (scheme == QLatin1String("mariadb") || scheme == QLatin1String("mysql"))
        return ParseServerUrl(DatabaseEngine::MariaDB, url, schemeEnd + 3);
    Refuse(QStringLiteral("Database URL %1: unknown engine '%2' (use sqlite:, postgresql:// "
                        "or mariadb://)")
             .arg(UrlForMessages(url), url.left(schemeEnd)));
}

QString AliasesFilePath()
{
    // A non-empty TESSERA_DATABASES names the file outright; otherwise it lives under the user's
    // generic config folder.
    const QString fromEnvironment = qEnvironmentVariable("TESSERA_DATABASES");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/tessera/databases.ini");
}

// Returns the section names in file order with duplicates kept; a bare "[]" is skipped, and a
// missing file gives an empty list.
QStringList DatabaseAliases()
{
    const QString file = AliasesFilePath();
    QFile in(file);
    if (!in.exists())
        return {};
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        Refuse(QStringLiteral("Cannot read the database aliases file %1: %2")
                 .arg(file, in.errorString()));
    QStringList names;
    for (const QString &raw : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.size() > 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            names.append(line.mid(1, line.size() - 2).trimmed());
    }
    return names;
}

namespace {

struct SampleDirectories
{
    // Lock guards Folders: AddSampleDatabaseDirectory appends to it, and SampleDatabasePath copies
    // from it under the lock.
    QMutex Lock;
    QStringList Folders;
};

SampleDirectories &AddedSampleDirectories()
{
    static SampleDirectories directories;
    return directories;
}

// The running program's folder, also before a QCoreApplication exists (a
// test's main, a program's start).
QString ProgramDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, the target of /proc/self/exe gives the executable; if there
    // is no such link, the result is empty and the program folder is skipped.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

// A program run from a build tree (tests, tbench, tessera-sql before
// installing) finds the tree's data folder above its own; nothing of the
// build folder's path is compiled in, so an installed program never looks
// there.
QString BuildTreeDataDirectory(const QString &programDirectory)
{
    QDir dir(programDirectory);
    // Looks in the program's folder and at most three parents for CMakeCache.txt, stopping early
    // at the file-system root.
    for (int level = 0; level < 4 && !programDirectory.isEmpty(); ++level) {
        if (QFileInfo(dir.filePath(QStringLiteral("CMakeCache.txt"))).isFile())
            return dir.filePath(QStringLiteral("data"));
        if (!dir.cdUp())
            break;
    }
    return {};
}

} // namespace

void AddSampleDatabaseDirectory(const QString &directory)
{
    SampleDirectories &added = AddedSampleDirectories();
    const QMutexLocker locker(&added.Lock);
    // Cleaned paths are compared, so "a/b/" and "a/b" are added only once; an empty path is
    // ignored.
    const QString clean = QDir::cleanPath(directory);
    if (!clean.isEmpty() && !added.Folders.contains(clean))
        added.Folders.append(clean);
}

QString SampleDatabasePath()
{
    const QString file = QLatin1String(SampleDatabaseFile);
    // Search order: added folders, the program folder, its ../share/tessera, each standard data
    // folder's tessera, then the build tree's data folder; the first existing file wins.
    QStringList candidates;
    {
        SampleDirectories &added = AddedSampleDirectories();
        const QMutexLocker locker(&added.Lock);
        for (const QString &folder : std::as_const(added.Folders))
            candidates << folder + QLatin1Char('/') + file;
    }
    const QString programDir = ProgramDirectory();
    if (!programDir.isEmpty()) {
        candidates << programDir + QLatin1Char('/') + file
                   << QDir::cleanPath(programDir + QLatin1String("/../share/tessera/") + file);
    }
    // Where a package installed under a standard prefix puts it
    // (/usr/local/share, /usr/share, the user's data folder, XDG_DATA_DIRS).
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << folder + QLatin1String("/tessera/") + file;
    const QString buildData = BuildTreeDataDirectory(programDir);
    if (!buildData.isEmpty())
        candidates << buildData + QLatin1Char('/') + file;
    // Keeps the first occurrence of each path, so the order holds and the error lists each path
    // once.
    candidates.removeDuplicates();
    for (const QString &candidate : std::as_const(candidates)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    Refuse(QStringLiteral("The sample database %1 was not built: %2 is in none of %3")
             .arg(QLatin1String(SampleDatabaseName), file, candidates.join(QLatin1String(", "))));
}

DatabaseLocation ResolveDatabaseName(const QString &name)
{
    // The sample name, compared trimmed and case-insensitively, wins over any alias or URL of the
    // same spelling.
    if (name.trimmed().compare(QLatin1String(SampleDatabaseName), Qt::CaseInsensitive) == 0) {
        DatabaseLocation location;
        location.Engine = DatabaseEngine::SQLite;
        location.Path = SampleDatabasePath();
        return location;
    }
    const QString aliases = AliasesFilePath();
    const AliasLookup alias = FindAlias(aliases, name);
    // A found alias never falls through to parsing the name as a URL; a bad url fails with a
    // message naming the alias and the file.
    if (alias.Found) {
        if (alias.Url.isEmpty())
            Refuse(QStringLiteral("Database %1 in %2 has no url= line").arg(name, aliases));
        try {
            return ParseDatabaseUrl(alias.Url);
        } catch (const Exception &error) {
            Refuse(QStringLiteral("Database %1 in %2: %3")
                     .arg(name, aliases, QString::fromStdString(error.Message())));
        }
    }
    // A name that is neither an alias nor URL-like is refused, with any user information in it
    // hidden.
    if (LooksLikeDatabaseUrl(name))
        return ParseDatabaseUrl(name);
    Refuse(QStringLiteral("Database %1 not found: define it in %2 or give a URL")
             .arg(UrlForMessages(name), aliases));
}

QString DescribeLocation(const DatabaseLocation &location)
{
    if (location.Engine == DatabaseEngine::SQLite)
        return location.Path;
    QString text = location.Engine == DatabaseEngine::PostgreSQL ? QStringLiteral("postgresql://")
                                                                  : QStringLiteral("mariadb://");
    if (!location.User.isEmpty())
        text += location.User + QLatin1Char('@');
    // As a URL writes an IPv6 address, so that its port stands apart.
    if (location.Host.contains(QLatin1Char(':')))
        text += QLatin1Char('[') + location.Host + QLatin1Char(']');
    else
        text += location.Host;
    if (location.Port > 0)
        text += QLatin1Char(':') + QString::number(location.Port);
    return text + QLatin1Char('/') + location.DatabaseName;
}

} // namespace tessera
