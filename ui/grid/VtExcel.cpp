#include "VtExcel.h"

#include "DmUnit.h"
#include "VtError.h"
#include "VtGrid.h"
#include "VtGridBands.h"

#include "ModalFrm.h"

#include <QFileDialog>

namespace {

const QString kBlank = QStringLiteral("&nbsp;");

// Cell and print texts carry the user's data (payees, comments, account
// names); they are escaped so that a "<" or "&" cannot break the table.
QString HtmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

// The title, subtitle and summary: "&nbsp;", the value they start with,
// stands for "no text" and is written as the markup it is.
QString PrintText(const QString &text)
{
    return text == kBlank ? text : HtmlText(text);
}

} // namespace

TVtExcel::TVtExcel()
    : FTitle(kBlank), FSubTitle(kBlank), FSummary(kBlank)
{
}

TVtExcel::~TVtExcel() = default;

void TVtExcel::ReadFromGrid(const VtGrid *Grid)
{
    FGrid = Grid;
    FHtml.clear();
    FCsv.clear();
    GP.clear();
    if (!FGrid)
        return;
    for (int c = 0; c < FGrid->ColCount(); ++c) {
        const int width = FGrid->ColWidths(c);
        if (width > 5)
            GP.append(TGridColumn{c, width});
    }
    FTotalCols = int(GP.size());
    const QString n = QString::number(FTotalCols);

    FHtml << QStringLiteral("<html>") << QStringLiteral("<head>")
          << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"application/vnd.ms-excel;charset=UTF-8\" />")
          << QStringLiteral("</head>") << QStringLiteral("<body>") << QStringLiteral("<table border=\"1\">");
    FHtml << QStringLiteral("<thead>") << QStringLiteral("<tr>");
    FHtml << QStringLiteral("<th colspan=\"%1\" align=\"center\" "
                            "style=\"background:#E3E3E3;font-size:18px;height:40px;color:#6699cc;\">")
                 .arg(n)
          << PrintText(FTitle) << QStringLiteral("</th>") << QStringLiteral("</tr>");
    FHtml << QStringLiteral("<tr>")
          << QStringLiteral("<th colspan=\"%1\" align=\"right\" style=\"font-size:13px;line-height:20px;color:red;\">")
                 .arg(n)
          << PrintText(FSubTitle) << QStringLiteral("</th>") << QStringLiteral("</tr>");
    const auto headerCell = [this](const TGridColumn &ACol, const QString &ASpan) {
        return QStringLiteral("<th width=\"%1\"").arg(ACol.Width) + ASpan
               + QStringLiteral(" style=\"background:#CCE0F5;\">") + HtmlText(FGrid->Cells(ACol.Col, 0))
               + QStringLiteral("</th>");
    };
    const QList<TVtHeaderBandRun> bands = BandRuns();
    FHtml << QStringLiteral("<tr>");
    if (bands.isEmpty()) {
        for (const TGridColumn &col : GP)
            FHtml << headerCell(col, QString());
    } else {
        // Two header rows as the grid shows them: each band's caption over
        // its columns, a column in no band across both rows.
        for (const TVtHeaderBandRun &run : bands)
            FHtml << (run.Band < 0 ? headerCell(GP.at(run.First), QStringLiteral(" rowspan=\"2\""))
                                   : QStringLiteral("<th colspan=\"%1\" style=\"background:#CCE0F5;\">").arg(run.Count)
                                         + HtmlText(run.Caption) + QStringLiteral("</th>"));
        FHtml << QStringLiteral("</tr>") << QStringLiteral("<tr>");
        for (const TVtHeaderBandRun &run : bands)
            for (int i = run.First; run.Band >= 0 && i < run.First + run.Count; ++i)
                FHtml << headerCell(GP.at(i), QString());
    }
    FHtml << QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody id=\"idRecordBody\">");

    for (int r = 1; r < FGrid->RowCount(); ++r) {
        if (!FGrid->RowVisible(r))
            continue; // filtered out
        FHtml << QStringLiteral("<tr>");
        for (const TGridColumn &col : GP) {
            if (FGrid->IsCoveredCell(col.Col, r))
                continue;
            FHtml << QStringLiteral("<td");
            const QSize span = FGrid->CellSpan(col.Col, r);
            if (span.height() > 1)
                FHtml << QStringLiteral(" rowspan=\"%1\"").arg(span.height());
            // A merged cell spans the columns written, not hidden ones it covers.
            int cols = 0;
            for (const TGridColumn &other : GP)
                cols += other.Col >= col.Col && other.Col < col.Col + span.width() ? 1 : 0;
            if (cols > 1)
                FHtml << QStringLiteral(" colspan=\"%1\"").arg(cols);
            const QString text = FGrid->Cells(col.Col, r);
            FHtml << QStringLiteral(">") + (text.isEmpty() ? kBlank : HtmlText(text)) + QStringLiteral("</td>");
        }
        FHtml << QStringLiteral("</tr>");
    }

    BuildCsv();

    FHtml << QStringLiteral("</tbody>") << QStringLiteral("<tfoot>") << QStringLiteral("<tr>");
    FHtml << QStringLiteral("<th colspan=\"%1\" align=\"left\" "
                            "style=\"font-size:14px;height:40px;background:#CCE0F5;height:27px;\">")
                 .arg(n);
    FHtml << QStringLiteral("<strong>") + PrintText(FSummary) + QStringLiteral("</strong>");
    FHtml << QStringLiteral("</th>") << QStringLiteral("</tr>") << QStringLiteral("</tfoot>");
    FHtml << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
}

QList<TVtHeaderBandRun> TVtExcel::BandRuns() const
{
    QList<int> cols;
    for (const TGridColumn &col : GP)
        cols << col.Col;
    return VtHeaderBandRuns(FGrid, cols);
}

void TVtExcel::BuildCsv()
{
    QStringList fields;
    // Band captions first, each in its first column, when the grid has them.
    const QList<TVtHeaderBandRun> bands = BandRuns();
    if (!bands.isEmpty()) {
        QStringList captions(GP.size());
        for (const TVtHeaderBandRun &run : bands)
            captions[run.First] = CsvField(run.Caption);
        FCsv << captions.join(QLatin1Char(','));
    }
    for (const TGridColumn &col : GP)
        fields << CsvField(FGrid->Cells(col.Col, 0));
    FCsv << fields.join(QLatin1Char(','));
    for (int r = 1; r < FGrid->RowCount(); ++r) {
        if (!FGrid->RowVisible(r))
            continue;
        fields.clear();
        for (const TGridColumn &col : GP)
            fields << (FGrid->IsCoveredCell(col.Col, r) ? QString() : CsvField(FGrid->Cells(col.Col, r)));
        FCsv << fields.join(QLatin1Char(','));
    }
}

bool TVtExcel::IsCsvFileName(const QString &FileName)
{
    return FileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

QString TVtExcel::CsvField(const QString &AText)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (const QChar c : AText)
        quote = quote || special.contains(c);
    if (!quote)
        return AText;
    QString text = AText;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void TVtExcel::SaveToFile(const QString &FileName) const
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : IsCsvFileName(FileName) ? FCsv : FHtml) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // The household's figures: the owner's alone, as the book is.
    VtWritePrivateFile(FileName, bytes);
}

bool VtExportGridToFile(QWidget *AParent, const VtGrid *AGrid, const QStringList &AFilters, const QString &ATitle,
                        const QString &ASubTitle, const QString &ASummary, const QString &ADefaultSuffix)
{
    QFileDialog dialog(AParent);
    dialog.setObjectName(QStringLiteral("GridSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(AFilters);
    if (!ADefaultSuffix.isEmpty())
        dialog.setDefaultSuffix(ADefaultSuffix);
    if (VtExecModal(dialog) != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return false;
    TVtExcel excel;
    excel.SetTitle(ATitle);
    excel.SetSubTitle(ASubTitle);
    excel.SetSummary(ASummary);
    excel.ReadFromGrid(AGrid);
    excel.SaveToFile(files.first());
    return true;
}
