// "设置工资收入": which income categories count as salary for the finance
// index page; the choice lives in the book's RptFinanceIndex table.
#pragma once

#include "ModalFrm.h"

class QLabel;
class QListWidget;
class QPushButton;

class TRptFinanceIndexSetSalaryForm : public TModalForm
{
    Q_OBJECT

public:
    // The index of the salary categories in RptFinanceIndex.
    static constexpr int kSalaryIndex = 3;

    explicit TRptFinanceIndexSetSalaryForm(QWidget *parent = nullptr);
    ~TRptFinanceIndexSetSalaryForm() override;

    void LoadSalaryCategories();
    // Replaces the stored choice by the ticked categories in one
    // transaction; a failure keeps the old choice and is raised.
    void SaveSalaryCategories();
    void btnokClick();
    void btncancelClick();

    QLabel *lblcaption = nullptr;
    QListWidget *clbcategory = nullptr;
    QPushButton *btnok = nullptr;
    QPushButton *btncancel = nullptr;

protected slots:
    void OkClicked() override;
};

// The dialog; true when it was confirmed.
bool ShowSetSalaryDlg();
