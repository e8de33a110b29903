// What the budget and goal screens share: a wizard sheet, the open book's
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
