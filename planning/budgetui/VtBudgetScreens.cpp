/*
 * Helpers shared by the budget and goal screens: they find a budget in the open book, insert an
 * empty monthly category row and assemble a wizard dialog. A wizard is put together in order:
 * VtWizardPages creates the tab control, VtWizardSheet adds sheets to it, and VtWizardButtons ties
 * the pages to the button bar and the caller's callbacks. Those callbacks are kept in the wizard's
 * handlers, so whatever they capture must live as long as the wizard.
 */
#include "VtBudgetScreens.h"

#include "ModalFrm.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtHintballoon.h"
#include "VtPlanBudget.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtWizard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TBudget *VtBudgetList()
{
    TGlobalObject *global = VtGlobalObject();
    return global ? dynamic_cast<TBudget *>(global->List(TGlobalList::BudgetList)) : nullptr;
}

TBudgetItem *VtFindBudget(int ABudgetID)
{
    TBudget *budgets = VtBudgetList();
    // An ID of zero or below gives null without a search. The static_cast relies on the budget
    // list holding nothing but TBudgetItem objects.
    return budgets && ABudgetID > 0 ? static_cast<TBudgetItem *>(budgets->FindItemID(ABudgetID)) : nullptr;
}

void VtAppendBudgetCategoryRow(TGlobalObject &AGlobal, int ABudgetID, const TInexCategoryItem &ACategory)
{
    // The values carry no names, so their order must follow the placeholders. Columns not named
    // here get whatever default the table gives them.
    AGlobal.ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,Period,BudgetGroup,OrderNo,"
                                   "AlertBeginDate) VALUES (:BudgetID,:CategoryID,:Period,:BudgetGroup,:OrderNo,"
                                   ":AlertBeginDate)"),
                    QVariantList{ABudgetID, ACategory.ID(), QStringLiteral("每月"), ACategory.GroupName(),
                                 ToVariant(ACategory.ListOrder()), ToVariant(EmptyDate())});
}

QWidget *VtWizardSheet(TVtTBXTabControl *ATabs, const char *AName, const QString &ACaption, const QString &ABanner,
                       QVBoxLayout *&ALayout)
{
    auto *sheet = new QWidget(ATabs);
    sheet->setObjectName(QString::fromLatin1(AName));
    ATabs->addTab(sheet, ACaption);
    ALayout = new QVBoxLayout(sheet);
    auto *banner = new QLabel(ABanner, sheet);
    banner->setObjectName(QStringLiteral("lblbanner"));
    banner->setWordWrap(true);
    VtSetTextRole(banner, QStringLiteral("section"));
    ALayout->addWidget(banner);
    ALayout->addSpacing(VtThemeMetric::Spacing);
    return sheet;
}

TVtTBXTabControl *VtWizardPages(TModalForm *AForm)
{
    auto *layout = new QVBoxLayout(AForm->TitleBar);
    auto *pages = new TVtTBXTabControl(AForm->TitleBar);
    pages->setObjectName(QStringLiteral("pclwizard"));
    // With the bar hidden the user changes sheets through the wizard's buttons, so a step goes
    // through OnNext.
    pages->tabBar()->setVisible(false);
    layout->addWidget(pages, 1);
    return pages;
}

TVtTBXWizard *VtWizardButtons(TModalForm *AForm, TVtTBXTabControl *APages, QPushButton *&ABack,
                              std::function<void(const QString &, bool &)> ANext, std::function<void()> AFinish)
{
    auto *wizard = new TVtTBXWizard(AForm);
    wizard->setObjectName(QStringLiteral("VtWizard"));
    wizard->SetPages(APages);
    // Every wizard's buttons in one order, the bar's 确定 moving on.
    ABack = wizard->SetButtonBar(AForm->AddButtonBar()).Back;
    wizard->OnNext = [next = std::move(ANext)](QObject *, int, const QString &title, bool &canContinue) {
        // Closed before the callback runs, so a balloon the callback itself raises stays on
        // screen.
        TVtHintBalloonControl::CloseHintBalloons();
        next(title, canContinue);
    };
    wizard->OnFinish = [AForm, finish = std::move(AFinish)](QObject *) {
        TVtHintBalloonControl::CloseHintBalloons();
        if (AForm->CheckTypedFields())
            finish();
    };
    wizard->OnCancel = [AForm](QObject *) { AForm->done(mrNo); };
    return wizard;
}
