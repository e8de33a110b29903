#include "VtBudgetScreens.h"

#include "VtGlobal.h"
#include "VtPlanBudget.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QLabel>
#include <QVBoxLayout>

TBudget *VtBudgetList()
{
    TGlobalObject *global = VtGlobalObject();
    return global ? dynamic_cast<TBudget *>(global->List(TGlobalList::BudgetList)) : nullptr;
}

TBudgetItem *VtFindBudget(int ABudgetID)
{
    TBudget *budgets = VtBudgetList();
    return budgets && ABudgetID > 0 ? static_cast<TBudgetItem *>(budgets->FindItemID(ABudgetID)) : nullptr;
}

void VtAppendBudgetCategoryRow(TGlobalObject &AGlobal, int ABudgetID, const TInexCategoryItem &ACategory)
{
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
