// Grid export: the shown columns and rows of a grid as one HTML table in a
// UTF-8 file. The head declares the spreadsheet content type, so spreadsheet
// programs open the file as a workbook whatever extension it carries.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class VtGrid;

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
    // The lines as UTF-8 with a byte-order mark, each ended by CR LF. Raises
    // EVtError when the file cannot be written; an existing file is then
    // left as it was.
    void SaveToFile(const QString &FileName) const;

    const QStringList &Html() const { return FHtml; }
    int TotalCols() const { return FTotalCols; }

private:
    struct TGridColumn
    {
        int Col;
        int Width;
    };

    QStringList FHtml;
    QString FTitle;
    QString FSubTitle;
    QString FSummary;
    const VtGrid *FGrid = nullptr;
    int FTotalCols = 0;
    QVector<TGridColumn> GP;
};
