/*
 * Puts sample data into the open fixture book and saves pictures of the alert setup form and the
 * planning centre page. GrabAlertSetup adds two alerts before it builds the form, then walks
 * through the form's tabs. GrabPlanCentre makes a budget by driving the wizard, takes one picture,
 * inserts forecast rows and takes the page again. Both save through Grab, and neither removes what
 * it added, so a screen taken later may show it.
 */
#include "VtGalleryGrab.h"
#include "CentreGallery.h"

#include "AlertSetupFrm.h"
#include "BudgetListDlgFrm.h"
#include "VtPlanBudget.h"
#include "VtDateEdit.h"
#include "PlanCenterFrm.h"
#include "VtAlert.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>

namespace {

void Grab(QWidget &widget, const QString &folder, const QString &name)
{
    widget.show();
    // Runs the events that show() posts, so that the widget is laid out before its picture is
    // taken.
    QCoreApplication::processEvents();
    VtGrabWithBalloons(&widget).save(folder + QLatin1Char('/') + name);
}

} // namespace

void GrabAlertSetup(const QString &folder)
{
    TGlobalObject &global = VtRequireGlobal();
    auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList());
    const int base = global.Code().SC_BASECURR();
    const int cash = NullToInt(global.SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N"),
                                                  QVariantList{QStringLiteral("现金")}));
    // The limits are set on the account just looked up by name: 200 below and 5000 above.
    alerts->AddAlertItem(cash, alBalance, base, Money::FromDouble(200), Money::FromDouble(5000), QString(), 0,
                         QString());
    const int fund = NullToInt(global.SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeList WHERE ObjeName=:N"),
                                                  QVariantList{QStringLiteral("成长优选")}));
    // Here the first argument is an ObjeID, not an AcctID as in the call above.
    alerts->AddAlertItem(fund, alOpenFund, base, Money::FromDouble(1.1), Money::FromDouble(1.5), QString(), 0,
                         QString());
    TAlertSetupForm form;
    form.resize(900, 540);
    Grab(form, folder, QStringLiteral("alertsetup.png"));
    const struct
    {
        int tab;
        const char *name;
    } tabs[] = {{TAlertSetupForm::tbAcct, "alertsetup-acct.png"},
                {TAlertSetupForm::tbBudget, "alertsetup-budget.png"},
                {TAlertSetupForm::tbCard, "alertsetup-card.png"},
                {TAlertSetupForm::tbCategory, "alertsetup-category.png"},
                {TAlertSetupForm::tbOpenFund, "alertsetup-fund.png"}};
    for (const auto &t : tabs) {
        form.ShowTab(t.tab);
        form.ThresholdGrid(t.tab)->setFocus();
        Grab(form, folder, QString::fromLatin1(t.name));
    }
}

void GrabPlanCentre(const QString &folder)
{
    TGlobalObject &global = VtRequireGlobal();
    {
        // This year's budget, from last year's bookkeeping.
        auto *budgets = static_cast<TBudget *>(global.List(TGlobalList::BudgetList));
        // The item joins the budget list first, because the wizard works on a reference to it.
        TBudgetItem *budget = budgets->Add<TBudgetItem>();
        TBudgetListDlgForm form;
        form.InitForm(asAdd, *budget);
        form.edtname->setText(QStringLiteral("2015年家庭预算"));
        form.speyear->setValue(2015);
        // Three clicks leave the name, account and method pages and reach the date range, which
        // must be filled before the last two clicks leave that page and finish.
        form.OkButton()->click();
        form.OkButton()->click();
        form.OkButton()->click();
        form.detfrom->SetDate(TDateTime::Encode(2014, 1, 1));
        form.detto->SetDate(TDateTime::Encode(2014, 12, 31));
        form.OkButton()->click();
        form.OkButton()->click();
    }
    {
        TPlanCenterPage page;
        page.resize(1180, 760);
        page.ActivatePage();
        Grab(page, folder, QStringLiteral("plancentre-noforecast.png"));
    }
    // A forecast as the family plan writes it: salaries, living and
    // education by year.
    VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("forecast"), [&] {
        int id = 1;
        // Three rows a year give ids 1 to 18. For 2018 the values are 186000, -106500 and -30000.
        for (int year = 2015; year <= 2020; ++year) {
            const double rows[][2] = {{0, 168000 + 6000.0 * (year - 2015)},
                                      {1, -96000 - 3500.0 * (year - 2015)},
                                      {2, year >= 2018 ? -30000 : -12000}};
            for (const auto &r : rows)
                global.ExecSql(QStringLiteral("INSERT INTO CFPForecast (ID,CFPModule,ModuleType,CFPYear,CFPValue) "
                                              "VALUES (:ID,'INCOME',:T,:Y,:V)"),
                               QVariantList{id++, int(r[0]), year, r[1]});
        }
    });
    // A new page is built after the transaction, so it starts with the forecast rows in place.
    TPlanCenterPage page;
    page.resize(1180, 760);
    page.ActivatePage();
    Grab(page, folder, QStringLiteral("plancentre.png"));
}
