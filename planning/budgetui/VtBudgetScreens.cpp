#include "VtBudgetScreens.h"

#include "VtGlobal.h"
#include "VtPlanBudget.h"
#include "VtTranObjectCategory.h"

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
