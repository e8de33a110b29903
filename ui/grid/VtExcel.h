// Grid export: the shown columns and rows of a grid as one HTML table in a
// UTF-8 file. The head declares the spreadsheet content type, so spreadsheet
// programs open the file as a workbook.
//
// A file whose name ends in ".csv" (any letter case) gets comma-separated
// values instead: UTF-8 with a byte-order mark (so spreadsheet programs read
// the Chinese), fields quoted as RFC 4180 asks, a text that a spreadsheet
// would run as a formula or cut as a number written as ="text", the
// header row and then the
// shown data rows, a merged cell's text in its first cell; no title or
// summary lines. A grid with header bands (VtGridBands.h) keeps them: the
// HTML head has both rows, the CSV a line of band captions first.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;
class VtGrid;
struct TVtHeaderBandRun;

class TVtExcel
{
public:
    TVtExcel();
    ~TVtExcel();

    // The texts above and below the table; "&nbsp;" until set.
    QString Title() const { return FTitle; }
    void SetTitle(const QString &AValue) { FTitle = AValue; }
    QString SubTitle() const { return FSubTitle; }
    void SetSubTitle(const QString &AValue) { FSubTitle = AValue; }
    QString Summary() const { return FSummary; }
    void SetSummary(const QString &AValue) { FSummary = AValue; }
    // What the figures are (a report's period, its unit), one line each,
    // under the title and subtitle of the table. With head lines the CSV
    // begins with the title and then the lines, one field a record, before
    // its header row; without, it holds the table alone.
    const QStringList &HeadLines() const { return FHeadLines; }
    void SetHeadLines(const QStringList &AValue) { FHeadLines = AValue; }

    // Collects the exported columns (wider than 5 pixels) and builds every
    // output line. Once per object.
    void ReadFromGrid(const VtGrid *Grid);
    // The lines (HTML, or the CSV records for a ".csv" name) as UTF-8 with a
    // byte-order mark, each ended by CR LF. Raises
    // EVtError when the file cannot be written; an existing file is then
    // left as it was.
    void SaveToFile(const QString &FileName) const;

    const QStringList &Html() const { return FHtml; }
    // The CSV records, one per line (a field may hold a line break).
    const QStringList &Csv() const { return FCsv; }
    // Whether a file of that name gets CSV.
    static bool IsCsvFileName(const QString &FileName);
    // One CSV field: quoted when it holds a comma, a quote, CR or LF, with
    // each quote doubled. A text cell (IsTextCell) is written as the formula
    // ="text", which a spreadsheet shows as the text and the import reads
    // back as it; that formula is quoted in turn when the text holds a
    // comma or a line break.
    static QString CsvField(const QString &AText);
    // A cell a spreadsheet would not keep as the text it is: one it would
    // run as a formula (starting with = + - @, a tab or CR, unless it is a
    // plain number such as -12.50) or read as a number and lose digits of
    // (00123, a card number). The HTML table formats such a cell as text.
    static bool IsTextCell(const QString &AText);
    int TotalCols() const { return FTotalCols; }

private:
    void BuildCsv();
    // The header bands over the exported columns (none: one header row).
    QList<TVtHeaderBandRun> BandRuns() const;

    struct TGridColumn
    {
        int Col;
        int Width;
    };

    QStringList FHtml;
    QStringList FCsv;
    QString FTitle;
    QString FSubTitle;
    QString FSummary;
    QStringList FHeadLines;
    const VtGrid *FGrid = nullptr;
    int FTotalCols = 0;
    QVector<TGridColumn> GP;
};

// "导出表格" of the grid pages and grid dialogs: runs the save dialog
// "GridSaveDialog" with the filters given ("Excel文件 (*.XLS)", ...) and
// writes the grid with the texts to the chosen file. A name typed without
// an extension gets the extension of the filter chosen (ADefaultSuffix for
// a filter without one). False when cancelled.
bool VtExportGridToFile(QWidget *AParent, const VtGrid *AGrid, const QStringList &AFilters, const QString &ATitle,
                        const QString &ASubTitle, const QString &ASummary, const QString &ADefaultSuffix = QString(),
                        const QStringList &AHeadLines = QStringList());
