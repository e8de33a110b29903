/*
 * Lists transaction lines in a grid dialog, lets the user add, change and delete them, and shows
 * bar charts of them in place of the grid. The base form does the layout, fills the grid from a
 * statement and draws the bars; the derived form supplies the statement DetailSql and wraps it as
 * a subquery for the two charts. A change to the book is followed by a full reload, which also
 * redraws a chart on view. DataChanged records the change, and the caller gets it back once the
 * dialog is closed.
 */
#include "TranDetailFrm.h"

#include "VtChartPrint.h"
#include "VtChart.h"

#include "ReportBasicFrm.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtTranQuestion.h"
#include "VtTransactDlg.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLegend>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QBarSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("TranDetailFrm");
// The headers, FillGrid and VtTransactDetailCells each deliver this many cells in the same order;
// the loops read cells.at(col) up to it, so a new column has to be added in all of them.
constexpr int kColCount = 10;
// Column of the numeric type code, kept at zero width; LoadSelected reads it back to create the
// right kind of transaction.
constexpr int kColType = 1;

enum TDetailView : int { dvDetail, dvPeak, dvMonth };

QPushButton *Button(const QString &AText, const char *AName, QWidget *AParent)
{
    auto *button = new QPushButton(AText, AParent);
    button->setObjectName(QString::fromLatin1(AName));
    // A push button in a dialog is otherwise an auto default and would answer Enter, which in this
    // form opens the selected row.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The work stops where it throws, so the steps after that point are not done; the text of the
// exception is shown in a message. What is not a std::exception passes through.
void VtRunGuarded(const std::function<void()> &AWork)
{
    try {
        AWork();
    } catch (const std::exception &e) {
        ShowMessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
}

// The row is made the selected one before AOpen runs, because the opening code works on the
// selection. AOpen is captured by copy, as the caller may pass a temporary; the form is captured
// by reference and has to outlive the handler.
void VtOpenRowOnEnter(TGridDlgForm &AForm, const std::function<void()> &AOpen)
{
    VtOnGridEnter(AForm.gridmain, &AForm, [&AForm, AOpen] {
        AForm.SetSelectedRow(AForm.gridmain->Row());
        AOpen();
    });
}

// Creates the object from the type code in the row and then loads it by ID. Callers must expect
// null, which stands for no selected transaction or a code outside TTranType.
std::unique_ptr<TTransact> VtLoadSelectedTransaction(const TGridDlgForm &AForm, int ATypeCol)
{
    const int id = AForm.SelectedID();
    if (id <= 0)
        return nullptr;
    const int type = AForm.gridmain->Cells(ATypeCol, AForm.SelectedRow()).toInt();
    // Tested before the cast, so that CreateTransact gets an existing kind.
    if (type < 0 || type >= VtEnumCount<TTranType>())
        return nullptr;
    std::unique_ptr<TTransact> t = CreateTransact(TTranType(type));
    t->LoadByID(id);
    return t;
}

// Gives an empty text when there is no account list or the account is not in it, so a row can
// still be shown.
QString VtTransactAcctName(const TTransact &T)
{
    if (TAccount *list = AcctList(T.Global()))
        if (TVtCollectionItem *item = list->FindItemID(T.AcctIDA()))
            return item->Name();
    return QString();
}

QString VtTransactCurrName(const TTransact &T)
{
    // The ID is looked up first, so a name is asked for just when the currency is in the list;
    // otherwise the text is empty.
    if (TCurrency *list = T.Global().CurrencyList())
        if (list->FindItemID(T.CurrIDA()))
            return list->GetNameByID(T.CurrIDA());
    return QString();
}

// The same ten cells as FillGrid writes, taken from a loaded transaction in place of a query row.
// ID and type code come first as plain numbers because they are read back from the grid.
QStringList VtTransactDetailCells(const TTransact &T)
{
    return {QString::number(T.TranID()),
            QString::number(int(T.TranType())),
            T.TranDate().ToDateText(),
            GetTranTypeName(T.TranType()),
            VtTransactAcctName(T),
            VtTransactCurrName(T),
            VtDetailAmountText(T.DebitA()),
            VtDetailAmountText(T.CreditA()),
            T.Payee(),
            T.Comment()};
}

QString VtDetailAmountText(Money AValue)
{
    return AValue.IsZero() ? QString() : VtFormatMoney(AValue);
}

// ---------------------------------------------------------------------------
// the shared base

TTranDetailBaseForm::TTranDetailBaseForm(const QString &AIncome, const QString &AExpense, QWidget *parent)
    : TGridDlgForm(parent)
{
    SetFormTitle(QStringLiteral("明细查询与分析"));
    // The cast relies on the base form having given the sheet a vertical box layout, into which
    // views and chart are inserted.
    auto *sheet = static_cast<QVBoxLayout *>(tstdetail->layout());

    // the three views above the grid
    auto *views = new QHBoxLayout;
    rbtdetail = new QRadioButton(QStringLiteral("明细查询"), tstdetail);
    rbtdetail->setObjectName(QStringLiteral("rbtdetail"));
    rbtdetail->setChecked(true);
    rbtpeak = new QRadioButton(QStringLiteral("峰值分析"), tstdetail);
    rbtpeak->setObjectName(QStringLiteral("rbtpeak"));
    rbtmonth = new QRadioButton(QStringLiteral("月合计对比"), tstdetail);
    rbtmonth->setObjectName(QStringLiteral("rbtmonth"));
    views->addWidget(rbtdetail);
    views->addWidget(rbtpeak);
    views->addWidget(rbtmonth);
    views->addStretch(1);
    sheet->insertLayout(0, views);

    // the chart panel in place of the grid
    pnlchart = new QFrame(tstdetail);
    pnlchart->setObjectName(QStringLiteral("pnlchart"));
    pnlchart->setFrameShape(QFrame::NoFrame);
    auto *chartLayout = new QVBoxLayout(pnlchart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    auto *chart = new QChart();
    chart->setBackgroundBrush(palette().color(QPalette::Base));
    chart->setDropShadowEnabled(false);
    chart->legend()->hide();
    chartdb = new QChartView(chart, pnlchart);
    chartdb->setObjectName(QStringLiteral("chartdb"));
    chartdb->setRenderHint(QPainter::Antialiasing);
    chartLayout->addWidget(chartdb);
    // The position is asked for after the views were inserted at 0, which moved the grid down.
    // Grid and chart panel take the same place, and the view methods show one and hide the other.
    sheet->insertWidget(sheet->indexOf(pnlgrid) + 1, pnlchart, 1);
    pnlchart->hide();

    // the commands left of the base's close button
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    btnnew = Button(QStringLiteral("新增"), "btnnew", pnlbutton);
    btnupdate = Button(QStringLiteral("修改"), "btnupdate", pnlbutton);
    btndelete = Button(QStringLiteral("删除"), "btndelete", pnlbutton);
    // Inserting at 0, 1 and 2 pushes the close button, already in the layout, to the right of
    // these three.
    buttons->insertWidget(0, btnnew);
    buttons->insertWidget(1, btnupdate);
    buttons->insertWidget(2, btndelete);

    // the grid's menu: the base's print is the table's, the chart has its own
    atprint->setText(QStringLiteral("打印当前表格"));
    timprintchart = new QAction(QStringLiteral("打印分析图"), this);
    timprintchart->setObjectName(QStringLiteral("timprintchart"));
    timprintchart->setIcon(VtIcon(QStringLiteral("print")));
    pmugridmain->insertAction(atexport, timprintchart);

    gridmain->SetColCount(kColCount);
    gridmain->SetHeaders({QStringLiteral("交易流水号"), QStringLiteral("类型代码"), QStringLiteral("日期"),
                          QStringLiteral("收支活动"), QStringLiteral("账户"), QStringLiteral("币种"), AIncome, AExpense,
                          QStringLiteral("人员"), QStringLiteral("备注")});
    // The ID and the type code are hidden by width alone; their cells remain readable for loading
    // the selected transaction.
    gridmain->SetColWidths(0, 0);
    gridmain->SetColWidths(1, 0);
    gridmain->SetColumnAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    gridmain->SetColumnAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
    gridmain->horizontalHeader()->setStretchLastSection(true);
    VtOpenRowOnEnter(*this, [this] { DoAfterDblClick(); });

    // clicked comes from the user and not from setChecked, so the view methods can check their
    // button without being called again.
    connect(rbtdetail, &QRadioButton::clicked, this, [this] { ShowDetailView(); });
    // The two chart views run queries that may throw, hence the guard; the detail view runs none.
    connect(rbtpeak, &QRadioButton::clicked, this, [this] { Guarded([this] { ShowPeakView(); }); });
    connect(rbtmonth, &QRadioButton::clicked, this, [this] { Guarded([this] { ShowMonthView(); }); });
    connect(btnnew, &QPushButton::clicked, this, [this] { AddRecord(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { UpdateRecord(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(timprintchart, &QAction::triggered, this, &TTranDetailBaseForm::PrintChart);
    // the views, the grid (Tab leaves it; the arrows move in it), the
    // commands, then close; the lone sheet's tab takes no focus
    gridmain->setTabKeyNavigation(false);
    if (auto *tabs = pctmain->findChild<QTabBar *>())
        tabs->setFocusPolicy(Qt::NoFocus);
    // A call places its second widget right after its first, so the pairs have to be given from
    // front to back.
    setTabOrder(rbtdetail, rbtpeak);
    setTabOrder(rbtpeak, rbtmonth);
    setTabOrder(rbtmonth, gridmain);
    setTabOrder(gridmain, btnnew);
    setTabOrder(btnnew, btnupdate);
    setTabOrder(btnupdate, btndelete);
    setTabOrder(btndelete, btnclose);
    chartdb->setFocusPolicy(Qt::NoFocus);
    // Nothing is selected yet, so change and delete start out disabled.
    UpdateButton();
    resize(860, 520);
}

TTranDetailBaseForm::~TTranDetailBaseForm() = default;

// Uses the same test as VtLoadSelectedTransaction, an ID above 0, so the two buttons are enabled
// when there is a transaction to load.
void TTranDetailBaseForm::UpdateButton()
{
    const bool selected = SelectedID() > 0;
    btnupdate->setEnabled(selected);
    btndelete->setEnabled(selected);
}

// Row 0 is the header and remains. The selection is put on it before UpdateButton runs, which
// reads the selected ID.
void TTranDetailBaseForm::ClearGrid()
{
    gridmain->ClearRows();
    gridmain->SetRowCount(1);
    SetSelectedRow(0);
    UpdateButton();
}

// The statement has to return the columns named below; just the two amount columns are the
// caller's choice. Afterwards the first line is selected, the buttons are set and a chart on view
// is drawn again.
void TTranDetailBaseForm::FillGrid(const TReportSql &ASql, const QString &AInColumn, const QString &AOutColumn)
{
    TGlobalObject &global = *VtGlobalObject();
    // Opened before the grid is cleared, so a statement that fails leaves the old rows standing.
    TVtQueryPtr q = global.OpenSql(ASql.Text, ASql.Values);
    ClearGrid();
    // One more than the records, for the header: 3 records need 4 rows.
    gridmain->SetRowCount(q->RecordCount() + 1);
    int row = 1;
    for (q->First(); !q->Eof(); q->Next(), ++row) {
        const QStringList cells{NullToStr(q->Value(QStringLiteral("TranID"))),
                                NullToStr(q->Value(QStringLiteral("TranType"))),
                                NullToDateTime(q->Value(QStringLiteral("TranDate"))).ToDateText(),
                                NullToStr(q->Value(QStringLiteral("FullName"))),
                                NullToStr(q->Value(QStringLiteral("AcctName"))),
                                NullToStr(q->Value(QStringLiteral("ChineseName"))),
                                VtDetailAmountText(NullToCurr(q->Value(AInColumn))),
                                VtDetailAmountText(NullToCurr(q->Value(AOutColumn))),
                                NullToStr(q->Value(QStringLiteral("Payee"))),
                                NullToStr(q->Value(QStringLiteral("Comment")))};
        for (int col = 0; col < kColCount; ++col)
            gridmain->SetCells(col, row, cells.at(col));
    }
    global.CloseSql(q);
    // With no records just the header is left, and the selection stays at 0 as ClearGrid set it.
    if (gridmain->RowCount() > 1) {
        gridmain->SelectRow(1);
        SetSelectedRow(1);
    }
    UpdateButton();
    RedrawChart();
}

// Overwrites one row in place without running the statement; row count, selection and chart are
// left as they are.
void TTranDetailBaseForm::WriteTransaction(int ARow, const TTransact &T)
{
    const QStringList cells = VtTransactDetailCells(T);
    for (int col = 0; col < kColCount; ++col)
        gridmain->SetCells(col, ARow, cells.at(col));
}

std::unique_ptr<TTransact> TTranDetailBaseForm::LoadSelected() const
{
    return VtLoadSelectedTransaction(*this, kColType);
}

// Callers take true as a change to the book: they set DataChanged and reload the grid.
bool TTranDetailBaseForm::EditInDialog(TActionState AAction, TTransact &ATransact)
{
    return ShowTransactDlg(tsDetail, AAction, ATransact, gridmain, 0, 0);
}

// Returns true after the deletion; with an answer other than Yes nothing is touched. DataChanged
// is set here, so the caller has just the grid left to reload.
bool TTranDetailBaseForm::AskAndDelete(TTransact &ATransact)
{
    if (ShowMessageDlg(VtTranDeleteQuestion(ATransact), mtWarning, TMsgDlgButtons(mbYes) | mbNo) != mrYes)
        return false;
    VtInTrans(*VtGlobalObject(), kUnit, QStringLiteral("TTranDetailBaseForm.AskAndDelete"), [&] {
        // A refusal reported as false becomes an exception with the rule's message, so the work
        // does not leave the transaction as if it had succeeded.
        if (!ATransact.Delete())
            throw EVtError(ATransact.RulesErrorMsg());
    });
    DataChanged = true;
    return true;
}

// ---------------------------------------------------------------------------
// views and charts

void TTranDetailBaseForm::ShowDetailView()
{
    // No reload is needed on the way back, since FillGrid keeps the grid current while a chart is
    // on view.
    FView = dvDetail;
    rbtdetail->setChecked(true);
    pnlchart->hide();
    pnlgrid->show();
}

void TTranDetailBaseForm::ShowPeakView()
{
    // Set before RedrawChart, which chooses its query by FView.
    FView = dvPeak;
    rbtpeak->setChecked(true);
    pnlgrid->hide();
    pnlchart->show();
    RedrawChart();
}

void TTranDetailBaseForm::ShowMonthView()
{
    FView = dvMonth;
    rbtmonth->setChecked(true);
    pnlgrid->hide();
    pnlchart->show();
    RedrawChart();
}

// Draws for the peak or the month view and returns at once in the detail view, so that filling the
// grid then costs no chart query.
void TTranDetailBaseForm::RedrawChart()
{
    if (FView == dvDetail)
        return;
    QStringList labels;
    QList<double> values;
    TGlobalObject &global = *VtGlobalObject();
    if (FView == dvPeak) {
        // PeakSql has to return mean, highest and lowest in this order; they are read by position
        // and drawn as lowest, mean, highest.
        const TReportSql sql = PeakSql();
        TVtQueryPtr q = global.OpenSql(sql.Text, sql.Values);
        Money mean, high, low;
        // Without a row the three amounts keep their zero start value. An aggregate over no lines
        // does give a row, but one of nulls, which NullToCurr takes in.
        if (!q->Eof()) {
            mean = NullToCurr(q->Fields(0).Value());
            high = NullToCurr(q->Fields(1).Value());
            low = NullToCurr(q->Fields(2).Value());
        }
        global.CloseSql(q);
        labels = {QStringLiteral("最小值"), QStringLiteral("平均值"), QStringLiteral("最大值")};
        values = {low.ToDouble(), mean.ToDouble(), high.ToDouble()};
    } else {
        const TReportSql sql = MonthSql();
        TVtQueryPtr q = global.OpenSql(sql.Text, sql.Values);
        for (q->First(); !q->Eof(); q->Next()) {
            Money sum = NullToCurr(q->Fields(1).Value());
            // Where the form asks for absolute month sums, -320 is drawn as a bar of 320.
            if (MonthAbsolute() && sum < Money())
                sum = -sum;
            labels << NullToStr(q->Fields(0).Value());
            values << sum.ToDouble();
        }
        global.CloseSql(q);
    }
    DrawBars(labels, values);
}

// One bar set in one colour: the bars are one measure over months or
// figures, not series of their own. A month ("2014年02月" as the query names
// it) is shown the way every chart names one.
void TTranDetailBaseForm::DrawBars(const QStringList &ALabels, const QList<double> &AValues)
{
    // A fresh chart each time: axes taken off a chart on screen can stay
    // painted under the new ones (the peak's three names under the months).
    QChart *old = chartdb->chart();
    auto *chart = new QChart();
    chart->setBackgroundBrush(old->backgroundBrush());
    chart->setDropShadowEnabled(false);
    chart->legend()->hide();
    chartdb->setChart(chart);
    // The view gives up its former chart when it gets another one, so it must be deleted here, and
    // not before its background brush has been copied.
    delete old;
    auto *series = new QBarSeries(chart);
    series->setObjectName(QStringLiteral("dbseries"));
    // Labels and values are kept on the series as they came in, before months are renamed;
    // ChartLabels and ChartValues read them from there.
    series->setProperty("vtLabels", ALabels);
    series->setProperty("vtValues", QVariant::fromValue(AValues));
    auto *set = new QBarSet(QString());
    set->append(AValues);
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    QStringList categories;
    for (const QString &label : ALabels) {
        // "2014年02月" or "201402".
        const bool compact = label.size() == 6;
        bool isYear = false, isMonth = false;
        const int year = label.left(4).toInt(&isYear);
        const int month = (compact ? label.mid(4) : label.mid(5, label.size() - 6)).toInt(&isMonth);
        // Other labels stay unchanged: "最小值" has no leading number, and "2014年13月" fails on the
        // month.
        const bool named = isYear && isMonth && month >= 1 && month <= 12
                           && (compact || (label.indexOf(QStringLiteral("年")) == 4 && label.endsWith(QStringLiteral("月"))));
        categories << (named ? VtChartMonthLabel(year, month) : label);
    }
    auto *x = new QBarCategoryAxis(chart);
    x->setCategories(categories);
    chart->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis(chart);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached to a series once both belong to the chart, hence after addSeries and
    // addAxis.
    series->attachAxis(x);
    series->attachAxis(y);
    VtFinishChart(chart);
}

// A chart without a series, as the constructor makes it, gives an empty list; ChartValues does the
// same.
QStringList TTranDetailBaseForm::ChartLabels() const
{
    const auto list = chartdb->chart()->series();
    return list.isEmpty() ? QStringList() : list.first()->property("vtLabels").toStringList();
}

QList<double> TTranDetailBaseForm::ChartValues() const
{
    const auto list = chartdb->chart()->series();
    return list.isEmpty() ? QList<double>() : list.first()->property("vtValues").value<QList<double>>();
}

void TTranDetailBaseForm::PrintChart()
{
    VtPrintChart(this, chartdb, windowTitle());
}

// ---------------------------------------------------------------------------
// the caller's statement

TTranDetailForm::TTranDetailForm(QWidget *parent)
    : TTranDetailBaseForm(QStringLiteral("收"), QStringLiteral("支"), parent)
{
    setObjectName(QStringLiteral("TranDetailForm"));
    // Widths of columns 2 to 9; the first two stay at the zero the base gave them.
    static const int widths[] = {85, 109, 136, 64, 80, 80, 98, 178};
    for (int i = 0; i < 8; ++i)
        gridmain->SetColWidths(i + 2, widths[i]);
}

// Fills the column headed "收" from Debit and the one headed "支" from Credit.
bool TTranDetailForm::LoadDataToGrid()
{
    FillGrid(DetailSql, QStringLiteral("Debit"), QStringLiteral("Credit"));
    return true;
}

// DetailSql becomes a subquery, so it must be one complete SELECT with Debit and Credit among its
// columns; its bound values come along with the text. Lines of 30, 50 and 100 give 60, 100 and 30,
// whichever side they stand on.
TReportSql TTranDetailForm::PeakSql() const
{
    return TReportSql(QStringLiteral("SELECT AVG(ABS(Debit-Credit)),MAX(ABS(Debit-Credit)),MIN(ABS(Debit-Credit)) FROM ("))
           + DetailSql + QStringLiteral(")");
}

// Groups by year and month, so that the same month of two years makes two bars, in time order. The
// label "2014年02月" has the form DrawBars recognises. DetailSql needs a TranDate column for this.
TReportSql TTranDetailForm::MonthSql() const
{
    return TReportSql(QStringLiteral("SELECT strftime('%Y',TranDate)||'年'||strftime('%m',TranDate)||'月' AS YearMonth,"
                                     "SUM(Credit-Debit) FROM ("))
           + DetailSql
           + QStringLiteral(") GROUP BY strftime('%Y',TranDate),strftime('%m',TranDate)"
                            " ORDER BY strftime('%Y',TranDate),strftime('%m',TranDate)");
}

// The dialog starts with an income transaction. Afterwards the statement runs again, since it
// alone decides whether the new line belongs in the list.
void TTranDetailForm::AddRecord()
{
    Guarded([this] {
        std::unique_ptr<TTransact> t = CreateTransact(ttIncome);
        if (EditInDialog(asAdd, *t)) {
            DataChanged = true;
            LoadDataToGrid();
        }
    });
}

void TTranDetailForm::UpdateRecord()
{
    Guarded([this] {
        std::unique_ptr<TTransact> t = LoadSelected();
        // Without a selected transaction t is null and the dialog is not opened.
        if (t && EditInDialog(asUpdate, *t)) {
            DataChanged = true;
            LoadDataToGrid();
        }
    });
}

void TTranDetailForm::DeleteRecord()
{
    Guarded([this] {
        std::unique_ptr<TTransact> t = LoadSelected();
        if (t && AskAndDelete(*t))
            LoadDataToGrid();
    });
}

// The statement must be set before the dialog runs, because LoadDataToGrid reads it. True tells
// the caller that transactions were added, changed or deleted and its own figures may be out of
// date; a result of mrNone counts as no change.
bool ShowTranDetailDlg(const QString &ADetailSql, const QVariantList &AParams)
{
    TTranDetailForm form;
    form.DetailSql = TReportSql(ADetailSql, AParams);
    if (VtExecGridDlg(form) == mrNone)
        return false;
    return form.DataChanged;
}
