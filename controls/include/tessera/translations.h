#pragma once

#include <QLocale>
#include <QString>

namespace tessera {

/// @file
/// Tessera in the user's language.
///
/// Every text the Qt layers show goes through Qt's translation system; the
/// translations (tessera_de.qm, ...) are built from `translations/*.ts` with
/// Qt's Linguist tools and compiled into the library, so an application needs
/// no file beside it. An application that embeds the panel or the editor calls
/// InstallTranslations() once, after creating its QApplication and before
/// creating its windows.
///
/// What stays as written: texts an author stored in files (a query's or a
/// panel's Titles once saved, a structure's display names and operation names)
/// and whatever the database itself says.

/// Installs Tessera's translation for the locale's languages and Qt's own
/// (qtbase, for the buttons of standard dialogs) into the application, in
/// place of those a previous call installed. Returns whether Tessera has a
/// translation for the locale; English, Tessera's source language, needs none
/// and gives false. Qt's own translation is looked up in
/// QLibraryInfo::TranslationsPath and left out where it is not installed.
bool InstallTranslations(const QLocale &locale = QLocale::system());

/// The message of the core or the database layer in the language installed:
/// those layers raise fixed English texts with names and numbers in them
/// ("No such table ORDERS"); the English text is the key, the names and
/// numbers are kept as they are. A message without a translation comes back
/// as it is.
QString TranslatedMessage(const QString &message);

} // namespace tessera
