// The budget wizard: a new budget made empty, from the book's past income and
// expense, or as a copy of another budget; or the properties of a budget.
//
// The wizard edits a working copy of the caller's item and writes each finish
// in one database transaction; only after the commit does the caller's item
// take the copy's fields (so also a new ID).
#pragma once

#include "ModalFrm.h"
#include "VtDateValue.h"
#include "VtMoney.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TBudgetItem;
class TVtCheckListBox;
class TVtDateEdit;
class TVtListComboBox;
class TVtTBXTabControl;
class TVtTBXWizard;

// How the automatic budget rounds a month's amount.
enum class TBudgetRounding { Cent, Unit, Ten, Hundred };

// The months a search range counts: whole days between the two dates over
// 30.4375, in single precision as the suggested amounts have always been
// figured; 0 for a range of no days.
float VtBudgetMonthCount(const TDateTime &AFrom, const TDateTime &ATo);
// A month's amount of ATotal over AMonths: to the cent half away from zero,
// or to a whole unit, ten or hundred, to the nearest with ties to even.
Money VtBudgetMonthAmount(Money ATotal, float AMonths, TBudgetRounding ARounding);

class TBudgetListDlgForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TBudgetListDlgForm(QWidget *parent = nullptr);
    ~TBudgetListDlgForm() override;

    // Takes the caller's item (a fresh one already in the budget list for a
    // new budget) and sets the steps of the action.
    void InitForm(TActionState AAction, TBudgetItem &AValue);

    TVtTBXWizard *VtWizard = nullptr;
    TVtTBXTabControl *pclwizard = nullptr;
    QPushButton *btnback = nullptr;

    QWidget *tstname = nullptr;
    QLineEdit *edtname = nullptr;
    QSpinBox *speyear = nullptr;
    QLineEdit *edtcomment = nullptr;

    QWidget *tstacct = nullptr;
    QCheckBox *chkpartacct = nullptr;
    TVtCheckListBox *lstacct = nullptr;

    QWidget *tstway = nullptr;
    QRadioButton *rbauto = nullptr;
    QRadioButton *rbmanual = nullptr;
    QRadioButton *rbcopy = nullptr;
    TVtListComboBox *vclbudget = nullptr;

    QWidget *tstauto = nullptr;
    TVtDateEdit *detfrom = nullptr;
    TVtDateEdit *detto = nullptr;
    QRadioButton *rbcent = nullptr;
    QRadioButton *rbunit = nullptr;
    QRadioButton *rbten = nullptr;
    QRadioButton *rbhundred = nullptr;

    QWidget *tstfinish = nullptr;

private:
    void BuildPages();
    void FillBudgetPicker();
    void SetSteps(bool AAuto);
    void WizardNext(const QString &ATitle, bool &ACanContinue);
    void WizardFinish();
    // The fields of the pages into the working copy.
    void CollectFields();
    // The budget's BudgetAcct rows from the account list.
    void AddAccount();
    void ManualBudget();
    void AutoBudget();
    void CopyBudget(int ASourceID);
    TBudgetRounding Rounding() const;
    bool SearchRangeValid() const;

    TActionState FAaction = asAdd;
    std::unique_ptr<TBudgetItem> FTempObject;
    TBudgetItem *FOrginObject = nullptr;
};

// Runs the wizard on the caller's item: 1 (mrOk) when a budget was saved.
// For a new budget the caller passes a fresh item already added to the
// budget list and removes it again unless the result is 1.
int ShowBudgetListDlg(TActionState AAction, TBudgetItem &AValue);
// A new budget through the wizard: the item joins the book's budget list for
// the run and stays only when saved. The new budget's ID, -1 when none was
// made.
int VtCreateNewBudget();
