/*
 * Adds an income/expense switch and a multi-line memo to the base's entry fields. A click on a
 * radio button runs SwitchKind, while loading a record sets the same state directly in InitUpdate.
 * The memo stands in for the hidden vclcomment, so InitVcl, InitUpdate, EvalFromVcl and
 * ClearForNextEntry call the base first and then treat the memo. Saving does not read the radio
 * buttons: the base takes the type from the picked category.
 */
#include "DualInexTransactFrm.h"

#include "VtGlobal.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Longer comments than this get a scroll bar.
constexpr int kMemoPlainLength = 128;
} // namespace

TDualInexTransactForm::TDualInexTransactForm(QWidget *parent) : TInexTransactForm(parent)
{
    rbnexpense = new QRadioButton(QStringLiteral("支出"));
    rbnexpense->setObjectName(QStringLiteral("rbnexpense"));
    rbnincome = new QRadioButton(QStringLiteral("收入"));
    rbnincome->setObjectName(QStringLiteral("rbnincome"));
    rbnincome->setChecked(true);
    AddMainRow(QString(), NewOptionRow(QStringLiteral("pnlkind"), rbnexpense, rbnincome), 0);
    // Bound to clicked, not toggled: setChecked in code then leaves the title and the picked
    // category alone.
    connect(rbnexpense, &QRadioButton::clicked, this, &TDualInexTransactForm::rbnexpenseClick);
    connect(rbnincome, &QRadioButton::clicked, this, &TDualInexTransactForm::rbnincomeClick);

    // The memo takes the comment picker's place.
    pnlmemo = new QWidget(pnlmain);
    pnlmemo->setObjectName(QStringLiteral("pnlmemo"));
    pnlmemo->setFocusPolicy(Qt::NoFocus);
    auto *memoBox = new QVBoxLayout(pnlmemo);
    memoBox->setContentsMargins(0, 0, 0, 0);
    vclMemo = new QPlainTextEdit(pnlmemo);
    vclMemo->setObjectName(QStringLiteral("vclMemo"));
    vclMemo->setTabChangesFocus(true);
    vclMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vclMemo->setFixedHeight(vclMemo->fontMetrics().lineSpacing() * 3 + 12);
    memoBox->addWidget(vclMemo);
    // The row is looked up before the insert, so the memo lands directly below the hidden comment
    // row.
    const int commentRow = MainRowOf(vclcomment);
    SetRowVisible(vclcomment, false);
    AddMainRow(QStringLiteral("备注"), pnlmemo, commentRow + 1);
    connect(vclMemo, &QPlainTextEdit::textChanged, this, [this] {
        vclMemo->setVerticalScrollBarPolicy(vclMemo->toPlainText().size() > kMemoPlainLength
                                                ? Qt::ScrollBarAlwaysOn
                                                : Qt::ScrollBarAlwaysOff);
    });

    SetRowVisible(vclnewplan, true);
    vclcategoryid->SetShowIncome(true);
    vclcategoryid->SetShowExpense(false);
    lblaction->setText(QStringLiteral("支出"));
}

void TDualInexTransactForm::SwitchKind(bool AExpense)
{
    vclcategoryid->SetShowExpense(AExpense);
    vclcategoryid->SetShowIncome(!AExpense);
    SetFormTitle(TitlePrefix() + (AExpense ? QStringLiteral("支出") : QStringLiteral("收入")));
    const int categoryId = vclcategoryid->IntValue();
    // Type 0 is income, 1 is expense. Switching to expense with a type 0 category picked clears
    // it; a type 1 category stays.
    if (IsCategoryID(categoryId)) {
        const int type = Global().InexCategoryList()->GetCategoryType(categoryId);
        if ((AExpense && type == 0) || (!AExpense && type == 1))
            vclcategoryid->ClearValue();
    }
}

void TDualInexTransactForm::rbnexpenseClick()
{
    SwitchKind(true);
}

void TDualInexTransactForm::rbnincomeClick()
{
    SwitchKind(false);
}

void TDualInexTransactForm::InitVcl()
{
    TInexTransactForm::InitVcl();
    vclMemo->clear();
}

void TDualInexTransactForm::InitUpdate()
{
    TInexTransactForm::InitUpdate();
    // Also reached from InitAdd when a plan is executed, so the switch follows the plan's category
    // too.
    const bool expense = Global().InexCategoryList()->GetCategoryType(FTempObject->CategoryID()) == 1;
    (expense ? rbnexpense : rbnincome)->setChecked(true);
    vclcategoryid->SetShowExpense(expense);
    vclcategoryid->SetShowIncome(!expense);
    vclMemo->setPlainText(FTempObject->Comment());
}

void TDualInexTransactForm::EvalFromVcl()
{
    TInexTransactForm::EvalFromVcl();
    // Must follow the base call, which has just written the hidden picker's text as the comment.
    FTempObject->SetComment(vclMemo->toPlainText());
}

void TDualInexTransactForm::ClearForNextEntry()
{
    TInexTransactForm::ClearForNextEntry();
    // The switch keeps its position, so several entries of one kind can follow each other.
    vclMemo->clear();
}
