/*
 * Builds the shared frame of the planning pages: a grid of two named columns and a navigation
 * panel whose links each carry an action. An action's slot asks for the target page or opens the
 * alert settings. The actions come first, because both the command gates and the panel links take
 * them as arguments.
 */
#include "BaseSettingPageUnit.h"

#include "VtCommandGate.h"
#include "VtGrid.h"
#include "VtNavPanel.h"
#include "VtRegisterServices.h"
#include "VtTheme.h"

#include <QAction>

TBaseSettingPage::TBaseSettingPage(QWidget *parent)
    : TDetailGridPage(parent)
{
    setObjectName(QStringLiteral("BaseSettingPage"));
    GridMaster->SetColCount(2);
    GridMaster->SetColumnName(0, QStringLiteral("nodeid"));
    GridMaster->SetColumnName(1, QStringLiteral("objename"));
    GridMaster->SetHeaders({QString(), QStringLiteral("名称")});
    GridMaster->SetColWidths(0, 90);
    GridMaster->SetColWidths(1, 595);

    // The page is the action's parent and so deletes it. The action is also added to the page
    // itself, not just handed to the panel, and its object name lets it be found by name.
    const auto action = [this](const char *name, const QString &caption, void (TBaseSettingPage::*slot)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("Category", QStringLiteral("导航"));
        addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    atnavplan = action("atnavplan", QStringLiteral("收支计划"), &TBaseSettingPage::atnavplanExecute);
    atnavbudget = action("atnavbudget", QStringLiteral("家庭预算"), &TBaseSettingPage::atnavbudgetExecute);
    atnavcalendar = action("atnavcalendar", QStringLiteral("财务日历"), &TBaseSettingPage::atnavcalendarExecute);
    atnavalert = action("atnavalert", QStringLiteral("提醒设置"), &TBaseSettingPage::atnavalertExecute);
    // The budget, calendar and alert screens come later than the plans page.
    VtGateCommand(atnavplan, VtNeedsPage(ptPlanListPage));
    VtGateCommand(atnavbudget, VtNeedsPage(ptBudgetItemPage));
    VtGateCommand(atnavcalendar, VtNeedsPage(ptCalendarPage));
    // The alert settings are a dialog reached through a registered service, not a page, so the
    // gate asks for the service. A test passed as a function can be asked again, so a later
    // registration still counts.
    VtGateCommand(atnavalert, [] { return VtHasRegisterService(TVtRegisterService::AlertSetup); });

    NavPanel = new TVtNavPanel(this);
    NavPanel->AddGroup(QStringLiteral("titlecommon"), QStringLiteral("通常任务"));
    NavPanel->AddActionLink(QStringLiteral("lblplan"), atnavplan);
    NavPanel->AddActionLink(QStringLiteral("lblbudget"), atnavbudget);
    NavPanel->AddActionLink(QStringLiteral("lblcalendar"), atnavcalendar);
    NavPanel->AddActionLink(QStringLiteral("lblalert"), atnavalert);
}

TBaseSettingPage::~TBaseSettingPage() = default;

void TBaseSettingPage::atnavplanExecute()
{
    ShowPage(ptPlanListPage, 0);
}

void TBaseSettingPage::atnavbudgetExecute()
{
    ShowPage(ptBudgetItemPage, 0);
}

void TBaseSettingPage::atnavcalendarExecute()
{
    ShowPage(ptCalendarPage, 0);
}

// Unlike its neighbours this one switches no page; the current page stays in place behind the
// settings.
void TBaseSettingPage::atnavalertExecute()
{
    ShowAlertSetupDlg();
}
