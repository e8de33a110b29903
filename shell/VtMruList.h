// The list of recently used books: at most five full paths, newest first.
// Two paths are the same entry when they are equal ignoring case.
//
// It lives in "quvelmru.dat" in the data folder, an INI file (UTF-8, written
// through TVtIniFile) with the section "MRU": key "1" the newest path, "2" to
// "5" the older ones in order.
#pragma once

#include <QString>
#include <QStringList>

class TVtIniFile;

class TVtMruList
{
public:
    static constexpr int MaxCount = 5;

    // Puts the path on top. A path already listed (ignoring case) moves to
    // the top, spelled as given now; a new one pushes the oldest out beyond
    // MaxCount. An empty path is not listed.
    void Add(const QString &path);
    // The position of the path (ignoring case), -1 when it is not listed.
    int IndexOf(const QString &path) const;
    const QStringList &Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    // The menu caption of entry Index: "&" followed by its position from 1,
    // a blank and the book's name (the file name without its folder and
    // extension, an '&' doubled so that the menu shows it as it is). The
    // full path is the entry's tooltip.
    QString Caption(int index) const;

    // Reads the keys "5" down to "1", each non-empty value added as the
    // newest entry, so that key "1" ends on top.
    void LoadFromIni(const TVtIniFile &ini);
    // Writes keys "1" to the count; the keys of positions without an entry
    // are deleted.
    void SaveToIni(TVtIniFile &ini) const;
    // The same with the file; a missing file gives an empty list. Both raise
    // EVtError when the file cannot be read or written.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;

    // "quvelmru.dat" in the data folder (GetDataPath).
    static QString DefaultFileName();
    static QString SectionName() { return QStringLiteral("MRU"); }

private:
    QStringList FItems;
};
