#include "VtSettings.h"

#include <QSettings>

namespace {
QSettings &Store()
{
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
    return settings;
}
} // namespace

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
