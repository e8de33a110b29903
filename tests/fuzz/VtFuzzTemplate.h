// One input of the import-template harness: the bytes as a ".cit" file read
// in GB18030 mode, every value read as the wizard reads it (numbers, flags,
// dates, rule rows split at their bars), and every line split as pasted
// text with each delimiter and quote the wizard offers.
#pragma once

#include "CommImportFrm.h"
#include "VtIniFile.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>
#include <exception>

namespace vtfuzz {

inline void RunTemplate(const QByteArray &bytes)
{
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX.cit"));
    if (!temp.open())
        return;
    temp.write(bytes);
    temp.flush();
    try {
        const TVtIniFile ini(temp.fileName(), TVtIniEncoding::GB18030);
        for (const QString &section : ini.ReadSections())
            for (const QString &key : ini.ReadSection(section)) {
                (void)VtCommSplitRuleText(ini.ReadString(section, key, QString()));
                (void)ini.ReadInteger(section, key, 0);
                (void)ini.ReadBool(section, key, false);
                (void)ini.ReadDateTime(section, key, TDateTime());
            }
    } catch (const std::exception &) {
        // A file that does not decode is refused; nothing to walk.
    }
    const QStringList lines = QString::fromUtf8(bytes.left(1 << 16)).split(QLatin1Char('\n'));
    for (const QChar delimiter : {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(','), QLatin1Char(' '), QLatin1Char('|')})
        for (const QChar quote : {QLatin1Char(' '), QLatin1Char('\''), QLatin1Char('"')})
            for (const QString &line : lines)
                (void)VtCommSplitLine(line, delimiter, quote);
}

} // namespace vtfuzz
