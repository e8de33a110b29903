// One salary payment of a household member: the salary as income into a
// money account, net of tax or gross with the income tax as its own expense,
// and the member's social-insurance contributions, each paid from the same
// account into a social-insurance account of the member. Accounts the member
// lacks are opened on the way. Every amount is typed by the user: the dialog
// computes no tax and no contribution, only what the typed figures book.
#pragma once

#include "ModalFrm.h"
#include "VtMoney.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TVtAcctCombo;
class TVtCalcEdit;
class TVtContactCombo;
class TVtDateEdit;
class TVtGridEditLink;
class TVtInexCategoryCombo;
class TVtListComboBox;
class TVtMemoCombo;
class VtGrid;

class TSalaryForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TSalaryForm(QWidget *parent = nullptr);

    // The default categories and contribution rows.
    void InitForm();
    // The seven default kinds, their row numbers in the key column.
    void FillDefaultInsureRows();
    // The rows of the member's social-insurance accounts, else the defaults.
    void LoadMemberRows(const QString &AMember);
    // A member picked or typed: that member's rows, unless amounts are
    // already typed (those rows then stay) or the rows are the member's.
    void MemberChanged(const QString &AMember);
    // The first failed check shows its balloon; false then.
    bool VerifySalary();
    // Checks and saves; the dialog closes only after a whole save.
    void btnokClick();

    // What a save books: the income, the tax, the contributions and what
    // the money account receives (the take-home pay).
    struct TBooking
    {
        Money Income;
        Money Tax;
        Money Contributions;
        Money Received;
    };
    TBooking Booking() const;
    static const QString &TaxCategoryName();

    // The kinds whose contributions build up a value in the account.
    static bool HasCashValue(const QString &AKind);
    static const QStringList &DefaultKinds();

    TVtDateEdit *vcltrandate = nullptr;
    TVtAcctCombo *vclaccount = nullptr;
    TVtContactCombo *vclpayee = nullptr;
    TVtInexCategoryCombo *vclcategory = nullptr;
    QRadioButton *rbnnet = nullptr;
    QRadioButton *rbngross = nullptr;
    TVtCalcEdit *vclnetamount = nullptr;
    TVtCalcEdit *vclgrossamount = nullptr;
    TVtInexCategoryCombo *vcltaxcategory = nullptr;
    TVtCalcEdit *vcltaxamount = nullptr;
    VtGrid *gridmain = nullptr;
    TVtListComboBox *vclTrantag = nullptr;
    TVtMemoCombo *vclcomment = nullptr;
    QLabel *lblbooks = nullptr;

protected:
    void OkClicked() override;

private:
    // The contribution of a data row; zero for empty or non-numeric text.
    Money RowAmount(int ARow) const;
    Money Contributions() const;
    // The fields the chosen mode stores enabled, the others not.
    void ModeChanged();
    void ShowBooking();
    // The tax needs a category the book does not have yet.
    bool WillAddTaxCategory() const;
    int AddTaxCategory();
    void EnsureInsureAccounts(const QString &AMember, const TDateTime &ADate);
    // False at the first payment the rules refuse (AMessage says why).
    bool PostInsurePayments(const QString &AMember, const TDateTime &ADate, int AMoneyAcct, QString &AMessage);

    TVtGridEditLink *FAmountLink = nullptr;
    // The member whose rows the grid shows ('' for the default rows).
    QString FLoadedMember;
};

// Opens the salary entry; true when it closed after a save.
bool ShowSalaryDlg();
