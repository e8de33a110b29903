#include "ReportMarginCostFrm.h"

#include "ApportAdminFrm.h"
#include "VtTheme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

TReportMarginCostPage::TReportMarginCostPage(QWidget *parent) : TReportYearInexPage(parent)
{
    lblreporttitle->setText(QStringLiteral("生活成本与收益分析表"));
    // The basis is always the summary's "实际收支", said beside the unit.
    HideNatureGroup();
    lblbasis = new QLabel(QStringLiteral("按实际收支统计，分摊的收支计入所属月份"), TopStrip());
    lblbasis->setObjectName(QStringLiteral("lblbasis"));
    lblbasis->setToolTip(QStringLiteral("不含购买资产、存款、保险、基金与证券等投资，也不含借出与收回的款项"));
    TopLayout()->insertWidget(TopLayout()->indexOf(lblcurrency) + 1, lblbasis);
    AddTaskGroup(QStringLiteral("收支分摊"));
    atapport = new QAction(VtIcon(QStringLiteral("edit")), QStringLiteral("分摊管理"), this);
    atapport->setObjectName(QStringLiteral("atapport"));
    addAction(atapport);
    lblapport = new QToolButton(TaskExtra());
    lblapport->setObjectName(QStringLiteral("lblapport"));
    lblapport->setDefaultAction(atapport);
    lblapport->setAutoRaise(true);
    lblapport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lblapport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AddTask(lblapport);
    connect(atapport, &QAction::triggered, this, &TReportMarginCostPage::atapportExecute);
}

TReportMarginCostPage::~TReportMarginCostPage() = default;

QString TReportMarginCostPage::DesignedMonthHeader(int AMonth) const
{
    return QStringLiteral("%1月份").arg(AMonth);
}

QString TReportMarginCostPage::LinesFrom(bool) const
{
    // Every category line without spread shares of its own, and every share,
    // always with their details (the shares are no index of the ledger).
    // A line gives way only to its own shares: those that name it
    // (BillID, the spread of one line), or an instalment schedule's, which
    // names its purchase's detail row and category; the schedule's
    // instalments carry the plan's fee and interest too, so the fee and
    // interest lines of the purchase give way to them as well. Spreading one
    // line of a split keeps the split's others, of the same category too.
    // Both branches name their columns, so the union never shifts.
    const QString columns = QStringLiteral("TranID,TranDate,AcctID,RelateAcct,CurrID,Debit,Credit,ObjeID,CashFlow,GainLoss,DetailID");
    QString aliased;
    for (const QString &c : columns.split(QLatin1Char(',')))
        aliased += (aliased.isEmpty() ? QStringLiteral("A.") : QStringLiteral(",A.")) + c;
    return QStringLiteral(" FROM (SELECT ") + aliased + QStringLiteral(" FROM TranBill A,InexCategory B WHERE A.AcctID=B.CategoryID")
           + QStringLiteral(" AND NOT EXISTS (SELECT ID FROM TranCost WHERE TranCost.TranID=A.TranID AND (TranCost.BillID=A.ID"
                            " OR (TranCost.DetailID=A.DetailID AND (TranCost.AcctID=A.AcctID OR TranCost.TranType=")
           + QString::number(int(ttCardPeriod)) + QStringLiteral("))))")
           + QStringLiteral(" UNION ALL  SELECT ") + columns + QStringLiteral(" FROM TranCost)")
           + QStringLiteral(" A,InexCategory B,ObjeList C,TranDetail D WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID")
           + QStringLiteral(" AND A.DetailID=D.DetailID AND A.AcctID>0");
}

void TReportMarginCostPage::GetSimpleStr(TReportSql &AStr)
{
    // What a household lives on: the summary's "实际收支" (a share carries
    // its line's flags), so buying an asset, a deposit, a fund or a loan
    // made is no living cost, and a maturity or a repayment no income.
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), StartDate(), EndDate());
    AStr += NatureStr();
}

void TReportMarginCostPage::atapportExecute()
{
    ShowApportAdminDlg(StartDate(), EndDate());
}
