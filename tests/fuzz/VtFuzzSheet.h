// One input of the sheet-reader and column-formula harnesses: the CSV, .xls
// and .xlsx readers over the bytes, and the formula parser and evaluator
// over a formula line followed by tab-separated cells.
#pragma once

#include "VtFormula.h"
#include "VtSheetFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace vtfuzz {

// Reads every cell of the first rows and columns, so a bad stored cell shows.
inline void WalkSheets(const TVtSheetFile &file)
{
    for (int s = 0; s < file.SheetCount(); ++s) {
        (void)file.SheetName(s);
        const int rows = qMin(file.RowCount(s), 200);
        const int cols = qMin(file.ColCount(s), 64);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                (void)file.Cell(s, r, c).size();
    }
    (void)file.ErrorText();
}

inline void RunCsv(const QByteArray &bytes)
{
    TVtSheetFile file;
    file.LoadCsv(bytes, QStringLiteral("fuzz.csv"));
    WalkSheets(file);
}

inline void RunXlsx(const QByteArray &bytes)
{
    TVtSheetFile file;
    file.LoadXlsx(bytes, QStringLiteral("fuzz.xlsx"));
    WalkSheets(file);
}

// The .xls library reads from a file, so each input is written to one.
inline void RunXls(const QByteArray &bytes)
{
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX.xls"));
    if (!temp.open())
        return;
    temp.write(bytes);
    temp.flush();
    TVtSheetFile file;
    file.LoadXlsFile(temp.fileName());
    WalkSheets(file);
}

inline void RunFormula(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const qsizetype eol = text.indexOf(QLatin1Char('\n'));
    const QString formula = eol < 0 ? text : text.left(eol);
    const QStringList cells = eol < 0 ? QStringList() : text.mid(eol + 1).split(QLatin1Char('\t'));
    for (bool unquoted : {false, true}) {
        TVtFormula f;
        if (f.Parse(formula, unquoted, 0))
            (void)f.Compute(cells);
    }
}

} // namespace vtfuzz
