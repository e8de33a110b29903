#include "VtSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
QSettings &Store()
{
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
    static const bool kept = (VtKeepSettingsPrivate(settings.fileName()), true);
    Q_UNUSED(kept);
    return settings;
}
} // namespace

void VtKeepSettingsPrivate(const QString &fileName)
{
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(fileName);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        // Made empty and private before anything writes it: the settings
        // writer keeps the mode of a file it replaces.
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            return;
        file.close();
    }
    file.setPermissions(owner);
}

void VtKeepQtDialogSettingsPrivate()
{
    // Where QFileDialog writes its history and last folder.
    VtKeepSettingsPrivate(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName());
}

QVariant VtSettingValue(const QString &key, const QVariant &defaultValue)
{
    return Store().value(key, defaultValue);
}

void VtSetSettingValue(const QString &key, const QVariant &value)
{
    Store().setValue(key, value);
    // Written at once: nothing is lost to a crash, and nothing is left to
    // write when the program ends.
    Store().sync();
}

QString VtDefaultBookKey()
{
    // 17 ASCII characters, the same for every book.
    return QStringLiteral("Vt7#qLm2!Bk9Zr4Xw");
}

QString VtBookKey()
{
    return VtSettingValue(QStringLiteral("Security/BookKey"), VtDefaultBookKey()).toString();
}
