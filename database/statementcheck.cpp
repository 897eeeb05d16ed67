#include <tessera/statementcheck.h>

#include <tessera/exceptions.h>

#include <QStringList>

#include <vector>

namespace tessera {

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')
        || c.unicode() >= 0x80;
}

// Where a "--" comment ends must be exactly where the engine ends it: a
// check that ended it earlier would read a quote inside the comment as the
// start of a literal and blank out statement text that follows it.
bool EndsLineComment(QChar c, DatabaseEngine engine)
{
    return c == QLatin1Char('\n') || (engine == DatabaseEngine::PostgreSQL && c == QLatin1Char('\r'));
}

// MariaDB takes "--" as a comment only before a blank or a control character.
bool OpensMariaDbDashComment(QChar c)
{
    return c.isNull() || c.unicode() <= ' ' || c.unicode() == 0x7f;
}

class Blanker
{
public:
    Blanker(const QString &text, DatabaseEngine engine)
        : m_text(text)
        , m_out(text)
        , m_engine(engine)
    {
    }

    QString Run()
    {
        while (m_at < m_text.size())
            Step();
        return m_out;
    }

private:
    QChar At(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    void Blank(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to && i < m_out.size(); ++i)
            m_out[i] = QLatin1Char(' ');
    }

    // Skips a literal that started at m_at with the quote character at
    // quoteAt; a doubled closing quote stays inside, and with backslash
    // escapes a backslash takes the next character with it.
    void SkipQuoted(qsizetype quoteAt, QChar close, bool backslashEscapes)
    {
        m_lastLiteralAt = m_at;
        qsizetype i = quoteAt + 1;
        bool closed = false;
        while (i < m_text.size()) {
            const QChar c = m_text[i];
            if (backslashEscapes && c == QLatin1Char('\\')) {
                i += 2;
                continue;
            }
            if (c == close) {
                if (At(i + 1) == close && close != QLatin1Char(']')) {
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            ++i;
        }
        if (!closed)
            Unclosed();
        Blank(m_at, i);
        m_at = i;
    }

    // A literal, quoted name or block comment that runs to the end of the
    // text, starting at m_at: the engine refuses it, after running what
    // came before it when that is a statement of its own.
    void Unclosed()
    {
        if (m_unclosedAt < 0)
            m_unclosedAt = m_at;
    }

    void SkipLineComment()
    {
        qsizetype i = m_at;
        while (i < m_text.size() && !EndsLineComment(m_text[i], m_engine))
            ++i;
        Blank(m_at, i);
        m_at = i;
    }

    void SkipBlockComment(bool nested)
    {
        int depth = 1;
        qsizetype i = m_at + 2;
        while (i < m_text.size() && depth > 0) {
            if (m_text[i] == QLatin1Char('*') && At(i + 1) == QLatin1Char('/')) {
                --depth;
                i += 2;
            } else if (nested && m_text[i] == QLatin1Char('/') && At(i + 1) == QLatin1Char('*')) {
                ++depth;
                i += 2;
            } else {
                ++i;
            }
        }
        if (depth > 0)
            Unclosed();
        Blank(m_at, i);
        m_at = i;
    }

    // $tag$ ... $tag$; false when the '$' starts no dollar quote ($1 or a
    // '$' inside a name).
    bool SkipDollarQuoted()
    {
        if (m_at > 0 && IsNameChar(m_text[m_at - 1]))
            return false;
        qsizetype i = m_at + 1;
        if (i < m_text.size() && m_text[i].isDigit())
            return false;
        while (i < m_text.size() && m_text[i] != QLatin1Char('$')) {
            if (!IsNameChar(m_text[i]))
                return false;
            ++i;
        }
        if (i >= m_text.size())
            return false;
        const QString delimiter = m_text.mid(m_at, i + 1 - m_at);
        const qsizetype close = m_text.indexOf(delimiter, i + 1);
        m_lastLiteralAt = m_at;
        if (close < 0)
            Unclosed();
        const qsizetype end = close < 0 ? m_text.size() : close + delimiter.size();
        Blank(m_at, end);
        m_at = end;
        return true;
    }

    void Step()
    {
        const QChar c = m_text[m_at];
        const QChar next = At(m_at + 1);
        switch (m_engine) {
        case DatabaseEngine::SQLite:
            StepSqlite(c, next);
            break;
        case DatabaseEngine::PostgreSQL:
            StepPostgres(c, next);
            break;
        case DatabaseEngine::MariaDB:
            StepMariaDb(c, next);
            break;
        }
    }

    void StepSqlite(QChar c, QChar next)
    {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            SkipQuoted(m_at, c, false);
        else if (c == QLatin1Char('['))
            SkipQuoted(m_at, QLatin1Char(']'), false);
        else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
            SkipLineComment();
        else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
            SkipBlockComment(false);
        else
            ++m_at;
    }

    void StepPostgres(QChar c, QChar next)
    {
        if (c == QLatin1Char('\'')) {
            // E'...' reads backslash escapes, when the E starts a token.
            const bool escaped = m_at > 0
                && (m_text[m_at - 1] == QLatin1Char('E') || m_text[m_at - 1] == QLatin1Char('e'))
                && (m_at < 2 || !IsNameChar(m_text[m_at - 2]));
            SkipQuoted(m_at, c, escaped);
        } else if (c == QLatin1Char('"')) {
            SkipQuoted(m_at, c, false);
        } else if (c == QLatin1Char('$')) {
            if (!SkipDollarQuoted())
                ++m_at;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            SkipLineComment();
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            SkipBlockComment(true);
        } else {
            ++m_at;
        }
    }

    void StepMariaDb(QChar c, QChar next)
    {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            SkipQuoted(m_at, c, true);
        } else if (c == QLatin1Char('`')) {
            SkipQuoted(m_at, c, false);
        } else if (c == QLatin1Char('#')) {
            SkipLineComment();
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')
                   && OpensMariaDbDashComment(At(m_at + 2))) {
            SkipLineComment();
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // /*! ... */ and /*M! ... */ hold text the server runs, or skips
            // when their version is above its own: no check can know which,
            // so they are refused.
            if (At(m_at + 2) == QLatin1Char('!')
                || (At(m_at + 2) == QLatin1Char('M') && At(m_at + 3) == QLatin1Char('!')))
                m_executableComment = true;
            SkipBlockComment(false);
        } else {
            ++m_at;
        }
    }

public:
    bool ExecutableComment() const { return m_executableComment; }
    // Where the first literal, quoted name or comment that is never closed
    // starts; -1 for none.
    qsizetype UnclosedAt() const { return m_unclosedAt; }
    // Where the last literal or quoted name starts; -1 for none.
    qsizetype LastLiteralAt() const { return m_lastLiteralAt; }

private:
    const QString &m_text;
    QString m_out;
    DatabaseEngine m_engine;
    qsizetype m_at = 0;
    bool m_executableComment = false;
    qsizetype m_unclosedAt = -1;
    qsizetype m_lastLiteralAt = -1;
};

// Words that start a statement that writes. In the check's code they may
// stand only where no statement starts: a DELETE right after "(" is a
// data-modifying WITH query on PostgreSQL, after a WITH list a statement of
// its own on PostgreSQL and SQLite.
bool StartsWritingStatement(const QString &word)
{
    return word == QLatin1String("INSERT") || word == QLatin1String("UPDATE")
        || word == QLatin1String("DELETE") || word == QLatin1String("MERGE")
        || word == QLatin1String("REPLACE");
}

bool StartsReadingStatement(const QString &word)
{
    return word == QLatin1String("SELECT") || word == QLatin1String("VALUES")
        || word == QLatin1String("TABLE");
}

const char *const WritingStatement
    = "Only a SELECT statement can be run: the text holds a statement that writes";

// Refuses a writing statement where a statement may start inside the
// code: first, right after an opening parenthesis (a WITH query's body, a
// subquery), and after a WITH list, where the statement the list belongs to
// starts: at the first statement word outside the list's parentheses (a
// query of the list named with such a word is refused, which is safe). The
// whole statement after a WITH list must be a SELECT. The words are those of
// the code, so literals, quoted names and comments have no say.
void CheckStatementStarts(QStringView code)
{
    bool statementMayStart = true;
    // Per parenthesis depth: whether a WITH list there waits for its statement.
    std::vector<bool> withList(1, false);
    QString previous;
    qsizetype i = 0;
    while (i < code.size()) {
        const QChar c = code[i];
        if (!IsNameChar(c)) {
            if (c == QLatin1Char('(')) {
                withList.push_back(false);
                statementMayStart = true;
            } else if (c == QLatin1Char(')')) {
                if (withList.size() > 1)
                    withList.pop_back();
                statementMayStart = false;
            } else if (!c.isSpace()) {
                statementMayStart = false;
            }
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < code.size() && IsNameChar(code[i]))
            ++i;
        QString word = code.mid(start, i - start).toString().toUpper();
        // Inside parentheses only DELETE and UPDATE start a statement that
        // writes without INTO, which is refused anyway; INSERT and REPLACE
        // are functions there too.
        if ((withList.back() && StartsWritingStatement(word))
            || (statementMayStart
                && (word == QLatin1String("DELETE") || word == QLatin1String("UPDATE"))))
            throw Exception(WritingStatement);
        // FOR UPDATE, FOR NO KEY UPDATE, FOR [KEY] SHARE, LOCK IN SHARE MODE.
        if ((word == QLatin1String("UPDATE") || word == QLatin1String("SHARE"))
            && (previous == QLatin1String("FOR") || previous == QLatin1String("KEY")
                || (previous == QLatin1String("IN") && word == QLatin1String("SHARE"))))
            throw Exception("Only a SELECT statement that reads can be run: the text locks rows");
        if (statementMayStart && word == QLatin1String("WITH")) {
            withList.back() = true;
        } else if (withList.back() && StartsReadingStatement(word)) {
            if (withList.size() == 1 && word != QLatin1String("SELECT"))
                throw Exception("Only a SELECT statement can be run");
            withList.back() = false;
        }
        statementMayStart = false;
        previous = std::move(word);
    }
}

QStringList Words(QStringView code)
{
    QStringList words;
    qsizetype i = 0;
    while (i < code.size()) {
        if (!IsNameChar(code[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < code.size() && IsNameChar(code[i]))
            ++i;
        words << code.mid(start, i - start).toString().toUpper();
    }
    return words;
}

} // namespace

QString StatementCodeOnly(const QString &statement, DatabaseEngine engine)
{
    return Blanker(statement, engine).Run();
}

QString CheckSingleSelect(const QString &statement, DatabaseEngine engine)
{
    // libpq sends a statement as a C string and would cut it at a NUL; the
    // other engines read on. Either way the server would not read what was checked.
    if (statement.contains(QChar(0)))
        throw Exception("The statement holds a NUL character");
    Blanker blanker(statement, engine);
    const QString code = blanker.Run();
    if (blanker.ExecutableComment())
        throw Exception("Executable comments (/*! */) are not allowed in a statement");
    const qsizetype end = code.indexOf(QLatin1Char(';'));
    const QStringView body = end < 0 ? QStringView(code) : QStringView(code).left(end);
    if (end >= 0
        && (!QStringView(code).mid(end + 1).trimmed().isEmpty() || blanker.UnclosedAt() > end
            || blanker.LastLiteralAt() > end))
        throw Exception("Only one statement can be run: the text holds more than one");
    const QStringList words = Words(body);
    if (words.isEmpty()) {
        if (body.trimmed().isEmpty())
            throw Exception("The statement is empty");
        throw Exception("Only a SELECT statement can be run");
    }
    if (words.first() != QLatin1String("SELECT") && words.first() != QLatin1String("WITH"))
        throw Exception("Only a SELECT statement can be run");
    CheckStatementStarts(body);
    if (words.contains(QLatin1String("INTO")))
        throw Exception("Only a SELECT statement can be run");
    return (end < 0 ? statement : statement.left(end)).trimmed();
}

} // namespace tessera
