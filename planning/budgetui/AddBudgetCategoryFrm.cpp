/*
 * Fills a check list with the categories that have no row in the budget and writes rows for the
 * ticked ones. The list control keeps its captions, the category IDs and the types in three
 * parallel lists, so a line's index ties them together from LoadCategory to AddCategory. InitForm
 * sets the budget ID that both the query and the inserts use, so it has to run before the dialog
 * is shown. The launcher reads the count after the dialog has been accepted.
 */
#include "AddBudgetCategoryFrm.h"

#include "VtBudgetScreens.h"
#include "VtCheckList.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtPlanBudget.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("AddBudgetCategoryFrm");

} // namespace

TAddBudgetCategoryForm::TAddBudgetCategoryForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AddBudgetCategoryForm"));
    TopicID = QStringLiteral("TBUDGET");
    SetFormTitle(QStringLiteral("增加预算项目"));
    auto *layout = new QVBoxLayout(TitleBar);
    auto *hint = new QLabel(QStringLiteral("请选择要增加的项目："), TitleBar);
    layout->addWidget(hint);
    lstcategory = new TVtCheckListBox(TitleBar);
    lstcategory->setObjectName(QStringLiteral("lstcategory"));
    hint->setBuddy(lstcategory);
    layout->addWidget(lstcategory, 1);
    AddButtonBar();
    resize(380, 460);
}

void TAddBudgetCategoryForm::InitForm(int ABudgetID)
{
    FBudgetID = ABudgetID;
    LoadCategory();
}

// The captions, IDs and types are cleared together and appended once per query row, which keeps
// index i on the same category in the three lists.
void TAddBudgetCategoryForm::LoadCategory()
{
    lstcategory->clear();
    lstcategory->SecondItems().clear();
    lstcategory->ParamItem().clear();
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT CategoryID,ParentID,CategoryName,CategoryType FROM InexCategory "
                                                  "WHERE CategoryID>1 AND CategoryID NOT IN (SELECT CategoryID FROM "
                                                  "BudgetItem WHERE BudgetID=:BudgetID) ORDER BY CategoryType,InexAttr,"
                                                  "ListOrder"),
                                   QVariantList{FBudgetID});
    for (q->First(); !q->Eof(); q->Next()) {
        const int parent = NullToInt(q->Value(QStringLiteral("ParentID")));
        const int type = NullToInt(q->Value(QStringLiteral("CategoryType")));
        const QString name = NullToStr(q->Value(QStringLiteral("CategoryName")));
        // The indent marks a sub-category for the eye; the row is identified by its ID in
        // SecondItems, so the caption is not read back.
        lstcategory->AddItem(VtIsTopLevelCategory(parent) ? name : QStringLiteral("    ") + name);
        lstcategory->SecondItems() << NullToStr(q->Value(QStringLiteral("CategoryID")));
        lstcategory->ParamItem() << QString::number(type);
    }
    global.CloseSql(q);
}

void TAddBudgetCategoryForm::OkClicked()
{
    // One ticked line is enough to go on, so the scan stops at the first.
    bool any = false;
    for (int i = 0; i < lstcategory->count() && !any; ++i)
        any = lstcategory->Checked(i);
    if (!any) {
        HintError(lstcategory, QStringLiteral("请选择要增加的项目"));
        return;
    }
    AddCategory();
    accept();
}

void TAddBudgetCategoryForm::AddCategory()
{
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    TInexCategory *categories = global.InexCategoryList();
    int added = 0;
    VtInTrans(global, kUnit, QStringLiteral("TAddBudgetCategoryForm.AddCategory"), [&] {
        // Asks the table again at each call, so a category that has gained a row since the list
        // was loaded does not get a second one.
        const auto hasRow = [&](int ACategoryID) {
            return NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT (ID) FROM BudgetItem WHERE "
                                                               "BudgetID=:BudgetID AND CategoryID=:CategoryID"),
                                                QVariantList{FBudgetID, ACategoryID}))
                   > 0;
        };
        for (int i = 0; i < lstcategory->count(); ++i) {
            if (!lstcategory->Checked(i))
                continue;
            const int id = lstcategory->SecondItems().value(i).toInt();
            // dynamic_cast passes a null pointer through, so an unknown ID and an item of another
            // class are both caught by the one test below.
            auto *category = dynamic_cast<TInexCategoryItem *>(categories->FindItemID(id));
            if (!category || hasRow(id))
                continue;
            VtAppendBudgetCategoryRow(global, FBudgetID, *category);
            ++added;
        }
        // The parents of the budget's sub-categories that have no row.
        QList<int> parents;
        // Runs after the ticked rows are written, so their parents are found too. If sub-category
        // 12 has a row and its parent 5 has none, 5 is collected here and gets its row below.
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT DISTINCT C.ParentID FROM BudgetItem B,InexCategory C WHERE "
                                                      "B.BudgetID=:BudgetID AND B.CategoryID=C.CategoryID AND NOT (")
                                           + VtTopLevelCategorySql(QStringLiteral("C")) + QStringLiteral(")"),
                                       QVariantList{FBudgetID});
        for (q->First(); !q->Eof(); q->Next())
            parents << NullToInt(q->Fields(0).Value());
        // The parents are gathered and the query closed before the inserts, which write to the
        // table it reads.
        global.CloseSql(q);
        for (int parent : parents)
            if (auto *category = dynamic_cast<TInexCategoryItem *>(categories->FindItemID(parent));
                category && !hasRow(parent))
                VtAppendBudgetCategoryRow(global, FBudgetID, *category);
    });
    // A ticked category that was skipped is not counted, so an accepted dialog can still report 0.
    FAddCount = added;
}

int ShowAddBudgetCategoryDlg(int ABudgetID)
{
    TAddBudgetCategoryForm form;
    form.InitForm(ABudgetID);
    if (VtExecModal(form) != mrOk)
        return 0;
    return form.AddCount();
}
