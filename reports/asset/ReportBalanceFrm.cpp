#include "ReportBalanceFrm.h"

#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRelation.h"
#include "VtReport.h"
#include "VtGridGroupLook.h"
#include "VtTheme.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPieSeries>
#include <QVBoxLayout>

namespace {

// The columns before the grouping on the attribute; grouped, every column
// after the attribute is one to the left (the account ID is read by name).
enum : int { colNode, colAttr, colClass, colType, colName, colCurrency, colAmount, colBase, colAcctID };

// Marks the class and type rows of the tree (on their node cell).
constexpr int kTreeLevelClass = 2;
constexpr int kTreeLevelType = 3;

// The inventory's type code: its row sits under class 4 with this type.
constexpr int kInventoryType = 40;

struct TSheetRow
{
    int AcctID = 0;
    int Type = 0;
    QString Name;
    QString Currency;
    Money Amount;
    Money Base;
};

} // namespace

TReportBalancePage::TReportBalancePage(QWidget *parent) : TAssetReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("资产负债表"));
    AddSheetButtons();

    auto *label = new QLabel(QStringLiteral("统计截止日期："), OptionStrip());
    vcldate = new TVtDateEdit(OptionStrip());
    vcldate->setObjectName(QStringLiteral("vcldate"));
    label->setBuddy(vcldate);
    // the day after tomorrow, so that lines entered ahead for the next days count
    vcldate->SetDate(TVtDateTime::IncDay(TDateTime::Today().AddDays(1), 1));
    OptionLayout()->addWidget(label);
    OptionLayout()->addWidget(vcldate);
    OptionLayout()->addStretch(1);

    SetupAcctGrid({QString(), QString(), QStringLiteral("大类"), QStringLiteral("类型"), QStringLiteral("账户名称"),
                   QStringLiteral("币种"), QStringLiteral("余额"), QStringLiteral("折本币余额"), QStringLiteral("账户ID")},
                  {20, 40, 110, 110, 240, 80, 150, 150, 0}, colAmount, colBase, colAcctID,
                  [this](int ARow) { GridReportDblClickCell(ARow, 0); });

    // side by side: each pie keeps the sheet's height for its legend
    auto *charts = new QHBoxLayout(tstchart);
    TInexChartPanel assets = NewPiePanel(tstchart, QStringLiteral("chartincome"), QStringLiteral("资产"), Series1,
                                         QStringLiteral("simprintincome"));
    assets.Panel->setObjectName(QStringLiteral("pnlincomechart"));
    TInexChartPanel debts = NewPiePanel(tstchart, QStringLiteral("Chartexpense"), QStringLiteral("负债"), Series2,
                                        QStringLiteral("simprintexpense"));
    debts.Panel->setObjectName(QStringLiteral("pnlexpensechart"));
    chartincome = assets.View;
    Chartexpense = debts.View;
    charts->addWidget(assets.Panel, 1);
    charts->addWidget(debts.Panel, 1);
}

TReportBalancePage::~TReportBalancePage() = default;

int TReportBalancePage::ClassOf(int AAcctType, Money AValue)
{
    switch (AAcctType) {
    case 10:
    case 11:
    case 12:
    case 14:
        return 1;
    case 13:
    case 20:
    case 21:
    case 22:
    case 23:
    case 25:
    case 26:
    case 27:
    case 28:
        return 2;
    case kInventoryType:
        return 4;
    case 50:
        return 11;
    case 52:
        return 12;
    case 80:
        // a combined receivable and debt: an asset while it is owed to us
        return AValue >= Money() ? 3 : 12;
    default:
        // 15, 24, 41 .. 44
        return 3;
    }
}

QString TReportBalancePage::ClassLabel(int AClass)
{
    switch (AClass) {
    case 1:
        return QStringLiteral("现金与银行");
    case 2:
        return QStringLiteral("各项投资");
    case 3:
        return QStringLiteral("其它资产");
    case 4:
        return QStringLiteral("实物资产");
    case 11:
        return QStringLiteral("短期负债");
    case 12:
        return QStringLiteral("中长期负债");
    default:
        return QString();
    }
}

Money TReportBalancePage::CalcInventoryValue()
{
    // At the cent, as its row shows it and the totals add it.
    return RoundToCents(NullToCurr(VtGlobalObject()->SqlOneValue(
        QStringLiteral("SELECT SUM(A.CurrentValue*B.Price)  FROM ObjeInventory  A,ObjeList B"
                       "  WHERE A.CurrID=B.ObjeID AND A.AsAssetDebt<>0"))));
}

TReportSql TReportBalancePage::GetSqlTemplate()
{
    return TVtReport::SqlBalanceSheet(vcldate->Date(), TReportSql(QStringLiteral("%s")));
}

void TReportBalancePage::GetSimpleStr(TReportSql &AStr)
{
    // the whole cut-off day, a line with a time of day included
    AStr = TReportSql(QStringLiteral(" AND A.TranDate<"));
    AStr.Bind(VtSqlDay(vcldate->Date().DateOnly().AddDays(1)));
}

void TReportBalancePage::GetFilterStr(TReportSql &AStr)
{
    AStr = AcctCurrSecuFilter(QStringLiteral("A.CurrID"), QStringLiteral("A.ObjeID"));
}

void TReportBalancePage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    AddHideCol(GridReport->ColumnByName(QStringLiteral("acctid")));
}

void TReportBalancePage::ShowGrid()
{
    // the rows of the statement by class, then type, in the statement's order
    QMap<int, QMap<int, QList<TSheetRow>>> tree;
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        TSheetRow row;
        row.AcctID = NullToInt(q->Value(QStringLiteral("AcctID")));
        row.Type = NullToInt(q->Value(QStringLiteral("AcctType")));
        row.Name = NullToStr(q->Value(QStringLiteral("AcctName")));
        row.Currency = NullToStr(q->Value(QStringLiteral("ChineseName")));
        // Each row as it is shown (at the cent), so that every subtotal and
        // the net worth are the sums of the rows printed above them.
        row.Amount = RoundToCents(NullToCurr(q->Value(QStringLiteral("MarketValue"))));
        row.Base = RoundToCents(NullToCurr(q->Value(QStringLiteral("RMBValue"))));
        tree[ClassOf(row.Type, row.Base)][row.Type] << row;
    }
    VtGlobalObject()->CloseSql(q);
    const Money inventory = CalcInventoryValue();
    TSheetRow items;
    items.Type = kInventoryType;
    items.Name = QStringLiteral("物品");
    items.Currency = BaseCurrName();
    items.Amount = inventory;
    items.Base = inventory;
    tree[4][kInventoryType] << items;

    GridReport->setUpdatesEnabled(false);
    GridReport->UnGroup();
    GridReport->ClearRows();
    QMap<int, Money> classSums;
    QMap<int, Money> typeSums;
    int r = 0;
    auto newRow = [&](int AClass) {
        ++r;
        GridReport->SetRowCount(r + 1);
        AssignCells(colAttr, r, AClass < 10 ? QStringLiteral("资产") : QStringLiteral("负债"));
    };
    for (auto cls = tree.cbegin(); cls != tree.cend(); ++cls) {
        newRow(cls.key());
        AssignCells(colClass, r, ClassLabel(cls.key()));
        GridReport->SetObjects(colNode, r, kTreeLevelClass);
        GridReport->SetObjects(colClass, r, cls.key());
        for (auto type = cls.value().cbegin(); type != cls.value().cend(); ++type) {
            newRow(cls.key());
            AssignCells(colType, r, GetAcctTypeName(type.key()));
            GridReport->SetObjects(colNode, r, kTreeLevelType);
            GridReport->SetObjects(colType, r, type.key());
            for (const TSheetRow &row : type.value()) {
                newRow(cls.key());
                // the codes stay with the row's cells; the tree shows their names
                GridReport->SetObjects(colClass, r, cls.key());
                GridReport->SetObjects(colType, r, type.key());
                AssignCells(colName, r, row.Name);
                AssignCells(colCurrency, r, row.Currency);
                VtMoneyCellOrBlank(GridReport, colAmount, r, row.Amount);
                VtMoneyCellOrBlank(GridReport, colBase, r, row.Base);
                if (row.AcctID > 0)
                    AssignCells(colAcctID, r, row.AcctID);
                typeSums[type.key()] += row.Base;
                classSums[cls.key()] += row.Base;
            }
        }
    }
    AssetTotal = classSums.value(1) + classSums.value(2) + classSums.value(3) + classSums.value(4);
    DebtTotal = classSums.value(11) + classSums.value(12);
    NetWorth = AssetTotal + DebtTotal;
    GridReport->AddFooterRow();

    // the attribute level is the grid's, with its sum; the class and type
    // rows are the page's, with its own subtotals (the grouping moved every
    // column after the attribute one to the left)
    GridReport->Group(colAttr, {VtGrid::TVtGroupSum{colBase}});
    const int classCol = colClass - 1;
    const int typeCol = colType - 1;
    const int baseCol = colBase - 1;
    for (int row = 1; row < GridReport->RowCount(); ++row) {
        const int level = GridReport->Objects(colNode, row).toInt();
        if (level == kTreeLevelClass)
            VtMoneyCellOrBlank(GridReport, baseCol, row, classSums.value(GridReport->Objects(classCol, row).toInt()));
        else if (level == kTreeLevelType)
            VtMoneyCellOrBlank(GridReport, baseCol, row, typeSums.value(GridReport->Objects(typeCol, row).toInt()));
        else
            continue;
        VtSetGroupRowLook(GridReport, row);
    }
    const int footer = GridReport->FooterRow();
    AssignCells(classCol, footer, QStringLiteral("净资产合计："));
    VtMoneyCellOrBlank(GridReport, baseCol, footer, NetWorth);
    InitHideCols();
    GridReport->setUpdatesEnabled(true);
}

bool TReportBalancePage::IsTreeRow(int ARow) const
{
    if (GridReport->IsGroupRow(ARow))
        return true;
    const int level = GridReport->Objects(colNode, ARow).toInt();
    return level == kTreeLevelClass || level == kTreeLevelType;
}

void TReportBalancePage::ShowChart()
{
    QList<QPair<QString, Money>> assets;
    QList<QPair<QString, Money>> debts;
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = SliceName(NullToStr(q->Value(QStringLiteral("AcctName"))),
                                       NullToStr(q->Value(QStringLiteral("ChineseName"))));
        const Money value = NullToCurr(q->Value(QStringLiteral("RMBValue")));
        if (value > Money())
            assets << qMakePair(name, value);
        else if (value < Money())
            debts << qMakePair(name, -value);
    }
    VtGlobalObject()->CloseSql(q);
    const Money inventory = CalcInventoryValue();
    if (!inventory.IsZero())
        assets << qMakePair(QStringLiteral("物品"), inventory);
    FillPie(Series1, assets);
    FillPie(Series2, debts);
}

void TReportBalancePage::GridReportDblClickCell(int ARow, int)
{
    if (IsTreeRow(ARow))
        return;
    if (const int acctId = RowAcctID(ARow))
        ShowAcctLines(acctId, vcldate->Date());
}
