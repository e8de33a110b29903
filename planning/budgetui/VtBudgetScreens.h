// What the budget and goal screens share: the wizard dialog's frame and
// sheets, the open book's
// budget list, a budget by its ID, and the empty row a category gets when
// the user adds it by hand.
#pragma once

class TBudget;
class TBudgetItem;
class TGlobalObject;
class TInexCategoryItem;
class QString;
class QVBoxLayout;
class QWidget;
class TVtTBXTabControl;
class TVtTBXWizard;
class TModalForm;
class QPushButton;

#include <functional>

// The open book's budget list; null without a book.
TBudget *VtBudgetList();
// The budget of that ID in the list; null when none.
TBudgetItem *VtFindBudget(int ABudgetID);
// A "每月" row without amounts for the category, with its group and list
// order; the caller holds the database transaction.
void VtAppendBudgetCategoryRow(TGlobalObject &AGlobal, int ABudgetID, const TInexCategoryItem &ACategory);

// A sheet of a wizard, named and added to the tabs, with its banner on top;
// ALayout receives the sheet's layout for the controls below the banner.
QWidget *VtWizardSheet(TVtTBXTabControl *ATabs, const char *AName, const QString &ACaption, const QString &ABanner,
                       QVBoxLayout *&ALayout);

// The host of a wizard dialog's sheets: a tab control without its bar,
// filling the dialog's content. Sheets go on it before the buttons, so Tab
// walks the fields first.
TVtTBXTabControl *VtWizardPages(TModalForm *AForm);
// The wizard over those sheets: "上一步" (ABack) before the bar's 确定,
// which moves on and finishes, and 取消, which ends the dialog with mrNo.
// Each step and the finish close open balloons first; the finish runs only
// when every field can take its typed text.
TVtTBXWizard *VtWizardButtons(TModalForm *AForm, TVtTBXTabControl *APages, QPushButton *&ABack,
                              std::function<void(const QString &, bool &)> ANext, std::function<void()> AFinish);
