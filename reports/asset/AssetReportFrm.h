// The base of the asset and cash report pages (balance sheet, liquid funds,
// money movements, month-end assets): the account filter they share, the
// statement that lists an account's ledger lines for the drill-down, amount
// cells that stay blank for zero, and pies of account values.
#pragma once

#include "InexReportFrm.h"

#include <QPair>

#include <functional>
#include <optional>

class QPieSeries;

// The account lines the drill-downs list: every ledger line of an account
// (a money or holding account) with its account, currency, type and detail;
// the caller appends its conditions (" AND ...") and the order.
TReportSql VtAcctLinesSql();

class TAssetReportForm : public TInexReportForm
{
    Q_OBJECT

public:
    explicit TAssetReportForm(QWidget *parent = nullptr);
    ~TAssetReportForm() override;

    // The filter step of the valuation pages: accounts, currencies and
    // objects only; on OK the three conditions on the given columns, on
    // cancel none. Sets the page's filter image either way. A page of a
    // period hands the dialog its dates (ADates: first and last day).
    using TVtDateSpan = QPair<TDateTime, TDateTime>;
    TReportSql AcctCurrSecuFilter(const QString &ACurrCol, const QString &AObjeCol,
                                  const QString &AAcctCol = QStringLiteral("A.AcctID"),
                                  const std::optional<TVtDateSpan> &ADates = std::nullopt);
    // The lines of one account, up to the end of AUpTo when it is given
    // (newest first when ANewestFirst), in the drill-down dialog.
    static void ShowAcctLines(int AAcctID, const std::optional<TDateTime> &AUpTo = std::nullopt,
                              bool ANewestFirst = false);
    // The base currency's name.
    static QString BaseCurrName();
    // A pie slice's name for an account row: the account, with its currency
    // when that is not the base currency.
    static QString SliceName(const QString &AAcctName, const QString &ACurrency);

protected:
    // The account grids: headers and widths, the amount and base-currency
    // columns right-aligned, the account ID named "acctid", rows kept in the
    // page's order, the total as a floating footer; a double click or Enter
    // on a row runs ADblClick.
    void SetupAcctGrid(const QStringList &AHeaders, const QList<int> &AWidths, int AAmountCol, int ABaseCol,
                       int AAcctIDCol, const std::function<void(int)> &ADblClick);
    // The account ID of a row; 0 for a row without one.
    int RowAcctID(int ARow) const;
    // Clears the pie, adds a slice per (name, yuan value) above zero, and
    // names the slices for the legend.
    static void FillPie(QPieSeries *ASeries, const QList<QPair<QString, Money>> &ASlices);
};
