// The budget screens of planning_gallery, on the fixture book: the wizard's
// pages (budget-wizard-*.png) and its refusal of a second budget for a year
// (budget-wizard-error.png).
#include "BudgetGallery.h"

#include "BudgetListDlgFrm.h"
#include "VtCheckList.h"
#include "VtGlobal.h"
#include "VtPlanBudget.h"
#include "VtTBXTabs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

void Grab(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name);
}

TBudget *Budgets()
{
    return static_cast<TBudget *>(VtGlobalObject()->List(TGlobalList::BudgetList));
}

} // namespace

void GrabBudgetScreens(const QString &folder)
{
    TBudgetItem *fresh = Budgets()->Add<TBudgetItem>();
    {
        TBudgetListDlgForm form;
        form.InitForm(asAdd, *fresh);
        form.edtname->setText(QStringLiteral("2015年家庭预算"));
        form.edtcomment->setText(QStringLiteral("今年少下馆子，多存钱"));
        Grab(&form, folder, QStringLiteral("budget-wizard-name.png"));
        form.OkButton()->click();
        form.chkpartacct->setChecked(true);
        form.lstacct->SetChecked(1, false);
        Grab(&form, folder, QStringLiteral("budget-wizard-acct.png"));
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("budget-wizard-way.png"));
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("budget-wizard-auto.png"));
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("budget-wizard-finish.png"));
        form.OkButton()->click();
    }
    {
        TBudgetItem *second = Budgets()->Add<TBudgetItem>();
        TBudgetListDlgForm form;
        form.InitForm(asAdd, *second);
        form.edtname->setText(QStringLiteral("又一个预算"));
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("budget-wizard-error.png"));
        form.close();
        Budgets()->Delete(Budgets()->Count() - 1);
    }
}
