// The income/expense dialog base: one money account against one category.
// The category picked decides what is saved (an expense category saves
// ttExpense with the amount on CreditA, an income category ttIncome with it
// on DebitA), whatever the dialog class. Adds the currency of a
// multi-currency account, the place, and the offer to turn a recurring
// category into a monthly plan (ShowNewPlan, off in this class).
#pragma once

#include "TransactFrm.h"

class QCheckBox;
class TAcctBasicItem;
class TVtCurrencyCombo;
class TVtInexCategoryCombo;

class TInexTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TInexTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    // Whether the plan offer is active.
    bool ShowNewPlan = false;

    // Limits a picker to the ordinary categories (InexAttr 1): the system
    // categories that postings write by themselves (investment, lending,
    // balance adjustments) are no everyday income or expense.
    static void OrdinaryCategoriesOnly(TVtInexCategoryCombo *APicker);

    TVtInexCategoryCombo *vclcategoryid = nullptr;
    QLabel *lblcurr = nullptr;
    TVtCurrencyCombo *vclcurr = nullptr;
    TVtListComboBox *vcltranplace = nullptr;
    QCheckBox *vclnewplan = nullptr;

protected:
    // On picking an account, leaving the account picker and at the end of
    // the add set-up: a multi-currency account shows the currency picker,
    // preset to the account's own currency when the account changed; any
    // other account hides it.
    virtual void AfterAccountSelect();

    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    void ClearForNextEntry() override;
    void RememberEntryDefaults() override;

    // A category picked: the title says income or expense, and the plan
    // offer is ticked for a periodic category without a plan (adding only).
    virtual void vclcategoryidSelect();
    void vcltranplaceDropDown();
    // The account picked now, or null.
    TAcctBasicItem *PickedAccount() const;
    bool PickedMultiCurr() const;
    // Lets a typed name become a category of that type (0 income, 1 expense).
    void AllowNewCategory(int ACategoryType);
    void ShowCurrency(bool AVisible);

private:
    // Steps 1 to 5 of turning the saved entry into a plan.
    void CreatePlanFromEntry();
    int FCurrAcct = 0;
};
