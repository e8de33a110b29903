// The goal wizard and the two small goal dialogs: the completed amount of a
// manual goal, and the end (or re-opening) of a goal.
//
// Each dialog edits the caller's TGoalItem and writes it in one database
// transaction; the wizard works on a copy that the caller's item takes only
// after the commit, so a failed save leaves the caller's item as it was.
#pragma once

#include "ModalFrm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGoalItem;
class TVtCalcEdit;
class TVtCurrencyCombo;
class TVtDateEdit;
class TVtGridEditLink;
class TVtTBXTabControl;
class TVtTBXWizard;
class VtGrid;

// How a chosen account counts towards a goal: its whole balance, up to a
// fixed amount, or a share of its balance. The texts of the wizard's "方式".
QString VtGoalWayText(int AWay);
// The way of a text; 0 (whole balance) for any other text.
int VtGoalWayOfText(const QString &AText);

class TGoalListDlgForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TGoalListDlgForm(QWidget *parent = nullptr);
    ~TGoalListDlgForm() override;

    void InitForm(TActionState AAction, TGoalItem &AValue);

    // The account grid's columns; row 0 is the header.
    enum : int { acID = 0, acCheck, acName, acCurr, acWay, acValue, acCount };

    TVtTBXWizard *VtWizard = nullptr;
    TVtTBXTabControl *pclwizard = nullptr;
    QPushButton *btnback = nullptr;

    QWidget *tstwelcome = nullptr;
    QLineEdit *edtname = nullptr;
    TVtDateEdit *detbegin = nullptr;
    TVtDateEdit *detend = nullptr;
    TVtCurrencyCombo *vclcurr = nullptr;
    TVtCalcEdit *vclamount = nullptr;
    QRadioButton *rbabsolute = nullptr;
    QRadioButton *rbrelative = nullptr;

    QWidget *tstname = nullptr;
    QComboBox *cbxtype = nullptr;
    QComboBox *cbxrank = nullptr;
    QRadioButton *rbauto = nullptr;
    QRadioButton *rbmanual = nullptr;
    QLineEdit *edtcomment = nullptr;

    QWidget *tstaccount = nullptr;
    QCheckBox *chkacct = nullptr;
    VtGrid *GridAcct = nullptr;
    TVtGridEditLink *WayLink = nullptr;
    TVtGridEditLink *ValueLink = nullptr;

    QWidget *tstfinish = nullptr;

private:
    void BuildPages();
    void FillAccounts();
    void AssignCurrency(int ACurrID);
    void SetSteps(bool AAccounts);
    void AccountBoxClicked(bool AChecked);
    void WizardNext(const QString &ATitle, bool &ACanContinue);
    void WizardFinish();
    void CollectFields();
    // The goal's GoalItem rows from the grid; the caller holds the transaction.
    void SaveAccounts();

    TActionState FAaction = asAdd;
    std::unique_ptr<TGoalItem> FTempObject;
    TGoalItem *FOrginObject = nullptr;
};

class TGoalAmountForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TGoalAmountForm(TGoalItem &AValue, QWidget *parent = nullptr);

    QLabel *lblcurrent = nullptr;
    TVtCalcEdit *vclamount = nullptr;

protected:
    void OkClicked() override;

private:
    TGoalItem &FGoal;
};

class TGoalEndForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TGoalEndForm(TGoalItem &AValue, QWidget *parent = nullptr);

    QCheckBox *chkend = nullptr;
    TVtCalcEdit *vclamount = nullptr;
    QLineEdit *edtcomment = nullptr;

protected:
    void OkClicked() override;

private:
    TGoalItem &FGoal;
};

// The wizard on the caller's item: 1 (mrOk) when the goal was saved. A new
// goal's item is already in the goal list; the caller removes it unless
// the result is 1.
int ShowGoalListDlg(TActionState AAction, TGoalItem &AValue);
// True when the completed amount was saved.
bool ShowGoalAmountDlg(TGoalItem &AValue);
// True when the end (or the re-opening) was saved.
bool ShowGoalEndDlg(TGoalItem &AValue);
