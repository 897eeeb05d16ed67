/*
 * Builds one sentence, in the installed language, that names what a query refers to but the
 * structure lacks: its main table, fields and operations. Each non-empty group becomes its own
 * phrase, and a long list is cut to maxNames names plus a count of the rest. The phrases are then
 * joined with "; ". An empty MissingNames gives an empty string.
 */
#include <tessera/missingnamestext.h>

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace tessera {

QString TranslatedMissingNames(const MissingNames &missing, int maxNames)
{
    if (missing.Empty())
        return {};
    const auto inLanguage = [](const char *text) {
        return QCoreApplication::translate("tessera::Messages", text);
    };
    const auto listed = [&](const StringList &names) {
        // A maxNames below 1 still shows one name. For example, 5 names with maxNames 2 gives
        // shown 2 and rest 3, so the text is "A, B and 3 more". With 3 names and maxNames 3 it is
        // "A, B and C".
        const int shown = std::min<int>(int(names.size()), std::max(maxNames, 1));
        const int rest = int(names.size()) - shown;
        QString text = QString::fromStdString(names.front());
        for (int i = 1; i < shown; ++i) {
            const QString name = QString::fromStdString(names[std::size_t(i)]);
            text = (i == shown - 1 && rest == 0)
                //: The last two of a list of names: "A, B and C".
                ? inLanguage(QT_TRANSLATE_NOOP("tessera::Messages", "%1 and %2")).arg(text, name)
                //: Names listed before the last: "A, B".
                : inLanguage(QT_TRANSLATE_NOOP("tessera::Messages", "%1, %2")).arg(text, name);
        }
        if (rest > 0)
            //: Names listed and how many more were left out: "A, B and 3 more".
            text = inLanguage(QT_TRANSLATE_NOOP("tessera::Messages", "%1 and %2 more"))
                       .arg(text, QLocale().toString(rest));
        return text;
    };
    QStringList parts;
    if (!missing.MainTable.empty())
        parts << inLanguage("the main table %1").arg(QString::fromStdString(missing.MainTable));
    if (!missing.Fields.empty())
        parts << inLanguage(missing.Fields.size() == 1 ? "the field %1" : "the fields %1")
                     .arg(listed(missing.Fields));
    if (!missing.Operations.empty())
        parts << inLanguage(missing.Operations.size() == 1 ? "the operation %1"
                                                          : "the operations %1")
                     .arg(listed(missing.Operations));
    QString joined = parts.front();
    // Phrases nest left to right: "P1; P2; P3".
    for (qsizetype i = 1; i < parts.size(); ++i)
        joined = inLanguage("%1; %2").arg(joined, parts[i]);
    return inLanguage("The query names what the structure lacks: %1. It was made for another "
                     "structure.")
        .arg(joined);
}

} // namespace tessera
