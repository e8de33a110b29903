// One category's amounts in a budget, in any of five granularities (a
// periodic amount, months, quarters, half-years, the year), with a monthly
// spending limit for an expense category. Amounts show and are typed as
// absolute values; the dialog stores them with the category's sign.
#pragma once

#include "ModalFrm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;
class TVtCalcEdit;
class TVtTBXTabControl;

class TBudgetItemDlgForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TBudgetItemDlgForm(QWidget *parent = nullptr);

    // AOptionValue: the budget page's view (0 by period, 1 by month, 3 by
    // quarter, 6 by half-year, 12 by year), which picks the tab of a row
    // without a period.
    void InitForm(int AOptionValue, int ABudgetID, int ACategoryID);

    // 0 nothing saved, 1 the category's row saved, 2 its parent's row too.
    int UpdatedCount = 0;

    TVtTBXTabControl *pclitem = nullptr;
    QWidget *tstperiod = nullptr;
    QWidget *tstmonth = nullptr;
    QWidget *tstquarter = nullptr;
    QWidget *tsthalfyear = nullptr;
    QWidget *tstyear = nullptr;
    TVtCalcEdit *cetamount = nullptr;
    QComboBox *cbxperiod = nullptr;
    QWidget *pnllimit = nullptr;
    QCheckBox *chklimit = nullptr;
    TVtCalcEdit *cetlimit = nullptr;
    std::array<TVtCalcEdit *, 12> cetmonth{};
    std::array<TVtCalcEdit *, 4> cetquarter{};
    std::array<TVtCalcEdit *, 2> cethalfyear{};
    TVtCalcEdit *cetyearsum = nullptr;

protected:
    void OkClicked() override;

private:
    void SelectTabOfView(int AOptionValue);

    int FBudgetID = 0;
    int FCategoryID = 0;
    int FOptionValue = 0;
    int FCategoryType = 0;
};

// The category dialog's launcher: its UpdatedCount.
int ShowBudgetItemDlg(int AOptionValue, int ABudgetID, int ACategoryID);
