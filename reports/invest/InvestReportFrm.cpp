/*
 * Supplies what the investment pages share: ledger drill-down, grouping with subtotals, the last
 * touches after a fill, and the choice menu of the chart. A page fills its grid first, then calls
 * GroupWithSummaries, which ends in FinishFill, or groups by itself and calls FinishFill directly.
 * Rows are told apart by the grid's own group and footer state, with row 0 as the header. For
 * charts, a page registers its menu once through SetChartChoices, and btntabmasterClick refills it
 * from the statement.
 */
#include "InvestReportFrm.h"

#include <algorithm>

#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFit.h"
#include "VtGridFrozen.h"
#include "VtGridSummary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <QToolButton>

TInvestReportForm::TInvestReportForm(QWidget *parent) : TAssetReportForm(parent)
{
    // Group rows keep their places: the rows are in the statement's order.
    GridReport->SetSortOnHeaderClick(false);
    GridReport->SetFloatingFooter(true);
    // The columns the page gives, fitted to the grid and its figures.
    VtKeepColumnsFitted(GridReport);
}

TInvestReportForm::~TInvestReportForm() = default;

bool TInvestReportForm::IsDataRow(int ARow) const
{
    return ARow > 0 && ARow < GridReport->RowCount() && !GridReport->IsGroupRow(ARow)
           && !GridReport->IsFooterRow(ARow);
}

int TInvestReportForm::RowKey(int ARow, const QString &AColName) const
{
    if (!IsDataRow(ARow))
        return 0;
    const int col = GridReport->ColumnByName(AColName);
    if (col < 0)
        return 0;
    bool ok = false;
    const int value = GridReport->Cells(col, ARow).trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TInvestReportForm::ShowObjeLines(int AObjeID, const std::optional<TDateTime> &AFrom,
                                      const std::optional<TDateTime> &AEnd)
{
    TReportSql s = VtAcctLinesSql();
    s += QStringLiteral(" AND A.ObjeID=");
    s.Bind(AObjeID);
    // Both days are needed for a limit; if one is missing the other is ignored and the lines of
    // all dates are listed.
    if (AFrom && AEnd)
        s += GenDateRangeStr(QStringLiteral("A.TranDate"), *AFrom, *AEnd);
    // The ID settles the order of lines that share a day.
    s += QStringLiteral(" ORDER BY A.TranDate,A.ID");
    ShowTranDetail(s.Text, s.Values);
}

void TInvestReportForm::GroupWithSummaries(const QString &AGroupCol, const QString &AHeader,
                                           const QList<TInvestSum> &ASums, int AFrozen)
{
    VtGrid *g = GridReport;
    // The header row and, if present, the footer are not data: 7 rows with a footer leave 7 - 1 -
    // 1 = 5.
    const int dataRows = g->RowCount() - 1 - (g->FooterRow() > 0 ? 1 : 0);
    // An empty grid is neither grouped nor finished; columns frozen by an earlier fill are
    // released.
    if (dataRows <= 0) {
        VtFreezeLeadingColumns(g, 0);
        return;
    }
    // When the grouped column is itself column 1, the caption is requested in column 2; otherwise
    // it goes to column 1.
    const int col = g->ColumnByName(AGroupCol);
    // The caption stands in the first column after the marker.
    g->Group(col, {}, col == 1 ? 2 : 1, true);
    g->SetCells(1, 0, AHeader);
    QList<VtGrid::TVtGroupSum> sums;
    // The price column and the summed columns are looked up by name after Group has run, so their
    // indexes fit the grouped grid. A weight of -1 stands for a plain sum.
    const int weight = g->ColumnByName(QStringLiteral("currprice"));
    for (const TInvestSum &sum : ASums)
        sums << VtGrid::TVtGroupSum{g->ColumnByName(QString::fromLatin1(sum.Col)), sum.Weighted ? weight : -1,
                                    sum.Decimals};
    VtAddGroupSummaryRows(g, sums, 1, QStringLiteral("小计"));
    VtFreezeLeadingColumns(g, AFrozen);
    FinishFill();
}

QSpinBox *TInvestReportForm::AddYearSpin(const QString &AName, const QString &ALabel)
{
    auto *label = new QLabel(ALabel, OptionStrip());
    auto *spin = new QSpinBox(OptionStrip());
    spin->setObjectName(AName);
    // The range has to come before the value: a new QSpinBox ends at 99 and would cut the year
    // down to that.
    spin->setRange(1900, 2999);
    spin->setValue(TDateTime::Today().Year());
    label->setBuddy(spin);
    OptionLayout()->addWidget(label);
    OptionLayout()->addWidget(spin);
    return spin;
}

void TInvestReportForm::MoneyCell(int ACol, int ARow, Money AValue, int ADecimals)
{
    if (AValue.IsZero())
        GridReport->SetCells(ACol, ARow, QString());
    else
        GridReport->SetMoneyCell(ACol, ARow, AValue, ADecimals);
}


void TInvestReportForm::FinishFill()
{
    VtGrid *g = GridReport;
    for (int r = 1; r < g->RowCount(); ++r) {
        if (!g->IsGroupRow(r))
            continue;
        // The search starts after the marker column and stops at the first cell that spans columns
        // or holds text, which is taken as the caption. Later cells of the group row keep their
        // alignment.
        for (int c = 1; c < g->ColCount(); ++c) {
            if (g->CellSpan(c, r).width() > 1 || !g->Cells(c, r).isEmpty()) {
                g->CellItem(c, r)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                break;
            }
        }
    }
    // No figure is cut to "…", nor a word beside room to spare.
    VtRefitColumns(g);
    // The first row current, so nothing scrolls the list down to another.
    if (g->RowCount() > 1)
        g->SelectRow(1);
    g->scrollToTop();
}

void TInvestReportForm::SetChartChoices(QToolButton *AMenu, const QString &ANameField, const QString &AIDField)
{
    // Nothing is filled here. A page that never calls this leaves FChoiceMenu null, and its chart
    // is drawn without a menu.
    FChoiceMenu = AMenu;
    FChoiceName = ANameField;
    FChoiceID = AIDField;
}

namespace {

// Whether a row of the statement holds a figure other than 0, its key
// column aside.
bool RowHasFigures(TVtQuery &AQuery, const QString &AKeyField)
{
    // The key is left out because an ID other than 0 would make its row look as if it had figures.
    // Text fields do not count either, even when they hold digits, since the type is tested before
    // the value.
    for (int i = 0; i < AQuery.FieldCount(); ++i) {
        if (AQuery.FieldNames().value(i).compare(AKeyField, Qt::CaseInsensitive) == 0)
            continue;
        const QVariant value = AQuery.Fields(i).Value();
        const int type = value.typeId();
        if ((type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
            && value.toDouble() != 0)
            return true;
    }
    return false;
}

} // namespace

void TInvestReportForm::btntabmasterClick()
{
    ShowChartSheet();
    btntabmaster->setChecked(true);
    RefreshSheet([this] {
        if (FChoiceMenu) {
            QList<QPair<QString, int>> items;
            QSet<int> known, withFigures;
            TVtQueryPtr q = OpenReportSql();
            for (q->First(); !q->Eof(); q->Next()) {
                const int id = NullToInt(q->Value(FChoiceID));
                // A choice enters the menu at its first row, so the menu follows the order of the
                // statement, and later rows with the same ID add no second item.
                if (!known.contains(id)) {
                    known.insert(id);
                    items << qMakePair(NullToStr(q->Value(FChoiceName)), id);
                }
                // One row with a figure is enough for its ID, so all rows are examined, not just
                // the first of each choice.
                if (RowHasFigures(*q, FChoiceID))
                    withFigures.insert(id);
            }
            VtGlobalObject()->CloseSql(q);
            // The chart opens on the first choice with something to draw, not
            // on an empty one while others have figures.
            int first = 0;
            // With three choices of which only the third has figures, this stops at 2. If none has
            // any, it runs to items.size() and the menu falls back to item 0.
            while (first < items.size() && !withFigures.contains(items.at(first).second))
                ++first;
            FillChartMenu(FChoiceMenu, QStringLiteral("selectincomeitem"), items, [this] { RefreshSheet(); },
                          first < items.size() ? first : 0);
        }
        ShowChart();
    });
}
