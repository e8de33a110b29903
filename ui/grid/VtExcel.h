// Grid export: the shown columns and rows of a grid as one HTML table in a
// UTF-8 file. The head declares the spreadsheet content type, so spreadsheet
// programs open the file as a workbook.
//
// A file whose name ends in ".csv" (any letter case) gets comma-separated
// values instead: UTF-8 with a byte-order mark (so spreadsheet programs read
// the Chinese), fields quoted as RFC 4180 asks, the header row and then the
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
    // each quote doubled.
    static QString CsvField(const QString &AText);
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
    const VtGrid *FGrid = nullptr;
    int FTotalCols = 0;
    QVector<TGridColumn> GP;
};

// "导出表格" of the grid pages and grid dialogs: runs the save dialog
// "GridSaveDialog" with the filters given ("Excel文件 (*.XLS)", ...) and
// writes the grid with the texts to the chosen file. False when cancelled.
bool VtExportGridToFile(QWidget *AParent, const VtGrid *AGrid, const QStringList &AFilters, const QString &ATitle,
                        const QString &ASubTitle, const QString &ASummary, const QString &ADefaultSuffix = QString());
