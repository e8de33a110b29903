// Adds categories that have no row yet to a budget, each without amounts;
// the parent of an added sub-category joins too, so the budget page can
// show the child under it.
#pragma once

#include "ModalFrm.h"

class TVtCheckListBox;

class TAddBudgetCategoryForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAddBudgetCategoryForm(QWidget *parent = nullptr);

    // Lists the categories without a row in the budget.
    void InitForm(int ABudgetID);
    // The categories the user added (parents that joined them not counted).
    int AddCount() const { return FAddCount; }

    TVtCheckListBox *lstcategory = nullptr;

protected:
    void OkClicked() override;

private:
    void LoadCategory();
    void AddCategory();

    int FBudgetID = 0;
    int FAddCount = 0;
};

// The add-category dialog's launcher: the number of categories added.
int ShowAddBudgetCategoryDlg(int ABudgetID);
