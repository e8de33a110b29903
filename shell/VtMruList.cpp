/*
 * Keeps the recently opened paths newest first, without duplicates and capped at MaxCount, builds
 * their menu captions, and stores them in an ini section under the keys 1 to MaxCount, key 1 being
 * the newest.
 */
#include "VtMruList.h"

#include <QFileInfo>

#include "DmUnit.h"
#include "VtIniFile.h"

void TVtMruList::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    const int index = IndexOf(path);
    // Reopening a listed path moves it to the front, with the spelling given last, since the
    // comparison ignores case.
    if (index >= 0)
        FItems.removeAt(index);
    FItems.prepend(path);
    while (FItems.size() > MaxCount)
        FItems.removeLast();
}

int TVtMruList::IndexOf(const QString &path) const
{
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems.at(i).compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TVtMruList::Caption(int index) const
{
    if (index < 0 || index >= FItems.size())
        return QString();
    // An '&' of the name is doubled so that the menu shows it as it is.
    QString name = QFileInfo(FItems.at(index)).completeBaseName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The single '&' makes the number the menu's access key: index 0 with "R&D.x" gives "&1 R&&D".
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + name;
}

void TVtMruList::LoadFromIni(const TVtIniFile &ini)
{
    FItems.clear();
    // Runs from oldest to newest because Add prepends; counting upwards would reverse the order at
    // each load.
    for (int key = MaxCount; key >= 1; --key) {
        const QString value = ini.ReadString(SectionName(), QString::number(key), QString());
        if (!value.isEmpty())
            Add(value);
    }
}

void TVtMruList::SaveToIni(TVtIniFile &ini) const
{
    for (int key = 1; key <= MaxCount; ++key) {
        if (key <= FItems.size())
            ini.WriteString(SectionName(), QString::number(key), FItems.at(key - 1));
        else
            ini.DeleteKey(SectionName(), QString::number(key));
    }
}

void TVtMruList::LoadFromFile(const QString &fileName)
{
    const TVtIniFile ini(fileName);
    LoadFromIni(ini);
}

void TVtMruList::SaveToFile(const QString &fileName) const
{
    TVtIniFile ini(fileName);
    SaveToIni(ini);
    ini.UpdateFile();
}

QString TVtMruList::DefaultFileName()
{
    return GetDataPath() + QStringLiteral("quvelmru.dat");
}
