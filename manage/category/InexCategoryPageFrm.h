// The page "收支分类": the categories of one type (business tag 0 income,
// 1 expense) as an indented two-level list, user categories first and the
// built-in ones last. From here the user adds, changes, deletes and merges
// categories through their dialogs, moves them within their level, hides
// them from the pickers, counts them as everyday income or expense, marks
// the unused ones and opens a category's transaction details.
//
// The grid relies on sub-categories following their parent: the hide and
// everyday toggles write their mark on the parent's row and the rows below.
#pragma once

#include "DetailGridPageUnit.h"
#include "VtDateUtils.h"

#include <functional>

class QPushButton;
class TInexCategory;
class TInexCategoryItem;
class TVtNavPanel;

class TInexCategoryPage : public TDetailGridPage
{
    Q_OBJECT

public:
    enum : int { colID, colFlag, colName, colType, colGroup, colHide, colOrdinary, colComment, colCount };

    explicit TInexCategoryPage(QWidget *parent = nullptr);
    ~TInexCategoryPage() override;

    // Fills the grid with the categories of that type.
    void FillGrid(int ACategoryType);
    // Enables the row commands for the selected category and names the
    // toggles after its marks.
    void UpdateActionStates();

    // --- components (object names as the design names them)
    QAction *atNew = nullptr;
    QAction *atupdate = nullptr;
    QAction *atdelete = nullptr;
    QAction *atMerge = nullptr;
    QAction *atUp = nullptr;
    QAction *atDown = nullptr;
    QAction *atHide = nullptr;
    QAction *atOrdinary = nullptr;
    QAction *atAllNoUse = nullptr;
    QAction *atAll = nullptr;
    QAction *atweek1 = nullptr;
    QAction *atMonth1 = nullptr;
    QAction *atMonth3 = nullptr;
    QAction *atMonth6 = nullptr;
    QAction *atYear1 = nullptr;
    QAction *atnavIncome = nullptr;
    QAction *atNavExpense = nullptr;
    QAction *atNavHome = nullptr;
    QAction *atNavPerson = nullptr;
    QPushButton *btnnew = nullptr;
    QPushButton *btnupdate = nullptr;
    QPushButton *btndelete = nullptr;
    QPushButton *btnmerge = nullptr;
    QPushButton *btndetail = nullptr;
    QPushButton *btnhide = nullptr;
    QPushButton *btnup = nullptr;
    QPushButton *btndown = nullptr;
    QMenu *pmpdetail = nullptr;
    TVtNavPanel *NavPanel = nullptr;

protected:
    void LoadData() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

    void atMergeExecute();
    void MoveExecute(bool AUp);
    void atHideExecute();
    void atOrdinaryExecute();
    void atAllNoUseExecute();
    void ShowDetail(TDateRange ARange);

private:
    QAction *NewAction(const char *AName, const QString &ACaption);
    QPushButton *NewButton(const char *AName, QAction *AAction);
    // The selected category of the global list when its ID is a category's.
    TInexCategoryItem *SelectedCategory() const;
    // Flips a flag of the selected category (and its sub-categories) in one
    // transaction, then its mark in the column of the selected row and the
    // n-1 rows below it, and names the action after the new state.
    using TFlagFlip = std::function<int(TInexCategory &, int)>;
    void ToggleMark(int ACol, QAction *AAction, const QString &AMarkedCaption, const QString &AClearedCaption,
                    const TFlagFlip &AFlip);
    // Reloads the grid and selects the category.
    void Reload(int AID);
};
