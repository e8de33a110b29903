// The base of the investment report pages (holdings, fees and gains,
// quarter-end values, transactions, activity): grouping with a row that
// opens and a summary row that closes each group, a year spin in the option
// strip, the keys a row keeps in its named cells, and the drill-down to an
// object's ledger lines.
#pragma once

#include "AssetReportFrm.h"

#include <optional>

class QSpinBox;
class QToolButton;

// One summary column of a group: the column's name; Weighted multiplies
// each row by its "currprice" cell (base-currency sums).
struct TInvestSum
{
    const char *Col;
    bool Weighted = false;
    int Decimals = 2;
};

class TInvestReportForm : public TAssetReportForm
{
    Q_OBJECT

public:
    explicit TInvestReportForm(QWidget *parent = nullptr);
    ~TInvestReportForm() override;

    // The grid's integer in the column of that name on a data row; 0 on a
    // group, summary or footer row, or where the cell holds no integer.
    int RowKey(int ARow, const QString &AColName) const;
    // The lines of an object in every account, within the days when given.
    static void ShowObjeLines(int AObjeID, const std::optional<TDateTime> &AFrom = std::nullopt,
                              const std::optional<TDateTime> &AEnd = std::nullopt);

protected:
    // The chart's choice menu: one item per distinct value of AIDField in
    // the statement's rows, captioned by ANameField; the chart sheet
    // button fills it again before drawing.
    void SetChartChoices(QToolButton *AMenu, const QString &ANameField, const QString &AIDField);
    void btntabmasterClick() override;
    // Groups the filled grid on the column named AGroupCol (nothing when no
    // data row is there): each value heads its group with its caption in the
    // first column after the marker, whose header becomes AHeader; a
    // summary row "小计" closes each group with ASums; AFrozen leading
    // columns stay in view.
    void GroupWithSummaries(const QString &AGroupCol, const QString &AHeader, const QList<TInvestSum> &ASums,
                            int AFrozen = 2);
    // A year spin in the option strip after ALabel, on this calendar year.
    QSpinBox *AddYearSpin(const QString &AName, const QString &ALabel);
    // An amount in the money form (two places, four for quantities and
    // prices); blank for zero.
    void MoneyCell(int ACol, int ARow, Money AValue, int ADecimals = 2);
    // After a fill: the captions of the group rows left-aligned whatever
    // their column's alignment, the columns fitted to their texts (no figure
    // cut), the first row in view.
    void FinishFill();
    // Data rows (not group, summary or footer rows).
    bool IsDataRow(int ARow) const;

private:
    QToolButton *FChoiceMenu = nullptr;
    QString FChoiceName;
    QString FChoiceID;
};
