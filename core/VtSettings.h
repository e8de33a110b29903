// Program-wide settings in the user's configuration folder
// (~/.config/Vantrel/Vantrel.conf). Built-in secrets live here as settings
// whose defaults are the built-in values, so an installation can change them;
// their values are never logged or shown.
#pragma once

#include <QString>
#include <QVariant>

QVariant VtSettingValue(const QString &key, const QVariant &defaultValue);
void VtSetSettingValue(const QString &key, const QVariant &value);
// Makes the settings file readable and writable by its owner alone (0600),
// creating it empty when it is missing; every writer of the file calls it
// first. The file holds the book key and the recent books.
void VtKeepSettingsPrivate(const QString &fileName);
// The same for the file in which Qt's own file dialogs keep the folders the
// user browsed (~/.config/QtProject.conf); the program calls it at start-up,
// before any dialog writes it.
void VtKeepQtDialogSettingsPrivate();

// The page key under which every book file is encrypted.
QString VtBookKey();
// The built-in default of the book key; the empty template is made with it.
QString VtDefaultBookKey();
