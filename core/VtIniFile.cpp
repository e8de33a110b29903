/*
 * Reads a sectioned text file of key=value lines into an ordered list in memory, answers typed
 * lookups on it and writes the whole list back. The constructor decodes the bytes and hands the
 * text to Parse; the typed readers convert what ReadString finds, and the typed writers turn their
 * value into text for WriteString. Writing, erasing and deleting change the memory alone, so a
 * caller must call UpdateFile to put the changes on disk. Comment lines and lines before the first
 * section are not kept in memory, so a rewritten file lacks them.
 */
#include "VtIniFile.h"

#include "DmUnit.h"
#include "VtError.h"
#include "VtTextCodec.h"
#include "VtUtils.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Names are stored trimmed; a name asked for is trimmed the same way.
bool SameName(const QString &stored, const QString &asked)
{
    // Only the name asked for is trimmed here, so whatever adds a section or an entry must store
    // its name already trimmed, as Parse and WriteString do.
    return QString::compare(stored, asked.trimmed(), Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The text of a GB18030 file: its mark decides, else valid UTF-8 is UTF-8,
// else the bytes must be GB18030.
QString DecodeGB18030File(const QByteArray &data, const QString &fileName)
{
    // The order of the trials matters: UTF-8 bytes can often be read as GB18030 without an error,
    // giving wrong characters, so GB18030 comes last.
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = utf16.decode(data.mid(2));
        if (utf16.hasError())
            throw EVtError(QStringLiteral("配置文件“%1”不是有效的 UTF-16 文本").arg(fileName));
        return text;
    }
    // Stateless makes a character cut off at the end of the data count as an error; otherwise the
    // decoder would hold its bytes back for a next call.
    QStringDecoder utf8Check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8Check.decode(data);
    if (!utf8Check.hasError())
        return asUtf8;
    QByteArray utf8;
    qint64 bad = -1;
    // The offset counts from 0 and the message from 1, so bad = 0 is reported as byte 1; a
    // negative offset is reported as an incomplete last character.
    if (!VtIconvAll("UTF-8", "GB18030", data, utf8, bad))
        throw EVtError(bad >= 0 ? QStringLiteral("配置文件“%1”第 %2 个字节起不是有效的文本").arg(fileName).arg(bad + 1)
                                : QStringLiteral("配置文件“%1”末尾的字符不完整").arg(fileName));
    return QString::fromUtf8(utf8);
}

} // namespace

// The parameter is moved from, so the body uses m_fileName. A missing file gives an empty object
// without an error, while one that exists but cannot be opened throws.
TVtIniFile::TVtIniFile(QString fileName, TVtIniEncoding encoding) : m_fileName(std::move(fileName)), m_encoding(encoding)
{
    QFile file(m_fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EVtError(QStringLiteral("无法读取配置文件：") + m_fileName);
    QByteArray data = file.readAll();
    // A file in UTF-8 or UTF-16 is accepted in this mode too, but m_encoding stays as it is, so
    // the next UpdateFile writes it as GB18030.
    if (m_encoding == TVtIniEncoding::GB18030) {
        Parse(DecodeGB18030File(data, m_fileName));
        return;
    }
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    Parse(QString::fromUtf8(data));
}

void TVtIniFile::Parse(const QString &text)
{
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Trimming also removes the "\r" that a Windows line end leaves after the split at "\n".
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section named twice continues where it was first opened.
            current = FindSection(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                // Appending can move the sections in memory, so the pointer is taken again from
                // the list after it.
                current = &m_sections.last();
            }
            continue;
        }
        if (!current)
            continue;
        // Only the first "=" divides the line: "a=b=c" gives the key "a" and the value "b=c". A
        // line without one becomes a key with an empty value, which Text writes back as "key=".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        Entry entry;
        if (eq < 0) {
            entry.key = line;
        } else {
            entry.key = line.left(eq).trimmed();
            entry.value = line.mid(eq + 1).trimmed();
        }
        if (entry.key.isEmpty())
            continue;
        // A repeated key is kept as a further entry, and FindEntry returns the first: after "a=1"
        // and "a=2" a read gives "1", and both lines are written back.
        current->entries.append(entry);
    }
}

const TVtIniFile::Section *TVtIniFile::FindSection(const QString &name) const
{
    for (const Section &s : m_sections) {
        if (SameName(s.name, name))
            return &s;
    }
    return nullptr;
}

TVtIniFile::Section *TVtIniFile::FindSection(const QString &name)
{
    for (Section &s : m_sections) {
        if (SameName(s.name, name))
            return &s;
    }
    return nullptr;
}

const TVtIniFile::Entry *TVtIniFile::FindEntry(const Section &section, const QString &key)
{
    for (const Entry &e : section.entries) {
        if (SameName(e.key, key))
            return &e;
    }
    return nullptr;
}

// Refuses what Parse would read back differently. A key "a=b" with the value "c" would return as
// "a" with "b=c", a leading ";" would make the line a comment, and a line break would split the
// entry in two.
void TVtIniFile::CheckName(const QString &section, const QString &ident, const QString &value)
{
    const QString key = ident.trimmed();
    if (section.trimmed().isEmpty() || HasLineBreak(section))
        throw EVtError(QStringLiteral("配置节名称无效：") + section);
    if (key.isEmpty() || HasLineBreak(ident) || ident.contains(QLatin1Char('='))
        || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('[')))
        throw EVtError(QStringLiteral("配置项名称无效：") + ident);
    if (HasLineBreak(value))
        throw EVtError(QStringLiteral("配置项的值不能含有换行：") + ident);
}

// The default stands for a missing section or key only; a key that is present with nothing after
// "=" gives the empty string.
QString TVtIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const Section *s = FindSection(section);
    if (!s)
        return defaultValue;
    const Entry *e = FindEntry(*s, ident);
    return e ? e->value : defaultValue;
}

// Missing, empty, malformed and out-of-range values all fail the conversion and give the default,
// so "12.5" does too.
int TVtIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    bool ok = false;
    const int value = ReadString(section, ident, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

// Any whole number other than 0 is true, so "2" and "-1" are; words other than "true" and "false",
// such as "yes", give the default.
bool TVtIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok)
        return value != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

double TVtIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue) const
{
    bool ok = false;
    const double value = ReadString(section, ident, QString()).trimmed().toDouble(&ok);
    return ok ? value : defaultValue;
}

TDateTime TVtIniFile::ReadDateTime(const QString &section, const QString &ident, const TDateTime &defaultValue) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    // A text that cannot be parsed counts as missing, so the error does not reach the caller.
    try {
        return TextToDateTime(text);
    } catch (const EVtError &) {
        return defaultValue;
    }
}

void TVtIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    // The check comes before any change, so a refused name or value leaves no empty section
    // behind.
    CheckName(section, ident, value);
    Section *s = FindSection(section);
    if (!s) {
        m_sections.append(Section{section.trimmed(), {}});
        s = &m_sections.last();
    }
    for (Entry &e : s->entries) {
        if (SameName(e.key, ident)) {
            // An existing entry keeps its place and the spelling of its key; only the value
            // changes. New entries go to the end of their section.
            e.value = value;
            return;
        }
    }
    s->entries.append(Entry{ident.trimmed(), value});
}

void TVtIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TVtIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TVtIniFile::WriteFloat(const QString &section, const QString &ident, double value)
{
    WriteString(section, ident, VtShortestDoubleText(value));
}

void TVtIniFile::WriteDateTime(const QString &section, const QString &ident, const TDateTime &value)
{
    // The part below a whole second is cut off, not rounded: 5999 ms is written as 5000 ms.
    WriteString(section, ident, TDateTime::FromMSecs(value.MSecs() - value.MSecs() % 1000).ToSqlText());
}

bool TVtIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) != nullptr;
}

bool TVtIniFile::ValueExists(const QString &section, const QString &ident) const
{
    const Section *s = FindSection(section);
    return s && FindEntry(*s, ident);
}

QStringList TVtIniFile::ReadSections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

QStringList TVtIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = FindSection(section)) {
        for (const Entry &e : s->entries)
            keys << e.key;
    }
    return keys;
}

QStringList TVtIniFile::ReadSectionValues(const QString &section) const
{
    QStringList lines;
    if (const Section *s = FindSection(section)) {
        for (const Entry &e : s->entries)
            lines << e.key + QLatin1Char('=') + e.value;
    }
    return lines;
}

void TVtIniFile::EraseSection(const QString &section)
{
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (SameName(m_sections.at(i).name, section)) {
            // One removal is enough, because Parse and WriteString look a name up before adding a
            // section, so no two sections share a name. The removal also shifts the indexes, hence
            // the return.
            m_sections.removeAt(i);
            return;
        }
    }
}

void TVtIniFile::DeleteKey(const QString &section, const QString &ident)
{
    Section *s = FindSection(section);
    if (!s)
        return;
    for (qsizetype i = 0; i < s->entries.size(); ++i) {
        if (SameName(s->entries.at(i).key, ident)) {
            s->entries.removeAt(i);
            return;
        }
    }
}

// The blank line after each section is for the reader; Parse skips it.
QString TVtIniFile::Text() const
{
    QString text;
    for (const Section &s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry &e : s.entries)
            text += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

void TVtIniFile::UpdateFile() const
{
    // The text is converted in full before the file is touched, so a failed conversion throws with
    // the old file still in place.
    QByteArray bytes = Text().toUtf8();
    if (m_encoding == TVtIniEncoding::GB18030) {
        QByteArray gb;
        qint64 bad = -1;
        // Every character has a GB18030 form, so this only fails on a text
        // that is not whole (a lone surrogate).
        if (!VtIconvAll("GB18030", "UTF-8", bytes, gb, bad))
            throw EVtError(QStringLiteral("配置文件的内容无法写成 GB18030 编码：") + m_fileName);
        bytes = gb;
    }
    // The program's INI files live in the data folder beside the books and
    // say what the household does and where its files are: like the books,
    // they are their owner's alone.
    VtWritePrivateFile(m_fileName, bytes);
}
