// The base of the registers of accounts that hold investment objects
// (securities, funds, bonds, gold, bank products, other investments): the
// holdings grid with its filters and totals, the register of all or only the
// selected object's transactions, the linked money account (shown, changed,
// opened, and cash-side entries made on it from here) and the account's
// charts.
//
// Every save reloads the register and the holdings: the sender kind is
// tstNone, so no row is ever patched in place.
#pragma once

#include "AcctEnterHoldPageUnit.h"
#include "VtDB.h"
#include "VtMoney.h"

#include <functional>
#include <memory>

namespace vtinvehold {
class TCashBalances;
}

class QLineEdit;
class QPushButton;
class QRadioButton;
class TVtAcctCombo;
class TVtInstitutionCombo;
class QToolButton;

class TAcctInveHoldPage : public TAcctEnterHoldPage
{
    Q_OBJECT

public:
    // Holdings columns (the template every kind fills).
    enum : int {
        holdID = 0, holdName = 1, holdQty = 2, holdCost = 3, holdValue = 4, holdFloat = 5, holdProfit = 6,
        holdAvg = 7, holdPrice = 8, holdBBPrice = 9, holdReturn = 10, holdShare = 11, holdCount = 12
    };

    explicit TAcctInveHoldPage(QWidget *parent = nullptr);
    ~TAcctInveHoldPage() override;

    // Operations introduced here, in slot order.
    virtual void ShowCashBalance();
    virtual Money CalcTransactProfit(int AAcctID, int AObjeID);
    virtual Money CalcCashBalanceAt(int AAcctID, int ATranID, const TDateTime &ATranDate);
    virtual void AddCashTranDlg(TTranType ATranType);
    virtual void ShowHoldTotal();
    virtual void ShowInveChart(const QString &AChartName);
    virtual void EditHoldObject();
    // Whether the edit dialog of the account's kind of object is registered.
    bool EditObjectReady() const;
    virtual void ShowCashHint(const QString &AText);

    void ShowAcctDetail() override;
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowChartOnMaster() override;
    void ActivatePage() override;

    // The linked money account; 0 when there is none (or it is gone).
    int LinkedCashAcct() const;
    // The object ID of the selected holdings row; 0 when none.
    int SelectedHoldObjeID() const;
    // The accept of the money-account picker: false refuses the pick.
    bool AcceptCashAcct(int AAcctID);
    // The balloon word of a cash-side type ("存款"); empty for others.
    static QString CashTranWord(TTranType ATranType);
    // The currency a money account's balance is in, "（人民币）", when it is
    // not this register's currency; '' when it is.
    QString CashCurrencySuffix(const TAcctBasicItem &ACash) const;

    bool TranOfSelectedObje() const { return FTranOfSelectedObje; }
    bool HeldObjeOnly() const { return FHeldObjeOnly; }
    void SetHeldObjeOnly(bool AValue);
    void SetTranOfSelectedObje(bool AValue);

    // --- components (object names as the design names them)
    QLabel *lblcashacct = nullptr;
    TVtAcctCombo *vclacctcashacct = nullptr;
    QLabel *lblcashacctbalance = nullptr;
    QLineEdit *vclacctcashacctbalance = nullptr;
    QLabel *lblcashbalance = nullptr;
    QRadioButton *RbnShowAllObje = nullptr;
    QRadioButton *RbnShowHoldObje = nullptr;
    QRadioButton *RbnShowHoldTran = nullptr;
    QRadioButton *rbnShowAllTran = nullptr;
    QToolButton *lblnavcashacct = nullptr;
    QToolButton *LblNavUpdateHoldObje = nullptr;
    QAction *atNavCashAcct = nullptr;
    QAction *atUpdateInveObjePrice = nullptr;
    QAction *timchartvalue = nullptr;
    QAction *timchartcost = nullptr;
    QAction *timchartvaluecost = nullptr;
    QAction *timchartmargin = nullptr;
    QAction *timchartvaluetrend = nullptr;
    // The kind pages' entry buttons and their "other" menu.
    QPushButton *btnsecubuy = nullptr;
    QPushButton *btnsecusell = nullptr;
    QPushButton *btnsecuother = nullptr;
    QMenu *pmnsecuother = nullptr;
    // Register columns of every kind.
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colDate = 3, colKind = 4, colObje = 5, colPrice = 6, colQty = 7,
        colFee = 8, colAmount = 9, colCash = 10, colGain = 11, colComment = 12, colCount = 13
    };

protected:
    // The captions each kind gives the inherited controls: all objects, held
    // objects, the selected object's transactions, the price link.
    void SetKindCaptions(const QString &AAllObje, const QString &AHoldObje, const QString &ASelTran,
                         const QString &AUpdatePrice);
    // Fills the holdings grid by the common template from a statement
    // returning ObjeID, TotalBuy, TotalSold, TotalHold, HoldCost, ObjeName,
    // StandardCode, Price (by name). AName gives the shown name of a row;
    // AClampCost replaces a negative cost by 0. Quantities show as every
    // quantity does (VtFormatQuantity).
    struct THoldTemplate
    {
        QString Sql;
        bool ClampCost = false;
        // The name field of the catalogue.
        QString NameField = QStringLiteral("ObjeName");
        std::function<QString(const QString &AName, const QString &ACode)> Name;
        // A name with its code apart: "名称（代码）", the name alone without one.
        static QString NameWithCode(const QString &AName, const QString &ACode);
        // Fills the kind's own columns of a row from the current record.
        std::function<void(int ARow, const TVtQuery &AQuery)> Extra;
        // The break-even price of a holding (objeId, average cost, quantity).
        std::function<Money(int AObjeID, Money AAvg, Money AQty)> BBPrice;
    };
    void FillHoldList(const THoldTemplate &ATemplate);
    // The holdings statement: ASelect, the account's lines grouped by object
    // as X, then AJoin (the catalogue), then AHeldFilter while only held
    // objects are shown. One parameter: the account.
    QString HoldListSql(const QString &ASelect, const QString &AJoin, const QString &AHeldFilter) const;
    // The register's records: the selected object's when the register
    // follows it and a holdings row is selected, else the account's.
    TVtQueryPtr OpenRegisterQuery(const TDateTime &AFromDate, const TDateTime &AToDate);
    // The "资金余额" cell after one transaction; empty without a linked account.
    QString CashBalanceText(int ATranID, const TDateTime &ATranDate);
    // A register load reads the linked account's lines once for all its rows
    // (BeginCashBalances) and lets them go at its end (EndCashBalances).
    void BeginCashBalances();
    void EndCashBalances();
    // Sums the columns AFirst..ALast of the data rows into the totals row.
    void WriteHoldTotal(int AFirst, int ALast);

    // One entry command of a kind page: its action name, caption and type;
    // Cash entries go to the linked money account; a separator may stand
    // before it in the "other" menu. The first two become links. Without
    // Button names the first two become the buttons btnsecubuy and
    // btnsecusell; with them, each named entry gets its own button. The
    // rest fill the menu behind AOtherCaption (none when it is empty).
    // Returns the actions.
    struct TInveEntry
    {
        const char *Name;
        const char *Caption;
        TTranType Type;
        bool Cash;
        bool SeparatorBefore;
        const char *Button = nullptr;
    };
    QList<QAction *> BuildEntryActions(std::initializer_list<TInveEntry> AEntries, const QString &AOtherCaption);
    // The register by the common template: the 13 columns under AHeaders,
    // "金额" from the account's own side first (securities) or the other
    // side first.
    void LoadInveRegister(const TDateTime &AFromDate, const TDateTime &AToDate, const QStringList &AHeaders,
                          bool AAccountSideFirst);

    // The institution picker of "基本情况" (its list from InfoCompany rows
    // of AFlag), written on leaving it after AQuestion.
    TVtInstitutionCombo *AddInstitutionEdit(const QString &ALabel, const QString &AFlag, const QString &AQuestion);

    bool FTranOfSelectedObje = false;
    bool FHeldObjeOnly = true;
    std::unique_ptr<vtinvehold::TCashBalances> FCashBalances;

private:
    void BuildCashControls();
    void BuildFilterControls();
    void BuildNavAndCharts();
};
