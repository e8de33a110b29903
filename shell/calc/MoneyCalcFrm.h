// The financial calculator "理财计算器": seven calculators on tabs (savings,
// foreign exchange, funds, securities, bonds, income tax, personal loans)
// and the repayment schedule of a loan. The arithmetic is the ledger's
// (TCalcInterest, TCalcSecu, TCalcTax); the window picks the inputs, reads
// the book's reference rates (InfoBankRate, InfoTax, InfoSecurityFee) and
// shows the results. It writes nothing.
//
// A non-modal window without owner; every ShowMoneyCalcForm makes another,
// deleted when it closes. It outlives the book it was opened on, so it holds
// nothing of the book's lists: the currency and fund choices are copies
// taken at creation, and each rate lookup asks the book open at that moment
// (none open: no row). Number edits are read as doubles and turned into
// money at this edge; each intermediate result is money (four decimals).
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"

#include <QMainWindow>
#include <optional>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TVtCalcEdit;
class TVtDateEdit;
class TVtNavLabel;
class VtGrid;

class TMoneyCalcForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMoneyCalcForm(QWidget *parent = nullptr);
    ~TMoneyCalcForm() override;

    // The name of the tab sheet shown first (compared ignoring case); a name
    // no sheet has leaves the savings tab.
    QString HomePage;

    // --- savings
    void vcsavingkindChange();
    void SavingRateLookup();
    // "定活两便": the rate of the term the deposit was kept.
    void SavingFlexibleRate();
    void btnsavingClick();
    // --- the other calculators
    void btnforeignClick();
    void vcfundnameChange();
    void btnfundClick();
    void vcsecuStockTypeChange();
    void btnsecuClick();
    void btnbondClick();
    void vctaxstandardcodeChange();
    void btntaxClick();
    // The threshold amount of the installed wage brackets, if any.
    static std::optional<Money> TableWageBase();
    void ShowTaxNote(const QString &ANote);
    void btnloanClick();
    // The schedule of tab 7: equal principal (true) or equal instalments.
    void ShowLoanTable(bool AEqualPrincipal);

    QTabWidget *pclmain = nullptr;
    QWidget *tstsaving = nullptr;
    QWidget *tstforeign = nullptr;
    QWidget *tstopenfund = nullptr;
    QWidget *tstsecu = nullptr;
    QWidget *tstbond = nullptr;
    QWidget *tsttax = nullptr;
    QWidget *tstloan = nullptr;
    QWidget *tstloantable = nullptr;

    QComboBox *vcsavingkind = nullptr;
    QComboBox *vcsavingcurr = nullptr;
    TVtCalcEdit *vcsavingamount = nullptr;
    QComboBox *vcsavingterm = nullptr;
    TVtCalcEdit *vcsavingrate = nullptr;
    TVtCalcEdit *vcsavingtaxrate = nullptr;
    TVtDateEdit *vcsavingbegindate = nullptr;
    TVtDateEdit *vcsavingenddate = nullptr;
    QPushButton *btnsaving = nullptr;
    QLabel *lblsavinginterest = nullptr;
    QLabel *lblsavingtax = nullptr;
    QLabel *lblsavingnet = nullptr;
    QLabel *lblsavingtotal = nullptr;
    QLabel *lblsavingdays = nullptr;

    QComboBox *vcforeignsellcurr = nullptr;
    TVtCalcEdit *vcforeignsellamount = nullptr;
    QComboBox *vcforeignbuycurr = nullptr;
    TVtCalcEdit *vcforeignrate = nullptr;
    QPushButton *btnforeign = nullptr;
    QLabel *lblforeignbuyamount = nullptr;

    QComboBox *vcfundname = nullptr;
    TVtCalcEdit *vcfundamount = nullptr;
    TVtCalcEdit *vcfundsgrate = nullptr;
    TVtCalcEdit *vcfundbuyprice = nullptr;
    TVtCalcEdit *vcfundshrate = nullptr;
    TVtCalcEdit *vcfundsellprice = nullptr;
    QPushButton *btnfund = nullptr;
    QLabel *lblfundbuyfee = nullptr;
    QLabel *lblfundshares = nullptr;
    QLabel *lblfundsellfee = nullptr;
    QLabel *lblfundreturn = nullptr;
    QLabel *lblfundprofit = nullptr;
    QLabel *lblfundprofitrate = nullptr;

    QComboBox *vcsecuStockType = nullptr;
    TVtCalcEdit *vcsecushares = nullptr;
    TVtCalcEdit *vcsecubuyprice = nullptr;
    TVtCalcEdit *vcsecusellprice = nullptr;
    TVtCalcEdit *vcsecuCommissionRate = nullptr;
    QPushButton *btnsecu = nullptr;
    QLabel *vcsecubuyfee = nullptr;
    QLabel *vcsecusellfee = nullptr;
    QLabel *lblsecubuyamount = nullptr;
    QLabel *lblsecubuycost = nullptr;
    QLabel *lblsecusellamount = nullptr;
    QLabel *lblsecusellcost = nullptr;
    QLabel *lblsecucostprice = nullptr;
    QLabel *lblsecuprofit = nullptr;
    QLabel *lblsecuprofitrate = nullptr;

    TVtCalcEdit *vcbondamount = nullptr;
    TVtCalcEdit *vcbondterm = nullptr;
    TVtCalcEdit *vcbondrate = nullptr;
    QComboBox *vcbondpayway = nullptr;
    QPushButton *btnbond = nullptr;
    QLabel *lblbondterminterest = nullptr;
    QLabel *lblbondtotalinterest = nullptr;
    QLabel *lblbondtotal = nullptr;

    QComboBox *vctaxstandardcode = nullptr;
    TVtCalcEdit *vctaxincome = nullptr;
    TVtCalcEdit *vctaxbase = nullptr;
    QLabel *lbltaxbasecaption = nullptr;
    QPushButton *btntax = nullptr;
    QLabel *lbltaxbase = nullptr;
    QLabel *lbltaxnetamount = nullptr;
    QLabel *lbltaxrate = nullptr;
    QLabel *lbltaxdeductamount = nullptr;
    QLabel *lbltaxresult = nullptr;
    QLabel *lbltaxnote = nullptr;

    TVtCalcEdit *vcloanamount = nullptr;
    TVtCalcEdit *vcloanterm = nullptr;
    TVtCalcEdit *vcloanrate = nullptr;
    QComboBox *vcloaninterval = nullptr;
    TVtDateEdit *vcloandate = nullptr;
    QPushButton *btnloan = nullptr;
    QLabel *lblbxinterest = nullptr;
    QLabel *lblbxtotal = nullptr;
    QLabel *lblbxmonth = nullptr;
    QLabel *lblbjinterest = nullptr;
    QLabel *lblbjtotal = nullptr;
    QLabel *lblbjmonth = nullptr;
    TVtNavLabel *lblbxtable = nullptr;
    TVtNavLabel *lblbjtable = nullptr;

    VtGrid *GridLoan = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // Enter runs the calculator of the sheet shown (a link or a picker keeps
    // its own Enter); Escape closes the window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildSaving();
    void BuildForeign();
    void BuildFund();
    void BuildSecu();
    void BuildBond();
    void BuildTax();
    void BuildLoan();
    void BuildLoanTable();
    // The currency name of the savings picker ("人民币").
    QString SavingCurrName() const;
    // The kind as the rate table names it ("教育储蓄" reads "整存整取").
    QString SavingRateKind() const;

    // The typed loan term in months: 0 when none is typed, -1 after a
    // refusal at the field (beyond 600 months, below zero, or shorter than
    // one repayment interval).
    int LoanMonths();

    // The calculate button of the sheet shown; none on the schedule.
    QPushButton *CurrentCalcButton() const;

    bool FShown = false;
};

// Opens another calculator window on the sheet of that name.
TMoneyCalcForm *ShowMoneyCalcForm(const QString &AHomePage);
// The window opened last while it lives.
TMoneyCalcForm *MoneyCalcForm();
