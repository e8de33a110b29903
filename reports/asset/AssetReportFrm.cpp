/*
 * Shared steps behind the asset pages, built around one drill-down path. SetupAcctGrid names the
 * account ID column and wires double click and Enter to a page callback; RowAcctID turns the
 * clicked row back into an account, and ShowAcctLines lists its ledger lines. SQL text and bound
 * values travel together in a TReportSql, so each condition's text is added just before its Bind.
 */
#include "AssetReportFrm.h"

#include "ReportOptionFrm.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QPieSeries>
#include <QPieSlice>

TReportSql VtAcctLinesSql()
{
    // These are inner joins: a ledger line without a matching account, currency, type or detail
    // drops out of the list.
    return TReportSql(QStringLiteral(
        "SELECT A.*,B.AcctName,C.ChineseName,D.FullName,E.Payee,E.Comment"
        " FROM TranBill A,AcctBasic B,ObjeCurrency C,TypeTran D,TranDetail E"
        " WHERE A.AcctID=B.AcctID AND A.CurrID=C.ObjeID AND A.TranType=D.TypeID AND A.DetailID=E.DetailID"));
}

TAssetReportForm::TAssetReportForm(QWidget *parent) : TInexReportForm(parent) {}

TAssetReportForm::~TAssetReportForm() = default;

TReportSql TAssetReportForm::AcctCurrSecuFilter(const QString &ACurrCol, const QString &AObjeCol,
                                                const QString &AAcctCol, const std::optional<TVtDateSpan> &ADates)
{
    TReportFilter option;
    option.InitParam();
    if (ADates)
        option.InitDate(ADates->first, ADates->second);
    option.ShowBasic = false;
    option.ShowCate = false;
    option.ShowPayee = false;
    if (!ShowReportOptionDlg(option)) {
        SetFilterImage(kReportFilterOffImage);
        return TReportSql();
    }
    TReportSql s = option.GenAcctStr(AAcctCol);
    s += option.GenCurrStr(ACurrCol);
    s += option.GenSecuStr(AObjeCol);
    SetFilterImage(kReportFilterOnImage);
    return s;
}

void TAssetReportForm::ShowAcctLines(int AAcctID, const std::optional<TDateTime> &AUpTo, bool ANewestFirst)
{
    TReportSql s = VtAcctLinesSql();
    // An ID of 0 or below adds no condition and lists every account, so callers test the ID first.
    if (AAcctID > 0) {
        s += QStringLiteral(" AND A.AcctID=");
        s.Bind(AAcctID);
    }
    if (AUpTo) {
        // up to the end of the day: a line with a time of day counts
        s += QStringLiteral(" AND A.TranDate<");
        // With 31 March given, the bound is 1 April, exclusive: 31 March 23:59 is in, 1 April
        // 00:00 is out.
        s.Bind(VtSqlDay(AUpTo->DateOnly().AddDays(1)));
    }
    s += ANewestFirst ? QStringLiteral(" ORDER BY A.TranDate DESC") : QStringLiteral(" ORDER BY A.TranDate");
    ShowTranDetail(s.Text, s.Values);
}

void TAssetReportForm::SetupAcctGrid(const QStringList &AHeaders, const QList<int> &AWidths, int AAmountCol,
                                     int ABaseCol, int AAcctIDCol, const std::function<void(int)> &ADblClick)
{
    GridReport->SetColCount(int(AHeaders.size()));
    GridReport->SetHeaders(AHeaders);
    for (int c = 0; c < AWidths.size(); ++c)
        GridReport->SetColWidths(c, AWidths.at(c));
    GridReport->SetColumnAlignment(AAmountCol, Qt::AlignRight | Qt::AlignVCenter);
    GridReport->SetColumnAlignment(ABaseCol, Qt::AlignRight | Qt::AlignVCenter);
    // Grouping shifts column positions, so later lookups go by these names.
    GridReport->SetColumnName(AAcctIDCol, QStringLiteral("acctid"));
    GridReport->SetColumnName(ABaseCol, QStringLiteral("rmbamount"));
    GridReport->SetSortOnHeaderClick(false);
    GridReport->SetFloatingFooter(true);
    // The callback is captured by value because both handlers outlive this call.
    connect(GridReport, &VtGrid::DblClickCell, this, [ADblClick](int ARow, int) { ADblClick(ARow); });
    VtOnGridEnter(GridReport, this, [this, ADblClick] { ADblClick(GridReport->Row()); });
}

int TAssetReportForm::RowAcctID(int ARow) const
{
    // Row 0 is the header. The range test comes first, so the group and footer tests see only
    // existing rows.
    if (ARow <= 0 || ARow >= GridReport->RowCount() || GridReport->IsGroupRow(ARow) || GridReport->IsFooterRow(ARow))
        return 0;
    bool ok = false;
    const int id = GridReport->Cells(GridReport->ColumnByName(QStringLiteral("acctid")), ARow).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

QString TAssetReportForm::BaseCurrName()
{
    TGlobalObject *g = VtGlobalObject();
    if (!g)
        return QString();
    return NullToStr(g->SqlOneValue(QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=:ID"),
                                    QVariantList{g->Code().SC_BASECURR()}));
}

QString TAssetReportForm::SliceName(const QString &AAcctName, const QString &ACurrency)
{
    // In the base currency 现金 stays 现金; in 美元 it becomes 现金（美元）. An empty currency adds no
    // brackets.
    if (ACurrency.isEmpty() || ACurrency == BaseCurrName())
        return AAcctName;
    return AAcctName + QStringLiteral("（") + ACurrency + QStringLiteral("）");
}

void TAssetReportForm::FillPie(QPieSeries *ASeries, const QList<QPair<QString, Money>> &ASlices)
{
    // The series owns its slices and clear() deletes them, so keep no slice pointer across calls.
    ASeries->clear();
    for (const auto &[name, value] : ASlices) {
        if (value <= Money())
            continue;
        QPieSlice *slice = ASeries->append(name, value.ToDouble());
        slice->setProperty("vtName", name);
    }
    VtPieLegendLabels(ASeries);
}
