/*
 * Decides when a name can stand bare in SQL text and otherwise quotes it with the engine dialect's
 * quoting. SqlTableName joins an optional schema with a dot, and NameFromSqlIdentifier removes
 * double quotes or backticks again.
 */
#include <tessera/sqlidentifier.h>

#include <tessera/databaseconnections.h>

namespace tessera {

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

bool IsPlainIdentifier(DatabaseEngine engine, const QString &name)
{
    if (name.isEmpty() || !(IsAsciiLetter(name.front()) || name.front() == u'_'))
        return false;
    for (const QChar c : name) {
        if (!(IsAsciiLetter(c) || c == u'_' || (c >= u'0' && c <= u'9')))
            return false;
        // PostgreSQL folds unquoted names to lower case, so a capital letter forces quoting.
        if (engine == DatabaseEngine::PostgreSQL && c >= u'A' && c <= u'Z')
            return false;
    }
    // A name IsSqlKeyword takes for a keyword is quoted even when every character passes.
    return !IsSqlKeyword(name.toStdString());
}

QString SqlIdentifier(DatabaseEngine engine, const QString &name)
{
    if (IsPlainIdentifier(engine, name))
        return name;
    std::string quoted;
    DialectForEngine(engine)->AppendQuotedName(quoted, name.toStdString());
    return QString::fromStdString(quoted);
}

QString SqlTableName(DatabaseEngine engine, const QString &schema, const QString &name)
{
    // An empty schema gives the bare name, with no leading dot.
    if (schema.isEmpty())
        return SqlIdentifier(engine, name);
    return SqlIdentifier(engine, schema) + QLatin1Char('.') + SqlIdentifier(engine, name);
}

QString NameFromSqlIdentifier(const QString &identifier)
{
    QString name;
    qsizetype i = 0;
    while (i < identifier.size()) {
        const QChar c = identifier.at(i);
        // Text outside quotes, the dot included, is copied as it is: "my""t".x gives my"t.x.
        if (c != u'"' && c != u'`') {
            name += c;
            ++i;
            continue;
        }
        // A quoted part runs to the next quote that is not doubled.
        ++i;
        // A quote left open takes the rest of the text as quoted.
        while (i < identifier.size()) {
            if (identifier.at(i) == c) {
                if (i + 1 < identifier.size() && identifier.at(i + 1) == c) {
                    name += c;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            name += identifier.at(i++);
        }
    }
    return name;
}

} // namespace tessera
