// The investment book: one row per holding (an account and what it holds)
// with bought and sold quantities and amounts, average prices, the holding,
// its cost, market value and profit, grouped by account type with the group
// sums in the base currency and a grand-total footer, and a pie of cost,
// market value or profit by account type, product or account above it.
//
// Every figure of a row is in the row's own currency, each intermediate held
// at four decimals; sums over rows convert each row at its currency's rate
// (CurrPrice).
#pragma once

#include "InexBookPage.h"

#include <QVariantList>

class QChartView;
class QPieSeries;
class QRadioButton;
class QSplitter;
class QToolButton;

// The holdings statement the investment book, the home page and the
// investment summary report share: one row per object of the investment
// accounts (kinds 20 to 23 and 25 to 28), one per currency held in a
// foreign-exchange account (with that account's own flows) and one per
// investment-type insurance policy that is not written off; the last two
// have price 1 (their holding is money of the row's currency). Columns
// AcctID, ObjeID, CurrID, Buy, Sell, BuyQuantity, SellQuantity, TotalHold,
// HoldCost, TotalGain, TotalLoss, AcctName, AcctType, ObjeName,
// StandardCode, Price, ChineseName, CurrPrice. A buy is a debit of the
// holding's line, a sell a credit.
// TotalGain and TotalLoss are the object's realised gains and losses
// (VtObjectGainLinesSql), dividends included.
// AHoldingsOnly leaves out what is no longer held; a holding sold short
// (negative) is still held, as the ledger counts it. The template carries
// "%s" at the end of the select of the holding lines and of the gain lines,
// where a report puts its conditions (" AND ..." on A: AcctID, ObjeID,
// CurrID, TranDate); the statement has none there.
QString VtInveHoldingsTemplate(bool AHoldingsOnly);
QString VtInveHoldingsSql(bool AHoldingsOnly = true);
// The realised gains and losses of the investment accounts' objects, one row
// per ledger line: every income or expense line that carries an object and
// is booked as a gain or loss (a sale's gain, a dividend, interest, a
// reinvested income), for each investment account on either side of its
// record. Columns AcctID, ObjeID, CurrID (the account's), TranID, TranDate,
// Expense, Income, in the account's currency at today's rates.
QString VtObjectGainLinesSql();

class TVtQuery;
class VtGrid;

// One row of the holdings statement and what the pages derive from it, in
// the row's currency; every quotient at four decimals, 0 where its divisor
// is 0. CurrPrice converts a figure into the base currency.
struct TVtHoldingRow
{
    int AcctID = 0;
    int ObjeID = 0;
    int AcctType = 0;
    Money Buy, Sell, BuyQuantity, SellQuantity, Hold, Cost, Price, CurrPrice;
    Money Value;    // Price x Hold
    Money Actual;   // realised: gains less losses (VtObjectGainLinesSql)
    Money Floating; // Value - Cost
    Money Total() const { return Actual + Floating; }
    Money BuyPrice() const;
    Money SellPrice() const;
    Money HoldPrice() const;
    Money FloatRate() const;  // floating gain in percent of the cost held
    Money MarginRate() const; // total gain in percent of the money put in (Buy)
    // A currency held or a policy: no price or average of its own.
    bool HasPrice() const { return AcctType != 13 && AcctType != 24; }

    static TVtHoldingRow Read(const TVtQuery &AQuery);
};

class TInveBookPage : public TInexBookPage
{
    Q_OBJECT

public:
    enum Col : int {
        colNodeFlag, colAcctName, colAcctType, colObjeName, colCurrName, colBuyQuantity, colBuy, colBuyPrice,
        colSellQuantity, colSell, colSellPrice, colTotalHold, colHoldPrice, colHoldCost, colPrice, colCurrentValue,
        colActualMargin, colFloatMargin, colTotalMargin, colFloatMarginRate, colMarginRate, colAcctID, colObjeID,
        colCurrID, colCurrPrice, colCount
    };
    // Item roles of every data row's first cell: the row's keys, which stay
    // with the row whatever grouping does to the columns.
    enum Role : int { AcctIDRole = Qt::UserRole + 1, ObjeIDRole };

    explicit TInveBookPage(QWidget *parent = nullptr);
    ~TInveBookPage() override;

    void LoadInveBook();
    void LoadInveChart();
    // The chart statement of the chosen dimension (0 account type, 1
    // product, 2 account).
    static QString InveChartSql(int ADimension);

    // The keys of the selected row; 0 when the row has none.
    int SelectedAcctID() const;
    int SelectedObjeID() const;
    void OpenSelectedAcct();
    void ShowSelectedDetail();
    void NewInveAcct();

    // The totals of the footer, in the base currency.
    Money TotalBuy, TotalSell, TotalCost, TotalValue, TotalActual, TotalFloat;
    int HoldingCount = 0;

    // --- components
    QRadioButton *trbvalue = nullptr;
    QRadioButton *trbcost = nullptr;
    QRadioButton *trbmargin = nullptr;
    QRadioButton *trbinvetype = nullptr;
    QRadioButton *trbproduct = nullptr;
    QRadioButton *trbaccount = nullptr;
    QAction *atsecubuy = nullptr;
    QAction *atsellsecu = nullptr;
    QAction *atfundbuy = nullptr;
    QAction *atfundsell = nullptr;
    QAction *atnewacct = nullptr;
    QAction *atopenacct = nullptr;
    QAction *atShowTrandetail = nullptr;
    QAction *btnyearinvest = nullptr;
    QAction *btninvestinex = nullptr;

protected:
    void LoadData() override;
    void DoAfterSecondClick(int ACol) override;
    void LoadHabit() override;
    void SaveHabit() override;
    void AfterPaste(int) override {}
    void TranAddedByMenu(bool ASaved) override;

private:
    void AddAndReload(TTranType AType);
    void GroupInveBook();
};

// The base-currency totals of holdings rows: each figure x CurrPrice, at the
// cent before it is added. Total is the sum of the rows' total margins (each
// at the cent), not Actual + Floating.
struct TVtHoldingTotals
{
    Money Buy, Sell, Cost, Value, Actual, Floating, Total;
    void Add(const TVtHoldingRow &ARow);
};

// The figure columns of a grid with the columns of TInveBookPage::Col, as
// the registers show them: quantities bought and sold, the holding, the
// averages and the price to four places (a quantity sold keeps the text
// colour), the rest two, gains in the gain colours; figures right-aligned,
// names left.
void VtSetHoldingColumns(VtGrid *AGrid);
// A holdings row into such a grid: names and type from the statement's row,
// figures from AHolding, zero blank; no average or price for a currency or
// policy.
void VtFillHoldingRow(VtGrid *AGrid, int ARow, const TVtQuery &AQuery, const TVtHoldingRow &AHolding);
// The footer's caption and the base-currency totals.
void VtFillHoldingFooter(VtGrid *AGrid, int ARow, const TVtHoldingTotals &ATotals);
