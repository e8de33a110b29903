/*
 * Builds the frame shared by report pages and runs the refresh that fills it. A page is activated,
 * prepared and refreshed; the refresh joins template and conditions into ReportSql and then fills
 * the sheet on top. The page's code asks for its rows through FReads, and when some have not been
 * read yet the same pass runs again after they arrive, so that code must bear being run more than
 * once for one refresh. Printing and exporting first finish a refresh still waiting, then narrow
 * the key columns to nothing, and give them their widths back afterwards.
 */
#include "ReportBasicFrm.h"

#include "GridPreview.h"
#include "VtBusyCursor.h"
#include "ModalFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtError.h"
#include "VtExcel.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPagedList.h"
#include "VtPrintPreview.h"
#include "VtReport.h"
#include "VtReportReads.h"
#include "VtScrolledPage.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"
#include "VtUiServices.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

Q_LOGGING_CATEGORY(lcReports, "vantrel.reports")

namespace {

// With a default action the button takes its text, icon and enabled state from the action and
// triggers it when clicked, so no connection is needed. A link that needs a caption of its own
// cannot be made this way.
QToolButton *TaskLink(QWidget *AParent, const QString &AName, QAction *AAction)
{
    auto *b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setDefaultAction(AAction);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QLabel *TaskGroup(QWidget *AParent, const QString &ACaption)
{
    auto *l = new QLabel(ACaption, AParent);
    VtSetTextRole(l, QStringLiteral("section"));
    return l;
}

// The action is owned by AOwner and also added to it, so a shortcut given to it later works on
// that widget. An empty icon name leaves the action without an icon.
QAction *NewAction(QWidget *AOwner, const QString &AName, const QString &ACaption, const QString &AIcon)
{
    auto *a = new QAction(ACaption, AOwner);
    a->setObjectName(AName);
    if (!AIcon.isEmpty())
        a->setIcon(VtIcon(AIcon));
    AOwner->addAction(a);
    return a;
}

// Turns Enter into a callback without subclassing the grid. It looks at key presses only; other
// events go on to the grid untouched.
class GridEnterFilter : public QObject
{
public:
    GridEnterFilter(QObject *AParent, std::function<void()> AOpen) : QObject(AParent), FOpen(std::move(AOpen)) {}

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad, so both have to be
        // tested.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        FOpen();
        // Swallows the key, so the grid does not act on the same press as well.
        return true;
    }

private:
    std::function<void()> FOpen;
};

} // namespace

void VtOnGridEnter(QWidget *AGrid, QObject *AOwner, std::function<void()> AOpen)
{
    // The filter is a child of AOwner, and Qt drops a destroyed filter from the grid by itself. Qt
    // asks the filter installed last first, so a second call for the same grid takes over: its
    // filter swallows Enter and the earlier AOpen no longer runs.
    AGrid->installEventFilter(new GridEnterFilter(AOwner, std::move(AOpen)));
}

// Builds the page from the outside in: the actions, the task panel on the left, then title, sheets
// and options on the right. The derived page is not constructed yet at this point, so nothing here
// may count on its overrides; they are first needed in ActivatePage.
TReportBasicForm::TReportBasicForm(QWidget *parent) : TCommPage(parent)
{
    TopicID = QStringLiteral("TReport");
    atprint = NewAction(this, QStringLiteral("atprint"), QStringLiteral("打印报表"), QStringLiteral("print"));
    atpagesetup = NewAction(this, QStringLiteral("atpagesetup"), QStringLiteral("页面设置"), QString());
    attocenter = NewAction(this, QStringLiteral("attocenter"), QStringLiteral("返回报表中心"), QStringLiteral("back"));
    atexport = NewAction(this, QStringLiteral("atexport"), QStringLiteral("报表导出"), QStringLiteral("export"));
    atreportoption = NewAction(this, QStringLiteral("atreportoption"), QStringLiteral("打印范围"), QStringLiteral("find"));
    connect(atprint, &QAction::triggered, this, &TReportBasicForm::atprintExecute);
    connect(atexport, &QAction::triggered, this, &TReportBasicForm::atexportExecute);
    connect(atreportoption, &QAction::triggered, this, &TReportBasicForm::atreportoptionExecute);
    connect(attocenter, &QAction::triggered, this, &TReportBasicForm::attocenterExecute);

    auto *root = new QHBoxLayout(pnlbackgroud);
    root->setContentsMargins(0, 0, 0, 0);

    // the task panel
    pnlcommleft = new QFrame(pnlbackgroud);
    pnlcommleft->setObjectName(QStringLiteral("pnlcommleft"));
    pnlcommleft->setFixedWidth(164);
    auto *tasks = new QVBoxLayout(pnlcommleft);
    tasks->addWidget(TaskGroup(pnlcommleft, QStringLiteral("通常任务")));
    // the filter link keeps its own caption, so it only triggers the action
    lblprintfw = new QToolButton(pnlcommleft);
    lblprintfw->setObjectName(QStringLiteral("lblprintfw"));
    lblprintfw->setAutoRaise(true);
    lblprintfw->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lblprintfw->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lblprintfw->setText(QStringLiteral("报表过滤"));
    lblprintfw->setIcon(atreportoption->icon());
    connect(lblprintfw, &QToolButton::clicked, atreportoption, &QAction::trigger);
    lblprint = TaskLink(pnlcommleft, QStringLiteral("lblprint"), atprint);
    tasks->addWidget(lblprintfw);
    tasks->addWidget(lblprint);
    tasks->addWidget(TaskGroup(pnlcommleft, QStringLiteral("其他任务")));
    lblexport = TaskLink(pnlcommleft, QStringLiteral("lblexport"), atexport);
    lbltocenter = TaskLink(pnlcommleft, QStringLiteral("lbltocenter"), attocenter);
    tasks->addWidget(lblexport);
    tasks->addWidget(lbltocenter);
    // An empty holder that a derived page reaches through TaskExtra and fills with its own links;
    // the stretch after it keeps the whole panel pushed to the top.
    FTaskExtra = new QWidget(pnlcommleft);
    FTaskExtra->setObjectName(QStringLiteral("pnltaskextra"));
    tasks->addWidget(FTaskExtra);
    tasks->addStretch(1);
    // The task panel scrolls up and down in a window lower than its rows.
    root->addWidget(VtNewPanelScroller(pnlbackgroud, pnlcommleft, QStringLiteral("pnlcommleftscroll")));

    // the client area
    auto *right = new QWidget(pnlbackgroud);
    right->setObjectName(QStringLiteral("pnlcommright"));
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    pnltop = new QFrame(right);
    pnltop->setObjectName(QStringLiteral("pnltop"));
    auto *topLayout = new QHBoxLayout(pnltop);
    lblreporttitle = new QLabel(QStringLiteral("报表名称"), pnltop);
    lblreporttitle->setObjectName(QStringLiteral("lblreporttitle"));
    VtSetTextRole(lblreporttitle, QStringLiteral("title"));
    FTopStrip = new QWidget(pnltop);
    FTopStrip->setObjectName(QStringLiteral("pnltopextra"));
    topLayout->addStretch(1);
    topLayout->addWidget(lblreporttitle);
    topLayout->addStretch(1);
    topLayout->addWidget(FTopStrip);
    rightLayout->addWidget(pnltop);

    pctreport = new QStackedWidget(right);
    pctreport->setObjectName(QStringLiteral("pctreport"));
    tstgrid = new QWidget(pctreport);
    tstgrid->setObjectName(QStringLiteral("tstgrid"));
    auto *gridLayout = new QVBoxLayout(tstgrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    GridReport = new VtGrid(tstgrid);
    GridReport->setObjectName(QStringLiteral("GridReport"));
    GridReport->SetSortOnHeaderClick(false);
    gridLayout->addWidget(GridReport);
    lblgridnote = new QLabel(tstgrid);
    lblgridnote->setObjectName(QStringLiteral("lblgridnote"));
    lblgridnote->setWordWrap(true);
    VtSetTextRole(lblgridnote, QStringLiteral("secondary"));
    lblgridnote->hide();
    gridLayout->addWidget(lblgridnote);
    // Enter on a row does what a double click does
    VtOnGridEnter(GridReport, this, [this] {
        // Row 0 is the heading and opens nothing. A grid with no current column reports a negative
        // one, which becomes column 0, so the handler of DblClickCell gets a usable cell.
        if (GridReport->Row() > 0)
            emit GridReport->DblClickCell(GridReport->Row(), std::max(GridReport->Col(), 0));
    });
    tstchart = new QWidget(pctreport);
    tstchart->setObjectName(QStringLiteral("tstchart"));
    pctreport->addWidget(tstgrid);
    pctreport->addWidget(tstchart);
    pctreport->setCurrentWidget(tstgrid);
    rightLayout->addWidget(pctreport, 1);

    pnloption = new QFrame(right);
    pnloption->setObjectName(QStringLiteral("pnloption"));
    auto *optionLayout = new QHBoxLayout(pnloption);
    FOptionStrip = new QWidget(pnloption);
    FOptionStrip->setObjectName(QStringLiteral("pnloptionextra"));
    optionLayout->addWidget(FOptionStrip, 1);
    vclredo = new QPushButton(VtIcon(QStringLiteral("refresh")), QStringLiteral("刷新报表"), pnloption);
    vclredo->setObjectName(QStringLiteral("vclredo"));
    optionLayout->addWidget(vclredo);
    rightLayout->addWidget(pnloption);
    root->addWidget(right, 1);

    connect(vclredo, &QPushButton::clicked, this, [this] { RefreshReport(); });
    // F5 refreshes the report as it refreshes the budget page.
    auto *refresh = new QAction(QStringLiteral("刷新报表"), this);
    refresh->setObjectName(QStringLiteral("atrefreshreport"));
    refresh->setShortcut(QKeySequence::Refresh);
    // The key works only while the focus is inside this page, so several report pages can each
    // have it without making the shortcut ambiguous.
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(refresh);
    // Goes through the button instead of calling RefreshReport, so the key does nothing while the
    // button is disabled.
    connect(refresh, &QAction::triggered, vclredo, &QPushButton::click);
    // Sets the properties and the pressed look of both the action and the link, so it has to come
    // after both were made.
    SetFilterImage(kReportFilterOffImage);

    FReads = new TVtReportReads(this);
    // Over the sheets while the report is worked out beside the window: the
    // rows of the report before are not this one's.
    FWaitingNote = new QLabel(TVtGridTotals::WaitingText(), pctreport);
    FWaitingNote->setObjectName(QStringLiteral("lblreportwaiting"));
    FWaitingNote->setAlignment(Qt::AlignCenter);
    FWaitingNote->setAutoFillBackground(true);
    FWaitingNote->setBackgroundRole(QPalette::Base);
    VtSetTextRole(FWaitingNote, QStringLiteral("secondary"));
    FWaitingNote->hide();
    // Installed last because the filter resizes FWaitingNote, which must exist by then.
    pctreport->installEventFilter(this);
}

TReportBasicForm::~TReportBasicForm()
{
    // The page's own parts are gone: nothing it read may come back to them.
    FReads->Cancel();
}

bool TReportBasicForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The note is a plain child of the stack and not one of its pages, so no layout sizes it; it
    // has to follow each resize by hand to keep covering the sheets.
    if (AWatched == pctreport && AEvent->type() == QEvent::Resize)
        FWaitingNote->setGeometry(pctreport->rect());
    return TCommPage::eventFilter(AWatched, AEvent);
}

// Runs the page's InitHideCols once, on first need, because a virtual called from the base
// constructor would not reach the derived page.
void TReportBasicForm::EnsureHideCols()
{
    if (FHideColsDone)
        return;
    // Set before the call, so an InitHideCols that itself leads back here does not run a second
    // time.
    FHideColsDone = true;
    InitHideCols();
}

// PrepareReport comes before RefreshReport so that the controls it sets up are ready when the
// conditions are read from them. Each activation computes the report again, while the key columns
// are registered only the first time.
void TReportBasicForm::ActivatePage()
{
    EnsureHideCols();
    TCommPage::ActivatePage();
    SetCanPrinted(true);
    PrepareReport();
    RefreshReport();
}

void TReportBasicForm::Print()
{
    TCommPage::Print();
    // Triggering the action leads to atprintExecute, the same path as the link in the task panel;
    // a disabled action prints nothing.
    atprint->trigger();
}

// Takes the title as it reads now. A page that overrides this to fill the headers or the summary
// should call it too, or FPrintTitle keeps its former value.
void TReportBasicForm::SetPrintParam()
{
    TCommPage::SetPrintParam();
    FPrintTitle = lblreporttitle->text();
}

void TReportBasicForm::FillDateRangeItems(QComboBox *ACombo)
{
    // The position in this list is the index GetDateRangeByIndex expects, so an item added or
    // moved here needs the same change in its table. The last item, 18, has no entry there.
    static const char *const items[] = {"所有", "当天", "本星期", "本月", "本季度", "本半年", "本年",
                                        "上月", "上季度", "上半年", "上年", "最近一星期", "最近一个月",
                                        "最近一季度", "最近半年", "最近一年", "最近二年", "最近三年",
                                        "自定义日期"};
    for (const char *item : items)
        ACombo->addItem(QString::fromUtf8(item));
    ACombo->setEditable(false);
    // Counted from 0, item 6 is "本年".
    ACombo->setCurrentIndex(6);
}

void TReportBasicForm::PrepareReport() {}
void TReportBasicForm::GetSqlText(QString &ASql)
{
    ASql.clear();
}
TReportSql TReportBasicForm::GetSqlTemplate()
{
    QString text;
    GetSqlText(text);
    return TReportSql(text);
}
// The default ignores the conditions. A page overrides this one when the joins in its template
// depend on which conditions are in force.
TReportSql TReportBasicForm::GetSqlTemplateFor(const TReportSql &)
{
    return GetSqlTemplate();
}
void TReportBasicForm::GetSimpleStr(TReportSql &AStr)
{
    AStr = TReportSql();
}
void TReportBasicForm::GetFilterStr(TReportSql &AStr)
{
    AStr = TReportSql();
}

// GetSimpleStr runs on every build, so the page's own controls are read afresh, while FilterStr
// stays as the filter action last left it; a plain refresh therefore keeps the filter. The
// conditions are complete before the template is asked for, because GetSqlTemplateFor may choose
// its joins by them.
void TReportBasicForm::BuildReportSql()
{
    TReportSql simple;
    GetSimpleStr(simple);
    SimpleStr = simple;
    const TReportSql conditions = FilterStr + QStringLiteral(" ") + SimpleStr;
    ReportSql = VtSqlReplace(GetSqlTemplateFor(conditions), QStringLiteral("%s"), conditions);
}

void TReportBasicForm::RefreshReport()
{
    // A report of a large book takes a while: the busy sign comes at once,
    // as on the registers and the journal, until the window is idle again.
    VtBusyUntilIdle();
    FReads->Begin();
    RefreshPass(true, nullptr);
}

// Leaves ReportSql as it was last built, so changed conditions have no effect here; they need
// RefreshReport.
void TReportBasicForm::RefreshSheet(const std::function<void()> &AShow)
{
    VtBusyUntilIdle();
    FReads->Begin();
    RefreshPass(false, AShow);
}

// One attempt at the report with the rows read so far. For example, a first pass asks for a
// statement not read yet, so the note goes up and the rows are fetched; the second pass finds
// them, fills the sheet and ends the reads. If those rows lead to a further statement, the round
// repeats until a pass misses nothing.
void TReportBasicForm::RefreshPass(bool ABuild, const std::function<void()> &AShow)
{
    FReads->BeginPass();
    try {
        if (ABuild)
            BuildReportSql();
        // A statement built from rows not read yet is not the report's:
        // nothing is shown from it, nor read for it, until they have come.
        if (!FReads->Missing()) {
            if (AShow)
                AShow();
            else if (ChartSheetActive())
                ShowChart();
            else
                ShowGrid();
        }
    } catch (...) {
        // A pass that missed rows may stumble over the empty ones it was
        // given; it runs again once they have come.
        if (!FReads->Missing()) {
            // With nothing missing the error is a real one: the reads are closed and the note is
            // taken down before it goes on to the caller, so the page is not left waiting.
            FReads->End();
            ShowReportWaiting(false);
            throw;
        }
    }
    if (FReads->Missing()) {
        ShowReportWaiting(true);
        // AShow is captured by value because the next pass may run after the caller has returned.
        // The capture of this relies on the destructor cancelling the reads.
        FReads->ReadMissing([this, ABuild, AShow] { RefreshPass(ABuild, AShow); });
        return;
    }
    FReads->End();
    ShowReportWaiting(false);
}

void TReportBasicForm::ShowReportWaiting(bool AWaiting)
{
    // A pass that missed rows may have left the grid's painting off.
    GridReport->setUpdatesEnabled(true);
    if (AWaiting == FWaitingNote->isVisible())
        return;
    if (AWaiting) {
        // Noted before the sheet is disabled below, since disabling a widget takes the focus from
        // it.
        FGridHadFocus = GridReport->hasFocus();
        FWaitingNote->setGeometry(pctreport->rect());
        FWaitingNote->raise();
        FWaitingNote->show();
        // Keys go nowhere under the note: a row of the report before opens
        // nothing.
        tstgrid->setEnabled(false);
        tstchart->setEnabled(false);
    } else {
        FWaitingNote->hide();
        tstgrid->setEnabled(true);
        tstchart->setEnabled(true);
        // The focus goes back only if the grid had it before and the page is on screen, so a
        // report finishing in the background does not claim it.
        if (FGridHadFocus && isVisible())
            GridReport->setFocus();
        FGridHadFocus = false;
    }
}

bool TReportBasicForm::ReportRowsMissing() const
{
    return FReads->Missing();
}

int TReportBasicForm::ReportReadRounds() const
{
    return FReads->Rounds();
}

int TReportBasicForm::ReportReadHere() const
{
    return FReads->ReadHere();
}

bool TReportBasicForm::ReportWaiting() const
{
    return FReads->Waiting();
}

// Returns at once when nothing is waiting, so print and export can each call it at more than one
// step without computing the report again.
void TReportBasicForm::FinishReport()
{
    if (FReads->Waiting()) {
        VtBusyUntilIdle();
        FReads->Finish();
    }
}

void TReportBasicForm::SetGridNote(const QString &ANote)
{
    lblgridnote->setText(ANote);
    lblgridnote->setVisible(!ANote.isEmpty());
}

void TReportBasicForm::ShowGrid() {}
void TReportBasicForm::ShowChart() {}
void TReportBasicForm::InitHideCols() {}

// Empties the list but leaves FHideColsDone as it is: once InitHideCols has run it does not run
// again, and a page that clears the list must add its columns itself.
void TReportBasicForm::ClearHideCols()
{
    FHideColList.clear();
}

void TReportBasicForm::AssignCells(int ACol, int ARow, const QString &AValue)
{
    GridReport->SetCells(ACol, ARow, AValue);
}

// A zero becomes an empty text and not an amount, so columns with few figures stay readable.
void TReportBasicForm::AssignCells(int ACol, int ARow, Money AValue)
{
    if (AValue.IsZero())
        GridReport->SetCells(ACol, ARow, QString());
    else
        GridReport->SetMoneyCell(ACol, ARow, AValue);
}

void TReportBasicForm::AssignCells(int ACol, int ARow, int AValue)
{
    GridReport->SetCells(ACol, ARow, QString::number(AValue));
}

namespace {

// The text a field gets in a cell: a null date and a zero amount both give an empty string, so a
// prefix and suffix around them still appear on their own.
QString FieldText(const TVtField &AField, TReportCellFormat AFormat)
{
    switch (AFormat) {
    case rcfDate:
        return AField.IsNull() ? QString() : VarToDateStr(AField.Value());
    case rcfMoney:
        return AField.AsCurrency().IsZero() ? QString() : VtFormatMoney(AField.AsCurrency());
    default:
        return VarToStrDef(AField.Value());
    }
}

} // namespace

void TReportBasicForm::AssignCells(int ACol, int ARow, const TVtField &AField, TReportCellFormat AFormat)
{
    GridReport->SetCells(ACol, ARow, FieldText(AField, AFormat));
}

void TReportBasicForm::AssignCells(int ACol, int ARow, const QString &APrefix, const QString &ASuffix,
                                   const TVtField &AField, TReportCellFormat AFormat)
{
    GridReport->SetCells(ACol, ARow, APrefix + FieldText(AField, AFormat) + ASuffix);
}

void TReportBasicForm::AddHideCol(int ACol)
{
    FHideColList.append(ACol);
}

// Notes the widths of the listed columns and sets them to 0. It runs from the end and prepends, so
// both lists keep the same order: for columns 3 and 7, the width of 7 is stored first and that of
// 3 put before it. Each call starts the widths anew, so it must be followed by UnHideCols before
// it is called again.
void TReportBasicForm::HideCols()
{
    EnsureHideCols();
    FHiddenWidths.clear();
    for (int i = FHideColList.size() - 1; i >= 0; --i) {
        const int col = FHideColList.at(i);
        FHiddenWidths.prepend(GridReport->ColWidths(col));
        GridReport->SetColWidths(col, 0);
    }
}

void TReportBasicForm::UnHideCols()
{
    for (int i = FHideColList.size() - 1; i >= 0; --i) {
        const int col = FHideColList.at(i);
        // A column added to the list after HideCols has no stored width and is left as it stands.
        if (i < FHiddenWidths.size())
            GridReport->SetColWidths(col, FHiddenWidths.at(i));
    }
}

void TReportBasicForm::atprintExecute()
{
    // The report is finished before any width is noted, because the pass it runs is page code that
    // fills the grid and may change its columns.
    FinishReport();
    HideCols();
    try {
        PreviewReport();
    } catch (...) {
        // The widths are restored on failure too; otherwise the key columns would stay at 0 and
        // the next HideCols would store that 0 as their width.
        UnHideCols();
        throw;
    }
    UnHideCols();
}

void TReportBasicForm::atexportExecute()
{
    FinishReport();
    HideCols();
    try {
        ExportReport();
    } catch (...) {
        UnHideCols();
        throw;
    }
    UnHideCols();
}

void TReportBasicForm::atreportoptionExecute()
{
    // Starts empty and replaces FilterStr whatever GetFilterStr does, so a page whose dialog is
    // cancelled must hand back the filter in force if it is to stay.
    TReportSql filter;
    GetFilterStr(filter);
    FilterStr = filter;
    RefreshReport();
}

void TReportBasicForm::attocenterExecute()
{
    ShowPage(ptReportCenterPage, 0);
}

// Does not hide the key columns itself; atexportExecute does that around it, and a direct caller
// has to do the same.
void TReportBasicForm::ExportReport()
{
    FinishReport();
    // A report read in pages is exported whole.
    GridReport->ReadAllRows();
    // The title is the one on the page now, as printing takes it, not one
    // left by an earlier print.
    SetPrintParam();
    // The shared grid export writes .XLS and .HTML as a table and a name
    // ending in ".CSV" as comma-separated values; either begins by saying
    // what the figures are.
    VtExportGridToFile(this, GridReport,
                       {QStringLiteral("Excel文件 (*.XLS)"), QStringLiteral("HTML (*.HTML)"), QStringLiteral("CSV (*.CSV)")},
                       FPrintTitle, FHeaderRight, FEndSummary, QStringLiteral("XLS"), ExportHeadLines());
}

// Gives at most two lines: the period and the unit. Everything is found by object name, so a page
// takes part by naming its controls to match and needs no override.
QStringList TReportBasicForm::ExportHeadLines() const
{
    QStringList lines;
    // Each date range of the page: its from edit and the end edit of the
    // same name ("vclfromdate1" and "vclenddate1").
    QList<TVtDateEdit *> froms;
    for (TVtDateEdit *edit : findChildren<TVtDateEdit *>())
        if (edit->objectName().startsWith(QStringLiteral("vclfromdate")))
            froms << edit;
    // Sorted by name, so the periods come out in the order of their numbers and not in the order
    // the edits were created.
    std::sort(froms.begin(), froms.end(),
              [](const TVtDateEdit *a, const TVtDateEdit *b) { return a->objectName() < b->objectName(); });
    QStringList periods;
    for (const TVtDateEdit *from : std::as_const(froms)) {
        const QString endName = QString(from->objectName()).replace(QStringLiteral("vclfromdate"), QStringLiteral("vclenddate"));
        // A from edit without an end edit of the matching name adds no period.
        if (const auto *end = findChild<TVtDateEdit *>(endName))
            periods << from->text() + QStringLiteral(" 至 ") + end->text();
    }
    // A page of one year (or up to a month) names it by its own label:
    // "统计年度：2014年", "统计到：2014年6月".
    const auto *year = findChild<QSpinBox *>(QStringLiteral("vclyear"));
    // The year is used only when no date range was found. The caption comes from the label whose
    // buddy is the year box, so a page without such a label gets the bare "2014年".
    if (periods.isEmpty() && year) {
        QString text = QString::number(year->value()) + QStringLiteral("年");
        if (const auto *month = findChild<QSpinBox *>(QStringLiteral("vclmonth")))
            text += QString::number(month->value()) + QStringLiteral("月");
        for (const QLabel *label : findChildren<QLabel *>())
            if (label->buddy() == year)
                text.prepend(label->text());
        periods << text;
    }
    if (!periods.isEmpty())
        lines << periods.join(QStringLiteral("；"));
    if (const auto *unit = findChild<QLabel *>(QStringLiteral("lblcurrency")); unit && !unit->text().isEmpty())
        lines << unit->text();
    return lines;
}

void TReportBasicForm::PreviewReport()
{
    TGridPreviewForm form(this);
    PreparePreview(form);
    VtExecModal(form);
}

// The rows are completed and SetPrintParam is run before anything is handed over, since the
// preview is given the header and summary fields as they stand at that moment.
void TReportBasicForm::PreparePreview(TGridPreviewForm &form)
{
    FinishReport();
    // A report read in pages is printed whole.
    GridReport->ReadAllRows();
    SetPrintParam();
    TNicePreview *preview = form.Preview();
    preview->SetFitToPage(true);
    preview->SetTitle(FPrintTitle);
    preview->SetHeaderLeft(FHeaderLeft);
    preview->SetHeaderRight(FHeaderRight);
    preview->SetFooterLeft(FFooterLeft);
    preview->SetEndSummary(FEndSummary);
    form.RenderAdvGrid(GridReport);
}

void TReportBasicForm::CenterTitle()
{
    // the title strip's layout keeps the title centred
    pnltop->layout()->invalidate();
}

void TReportBasicForm::resizeEvent(QResizeEvent *event)
{
    TCommPage::resizeEvent(event);
    CenterTitle();
}

// Blanks text and bold from row 1 down. The heading in row 0, the number of rows and the column
// widths stay.
void TReportBasicForm::ClearGrid()
{
    for (int r = 1; r < GridReport->RowCount(); ++r) {
        for (int c = 0; c < GridReport->ColCount(); ++c) {
            GridReport->SetCells(c, r, QString());
            GridReport->SetCellBold(c, r, false);
        }
    }
}

// During a pass that has missed rows, this and the two readers below may give an empty result;
// page code can ask ReportRowsMissing before it concludes that there is no data.
TVtQueryPtr TReportBasicForm::OpenReportSql() const
{
    return FReads->Open(ReportSql);
}

TVtQueryPtr TReportBasicForm::OpenReportQuery(const TReportSql &AStatement) const
{
    return FReads->Open(AStatement);
}

QVariant TReportBasicForm::ReportValue(const TReportSql &AStatement) const
{
    return FReads->Value(AStatement);
}

// The list is made on the first call, so pages that never read in pages have none, and the methods
// below test for it. The statement must use A as the alias of the table whose ID completes the
// order.
void TReportBasicForm::LoadReportPages(const std::function<void(TVtQuery &AQuery, int ARow)> &AFillRow)
{
    if (!FReportList)
        FReportList = new TVtPagedList(GridReport, TVtPagedList::TOpensAt::Start);
    // Loading drops the totals of the report before unshown.
    FReportList->SetFillRow(AFillRow);
    FReportList->Load(ReportSql.Text, ReportSql.Values, QStringLiteral("A.ID"));
}

bool TReportBasicForm::HasMoreReportRows() const
{
    return FReportList && FReportList->HasMore();
}

void TReportBasicForm::ShowReportTotals(const QString &ASelect, const std::function<void(TVtQuery &ARow)> &AShow,
                                        const std::function<void()> &AWaiting)
{
    // ReportSql becomes a subquery, so ASelect can name only the columns that statement returns,
    // and its values are bound unchanged. The order is taken off because it has no bearing on an
    // aggregate.
    const QString sql = QStringLiteral("SELECT ") + ASelect + QStringLiteral(" FROM (")
                        + TVtGridPager::WithoutOrder(ReportSql.Text) + QStringLiteral(")");
    // Without a paged list the total is read here and shown before the call returns; AWaiting is
    // not called in that case.
    if (!FReportList) {
        TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, ReportSql.Values);
        q->First();
        AShow(*q);
        return;
    }
    // Belongs after LoadReportPages for the same report, since loading drops totals not yet shown.
    FReportList->StartTotals(sql, ReportSql.Values, AShow, AWaiting);
}

bool TReportBasicForm::ReportTotalsWaiting() const
{
    return FReportList && FReportList->TotalsWaiting();
}

void TReportBasicForm::ShowInOutTotals(const QString &ASelect,
                                       const std::function<void(const TReportInOutTotals &)> &AShow,
                                       const std::function<void()> &AWaiting)
{
    ShowReportTotals(
        ASelect,
        [AShow](TVtQuery &ARow) {
            TReportInOutTotals totals;
            // The four columns are taken by position: count in, sum in, count out, sum out. SQL
            // gives NULL for a SUM over no rows, which the conversions turn into zero, and a
            // missing row leaves the defaults.
            if (!ARow.Eof()) {
                totals.InCount = NullToInt(ARow.Fields(0).Value());
                totals.InSum = NullToCurr(ARow.Fields(1).Value());
                totals.ExCount = NullToInt(ARow.Fields(2).Value());
                totals.ExSum = NullToCurr(ARow.Fields(3).Value());
            }
            AShow(totals);
        },
        AWaiting);
}

TReportSql TReportBasicForm::GenDateRangeStr(const QString &AField, const TDateTime &AFromDate,
                                             const TDateTime &AEndDate)
{
    // The end is the first moment not included: 2014-01-01 to 2014-12-31 asks for dates from
    // 2014-01-01 and before 2015-01-01, so a time of day on the last day still counts.
    return VtSqlDayWindow(AField, AFromDate, AEndDate);
}

TReportSql TReportBasicForm::GenDateBoundStr(const QString &AField, const TDateTime &AFromDate,
                                             const TDateTime &AEndDate)
{
    return VtSqlDayWindow(AField, AFromDate, AEndDate);
}

// Starts from the first and last transaction dates of the book and narrows them by the chosen
// item. Item 0, the custom item 18 and an index of -1 keep the whole span, so a page with custom
// dates must put its own in their place.
void TReportBasicForm::GetDateRangeByIndex(int AIndex, TDateTime &AFromDate, TDateTime &AEndDate)
{
    try {
        TGlobalObject *g = VtGlobalObject();
        if (!g)
            throw EVtError(QStringLiteral("no book is open"));
        // Each bound alone is one step down the date index; asked for
        // together in one SELECT they walk all of it.
        auto q = g->OpenSql(QStringLiteral("SELECT (SELECT MIN(TranDate) FROM TranBill),(SELECT MAX(TranDate) FROM TranBill)"));
        AFromDate = VarToDateDef(q->Fields(0).Value());
        AEndDate = VarToDateDef(q->Fields(1).Value());
        g->CloseSql(q);
    } catch (const EVtError &) {
        // With no book open, or when the query fails with EVtError, the span is left open at both
        // ends; other exceptions pass through.
        AFromDate = EmptyDate();
        AEndDate = MaxDate();
    }
    static const TReportDateRange ranges[] = {rdbAll,          rdbThisDay,     rdbThisWeek,    rdbThisMonth,
                                              rdbThisQuater,   rdbThisHalfYear, rdbThisYear,   rdbLastMonth,
                                              rdbLastQuater,   rdbLastHalfYear, rdbLastYear,   rdbLast1Weeks,
                                              rdbLast1Months,  rdbLast3Months, rdbLast6Months, rdbLast1Years,
                                              rdbLast2Years,   rdbLast3Years};
    // Item 6, "本年", takes ranges[6], rdbThisYear, and item 17 takes the last entry, rdbLast3Years.
    // The entry at 0 only keeps the positions equal to those of the combo.
    if (AIndex >= 1 && AIndex <= 17)
        TVtReport::GetDateRange(ranges[AIndex], AFromDate, AEndDate);
    AFromDate = AFromDate.DateOnly();
    AEndDate = AEndDate.DateOnly();
}

// The ID and the type are read back from the cells of the row, so those columns must be filled
// even though printouts leave them out. A row without them, such as a total, opens nothing.
void TReportBasicForm::EditTransaction(int ARow, int, int IDCol, int TypeCol)
{
    const QString idText = GridReport->Cells(IDCol, ARow);
    const QString typeText = GridReport->Cells(TypeCol, ARow);
    if (idText.isEmpty() || typeText.isEmpty())
        return;
    const int type = TextToInt(typeText);
    // Checked before the cast below, so CreateTransact is given only a number that lies within the
    // enum.
    if (type < 0 || type >= VtEnumCount<TTranType>())
        return;
    const int tranId = TextToInt(idText);
    if (VtSayTranGone(tranId)) {
        // Deleted since the report was computed: the row goes with it.
        RefreshReport();
        return;
    }
    // The transaction is owned here and lent to the dialog by reference; it is freed when this
    // method returns.
    std::unique_ptr<TTransact> t = CreateTransact(TTranType(type), VtGlobalObject());
    t->LoadByID(tranId);
    ShowTransactDlg(tstReport, asUpdate, *t, GridReport, 0, 0);
}

void TReportBasicForm::SetFilterImage(int AImageIndex)
{
    FFilterImage = AImageIndex;
    atreportoption->setProperty("vtImageIndex", AImageIndex);
    lblprintfw->setProperty("vtImageIndex", AImageIndex);
    // image 48 (filter in force) shows as a pressed link
    lblprintfw->setCheckable(true);
    // Has an effect only because the link was made checkable just before; Qt ignores setChecked on
    // a button that is not.
    lblprintfw->setChecked(AImageIndex == kReportFilterOnImage);
}

bool TReportBasicForm::ChartSheetActive() const
{
    return pctreport->currentWidget() == tstchart;
}

void TReportBasicForm::ShowGridSheet()
{
    pctreport->setCurrentWidget(tstgrid);
}

void TReportBasicForm::ShowChartSheet()
{
    pctreport->setCurrentWidget(tstchart);
}
