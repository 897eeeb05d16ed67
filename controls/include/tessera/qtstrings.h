#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace tessera {

/// @file
/// Conversions between the core's texts and Qt's at the boundary between them.
///
/// The core's texts (stored texts, messages of its exceptions, names) are
/// UTF-8; these conversions are the one rule by which they become Qt text and
/// back. Bytes that are not valid UTF-8 turn into replacement characters.
/// File names are not texts in this sense: pass them through QFile::encodeName.

/// A core text as Qt text.
inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// A Qt text as a core text (UTF-8).
inline std::string ToStdString(const QString &text)
{
    return text.toStdString();
}

/// A list of core texts as Qt texts, in the same order.
inline QStringList ToQStringList(const std::vector<std::string> &lines)
{
    QStringList list;
    list.reserve(qsizetype(lines.size()));
    for (const std::string &line : lines)
        list.append(ToQString(line));
    return list;
}

/// A list of Qt texts as core texts, in the same order.
inline std::vector<std::string> ToStringList(const QStringList &lines)
{
    std::vector<std::string> list;
    list.reserve(std::size_t(lines.size()));
    for (const QString &line : lines)
        list.push_back(ToStdString(line));
    return list;
}

} // namespace tessera
