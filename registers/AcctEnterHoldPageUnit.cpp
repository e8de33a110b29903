#include "AcctEnterHoldPageUnit.h"

#include "VtChartPrint.h"
#include "VtGrid.h"
#include "VtRegisterWidgets.h"

#include <QBoxLayout>
#include <QChartView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

namespace {
// The header, four rows and the room of a scroll bar.
constexpr int kLeastGridRows = 6;
} // namespace

TAcctEnterHoldPage::TAcctEnterHoldPage(QWidget *parent) : TBaseEnterPage(parent)
{
    FAlwaysRefreshData = true;
    const TVtSideGrid side = VtNewSideGrid(
        this, {"pnlholdlist", "GridHoldList", "lblholdsum", "pmngridholdlist", "atprintHold", "atexporthold",
               QStringLiteral("余额："), QStringLiteral("打印"), QStringLiteral("表格导出")});
    pnlholdlist = side.Panel;
    GridHoldList = side.Grid;
    lblholdsum = side.Sum;
    pnlholdbutton = side.Buttons;
    pmngridholdlist = side.Menu;
    atprintHold = side.Print;
    atexporthold = side.Export;
    GridHoldList->SetHeaders({QString(), QStringLiteral("名称")});

    // The register (its buttons and grid) moves into the info panel's first
    // tab; the holdings take its place above the splitter. Done once, here:
    // the page never swaps them back.
    tsthold = new QWidget(pctdetail);
    tsthold->setObjectName(QStringLiteral("tsthold"));
    // the style's layout margin keeps the register's buttons off the tab's frame
    auto *holdLayout = new QVBoxLayout(tsthold);
    pctdetail->insertTab(0, tsthold, QString());
    SetInfoTabCaptions(QStringLiteral("持仓一览"), QStringLiteral("投资关注"));
    SplitterHor->insertWidget(0, pnlholdlist);
    holdLayout->addWidget(pnlcommtop);
    SplitterHor->setStretchFactor(0, 1);
    pctdetail->setCurrentWidget(tsthold);
    // The register keeps room for its header and several rows: in a low
    // window the info panel below the split scrolls instead of squeezing
    // it. (The holdings above take the height of their own rows.)
    GridMaster->setMinimumHeight(GridMaster->DefaultRowHeight() * kLeastGridRows);

    chtacct = VtNewAcctChart(this);
    atacctchartprint = simacctchartoption->addAction(QStringLiteral("打印"));
    atacctchartprint->setObjectName(QStringLiteral("atacctchartprint"));
    connect(atacctchartprint, &QAction::triggered, this, [this] { VtPrintChart(this, chtacct); });
}

TAcctEnterHoldPage::~TAcctEnterHoldPage() = default;

void TAcctEnterHoldPage::SetInfoTabCaptions(const QString &ARegister, const QString &AAccount)
{
    pctdetail->setTabText(pctdetail->indexOf(tsthold), ARegister);
    pctdetail->setTabText(pctdetail->indexOf(tstacctdetail), AAccount);
}

void TAcctEnterHoldPage::ShowHoldList()
{
}

void TAcctEnterHoldPage::ShowVaryInfo()
{
    TBaseEnterPage::ShowVaryInfo();
    ShowHoldList();
}

void TAcctEnterHoldPage::ReloadGrid()
{
    TBaseEnterPage::ReloadGrid();
    ShowHoldList();
}

void TAcctEnterHoldPage::RefreshAcctChart()
{
    TBaseEnterPage::RefreshAcctChart();
    ShowChartOnMaster();
}

void TAcctEnterHoldPage::LoadGridState()
{
    TBaseEnterPage::LoadGridState();
    LoadGridColSizes(GridHoldList);
}

void TAcctEnterHoldPage::SaveGridState()
{
    TBaseEnterPage::SaveGridState();
    SaveGridColSizes(GridHoldList);
}
