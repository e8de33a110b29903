/*
 * Lists the currencies of ObjeCurrency in a grid and shows, for the selected one, either its bank
 * rates or a chart of its price history. LoadData writes the rows, then AfterLoadData picks a row
 * and hands over to DoAfterFirstClick, which sets the commands and radio buttons and fills the
 * detail pane. Adding, updating and deleting change the grid row first and then run
 * DoAfterFirstClick again, so commands and detail keep up with the selection. In both grids data
 * starts at row 1, under the headers, and a selected row of 0 means no currency.
 */
#include "CurrencyPageUnit.h"

#include "VtBusinessDlg.h"
#include "VtChart.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>

TCurrencyPage::TCurrencyPage(QWidget *parent)
    : TBaseFinanceInfoPage(parent)
{
    setObjectName(QStringLiteral("CurrencyPage"));
    TopicID = QStringLiteral("TCurrency");
    lblcommhead->setText(QStringLiteral("货币"));
    AddCommandButtons();

    // The cast is unchecked, so the layout of pnlbutton has to be a QBoxLayout.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    rbtrate = new QRadioButton(QStringLiteral("利率表"), pnlbutton);
    rbtrate->setObjectName(QStringLiteral("rbtrate"));
    rbttrend = new QRadioButton(QStringLiteral("汇率走势"), pnlbutton);
    rbttrend->setObjectName(QStringLiteral("rbttrend"));
    // The group is exclusive, so checking one button unchecks the other; ShowDetail relies on this
    // and tests rbtrate alone.
    auto *group = new QButtonGroup(this);
    group->addButton(rbtrate);
    group->addButton(rbttrend);
    rbtrate->setChecked(true);
    // Both stay disabled until DoAfterFirstClick meets a currency other than the base one.
    rbtrate->setEnabled(false);
    rbttrend->setEnabled(false);
    buttons->addWidget(rbtrate);
    buttons->addWidget(rbttrend);
    // clicked comes from the user and not from setChecked, so code that checks a button itself
    // must also switch the page and load its data, as DoAfterFirstClick does.
    connect(rbtrate, &QRadioButton::clicked, this, [this] { ShowDetail(); });
    connect(rbttrend, &QRadioButton::clicked, this, [this] { ShowDetail(); });

    atsetcurr = new QAction(QStringLiteral("设置本位货币"), this);
    atsetcurr->setObjectName(QStringLiteral("atsetcurr"));

    GridMaster->SetColCount(5);
    GridMaster->SetHeaders({QStringLiteral("代码"), QStringLiteral("中文名称"), QStringLiteral("英文缩写"),
                            QStringLiteral("汇率"), QStringLiteral("汇率日期")});
    // These follow the order of the column enum, since the loop uses the array index as the column
    // number.
    const char *names[] = {"ObjeID", "ChineseName", "StandardCode", "Price", "PriceDate"};
    for (int c = 0; c < 5; ++c)
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
    // The ID column has no width but still holds the ID as text for each currency row.
    GridMaster->SetColWidths(colID, 0);
    GridMaster->SetColWidths(colName, 180);
    GridMaster->SetColWidths(colCode, 100);
    GridMaster->SetColWidths(colPrice, 120);
    GridMaster->SetColWidths(colDate, 120);
    GridMaster->SetColumnAlignment(colCode, Qt::AlignHCenter | Qt::AlignVCenter);
    GridMaster->SetMoneyColumn(colPrice, 4);
    GridMaster->SetColumnAlignment(colDate, Qt::AlignHCenter | Qt::AlignVCenter);
    GridMaster->setSelectionBehavior(QAbstractItemView::SelectRows);

    tabbottom = new QStackedWidget(pnldetail);
    tabbottom->setObjectName(QStringLiteral("tabbottom"));
    tsrate = new QWidget(tabbottom);
    tsrate->setObjectName(QStringLiteral("tsrate"));
    tsrate->setWindowTitle(QStringLiteral("利率表"));
    auto *rateLayout = new QVBoxLayout(tsrate);
    rateLayout->setContentsMargins(0, VtThemeMetric::Spacing, 0, 0);
    gridrate = new VtGrid(tsrate);
    gridrate->setObjectName(QStringLiteral("gridrate"));
    gridrate->setFrameShape(QFrame::NoFrame);
    gridrate->SetColCount(3);
    gridrate->SetColWidths(0, 0);
    gridrate->SetColWidths(1, 300);
    gridrate->SetColWidths(2, 120);
    gridrate->SetMoneyColumn(2);
    gridrate->SetEmptyText(QStringLiteral("这种货币还没有存贷款利率资料"));
    rateLayout->addWidget(gridrate);
    tstrend = new QWidget(tabbottom);
    tstrend->setObjectName(QStringLiteral("tstrend"));
    tstrend->setWindowTitle(QStringLiteral("分析图"));
    auto *trendLayout = new QVBoxLayout(tstrend);
    trendLayout->setContentsMargins(0, VtThemeMetric::Spacing, 0, 0);
    auto *chart = new QChart();
    ResetChart(chart);
    chartacct = new QChartView(chart, tstrend);
    chartacct->setObjectName(QStringLiteral("chartacct"));
    chartacct->setRenderHint(QPainter::Antialiasing);
    trendLayout->addWidget(chartacct);
    tabbottom->addWidget(tsrate);
    tabbottom->addWidget(tstrend);
    tabbottom->setCurrentWidget(tsrate);
    auto *detail = new QVBoxLayout(pnldetail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->addWidget(tabbottom);
    SplitterHor->setSizes({360, 260});
}

TCurrencyPage::~TCurrencyPage() = default;

// Row 0 carries the headers, so the first record goes to row 1. The grid grows as records arrive
// and is cut to row + 1 at the end: three currencies leave 4 rows, and an empty table leaves the
// header alone.
void TCurrencyPage::LoadData()
{
    TBaseFinanceInfoPage::LoadData();
    TGlobalObject &global = VtRequireGlobal();
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    GridMaster->SetRowCount(2);
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM ObjeCurrency"));
    int row = 0;
    // One item serves all records; this works because the loop sets each of the five values that
    // WriteRow reads, so nothing carries over from the record before.
    TCurrencyItem item;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        if (GridMaster->RowCount() <= row)
            GridMaster->SetRowCount(row + 1);
        item.SetID(NullToInt(q->Value(QStringLiteral("ObjeID"))));
        item.SetName(NullToStr(q->Value(QStringLiteral("ChineseName"))));
        item.SetStandardCode(NullToStr(q->Value(QStringLiteral("StandardCode"))));
        item.SetPrice(NullToCurr(q->Value(QStringLiteral("Price"))));
        item.SetPriceDate(NullToDate(q->Value(QStringLiteral("PriceDate"))));
        WriteRow(row, item);
    }
    global.CloseSql(q);
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
    // Gives the detail pane something to show before a row is chosen. If no currency gets
    // selected, DoAfterFirstClick returns early and these rates stay.
    LoadBankRates(QStringLiteral("CNY"));
}

void TCurrencyPage::AfterLoadData()
{
    TBaseFinanceInfoPage::AfterLoadData();
    if (GridMaster->RowCount() > 1 && GridMaster->Row() < 1)
        GridMaster->SelectRow(1);
    // A negative Row() becomes 0, which SelectedCode() treats as no selection. The selected row
    // must be set before DoAfterFirstClick, which works from it.
    SetSelectedRow(std::max(GridMaster->Row(), 0));
    DoAfterFirstClick(GridMaster->Col());
}

// Fills one row for both the initial load and the rows changed by a dialog, so they look alike.
// The base currency suffix goes only into the cell, not into the item, so the name cell must not
// be read back as the stored name.
void TCurrencyPage::WriteRow(int ARow, const TCurrencyItem &AItem)
{
    const TVtCode &code = VtRequireGlobal().Code();
    QString name = AItem.Name();
    if (AItem.ID() == code.SC_BASECURR())
        name += QStringLiteral("（本币）");
    GridMaster->SetCells(colID, ARow, QString::number(AItem.ID()));
    GridMaster->SetCells(colName, ARow, name);
    GridMaster->SetCells(colCode, ARow, AItem.StandardCode());
    GridMaster->SetCells(colPrice, ARow, AItem.Price().ToString());
    // The renminbi row shows today: its rate never moves.
    GridMaster->SetCells(colDate, ARow,
                         AItem.ID() == code.SC_CNY() ? TDateTime::Today().ToDateText()
                                                     : VarToDateStr(ToVariant(AItem.PriceDate())));
}

QString TCurrencyPage::SelectedCode() const
{
    return SelectedRow() > 0 ? GridMaster->Cells(colCode, SelectedRow()).trimmed() : QString();
}

// Clears gridrate and fills it from row 1; a code without rates ends with a row count of 1,
// leaving just the headers.
void TCurrencyPage::LoadBankRates(const QString &ACode)
{
    TGlobalObject &global = VtRequireGlobal();
    gridrate->ClearRows();
    gridrate->SetHeaders({QStringLiteral("编号"), QStringLiteral("项目"), QStringLiteral("年利率（%）")});
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM InfoBankRate WHERE CurrCode=:CurrCode"),
                                   QVariantList{ACode});
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        gridrate->SetRowCount(row + 1);
        gridrate->SetCells(0, row, QString::number(NullToInt(q->Value(QStringLiteral("ID")))));
        gridrate->SetCells(1, row, NullToStr(q->Value(QStringLiteral("ItemName"))));
        gridrate->SetCells(2, row, MoneyToStr(NullToCurr(q->Value(QStringLiteral("YearRate"))), true));
    }
    global.CloseSql(q);
    gridrate->SetRowCount(row + 1);
}

// The history is found by the currency code, not by ObjeID, and the query sorts it by date so that
// the points arrive in time order.
void TCurrencyPage::LoadRateTrend(const QString &ACode)
{
    TVtChart::ChartPriceTrend(
        QStringLiteral("SELECT Price,PriceDate FROM HistCurrPrice WHERE StandardCode=:StandardCode ORDER BY PriceDate"),
        chartacct->chart(), {ACode});
}

// Loads only the page being shown; the hidden one may still hold the data of an earlier currency,
// which is why each switch queries again.
void TCurrencyPage::ShowDetail()
{
    const QString code = SelectedCode();
    if (rbtrate->isChecked()) {
        tabbottom->setCurrentWidget(tsrate);
        LoadBankRates(code);
    } else {
        tabbottom->setCurrentWidget(tstrend);
        LoadRateTrend(code);
    }
}

void TCurrencyPage::DoAfterFirstClick(int ACol)
{
    TBaseFinanceInfoPage::DoAfterFirstClick(ACol);
    const TVtCode &code = VtRequireGlobal().Code();
    const int id = SelectedID();
    // Without a currency only the commands change; the radio buttons and the detail pane stay as
    // they were.
    if (id <= 0) {
        tstdelete->setEnabled(false);
        tstupdate->setEnabled(false);
        return;
    }
    // This test comes before the fixed currencies on purpose: if USD is the base currency it must
    // lose the update command too, which the later branch would enable.
    if (id == code.SC_BASECURR()) {
        tstdelete->setEnabled(false);
        tstupdate->setEnabled(false);
        // Puts the radio button back in step with the page, since the trend may have been chosen
        // for the previous currency.
        rbtrate->setChecked(true);
        rbtrate->setEnabled(false);
        rbttrend->setEnabled(false);
        tabbottom->setCurrentWidget(tsrate);
        LoadBankRates(SelectedCode());
        return;
    }
    const bool fixed = id == code.SC_CNY() || id == code.SC_USD() || id == code.SC_HKD();
    tstdelete->setEnabled(!fixed);
    tstupdate->setEnabled(true);
    rbtrate->setEnabled(true);
    rbttrend->setEnabled(true);
    ShowDetail();
}

// A row without a currency starts an add, any other an update; UpdateRecord makes its own check
// for the base currency, so this path need not look at the state of tstupdate.
void TCurrencyPage::DoAfterSecondClick(int ACol)
{
    TBaseFinanceInfoPage::DoAfterSecondClick(ACol);
    if (SelectedID() <= 0)
        AddRecord();
    else
        UpdateRecord();
}

void TCurrencyPage::AddRecord()
{
    TBaseFinanceInfoPage::AddRecord();
    TCurrencyItem *item = AddCurrencyDlg(this);
    // Null means there is nothing new to show, so grid and selection stay untouched.
    if (!item)
        return;
    const int row = FirstEmptyRow();
    WriteRow(row, *item);
    GridMaster->SelectRow(row);
    SetSelectedRow(row);
    DoAfterFirstClick(colName);
}

void TCurrencyPage::UpdateRecord()
{
    TBaseFinanceInfoPage::UpdateRecord();
    const TVtCode &code = VtRequireGlobal().Code();
    const int id = SelectedID();
    // Repeated here because DoAfterSecondClick calls this method whether or not tstupdate is
    // enabled.
    if (id < code.SC_CurrencyLow() || id == code.SC_BASECURR())
        return;
    // Taken before the dialog opens, so the result is written to the row the edit started from.
    const int row = SelectedRow();
    if (TCurrencyItem *item = EditCurrencyDlg(id, this)) {
        WriteRow(row, *item);
        DoAfterFirstClick(colName);
    }
}

void TCurrencyPage::DeleteRecord()
{
    TBaseFinanceInfoPage::DeleteRecord();
    const TVtCode &code = VtRequireGlobal().Code();
    const int id = SelectedID();
    // The Delete key reaches here whatever the command's state: the base
    // currency is never deleted, whatever its ID.
    if (id <= code.SC_HKD() || id == code.SC_BASECURR())
        return;
    // Kept because the row is removed only after DeleteCurrency has succeeded, and the index is
    // needed again to choose the next selection.
    const int row = SelectedRow();
    if (DeleteCurrency(id)) {
        GridMaster->RemoveRows(row, 1);
        // The row below moves up into the freed index. With 6 rows, deleting row 5 leaves 5, and
        // min(5, 4) selects row 4; deleting the only currency gives 0, no selection.
        SetSelectedRow(std::min(row, GridMaster->RowCount() - 1));
        if (SelectedRow() > 0)
            GridMaster->SelectRow(SelectedRow());
        DoAfterFirstClick(colName);
    }
}
