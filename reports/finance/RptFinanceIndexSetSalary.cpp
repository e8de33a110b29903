/*
 * Shows a tick list of income categories and keeps the ticked ones as the salary rows of
 * RptFinanceIndex. The constructor builds the controls and loads the list, after which the ticks
 * live in the list items alone. OK writes them to the table and closes with mrOk, while cancel
 * closes with mrNo and leaves the table untouched. ShowSetSalaryDlg runs the dialog and turns its
 * result into a bool for the caller.
 */
#include "RptFinanceIndexSetSalary.h"

#include "VtDialogs.h"
#include "VtGlobal.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TRptFinanceIndexSetSalaryForm::TRptFinanceIndexSetSalaryForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("RptFinanceIndexSetSalaryForm"));
    SetFormTitle(QStringLiteral("设置工资收入"));
    auto *layout = new QVBoxLayout(TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    lblcaption = new QLabel(QStringLiteral("下列哪些项目属于工薪收入，请选择："), TitleBar);
    lblcaption->setObjectName(QStringLiteral("lblcaption"));
    clbcategory = new QListWidget(TitleBar);
    clbcategory->setObjectName(QStringLiteral("clbcategory"));
    clbcategory->setMinimumSize(300, 280);
    lblcaption->setBuddy(clbcategory);
    layout->addWidget(lblcaption);
    layout->addWidget(clbcategory, 1);
    AddButtonBar();
    btnok = OkButton();
    btnok->setObjectName(QStringLiteral("btnok"));
    btncancel = CancelButton();
    btncancel->setObjectName(QStringLiteral("btncancel"));
    // 取消 answers "no": nothing was chosen.
    disconnect(btncancel, nullptr, nullptr, nullptr);
    connect(btncancel, &QPushButton::clicked, this, &TRptFinanceIndexSetSalaryForm::btncancelClick);
    LoadSalaryCategories();
    clbcategory->setFocus();
    if (clbcategory->count() > 0)
        clbcategory->setCurrentRow(0);
}

TRptFinanceIndexSetSalaryForm::~TRptFinanceIndexSetSalaryForm() = default;

void TRptFinanceIndexSetSalaryForm::LoadSalaryCategories()
{
    clbcategory->clear();
    TGlobalObject &global = VtRequireGlobal();
    // The IndexID test stands in the join's ON clause, not in WHERE. A category without a stored
    // salary row therefore still comes back, with a null ObjeID; in WHERE the test would drop it
    // from the list and it could not be ticked.
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT A.*,B.ObjeID FROM InexCategory A LEFT JOIN RptFinanceIndex B  ON  A.CategoryID=B.ObjeID"
                       " AND B.IndexID=:IndexID WHERE  A.InexAttr=1 AND A.CategoryType=0   ORDER BY ListOrder"),
        QVariantList{kSalaryIndex});
    for (q->First(); !q->Eof(); q->Next()) {
        const bool sub = NullToInt(q->Value(QStringLiteral("ParentID"))) > 0;
        auto *item = new QListWidgetItem((sub ? QStringLiteral("    ") : QString())
                                             + NullToStr(q->Value(QStringLiteral("CategoryName"))),
                                         clbcategory);
        // The ID travels with the item because the caption may be indented and need not be unique.
        // SaveSalaryCategories reads it back from the same role.
        item->setData(Qt::UserRole, NullToInt(q->Value(QStringLiteral("CategoryID"))));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(NullToInt(q->Value(QStringLiteral("ObjeID"))) > 0 ? Qt::Checked : Qt::Unchecked);
    }
    global.CloseSql(q);
}

void TRptFinanceIndexSetSalaryForm::SaveSalaryCategories()
{
    TGlobalObject &global = VtRequireGlobal();
    VtInTrans(global, QStringLiteral("RptFinanceIndexSetSalary"),
              QStringLiteral("TRptFinanceIndexSetSalaryForm.SaveSalaryCategories"), [&] {
                  // Clearing first makes unticked categories disappear and keeps the inserts below
                  // from doubling rows already stored. With nothing ticked, the index simply ends
                  // up without rows.
                  global.ExecSql(QStringLiteral("DELETE FROM RptFinanceIndex WHERE IndexID=:IndexID"),
                                 QVariantList{kSalaryIndex});
                  for (int i = 0; i < clbcategory->count(); ++i) {
                      const QListWidgetItem *item = clbcategory->item(i);
                      if (item->checkState() != Qt::Checked)
                          continue;
                      global.ExecSql(
                          QStringLiteral("INSERT INTO RptFinanceIndex (IndexID,ObjeID) VALUES (:IndexID,:ObjeID)"),
                          QVariantList{kSalaryIndex, item->data(Qt::UserRole)});
                  }
              });
}

void TRptFinanceIndexSetSalaryForm::btnokClick()
{
    // An exception from the save skips done(), so the dialog is not closed as confirmed.
    SaveSalaryCategories();
    done(mrOk);
}

void TRptFinanceIndexSetSalaryForm::btncancelClick()
{
    done(mrNo);
}

void TRptFinanceIndexSetSalaryForm::OkClicked()
{
    btnokClick();
}

bool ShowSetSalaryDlg()
{
    TRptFinanceIndexSetSalaryForm form;
    // Any result other than mrOk, such as the mrNo of cancel, counts as not confirmed.
    return VtExecModal(form) == mrOk;
}
