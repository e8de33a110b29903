// The loan terms of a receivable or debt account on its register page: the
// kind, the valuable bought with the loan, principal, term, dates,
// counterparty, guarantor, rate, repayment mode and frequency, and the
// repayment state (paid and remaining principal, interest and instalments,
// the amount of one instalment, the balloon and the first instalment date).
//
// Each term is written when the user leaves its control with a changed
// value and confirms; No shows the stored value again. After a write the
// panel emits TermsChanged once the focus-out has been handled, and the page
// shows the account again. The rate is not typed: any click or key on it
// opens the rate-change table.
#pragma once

#include <QWidget>

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TAcctRightDebtItem;
class TVtAcctCombo;
class TVtCalcEdit;
class TVtComboEdit;
class TVtContactCombo;
class TVtDateEdit;
class TVtPropertyEdits;

class TRightDebtTermsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TRightDebtTermsPanel(QWidget *parent = nullptr);
    ~TRightDebtTermsPanel() override;

    // The account's terms and repayment state into the controls (the page
    // shows its own name, currency, owner and comment first).
    void ShowAcctDetail(TAcctRightDebtItem *AAcct);
    // After a change of term, frequency, mode, balloon or rate: the plan is
    // worked out from the controls and stored with the account.
    void RecalcLoanTerms();
    // The rate-change table; then the newest rate, and the plan again when
    // a rate was added or changed.
    void ChangeLoanRate();
    // The frequency, resp. the term (with the principal), as a number and
    // its unit.
    void ShowPayPeriod();
    void ShowLoanTime();
    // What has been paid: principal, interest and instalments.
    void LoadPaidTotals();

    // The page's label of the account's contact: ShowAcctDetail captions it
    // "债务人:" for a debt and "债权人:" for a receivable.
    void SetContactLabel(QLabel *ALabel) { FContactLabel = ALabel; }
    TAcctRightDebtItem *Acct() const { return FAcct; }
    // Runs the question of a term control as leaving it does.
    void CheckTermEdit(QWidget *AControl);

    // --- controls (object names as the design names them)
    QLineEdit *vclacctrightdebtattr = nullptr;
    TVtAcctCombo *vclacctloanasset = nullptr;
    QLineEdit *vclacctloanamount = nullptr;
    QLineEdit *vclacctloantime = nullptr;
    QComboBox *vclacctloantimeunit = nullptr;
    TVtDateEdit *vclacctloanopendate = nullptr;
    TVtDateEdit *vclacctloanenddate = nullptr;
    QLabel *lblacctparty = nullptr;
    TVtContactCombo *vclacctparty = nullptr;
    TVtContactCombo *vclacctWarrantor = nullptr;
    TVtComboEdit *vclacctloanannualrate = nullptr;
    QComboBox *vclacctpaymode = nullptr;
    QLabel *lblacctPayPeriod = nullptr;
    QLineEdit *vclacctPayPeriod = nullptr;
    QComboBox *vclacctpayperiodunit = nullptr;
    QLabel *lblacctEveryAmount = nullptr;
    QLineEdit *vclacctEveryAmount = nullptr;
    QGroupBox *gbxdetail2 = nullptr;
    TVtCalcEdit *vclacctballoonend = nullptr;
    TVtDateEdit *vclacctfirstpaydate = nullptr;
    QLineEdit *vclacctpaidcapital = nullptr;
    QLineEdit *vclacctpaidinterest = nullptr;
    QLineEdit *vclacctpaidtimes = nullptr;
    QLineEdit *vclacctleftcapital = nullptr;
    QLineEdit *vclacctleftinterest = nullptr;
    QLineEdit *vclacctlefttimes = nullptr;

signals:
    // A term was confirmed and stored; emitted after the focus-out handler
    // has returned.
    void TermsChanged();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void BuildTermEdits();
    // Per-period amount over the instalments left on the principal left.
    void ShowEveryAmount(int ALeftTimes, int APayPeriod, const QString &ALeftCapital);
    void AnnounceChange();

    QBoxLayout *FColumns = nullptr;
    QWidget *FTermsBox = nullptr;
    TAcctRightDebtItem *FAcct = nullptr;
    QLabel *FContactLabel = nullptr;
    TVtPropertyEdits *FTermEdits = nullptr;
    bool FChangingRate = false;
};
