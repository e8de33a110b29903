// A small INI file held in memory.
//
// Sections and keys are found without regard to case (Unicode case folding),
// and a key keeps the spelling it was first written with. Sections and keys
// keep their order in the file, new ones are appended, and the text is UTF-8
// so Chinese values survive untouched. Files shared with other programs (the
// import templates) may choose GB18030 instead: written without a byte-order
// mark, read by their mark when they have one, else as UTF-8 when the bytes
// are valid UTF-8, else as GB18030; bytes valid in neither are an error
// naming the first bad byte, never replaced. Nothing reaches the disk until
// UpdateFile, which replaces the file whole (a failed write leaves the old
// file as it was).
//
// Reading follows the usual INI rules: lines are trimmed, blank lines and
// lines starting with ';' are dropped, "[name]" opens a section, and a line
// "key=value" is split at its first '=' with both sides trimmed. Lines before
// the first section are ignored.
#pragma once

#include "VtDateValue.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class TVtIniEncoding { Utf8, GB18030 };

class TVtIniFile
{
public:
    // Loads the file when it exists; a missing file gives an empty INI.
    // Raises EVtError when an existing file cannot be read or decoded.
    explicit TVtIniFile(QString fileName, TVtIniEncoding encoding = TVtIniEncoding::Utf8);

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    // A decimal integer; the default when the key is missing or not a number.
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    // An integer other than 0 is true, 0 is false; "true"/"false" in any case
    // are read too; anything else gives the default.
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    // A decimal number with '.' as the decimal point.
    double ReadFloat(const QString &section, const QString &ident, double defaultValue) const;
    // Any date or date-time the loose date parser reads.
    TDateTime ReadDateTime(const QString &section, const QString &ident, const TDateTime &defaultValue) const;

    // The writers raise EVtError for a name or value that the file cannot
    // hold: an empty key, a key with '=' or starting with ';' or '[', or a
    // line break anywhere.
    void WriteString(const QString &section, const QString &ident, const QString &value);
    void WriteInteger(const QString &section, const QString &ident, int value);
    // Written as 1 or 0.
    void WriteBool(const QString &section, const QString &ident, bool value);
    // The shortest text that reads back as the same number.
    void WriteFloat(const QString &section, const QString &ident, double value);
    // "YYYY-MM-DD HH:MM:SS".
    void WriteDateTime(const QString &section, const QString &ident, const TDateTime &value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    // The section names in file order.
    QStringList ReadSections() const;
    // The keys of a section in file order (empty when the section is missing).
    QStringList ReadSection(const QString &section) const;
    // "key=value" lines of a section in file order.
    QStringList ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);

    // The whole INI as the file text.
    QString Text() const;
    // Writes the file, replacing it whole; raises EVtError when it cannot.
    void UpdateFile() const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    const Section *FindSection(const QString &name) const;
    Section *FindSection(const QString &name);
    static const Entry *FindEntry(const Section &section, const QString &key);
    static void CheckName(const QString &section, const QString &ident, const QString &value);
    void Parse(const QString &text);

    QString m_fileName;
    TVtIniEncoding m_encoding = TVtIniEncoding::Utf8;
    QList<Section> m_sections;
};
