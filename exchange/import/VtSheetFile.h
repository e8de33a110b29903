// A spreadsheet or delimited text file read whole into memory: its sheets,
// each sheet's used rows and columns, and every cell as the text a user
// would read in it. The import wizard previews and converts these cells; the
// sync plug-ins read the banks' detail files through the same class.
//
// Formats (LoadFromFile takes a workbook for what its bytes are):
// - ".csv" (and LoadCsv for other text): RFC 4180 fields, the delimiter
//   (comma, semicolon or tab) taken from the first lines; a field written
//   ="…" (blanks before it allowed), as banks guard cells for Excel, is the
//   text inside, as a spreadsheet shows it; the text decoded by
//   its byte-order mark, else as UTF-8 when valid, else as GB18030, strictly.
//   One sheet named after the file.
// - ".xls": Excel 97-2003 (BIFF) workbooks through FreeXL, once
//   VtCheckXlsBytes (VtXlsPrecheck.h) has found every length the file
//   declares within its bounds.
// - ".xlsx": Office Open XML workbooks, read from the zip here; one saved
//   with a password (a compound document) is refused as protected.
// - web pages (a bank's "Excel" download is often one): every table a sheet.
//
// Cell text: whole numbers without a decimal part ("20141113"), other
// numbers in their shortest form of at most 15 significant digits with "."
// as the point, dates "yyyy-MM-dd", date-times "yyyy-MM-dd HH:mm:ss", times
// "HH:mm:ss", booleans "TRUE"/"FALSE"; empty and error cells are "".
//
// Every load checks the file's size against the import limit
// (VtExchangeMaxBytes) before reading it. A file that cannot be read whole
// (bad bytes in its encoding, named by offset; an XML part with a DOCTYPE or
// nested deeper than 64 levels; a zip with too many entries or an entry that
// inflates beyond the limit; a truncated or mislabelled file) is refused:
// the load answers false, ErrorText() says why, and no sheet is kept.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TVtSheetFile
{
public:
    // A zip with more entries than this is refused before anything is inflated.
    static constexpr int MaxZipEntries = 10000;
    // The largest sheet Excel writes; cells beyond it are refused.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxCols = 16384;

    // Loads a ".csv" as CSV; a ".xls" or ".xlsx" by what its bytes are (an
    // .xlsx, an .xls or a web page, whichever name it has); false with
    // ErrorText() set for another extension or a refused file.
    bool LoadFromFile(const QString &fileName);
    // A web page: each of its tables, in page order, is a sheet ("表格1",
    // ...), each cell its text as a browser shows it (TVtHtmlDocument). A
    // page without a table is refused.
    bool LoadHtmlFile(const QString &fileName);
    bool LoadHtml(const QByteArray &bytes, const QString &sourceName);
    bool LoadCsvFile(const QString &fileName);
    bool LoadXlsFile(const QString &fileName);
    bool LoadXlsxFile(const QString &fileName);
    // The same readers over bytes already in memory (sourceName names the
    // data in messages and the CSV sheet).
    bool LoadCsv(const QByteArray &bytes, const QString &sourceName);
    bool LoadXlsx(const QByteArray &bytes, const QString &sourceName);

    // Why the last load failed; empty after a successful one.
    const QString &ErrorText() const { return FErrorText; }

    int SheetCount() const { return int(FSheets.size()); }
    QString SheetName(int sheet) const;
    // The last row and column holding a cell (1-based; 0 for an empty sheet).
    int RowCount(int sheet) const;
    int ColCount(int sheet) const;
    // A cell's text by 1-based row and column; "" outside the used range.
    QString Cell(int sheet, int row, int col) const;
    // The CSV delimiter found (',' ';' or '\t'); 0 for workbooks.
    QChar Delimiter() const { return FDelimiter; }

    void Clear();

    // The text of a number cell as described above.
    static QString NumberText(double value);
    // The text of a date serial of a workbook (1900 or 1904 system): a date,
    // a date-time, or only the time when timeOnly is set.
    static QString SerialText(double serial, bool date1904, bool timeOnly);

private:
    struct TSheet
    {
        QString Name;
        int Rows = 0;
        int Cols = 0;
        QHash<quint64, QString> Cells;
    };
    friend class TXlsxReader;

    bool Fail(const QString &error);
    // Clears and reads the file whole after the size check.
    bool ReadWhole(const QString &fileName, QByteArray &bytes);
    bool CheckSize(qint64 size, const QString &sourceName);
    TSheet &AddSheet(const QString &name);
    // Stores a non-empty cell; false (with the error set) beyond the limits.
    bool SetCell(TSheet &sheet, int row, int col, const QString &text);
    static quint64 Key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    std::vector<TSheet> FSheets;
    QString FErrorText;
    QChar FDelimiter;
};
