#include "CentreGallery.h"

#include "AlertSetupFrm.h"
#include "VtAlert.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QCoreApplication>

namespace {

void Grab(QWidget &widget, const QString &folder, const QString &name)
{
    widget.show();
    QCoreApplication::processEvents();
    widget.grab().save(folder + QLatin1Char('/') + name);
}

} // namespace

void GrabAlertSetup(const QString &folder)
{
    TGlobalObject &global = VtRequireGlobal();
    auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList());
    const int base = global.Code().SC_BASECURR();
    const int cash = NullToInt(global.SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N"),
                                                  QVariantList{QStringLiteral("现金")}));
    alerts->AddAlertItem(cash, alBalance, base, Money::FromDouble(200), Money::FromDouble(5000), QString(), 0,
                         QString());
    const int fund = NullToInt(global.SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeList WHERE ObjeName=:N"),
                                                  QVariantList{QStringLiteral("成长优选")}));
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
