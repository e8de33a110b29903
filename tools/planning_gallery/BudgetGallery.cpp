// The budget screens of planning_gallery, on the fixture book: the wizard's
// pages (budget-wizard-*.png), which make a 2014 budget from 2013's
// bookkeeping, and its refusal of a second budget for a year
// (budget-wizard-error.png); the budget page in month view on January 2014
// (budget-page-month.png, scrolled right budget-page-month-right.png), by period (budget-page-period.png), by
// year (budget-page-year.png) and by half-year with the fiscal year from April (budget-page-halfyear-fiscal.png); the
// category dialog (budget-item.png) and the add-category dialog
// (budget-addcategory.png).
#include "VtGalleryGrab.h"
#include "BudgetGallery.h"

#include "AddBudgetCategoryFrm.h"
#include "BudgetItemDlgFrm.h"
#include "BudgetItemFrm.h"
#include "BudgetListDlgFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtFormDisplay.h"
#include "VtGrid.h"
#include "VtCheckList.h"
#include "VtGlobal.h"
#include "VtPlanBudget.h"
#include "VtTBXTabs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

namespace {

void Grab(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    QCoreApplication::processEvents();
    VtGrabWithBalloons(widget).save(folder + QLatin1Char('/') + name);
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
        form.edtname->setText(QStringLiteral("2014年家庭预算"));
        form.speyear->setValue(2014);
        form.edtcomment->setText(QStringLiteral("今年少下馆子，多存钱"));
        Grab(&form, folder, QStringLiteral("budget-wizard-name.png"));
        form.OkButton()->click();
        form.chkpartacct->setChecked(true);
        form.lstacct->SetChecked(1, false);
        Grab(&form, folder, QStringLiteral("budget-wizard-acct.png"));
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("budget-wizard-way.png"));
        form.OkButton()->click();
        form.detfrom->SetDate(TDateTime::Encode(2013, 1, 1));
        form.detto->SetDate(TDateTime::Encode(2013, 12, 31));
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
        form.speyear->setValue(2014);
        VtShowLaidOut(&form);
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("budget-wizard-error.png"));
        form.close();
        Budgets()->Delete(Budgets()->Count() - 1);
    }
    TBudgetItem *budget = Budgets()->GetYearBudget(2014);
    if (!budget)
        return;
    const int meals = NullToInt(VtGlobalObject()->SqlOneValue(
        QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName=:N"), QVariantList{QStringLiteral("早午晚餐")}));
    TVtPageDisplay host;
    VtFillPageTable(host.ALLFormList());
    for (int way : {1, 0, 12, 6}) {
        // The half-year with the fiscal year from April: cut to the budget's
        // year and headed with its months.
        VtDateTime()->SetFiscalMonth(way == 6 ? 4 : 1);
        VtInTrans(*VtGlobalObject(), QStringLiteral("gallery"), QStringLiteral("view"), [&] { budget->SetBudgetWay(way); });
        TBudgetItemPage page;
        page.SetPageAdmin(&host);
        page.SetBusinessTag(budget->ID());
        page.resize(1280, 720);
        page.show();
        page.ActivatePage();
        page.GridMaster->setFocus();
        const QString names[] = {QStringLiteral("budget-page-month.png"), QStringLiteral("budget-page-period.png"),
                                 QStringLiteral("budget-page-year.png"), QStringLiteral("budget-page-halfyear-fiscal.png")};
        Grab(&page, folder, names[way == 1 ? 0 : way == 0 ? 1 : way == 12 ? 2 : 3]);
        if (way == 1) {
            // Scrolled to the actual amounts and the progress cells.
            page.GridMaster->horizontalScrollBar()->setValue(page.GridMaster->horizontalScrollBar()->maximum());
            Grab(&page, folder, QStringLiteral("budget-page-month-right.png"));
        }
    }
    VtDateTime()->SetFiscalMonth(1);
    {
        TBudgetItemDlgForm form;
        form.InitForm(1, budget->ID(), meals);
        form.pclitem->setCurrentWidget(form.tstperiod);
        Grab(&form, folder, QStringLiteral("budget-item.png"));
        form.pclitem->setCurrentWidget(form.tstmonth);
        Grab(&form, folder, QStringLiteral("budget-item-month.png"));
    }
    {
        TAddBudgetCategoryForm form;
        form.InitForm(budget->ID());
        if (form.lstcategory->count() > 1)
            form.lstcategory->SetChecked(1, true);
        Grab(&form, folder, QStringLiteral("budget-addcategory.png"));
    }
}
