// The wizard's first three steps: reading the source into the preview grid,
// the header and data rows, the default account, the field match with its
// formulas, and the templates that remember all of it.
#include "CommImportFrm.h"

#include "FormulaFrm.h"
#include "VtAccount.h"
#include "VtCommImportKinds.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtExchange.h"
#include "VtFormula.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridButtons.h"
#include "VtGridEditLink.h"
#include "VtIniFile.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtSheetFile.h"
#include "VtTBXControlsEdit.h"
#include "VtTheme.h"
#include "VtThemeImport.h"
#include "VtUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Section names of a template file. The loading and saving methods share them, so a renamed
// section makes templates already on disk read as if the keys in it were absent.
const QString kPreview = QStringLiteral("PREVIEW");
const QString kMatch = QStringLiteral("MATCH");
const QString kRule = QStringLiteral("RULE");
const QString kMode = QStringLiteral("MODE");
const QString kDateRange = QStringLiteral("DATERANGE");
// Same order as the grids arrays in ApplyTemplateRules and SaveTemplate: index g picks both the
// section and its grid. Index 3, REPLACERULE, is also the one SaveTemplate tests with a looser
// rule for completeness.
const char *const kRuleSections[] = {"TRANTYPERULE", "TRANCATERULE", "ACCTRULE", "REPLACERULE"};

struct TTarget
{
    const char *Key;
    const char *Label; // as templates and the confirm table name the field
};

// The order is part of the template format, because ApplyTemplateMatch fills match rows by
// position and ignores the keys. Moving or inserting an entry would put the values of stored
// templates on the wrong fields.
const TTarget kOrdinaryTargets[] = {
    {"cate", "收支类别"}, {"acct", "帐户"},   {"trandate", "日期"}, {"curr", "币种"},    {"debit", "收入"},
    {"credit", "支出"},   {"payee", "人员"},  {"balance", "余额"},  {"trannum", "交易方式"}, {"tranplace", "地点"},
    {"trantag", "标签"},  {"comment", "备注"}, {"relateacct", "对方帐户"},
};

// Positions differ from the ordinary list: row 3 is 日期 there and 证券代码 here. A template's ISSECU
// flag therefore has to be in force before FillMatchGrid builds the rows its entries are laid on.
const TTarget kSecuTargets[] = {
    {"acct", "帐户"},   {"trandate", "日期"},   {"secuid", "证券代码"}, {"secuname", "证券名称"},
    {"price", "价格"},  {"quantity", "数量"},   {"fee", "费用"},       {"amount", "金额"},
    {"payee", "人员"},  {"trantag", "标签"},    {"comment", "备注"},   {"relateacct", "对方帐户"},
};

enum TKeywordMode { kmBoth, kmOrdinary, kmSecu };

struct TKeywords
{
    // Has to equal a Label of the target tables character for character, since AutoMatchFields
    // looks its row up by this text in column 0 of the match grid.
    const char *Label;
    TKeywordMode Mode;
    // Tried in order, and the first word found in a column title ends the search, so the more
    // specific words stand first.
    std::initializer_list<const char *> Words;
};

// With columns 价格 and 成交均价, the price entry finds nothing for 成交价格, then takes 成交均价. The plain 价格
// column is not reached, because its word stands last in the list.
const TKeywords kKeywords[] = {
    {"帐户", kmBoth, {"帐户", "账户"}},
    {"日期", kmBoth, {"日期"}},
    {"证券代码", kmSecu, {"代码"}},
    {"证券名称", kmSecu, {"名称"}},
    {"价格", kmSecu, {"成交价格", "成交均价", "净值", "价格"}},
    {"数量", kmSecu, {"成交数量", "数量"}},
    {"费用", kmSecu, {"费用"}},
    {"金额", kmSecu, {"金额"}},
    {"收支类别", kmOrdinary, {"类别", "科目", "分类", "收支种类"}},
    {"币种", kmOrdinary, {"币种"}},
    {"收入", kmOrdinary, {"收入", "存"}},
    {"支出", kmOrdinary, {"支出", "取"}},
    {"余额", kmOrdinary, {"余额"}},
    {"人员", kmBoth, {"人"}},
    {"备注", kmBoth, {"摘要", "备注", "说明"}},
    {"对方帐户", kmBoth, {"对方账户", "对方帐户"}},
};

// What the match grid shows for a field name: the house spelling.
QString ShownLabel(const QString &label)
{
    return QString(label).replace(QChar(0x5E10), QChar(0x8D26));
}

// Expects the upper-case suffix with its dot, as LoadDataSource builds it. CSV is left out
// although it is read through TVtSheetFile too, so callers that want it must name it.
bool IsSpreadsheet(const QString &type)
{
    return type == QLatin1String(".XLS") || type == QLatin1String(".XLSX");
}

} // namespace

// Cuts one text line at each delimiter and cleans every field. An empty line gives no fields, a
// gap between two delimiters gives an empty one, and a delimiter at the very end adds none: "a,,c"
// becomes a, empty, c, while "a,b," becomes a, b.
QStringList VtCommSplitLine(const QString &line, QChar delimiter, QChar quote)
{
    QStringList fields;
    const QString text = line.trimmed();
    if (text.isEmpty())
        return fields;
    auto take = [&](QString field) {
        field = field.trimmed();
        // A space as quote means no quote character, the value ReadSplitChoice sets by default.
        // Otherwise one quote is taken off each end, and the second trim removes blanks that stood
        // inside the quotes.
        if (quote != QLatin1Char(' ')) {
            if (field.startsWith(quote))
                field.remove(0, 1);
            if (field.endsWith(quote))
                field.chop(1);
        }
        fields << field.trimmed();
    };
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == delimiter) {
            take(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last field has no delimiter after it, so the loop leaves it for here.
    if (start < text.size())
        take(text.mid(start));
    return fields;
}

// Reverses VtCommJoinRuleText. The stored text starts with a bar, so part 0 is empty and the cells
// begin at part 1. Bars from the fourth on belong to the result: "|a|b|c|d|e" gives a, b, c and
// "d|e". A short text yields empty cells, so there are four strings whatever the input and callers
// can index them without a check.
QStringList VtCommSplitRuleText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    return {parts.value(1), parts.value(2), parts.value(3), parts.mid(4).join(QLatin1Char('|'))};
}

// The leading bar is part of the format. Without it VtCommSplitRuleText, which skips part 0, would
// lose the source and shift the other cells.
QString VtCommJoinRuleText(const TCommRule &rule)
{
    return QLatin1Char('|') + rule.Source + QLatin1Char('|') + rule.Condition + QLatin1Char('|') + rule.Keyword
           + QLatin1Char('|') + rule.Result;
}

// --- 选择数据 ---------------------------------------------------------------------

void TCommImportForm::BrowseFile()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("所有支持文件 (*.xls *.xlsx *.csv *.txt *.XLS *.XLSX *.CSV *.TXT)"),
                           QStringLiteral("CSV（逗号分隔） (*.csv *.CSV)"), QStringLiteral("文本 (*.txt *.TXT)"),
                           QStringLiteral("Excel (*.xls *.xlsx *.XLS *.XLSX)")});
    if (VtExecModal(dialog) != QDialog::Accepted)
        return;
    // A cancelled dialog or a choice that is not an existing file leaves the name already in the
    // box.
    const QString file = dialog.selectedFiles().value(0);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        vclfilename->setText(file);
}

void TCommImportForm::PasteClipboard()
{
    MemoPaste->clear();
    MemoPaste->setPlainText(QApplication::clipboard()->text());
}

void TCommImportForm::FillTemplateList()
{
    vcltemplate->clear();
    // Entry 0 stands for no template and carries an empty path. TemplateChosen relies on that
    // position when it drops the loaded template.
    vcltemplate->addItem(QStringLiteral("（不使用导入方案）"), QString());
    const TCommTemplateFolders folders = VtCommTemplateFolders();
    for (const QString &folder : {folders.Program, folders.Data}) {
        if (!QFileInfo(folder).isDir())
            continue;
        QStringList found;
        QDirIterator it(folder, {QStringLiteral("*.cit"), QStringLiteral("*.CIT")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        // QDirIterator promises no order, so the paths are sorted to keep the list the same from
        // one opening to the next.
        found.sort();
        for (const QString &path : found) {
            // A program template with a copy in the data folder is listed once,
            // by the copy that holds its last date range.
            if (folder == folders.Program
                && QFileInfo::exists(folders.Data + QDir(folders.Program).relativeFilePath(path)))
                continue;
            vcltemplate->addItem(QFileInfo(path).fileName(), path);
        }
    }
}

// Prefers the data folder's copy of a program template, found by swapping the folder prefix and
// keeping the rest of the path. LoadIni is set on return even when reading failed, so
// TemplateChosen can use it without a test.
void TCommImportForm::LoadTemplate(const QString &path)
{
    LoadIni.reset();
    // The newly chosen template's rules have not been put into the rule grids yet;
    // ApplyTemplateRules sets the flag again.
    FTemplateRulesApplied = false;
    const TCommTemplateFolders folders = VtCommTemplateFolders();
    QString file = path;
    if (file.startsWith(folders.Program)) {
        const QString copy = folders.Data + file.mid(folders.Program.size());
        if (QFileInfo::exists(copy))
            file = copy;
    }
    // Holds the file really read, the copy if there is one. WriteTemplateDates compares its target
    // with this path to decide whether the whole content must be written or just the dates.
    FTemplatePath = file;
    try {
        LoadIni = std::make_unique<TVtIniFile>(file, TVtIniEncoding::GB18030);
    } catch (const std::exception &) {
        // An unreadable template is an empty one: every key at its default.
        LoadIni = std::make_unique<TVtIniFile>(QString(), TVtIniEncoding::GB18030);
    }
}

void TCommImportForm::TemplateChosen()
{
    if (vcltemplate->currentIndex() <= 0) {
        LoadIni.reset();
        FTemplatePath.clear();
        lbltemplatehint->setVisible(false);
        return;
    }
    LoadTemplate(vcltemplate->currentData().toString());
    // Set as soon as the template is chosen, because the account check and the list of match
    // fields both depend on this box.
    cbxissecu->setChecked(LoadIni->ReadBool(kMode, QStringLiteral("ISSECU"), false));
    QString hint;
    if (LoadIni->ValueExists(kDateRange, QStringLiteral("LASTDATE")))
        hint += QStringLiteral("上次进行导入时间：") + LoadIni->ReadString(kDateRange, QStringLiteral("LASTDATE"), QString())
                + QStringLiteral("。");
    if (LoadIni->ValueExists(kDateRange, QStringLiteral("ENDDATE"))) {
        // Day number 0 serves as "no date", so an ENDDATE key without a usable value that falls
        // back to it leaves the date range as it was.
        const TDateTime none = TDateTime::FromDayNumber(0);
        const TDateTime end = LoadIni->ReadDateTime(kDateRange, QStringLiteral("ENDDATE"), none).DateOnly();
        if (end.DayNumber() != 0) {
            hint += QStringLiteral("导入的流水截止日期：") + end.ToDateText() + QStringLiteral("。");
            rbtpartdate->setChecked(true);
            // Continues where the last import stopped: an end date of 31 March proposes 1 April up
            // to today, so no day is taken twice.
            vclfromdate->SetDate(end.AddDays(1));
            vclenddate->SetDate(TDateTime::Today());
        }
    }
    lbltemplatehint->setText(hint);
    lbltemplatehint->setVisible(!hint.isEmpty());
}

// Asks just that there is a file name or some pasted text. Which of the two is used is settled in
// LoadDataSource.
bool TCommImportForm::CheckDataSource()
{
    if (vclfilename->text().isEmpty() && MemoPaste->toPlainText().isEmpty()) {
        HintError(vclfilename, QStringLiteral("请选择数据源！"));
        return false;
    }
    return true;
}

// Reads the source into the preview grid and then locates its header and data rows. Workbooks and
// CSV files go through TVtSheetFile into FSheets; other files and pasted text become lines in
// TXTList that are split by the chosen delimiter. A failure is shown at the file box and returns
// false, so the wizard can stay on its step.
bool TCommImportForm::LoadDataSource()
{
    const QString pasted = MemoPaste->toPlainText();
    // Pasted text wins over a file name once it has 11 characters or more; with 10 or fewer the
    // file is read.
    const bool usePaste = pasted.size() > 10;
    if (!usePaste && vclfilename->text().isEmpty()) {
        HintError(vclfilename, QStringLiteral("请选择要导入的文件！"));
        return false;
    }
    // Stays empty for workbooks and CSV files, and ReSplitText takes that as the sign that there
    // is no text to split.
    TXTList.clear();
    if (usePaste) {
        // A type of its own for pasted text, with no file behind it. ApplyTemplatePreview tests
        // for it to split again at once.
        FileType = QStringLiteral(".MEM");
        FileName.clear();
    } else {
        FileName = vclfilename->text();
        FileType = QLatin1Char('.') + QFileInfo(FileName).suffix().toUpper();
    }
    try {
        // Sheets of an earlier source go before anything is read, so a failed load can't leave
        // them selectable.
        FSheets.clear();
        FSheetNames.clear();
        vclsheet->clear();
        pnlsheet->setVisible(false);
        if (IsSpreadsheet(FileType) || FileType == QLatin1String(".CSV")) {
            TVtSheetFile sheet;
            const bool ok = FileType == QLatin1String(".CSV") ? sheet.LoadCsvFile(FileName) : sheet.LoadFromFile(FileName);
            if (!ok) {
                HintError(vclfilename, sheet.ErrorText());
                return false;
            }
            // Index of the first sheet in which a cell reads as a date, -1 while none has. Later
            // sheets don't change it: with dates on sheets 1 and 2 it stays 1.
            int dated = -1;
            for (int s = 0; s < sheet.SheetCount(); ++s) {
                QList<QStringList> sheetRows;
                for (int r = 1; r <= sheet.RowCount(s); ++r) {
                    QStringList cells;
                    for (int c = 1; c <= sheet.ColCount(s); ++c) {
                        cells << sheet.Cell(s, r, c);
                        if (dated < 0 && vtcomm::CommDate(cells.constLast()))
                            dated = s;
                    }
                    sheetRows << cells;
                }
                FSheets << sheetRows;
                FSheetNames << sheet.SheetName(s);
            }
            pnldelimited->setVisible(false);
            if (FSheets.size() > 1) {
                vclsheet->addItems(FSheetNames);
                pnlsheet->setVisible(true);
            }
            // A statement behind a cover sheet: the first sheet with dated lines.
            ShowSheet(qMax(dated, 0));
            return true;
        } else {
            QString text = pasted;
            if (!usePaste) {
                QString error;
                // Decoding can fail without throwing, so the empty result is reported here with
                // the file name; exceptions go to the catch below.
                const std::optional<QString> decoded = VtDecodeText(VtReadExchangeFile(FileName), &error);
                if (!decoded) {
                    HintError(vclfilename, FileName + QStringLiteral("：") + error);
                    return false;
                }
                text = *decoded;
            }
            // The pair is replaced first. Were a lone carriage return handled before it, each
            // Windows line end would turn into two breaks and leave an empty row between lines.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            TXTList = text.split(QLatin1Char('\n'));
            // A final line break leaves one empty piece after the split, which would show as an
            // empty last row.
            if (!TXTList.isEmpty() && TXTList.last().isEmpty())
                TXTList.removeLast();
            pnldelimited->setVisible(true);
            // Has to come before the split, because SplitTextLines works with the DelimitedChar
            // and QuoteChar it sets.
            ReadSplitChoice();
            SplitTextLines();
        }
    } catch (const std::exception &e) {
        HintError(vclfilename, VtExceptionMessage(e));
        return false;
    }
    FindRows();
    return true;
}

// The order matters. The find steps put row numbers into the boxes, MarkHeaderRow may then move
// the first data row, and MarkDataRows reads the final values to shade the range. Shading earlier
// would colour a range that the header step still changes.
void TCommImportForm::FindRows()
{
    FindLastDataRow();
    FindFirstDataRow();
    CleanCells();
    MarkHeaderRow();
    MarkDataRows();
}

// Puts one sheet of the workbook into the preview and finds its rows anew. The grid is refilled
// from FSheets, so rows deleted from the preview come back when their sheet is shown again.
void TCommImportForm::ShowSheet(int index)
{
    // An index outside the loaded sheets, -1 included, empties the preview instead of reading past
    // the list.
    if (index < 0 || index >= FSheets.size()) {
        PrepareGridPreview({});
        FindRows();
        return;
    }
    // The combo box is filled just for workbooks with more than one sheet; with a single sheet it
    // has no entry to select.
    if (vclsheet->count() > index)
        vclsheet->setCurrentIndex(index);
    if (FSheets.size() > 1) {
        QStringList others = FSheetNames;
        others.removeAt(index);
        lblsheethint->setText(QStringLiteral("工作簿共有%1个工作表，其它工作表：").arg(FSheets.size())
                              + others.join(QStringLiteral("、")));
    }
    PrepareGridPreview(FSheets.at(index));
    UpdateRowLimits();
    // Starts from the sheet's last row. FindLastDataRow leaves the box alone when it finds no
    // date, so a workbook sheet without dates keeps all its rows up to the end.
    if (IsSpreadsheet(FileType))
        vcldataendrow->setValue(GridPreview->RowCount() - 1);
    FindRows();
}

// --- 识别数据 ---------------------------------------------------------------------

void TCommImportForm::PrepareGridPreview(const QList<QStringList> &rows)
{
    // Rows may differ in length, so the widest one sets the column count; shorter rows leave their
    // last cells unfilled.
    int cols = 0;
    for (const QStringList &row : rows)
        cols = qMax(cols, int(row.size()));
    GridPreview->ClearRows();
    GridPreview->SetColCount(cols + 1);
    QStringList headers{QString()};
    for (int c = 1; c <= cols; ++c)
        headers << QStringLiteral("列") + QString::number(c);
    GridPreview->SetHeaders(headers);
    GridPreview->SetRowCount(int(rows.size()) + 1);
    for (int r = 1; r <= rows.size(); ++r) {
        GridPreview->SetCells(0, r, QString::number(r));
        GridPreview->AddCheckBox(0, r, false);
        const QStringList &row = rows.at(r - 1);
        for (int c = 0; c < row.size(); ++c)
            GridPreview->SetCells(c + 1, r, row.at(c));
    }
    GridPreview->resizeColumnsToContents();
    // Keeps a narrow column readable and stops one long remark from pushing the others out of
    // view: 20 becomes 48, 900 becomes 260.
    for (int c = 1; c < GridPreview->ColCount(); ++c)
        GridPreview->SetColWidths(c, qBound(48, GridPreview->ColWidths(c), 260));
    UpdateRowLimits();
}

void TCommImportForm::SplitTextLines()
{
    QList<QStringList> rows;
    for (const QString &line : TXTList)
        rows << VtCommSplitLine(line, DelimitedChar, QuoteChar);
    PrepareGridPreview(rows);
}

void TCommImportForm::UpdateRowLimits()
{
    // Row 0 holds titles, so a grid of 41 rows allows 1 to 40. An empty preview still allows 1,
    // which keeps the limit from dropping to the title row.
    const int last = qMax(1, GridPreview->RowCount() - 1);
    vcldatafromrow->setMaximum(last);
    vcldataendrow->setMaximum(last);
}

bool TCommImportForm::CellHasDate(int col, int row) const
{
    const QString cell = GridPreview->Cells(col, row).trimmed();
    // An account or card number is no date, however its digits fall.
    return !cell.isEmpty() && vtcomm::CommDate(cell).has_value();
}

bool TCommImportForm::RowHasDate(int row) const
{
    // Column 0 is skipped because it holds the row number, not a cell of the source.
    for (int c = 1; c < GridPreview->ColCount(); ++c)
        if (CellHasDate(c, row))
            return true;
    return false;
}

void TCommImportForm::FindLastDataRow()
{
    // A statement's dates stand in one column, the first dated one of its
    // first line: the last line is the last row dated there, so a totals row
    // or a print date below the table is no line.
    int column = -1;
    // Both loop conditions test the column, so the search ends at the first dated cell, going row
    // by row and left to right. If that is column 2, a print date in column 5 of the footer no
    // longer counts.
    for (int r = 1; r < GridPreview->RowCount() && column < 0; ++r)
        for (int c = 1; c < GridPreview->ColCount() && column < 0; ++c)
            if (CellHasDate(c, r))
                column = c;
    // Without a dated cell there is nothing to go by, and the end row stays as it was set before.
    if (column < 0)
        return;
    for (int r = GridPreview->RowCount() - 1; r >= 1; --r)
        if (CellHasDate(column, r)) {
            vcldataendrow->setValue(r);
            return;
        }
}

// Takes the first row with a date in any column as the start. Only the row directly above is
// considered as a header, and only if one of its cells contains 日期; otherwise the header boxes
// stay untouched. With the first date in row 5 and such a title in row 4, the header becomes 4 and
// the data start 5.
void TCommImportForm::FindFirstDataRow()
{
    for (int r = 1; r < GridPreview->RowCount(); ++r) {
        if (!RowHasDate(r))
            continue;
        vcldatafromrow->setValue(r);
        if (r > 1) {
            for (int c = 1; c < GridPreview->ColCount(); ++c)
                if (GridPreview->Cells(c, r - 1).contains(QStringLiteral("日期"))) {
                    vclHeadRowNo->setValue(r - 1);
                    cbxhasHeader->setChecked(true);
                    // The header moves the first data row to the row after it.
                    vcldatafromrow->setValue(r);
                    break;
                }
        }
        return;
    }
}

// Empties cells holding just a dash, double dash, slash or backslash, and trims the rest. The
// header row is cleaned too, so the titles SourceNames returns, which CheckMatch compares exactly,
// carry no blanks at their ends.
void TCommImportForm::CleanCells()
{
    for (int r = 1; r < GridPreview->RowCount(); ++r)
        for (int c = 1; c < GridPreview->ColCount(); ++c) {
            const QString cell = GridPreview->Cells(c, r);
            const QString trimmed = cell.trimmed();
            if (trimmed == QLatin1String("--") || trimmed == QLatin1String("-") || trimmed == QLatin1String("/")
                || trimmed == QLatin1String("\\"))
                GridPreview->SetCells(c, r, QString());
            else if (trimmed != cell)
                GridPreview->SetCells(c, r, trimmed);
        }
}

void TCommImportForm::ReadSplitChoice()
{
    const int delimiter = DelimitedGroup->checkedId();
    // The numbers are the button ids, which templates store under DELIMITED. Tab is the default
    // and so covers id 0 and also -1, which QButtonGroup returns when no button is checked.
    // "Other" with an empty box falls back to a space.
    switch (delimiter) {
    case 1: DelimitedChar = QLatin1Char(';'); break;
    case 2: DelimitedChar = QLatin1Char(','); break;
    case 3: DelimitedChar = QLatin1Char(' '); break;
    case 4: DelimitedChar = vclotherdelimited->text().isEmpty() ? QLatin1Char(' ') : vclotherdelimited->text().at(0); break;
    default: DelimitedChar = QLatin1Char('\t'); break;
    }
    switch (vclquotechar->currentIndex()) {
    case 1: QuoteChar = QLatin1Char('\''); break;
    case 2: QuoteChar = QLatin1Char('"'); break;
    default: QuoteChar = QLatin1Char(' '); break;
    }
}

// Rebuilds the preview from TXTList with the current delimiter and quote, then finds the rows
// again. Rows deleted from the preview return, since the deletion touches the grid and not the
// list.
void TCommImportForm::ReSplitText()
{
    ReadSplitChoice();
    if (TXTList.isEmpty())
        return;
    SplitTextLines();
    FindLastDataRow();
    FindFirstDataRow();
    CleanCells();
    MarkHeaderRow();
    MarkDataRows();
}

// Takes over the header choice, shows it in bold and moves the first data row to the one below:
// header 3 gives data from 4. It overwrites vcldatafromrow, so callers that want another start set
// it afterwards, and MarkDataRows has to follow.
void TCommImportForm::MarkHeaderRow()
{
    HasHeader = cbxhasHeader->isChecked();
    HeaderRow = vclHeadRowNo->value();
    // Visits all rows rather than just the new header, so that the previous one loses its bold
    // type.
    for (int r = 1; r < GridPreview->RowCount(); ++r)
        for (int c = 0; c < GridPreview->ColCount(); ++c)
            GridPreview->SetCellBold(c, r, HasHeader && r == HeaderRow);
    if (HasHeader)
        vcldatafromrow->setValue(HeaderRow + 1);
}

// Copies the range from the boxes into DataFromRow and DataEndRow and shades it, both ends
// included. Rows outside get an invalid QColor, which takes away the shade of an earlier range.
void TCommImportForm::MarkDataRows()
{
    DataFromRow = vcldatafromrow->value();
    DataEndRow = vcldataendrow->value();
    const QColor shade(VtThemeColor::ImportRange);
    for (int r = 1; r < GridPreview->RowCount(); ++r) {
        const bool inRange = r >= DataFromRow && r <= DataEndRow;
        for (int c = 0; c < GridPreview->ColCount(); ++c)
            GridPreview->SetCellColor(c, r, inRange ? shade : QColor());
    }
}

void TCommImportForm::SetAllPreviewChecks(bool checked)
{
    for (int r = 1; r < GridPreview->RowCount(); ++r)
        GridPreview->SetCheckBoxState(0, r, checked);
}

void TCommImportForm::DeleteCheckedPreviewRows()
{
    // Runs from the bottom up: removing a row shifts those below it, and going downwards would
    // skip the row that moves into the gap.
    for (int r = GridPreview->RowCount() - 1; r >= 1; --r) {
        bool checked = false;
        if (GridPreview->GetCheckBoxState(0, r, checked) && checked)
            GridPreview->RemoveRows(r, 1);
    }
    // The numbers in column 0 must equal the grid rows again, because the header and range boxes
    // refer to rows by them.
    for (int r = 1; r < GridPreview->RowCount(); ++r)
        GridPreview->SetCells(0, r, QString::number(r));
    UpdateRowLimits();
    MarkHeaderRow();
    MarkDataRows();
}

// The account must suit the kind of import: type 20 or 21 when securities are imported, otherwise
// one that IsCashAccount accepts. Each refusal shows its hint at the account box.
bool TCommImportForm::CheckDefaultAccount()
{
    if (!CheckTypedFields())
        return false;
    TGlobalObject *global = VtGlobalObject();
    const int id = vclinaccount->Value().toInt();
    // Type 0 stands for "no account" and also covers a null global object. The test for 0 further
    // down therefore guards the dereference in the cash account check.
    const int type = global && id > 0 ? AcctList(*global)->GetAcctType(id) : 0;
    if (cbxissecu->isChecked()) {
        if (type != 20 && type != 21) {
            HintError(vclinaccount, QStringLiteral("请选择证券账户！"));
            return false;
        }
        return true;
    }
    if (type == 0) {
        HintError(vclinaccount, QStringLiteral("请选择默认账户！"));
        return false;
    }
    if (!AcctList(*global)->IsCashAccount(id)) {
        HintError(vclinaccount, QStringLiteral("请选择资金账户！"));
        return false;
    }
    return true;
}

// --- 匹配字段 ---------------------------------------------------------------------

QStringList TCommImportForm::SourceNames() const
{
    QStringList names;
    for (int c = 1; c < GridPreview->ColCount(); ++c)
        names << (cbxhasHeader->isChecked() && vclHeadRowNo->value() < GridPreview->RowCount()
                      ? GridPreview->Cells(c, vclHeadRowNo->value())
                      : QStringLiteral("列") + QString::number(c));
    return names;
}

bool TCommImportForm::FillMatchGrid()
{
    const bool secu = cbxissecu->isChecked();
    GridMatch->ClearRows();
    QList<TTarget> targets;
    if (secu)
        targets = QList<TTarget>(std::begin(kSecuTargets), std::end(kSecuTargets));
    else
        targets = QList<TTarget>(std::begin(kOrdinaryTargets), std::end(kOrdinaryTargets));
    GridMatch->SetRowCount(int(targets.size()) + 1);
    for (int r = 1; r <= targets.size(); ++r) {
        // Column 0 carries the label used for lookups and templates, column 1 the spelling shown
        // to the user; column 2 takes the source field or formula.
        GridMatch->SetCells(0, r, QString::fromUtf8(targets.at(r - 1).Label));
        GridMatch->SetCells(1, r, ShownLabel(QString::fromUtf8(targets.at(r - 1).Label)));
    }
    FSourceNames = QStringList{QString()} + SourceNames();
    TVtGridEditLink::SetColumnEditable(GridMatch, 2, 1, GridMatch->RowCount() - 1, true);
    MatchButtons->SetButtonRow(1);
    // Comes last because it finds its rows through the labels in column 0.
    AutoMatchFields();
    return true;
}

// Proposes a source column for each target by searching the titles for keywords. In ordinary
// imports it then settles income and expense, which statements often keep in one amount column;
// there VtCommProposeAmounts supplies both cells and the note shown under the grid.
void TCommImportForm::AutoMatchFields()
{
    const bool secu = cbxissecu->isChecked();
    const QStringList names = SourceNames();
    auto rowOf = [this](const QString &label) {
        for (int r = 1; r < GridMatch->RowCount(); ++r)
            if (GridMatch->Cells(0, r) == label)
                return r;
        return -1;
    };
    for (const TKeywords &entry : kKeywords) {
        if ((entry.Mode == kmSecu && !secu) || (entry.Mode == kmOrdinary && secu))
            continue;
        const QString label = QString::fromUtf8(entry.Label);
        const int row = rowOf(label);
        if (row < 0)
            continue;
        QString found;
        for (const char *word : entry.Words) {
            // All titles are tried for one word before the next word gets its turn, so the order
            // of words outranks the order of columns.
            for (const QString &name : names)
                if (name.contains(QString::fromUtf8(word))) {
                    found = name;
                    break;
                }
            if (!found.isEmpty())
                break;
        }
        if (found.isEmpty())
            continue;
        // A title such as 帐户余额 contains the account keyword but names a balance, so the account
        // row is left empty.
        if (label == QStringLiteral("帐户") && found.contains(QStringLiteral("余额")))
            continue;
        GridMatch->SetCells(2, row, found);
    }
    lblmatchhint->clear();
    lblmatchhint->setVisible(false);
    if (secu)
        return;
    const int incomeRow = rowOf(QStringLiteral("收入"));
    const int expenseRow = rowOf(QStringLiteral("支出"));
    const QString income = GridMatch->Cells(2, incomeRow);
    const QString expense = GridMatch->Cells(2, expenseRow);
    // Two columns of their own, or one side alone, say the sides themselves.
    if (income != expense)
        return;
    // One column for both, or none for either: whether it can say each
    // line's side is read from the lines themselves.
    int amount = income.isEmpty() ? -1 : int(names.indexOf(income));
    for (int c = 0; c < names.size() && amount < 0 && income.isEmpty(); ++c)
        if (names.at(c).contains(QStringLiteral("金额")))
            amount = c;
    const TCommAmountProposal proposal = VtCommProposeAmounts(Preview(), names, amount);
    GridMatch->SetCells(2, incomeRow, proposal.Income);
    GridMatch->SetCells(2, expenseRow, proposal.Expense);
    lblmatchhint->setText(proposal.Note);
    // The hint is styled as a warning only when the proposal leaves the decision to the user;
    // otherwise the empty role clears an earlier warning.
    VtSetTextRole(lblmatchhint, proposal.LeftToUser ? QStringLiteral("warning") : QString());
    lblmatchhint->setVisible(true);
}

void TCommImportForm::DefineFormula(int row)
{
    if (row < 1 || row >= GridMatch->RowCount())
        return;
    // The preview's number column is subtracted, so the dialog is given the count of source
    // columns. An empty result leaves the cell as it was.
    const QString formula = ShowFormulaDlg(GridPreview->ColCount() - 1);
    if (formula.isEmpty())
        return;
    // A source cell holds one line (templates store it as one value).
    QString oneLine = formula;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The braces tell a formula from a column name: CheckMatch decides by the first character, and
    // TestFormula takes both braces off again.
    GridMatch->SetCells(2, row, QLatin1Char('{') + oneLine + QLatin1Char('}'));
}

// Expects the text with its braces and tests what lies between: {[列3]} has 6 characters, so the 4
// from position 1 are passed on. Fewer than two characters cannot hold a pair of braces.
bool TCommImportForm::TestFormula(const QString &source) const
{
    if (source.size() < 2)
        return false;
    return TVtFormula::Test(source.mid(1, source.size() - 2), true, GridPreview->ColCount() - 1);
}

bool TCommImportForm::CheckMatch()
{
    // An open cell editor gives its text back first.
    GridMatch->setFocus();
    const QStringList names = SourceNames();
    int filled = 0;
    for (int r = 1; r < GridMatch->RowCount(); ++r)
        if (!GridMatch->Cells(2, r).isEmpty())
            ++filled;
    // Counts filled rows whatever their content; whether each one is valid is checked next.
    if (filled < 2) {
        HintError(GridMatch, QStringLiteral("您应该至少选择两项导入字段！"));
        return false;
    }
    for (int r = 1; r < GridMatch->RowCount(); ++r) {
        const QString source = GridMatch->Cells(2, r);
        if (source.isEmpty())
            continue;
        // A plain entry must equal a current column title exactly. A template made for another
        // layout is caught here, since ApplyTemplateMatch copies its values unchecked.
        const bool ok = source.startsWith(QLatin1Char('{')) ? TestFormula(source) : names.contains(source);
        if (!ok) {
            HintError(GridMatch, QStringLiteral("第") + QString::number(r) + QStringLiteral("行源表字段：") + source
                                     + QStringLiteral("错误！"));
            return false;
        }
    }
    return true;
}

// Returns one entry per target in grid order, with an empty source for fields left unmatched,
// keyed by the label in column 0 and not by the spelling shown.
QList<TCommMatch> TCommImportForm::Match() const
{
    QList<TCommMatch> match;
    for (int r = 1; r < GridMatch->RowCount(); ++r)
        match << TCommMatch{GridMatch->Cells(0, r), GridMatch->Cells(2, r)};
    return match;
}

TCommPreview TCommImportForm::Preview() const
{
    // The source columns only: the grid's column 0 holds the row numbers,
    // and a formula's [列n] is the n-th source cell.
    TCommPreview preview;
    QStringList titles;
    for (int c = 1; c < GridPreview->ColCount(); ++c)
        titles << GridPreview->Cells(c, 0);
    // The titles take index 0, so an index into Rows is the same number as the grid row, and the
    // three row numbers below can be used on it directly.
    preview.Rows << titles;
    for (int r = 1; r < GridPreview->RowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < GridPreview->ColCount(); ++c)
            cells << GridPreview->Cells(c, r);
        preview.Rows << cells;
    }
    // 0 means no header; it can't be mistaken for a source row because those start at 1.
    preview.HeaderRow = cbxhasHeader->isChecked() ? vclHeadRowNo->value() : 0;
    preview.DataFromRow = vcldatafromrow->value();
    preview.DataEndRow = qMin(vcldataendrow->value(), GridPreview->RowCount() - 1);
    return preview;
}

// --- templates --------------------------------------------------------------------

void TCommImportForm::ApplyTemplatePreview()
{
    if (!LoadIni)
        return;
    // The value comes from a file anyone can edit. Bounding it to the ids 0 to 4 keeps button()
    // from returning null for an unknown id.
    const int delimiter = qBound(0, LoadIni->ReadInteger(kPreview, QStringLiteral("DELIMITED"), 0), 4);
    DelimitedGroup->button(delimiter)->setChecked(true);
    vclotherdelimited->setText(LoadIni->ReadString(kPreview, QStringLiteral("OTHERDELIMITED"), QString()).left(1));
    const int quote = qBound(0, LoadIni->ReadInteger(kPreview, QStringLiteral("QUOTECHARINDEX"), 0), 2);
    vclquotechar->setCurrentIndex(quote);
    // Pasted text splits again at once; a file only when the template names
    // a quote character. The template's rows then win over the ones found.
    if (FileType == QLatin1String(".MEM") || quote != 0)
        ReSplitText();
    cbxhasHeader->setChecked(LoadIni->ReadBool(kPreview, QStringLiteral("HASHEADER"), false));
    vclHeadRowNo->setValue(LoadIni->ReadInteger(kPreview, QStringLiteral("HEADERROWNO"), 1));
    // Must run before DATAFROMROW is set, because it moves the start to the row below the header.
    // With HEADERROWNO 3 and DATAFROMROW 6 the box goes to 4 here and then to 6. The end row isn't
    // stored in templates, so the one found in the source stays.
    MarkHeaderRow();
    vcldatafromrow->setValue(LoadIni->ReadInteger(kPreview, QStringLiteral("DATAFROMROW"), 2));
    MarkDataRows();
}

void TCommImportForm::ApplyTemplateMatch()
{
    if (!LoadIni)
        return;
    // By position: the n-th entry fills match row n whatever its key says.
    // What the match step proposed is the template's to say now.
    lblmatchhint->clear();
    lblmatchhint->setVisible(false);
    const QStringList keys = LoadIni->ReadSection(kMatch);
    // Entry i goes to row i + 1, as row 0 is the title. Entries beyond the last match row are
    // ignored.
    for (int i = 0; i < keys.size() && i + 1 < GridMatch->RowCount(); ++i) {
        const QString value = LoadIni->ReadString(kMatch, keys.at(i), QString());
        // An empty entry doesn't clear the cell, so a column proposed by AutoMatchFields survives
        // where the template names none.
        if (!value.isEmpty())
            GridMatch->SetCells(2, i + 1, value);
    }
}

void TCommImportForm::ApplyTemplateRules()
{
    if (!LoadIni)
        return;
    VtGrid *grids[] = {GridTranTypeRule, GridTranCateRule, GridAcctRule, GridReplaceRule};
    for (int g = 0; g < 4; ++g) {
        const QString section = QString::fromLatin1(kRuleSections[g]);
        // Goes through the keys present instead of counting up, since SaveTemplate leaves gaps in
        // the numbers when it skips a row.
        for (const QString &key : LoadIni->ReadSection(section)) {
            const QStringList cells = VtCommSplitRuleText(LoadIni->ReadString(section, key, QString()));
            AddRuleRow(grids[g], TCommRule{cells.at(0), cells.at(1), cells.at(2), cells.at(3)});
        }
    }
    cbxnewcate->setChecked(LoadIni->ReadBool(kRule, QStringLiteral("NEWCATE"), false));
    FTemplateRulesApplied = true;
}

void TCommImportForm::ApplyTemplateMode()
{
    if (!LoadIni)
        return;
    // Bounded to the three button ids, so the lookup in the next line finds a button even if the
    // file holds another number.
    const int mode = qBound(0, LoadIni->ReadInteger(kMode, QStringLiteral("INMODE"), 0), 2);
    ModeGroup->button(mode)->setChecked(true);
}

// Writes the current choices of all steps as a template, replacing whatever the file held. Errors
// are shown here and reported as false, so callers need no message of their own.
bool TCommImportForm::SaveTemplate(const QString &fileName)
{
    try {
        TVtIniFile ini(fileName, TVtIniEncoding::GB18030);
        // Clears every section first; otherwise rules of a longer earlier version would stay
        // behind the new ones. The date range goes too, as nothing here writes it back.
        for (const QString &section : ini.ReadSections())
            ini.EraseSection(section);
        // No checked button gives -1, which is stored as 0, the tab.
        ini.WriteInteger(kPreview, QStringLiteral("DELIMITED"), qMax(0, DelimitedGroup->checkedId()));
        ini.WriteString(kPreview, QStringLiteral("OTHERDELIMITED"), vclotherdelimited->text());
        ini.WriteInteger(kPreview, QStringLiteral("QUOTECHARINDEX"), vclquotechar->currentIndex());
        ini.WriteBool(kPreview, QStringLiteral("HASHEADER"), cbxhasHeader->isChecked());
        ini.WriteInteger(kPreview, QStringLiteral("HEADERROWNO"), vclHeadRowNo->value());
        ini.WriteInteger(kPreview, QStringLiteral("DATAFROMROW"), vcldatafromrow->value());
        // Rows without a source are written as well: ApplyTemplateMatch counts entries, and a
        // skipped row would move all later ones up by one.
        for (int r = 1; r < GridMatch->RowCount(); ++r) {
            QString source = GridMatch->Cells(2, r);
            source.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            ini.WriteString(kMatch, GridMatch->Cells(0, r), source);
        }
        const VtGrid *grids[] = {GridTranTypeRule, GridTranCateRule, GridAcctRule, GridReplaceRule};
        for (int g = 0; g < 4; ++g) {
            const QString section = QString::fromLatin1(kRuleSections[g]);
            const QList<TCommRule> rules = RulesOf(grids[g]);
            for (int i = 0; i < rules.size(); ++i) {
                const TCommRule &rule = rules.at(i);
                // A rule row is kept when it can take part in a run.
                const bool complete = g == 3 ? !rule.Source.isEmpty() && !rule.Condition.isEmpty()
                                             : !rule.Source.isEmpty() && !rule.Condition.isEmpty()
                                                   && !rule.Keyword.isEmpty() && !rule.Result.isEmpty();
                if (!complete)
                    continue;
                TCommRule stored = rule;
                // An INI value ends with its line, so breaks inside a cell become spaces. The
                // change is made on a copy and the grid keeps its text.
                for (QString *cell : {&stored.Source, &stored.Condition, &stored.Keyword, &stored.Result})
                    cell->replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
                // Numbered by grid position: if the second of three rules is incomplete, the keys
                // are 1 and 3.
                ini.WriteString(section, QString::number(i + 1), VtCommJoinRuleText(stored));
            }
        }
        ini.WriteBool(kRule, QStringLiteral("NEWCATE"), cbxnewcate->isChecked());
        ini.WriteInteger(kMode, QStringLiteral("INMODE"), qMax(0, ModeGroup->checkedId()));
        ini.WriteBool(kMode, QStringLiteral("ISSECU"), cbxissecu->isChecked());
        ini.UpdateFile();
    } catch (const std::exception &e) {
        ShowMessageDlg(VtExceptionMessage(e), mtError, TMsgDlgButtons(mbOK));
        return false;
    }
    return true;
}

void TCommImportForm::SaveTemplateClicked()
{
    const QString folder = VtCommTemplateFolders().Data;
    // The folder may not exist before the first template is saved, and the dialog is to open in
    // it.
    QDir().mkpath(folder);
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("导入方案 (*.cit)"));
    dialog.setDefaultSuffix(QStringLiteral("cit"));
    dialog.setDirectory(folder);
    if (VtExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().value(0).isEmpty())
        return;
    QString file = dialog.selectedFiles().value(0);
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".cit");
    SaveTemplate(file);
}

// Records in the template how far this import went, which TemplateChosen reads next time to
// propose the following range. Nothing is written unless the import finished without failure and a
// template was in use.
void TCommImportForm::WriteTemplateDates()
{
    if (!FinishImport || FRunFailed || !LoadIni || FDatesWritten)
        return;
    // Set before the attempt, so a write that fails is reported once and not tried again on a
    // later call.
    FDatesWritten = true;
    const TCommTemplateFolders folders = VtCommTemplateFolders();
    QString target = FTemplatePath;
    // A template of the program folder is not ours to change: its dates go
    // into a copy in the data folder, which is found first next time.
    if (target.startsWith(folders.Program))
        target = folders.Data + target.mid(folders.Program.size());
    else if (target.isEmpty() || !QFileInfo(target).isWritable())
        target = folders.Data + QFileInfo(target).fileName();
    try {
        QDir().mkpath(QFileInfo(target).absolutePath());
        TVtIniFile out(target, TVtIniEncoding::GB18030);
        // A different target is made a full copy: old sections are dropped and every key of the
        // loaded template is carried over, so that it can stand in for the original. When the
        // target is the loaded file itself, only the date keys change.
        if (target != FTemplatePath) {
            for (const QString &section : out.ReadSections())
                out.EraseSection(section);
            for (const QString &section : LoadIni->ReadSections())
                for (const QString &key : LoadIni->ReadSection(section))
                    out.WriteString(section, key, LoadIni->ReadString(section, key, QString()));
        }
        // An import without a date range leaves FROMDATE and ENDDATE as the template had them;
        // just the day of the import is renewed.
        if (rbtpartdate->isChecked()) {
            out.WriteString(kDateRange, QStringLiteral("FROMDATE"), vclfromdate->Date().ToDateText());
            out.WriteString(kDateRange, QStringLiteral("ENDDATE"), vclenddate->Date().ToDateText());
        }
        out.WriteString(kDateRange, QStringLiteral("LASTDATE"), TDateTime::Today().ToDateText());
        out.UpdateFile();
    } catch (const std::exception &e) {
        ShowMessageDlg(VtExceptionMessage(e), mtError, TMsgDlgButtons(mbOK));
    }
}
