#include "VtExcel.h"

#include "DmUnit.h"
#include "VtError.h"
#include "VtGrid.h"
#include "VtGridBands.h"

#include "ModalFrm.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

const QString kBlank = QStringLiteral("&nbsp;");

// Cell and print texts carry the user's data (payees, comments, account
// names); they are escaped so that a "<" or "&" cannot break the table.
QString HtmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

// A number as the grids write it: a sign, digits (with thousands commas),
// decimals, a percent sign. A spreadsheet reads it as the number it is.
bool IsNumberText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?%?$"));
    return number.match(text).hasMatch();
}

// Digits that are a name, not a quantity: a leading zero (a code, 00123) or
// more digits than a spreadsheet keeps (a card or account number).
bool IsDigitCode(const QString &text)
{
    if (text.size() < 2)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.at(0) == u'0' || text.size() > 15;
}

// A line break inside a cell: HTML folds it into a space unless it is a
// break, and a spreadsheet keeps it in the cell only when told to.
const QString kCellBreak = QStringLiteral("<br style=\"mso-data-placement:same-cell;\" />");

QString HtmlCellText(const QString &text)
{
    QString html = HtmlText(text);
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    html.replace(QLatin1Char('\n'), kCellBreak);
    return html;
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
    for (const QString &line : std::as_const(FHeadLines))
        FHtml << QStringLiteral("<tr>") << QStringLiteral("<th colspan=\"%1\" align=\"left\">").arg(n)
              << HtmlCellText(line) << QStringLiteral("</th>") << QStringLiteral("</tr>");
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
            // A text a spreadsheet would take for a formula or a number is
            // held as text by the cell's format.
            if (IsTextCell(text))
                FHtml << QStringLiteral(" style=\"mso-number-format:'\\@';\"");
            FHtml << QStringLiteral(">") + (text.isEmpty() ? kBlank : HtmlCellText(text)) + QStringLiteral("</td>");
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
    if (!FHeadLines.isEmpty()) {
        if (!FTitle.isEmpty() && FTitle != kBlank)
            FCsv << CsvField(FTitle);
        for (const QString &line : std::as_const(FHeadLines))
            FCsv << CsvField(line);
    }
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

bool TVtExcel::IsTextCell(const QString &AText)
{
    if (AText.isEmpty())
        return false;
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    return (formulaStart.contains(AText.at(0)) && !IsNumberText(AText)) || IsDigitCode(AText);
}

QString TVtExcel::CsvField(const QString &AText)
{
    static const QString special = QStringLiteral(",\"\r\n");
    const auto quoted = [](const QString &text) {
        QString doubled = text;
        doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + doubled + QLatin1Char('"');
    };
    bool quote = false;
    for (const QChar c : AText)
        quote = quote || special.contains(c);
    if (IsTextCell(AText)) {
        // ="…" is a formula whose value is the text itself: a spreadsheet
        // shows it as written and runs nothing. A spreadsheet's formula
        // takes at most 255 characters of text; a longer one is marked
        // as text by a leading apostrophe instead.
        if (AText.size() > 255)
            return quoted(QLatin1Char('\'') + AText);
        const QString formula = QLatin1Char('=') + quoted(AText);
        // A comma or a line break inside: the formula itself goes quoted.
        return quote && (AText.contains(QLatin1Char(',')) || AText.contains(QLatin1Char('\r'))
                         || AText.contains(QLatin1Char('\n')))
                   ? quoted(formula)
                   : formula;
    }
    return quote ? quoted(AText) : AText;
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
                        const QString &ASubTitle, const QString &ASummary, const QString &ADefaultSuffix,
                        const QStringList &AHeadLines)
{
    QFileDialog dialog(AParent);
    dialog.setObjectName(QStringLiteral("GridSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(AFilters);
    // A name typed without an extension gets the one of the file type
    // chosen, and the name decides what is written: "CSV (*.CSV)" writes
    // CSV, not a table named ".XLS".
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)"));
    const auto followFilter = [&dialog, ADefaultSuffix](const QString &AFilter) {
        const QRegularExpressionMatch match = pattern.match(AFilter);
        dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : ADefaultSuffix);
    };
    followFilter(AFilters.value(0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (VtExecModal(dialog) != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return false;
    TVtExcel excel;
    excel.SetTitle(ATitle);
    excel.SetSubTitle(ASubTitle);
    excel.SetSummary(ASummary);
    excel.SetHeadLines(AHeadLines);
    excel.ReadFromGrid(AGrid);
    excel.SaveToFile(files.first());
    return true;
}
