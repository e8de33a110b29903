/*
 * Enters one amount on one account under one category. InitForm runs InitVcl and then InitAdd or
 * InitUpdate to fill the fields; on saving, Verify must pass before EvalFromVcl writes them into
 * FTempObject. The category's type decides the record type and the side of the amount, so loading
 * has to read the amount back from either side. FCurrAcct remembers the account for which the
 * currency picker was last set, which protects a chosen currency from being preset again. After a
 * confirmed save, RememberEntryDefaults may turn the entry into a plan.
 */
#include "InexTransactFrm.h"

#include "VtLedger.h"
#include "VtCommandGate.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDialogs.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEntry)

TInexTransactForm::TInexTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCapitalAccount(); };
    connect(vclacctida, &TVtListCombo::Select, this, [this](int) { AfterAccountSelect(); });
    // Leaving the field may repeat the call for the same account; FCurrAcct makes that harmless.
    connect(vclacctida, &QLineEdit::editingFinished, this, [this] { AfterAccountSelect(); });

    vclcategoryid = new TVtInexCategoryCombo(pnlmain);
    vclcategoryid->setObjectName(QStringLiteral("vclcategoryid"));
    vclcategoryid->SetIncomeFirst(false);
    OrdinaryCategoriesOnly(vclcategoryid);
    AddMainRow(QStringLiteral("收支类别"), vclcategoryid, MainRowOf(vclacctida) + 1);
    connect(vclcategoryid, &TVtListCombo::Select, this, [this](int) { vclcategoryidSelect(); });

    vclcurr = new TVtCurrencyCombo(pnlmain);
    vclcurr->setObjectName(QStringLiteral("vclcurr"));
    // Inserted at the amount's own row, which moves the amount down, so the currency stands just
    // above it.
    AddMainRow(QStringLiteral("币种"), vclcurr, MainRowOf(vclamounta));
    lblcurr = qobject_cast<QLabel *>(MainLayout->labelForField(vclcurr));
    lblcurr->setObjectName(QStringLiteral("lblcurr"));
    ShowCurrency(false);

    vcltranplace = new TVtListComboBox(pnlexpand);
    vcltranplace->setObjectName(QStringLiteral("vcltranplace"));
    vcltranplace->SetDirectInput(true);
    AddExpandRow(QStringLiteral("商家（地点）"), vcltranplace);
    connect(vcltranplace, &TVtListComboBox::BeforeDropDown, this, &TInexTransactForm::vcltranplaceDropDown);

    vclnewplan = new QCheckBox(QStringLiteral("建立计划"), pnlmain);
    vclnewplan->setObjectName(QStringLiteral("vclnewplan"));
    vclnewplan->setToolTip(
        QStringLiteral("对于每隔一段时间就会重复发生的收支，选择此项，会自动建立收支计划。"));
    MainLayout->addRow(QString(), vclnewplan);
    SetRowVisible(vclnewplan, false);
    // A plan from the entry is the planning layer's work.
    VtGateCommand(vclnewplan, [] { return VtHasEntryService(TVtEntryService::CreatePlanFromEntry); });
}

void TInexTransactForm::ShowCurrency(bool AVisible)
{
    SetRowVisible(vclcurr, AVisible);
}

// An ID below SC_AccountLow means nothing is picked. The lookup can also find nothing, so callers
// must check for null.
TAcctBasicItem *TInexTransactForm::PickedAccount() const
{
    const int id = vclacctida->IntValue();
    if (id < Global().Code().SC_AccountLow())
        return nullptr;
    return AcctList(Global())->FindItemID(id);
}

bool TInexTransactForm::PickedMultiCurr() const
{
    TAcctBasicItem *account = PickedAccount();
    return account && account->MultiCurr();
}

void TInexTransactForm::AfterAccountSelect()
{
    TAcctBasicItem *account = PickedAccount();
    if (account && account->MultiCurr()) {
        ShowCurrency(true);
        // Presets the currency only when the account changed. If the user picks another currency
        // and then leaves the account field, this runs again with the same ID and the choice
        // stays.
        if (FCurrAcct != account->ID())
            vclcurr->AssignObject(Global().CurrencyList(), account->CurrID());
        FCurrAcct = account->ID();
    } else {
        ShowCurrency(false);
        // Forgetting the account makes a later return to it preset its currency afresh.
        FCurrAcct = 0;
    }
}

void TInexTransactForm::AllowNewCategory(int ACategoryType)
{
    // A name that matches no category becomes one of the dialog's kind (or
    // finds the existing one of that name and kind).
    vclcategoryid->SetDirectInput(false);
    vclcategoryid->OnNewText = [this, ACategoryType](const QString &text, QString &verifyText, QString &value) {
        const QString name = text.trimmed();
        TInexCategoryItem *item = name.isEmpty() ? nullptr : Global().InexCategoryList()->FastNewItem(name, ACategoryType);
        if (!item) {
            // An empty name, or one that yields no item, ends as value 0, meaning no category.
            verifyText.clear();
            value = QStringLiteral("0");
            return;
        }
        vclcategoryid->setText(item->Name());
        verifyText = item->Name();
        value = QString::number(item->ID());
        // Queued because vclcategoryidSelect reads the picker's IntValue, while the new value is
        // only handed back through the reference when this handler returns.
        QMetaObject::invokeMethod(this, [this] { vclcategoryidSelect(); }, Qt::QueuedConnection);
    };
}

void TInexTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    vclcategoryid->ClearValue();
    vclcurr->ClearValue();
    FCurrAcct = 0;
    vclcategoryid->SetIncomeFirst(FTransact->TranType() == ttIncome);
}

void TInexTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    // Needs the account the base has just assigned. For an executed plan InitUpdate has already
    // set FCurrAcct, so the plan's currency survives.
    AfterAccountSelect();
    if (IsCategoryID(FTempObject->CategoryID()))
        vclcategoryid->AssignObject(Global().InexCategoryList(), FTempObject->CategoryID());
    // An executed plan got its amount in InitUpdate. Otherwise one side is normally zero, so the
    // sum is the amount: 0 + 50 shows 50.
    if (FSenderType != tsPlan)
        SetAmountValue(FTempObject->DebitA() + FTempObject->CreditA());
}

void TInexTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    vclcategoryid->AssignObject(Global().InexCategoryList(), FTempObject->CategoryID());
    // An expense of 50 is stored as DebitA 0 and CreditA 50, so the zero debit leads to the
    // credit.
    SetAmountValue(FTempObject->DebitA() != Money() ? FTempObject->DebitA() : FTempObject->CreditA());
    if (TAcctBasicItem *account = PickedAccount(); account && account->MultiCurr()) {
        ShowCurrency(true);
        vclcurr->AssignObject(Global().CurrencyList(), FTempObject->CurrIDA());
        // Marks the account as handled; without it, leaving the account field would replace the
        // record's currency with the account's own.
        FCurrAcct = account->ID();
    }
    vcltranplace->setText(FTempObject->TranPlace());
}

// Stops at the first missing field, so only one gets the focus or a hint. It does not call the
// base, and therefore repeats its account check.
void TInexTransactForm::Verify(bool &AResult)
{
    if (vclacctida->IntValue() < Global().Code().SC_AccountLow()) {
        HintError(vclacctida, QStringLiteral("请选择账户！"));
        AResult = false;
        return;
    }
    if (vclcategoryid->IntValue() < Global().Code().SC_InExLow()) {
        vclcategoryid->setFocus();
        vclcategoryid->DropDown();
        AResult = false;
        return;
    }
    // Only asked of a multi-currency account, since the picker is hidden for others.
    if (PickedMultiCurr() && vclcurr->IntValue() < Global().Code().SC_CurrencyLow()) {
        vclcurr->setFocus();
        vclcurr->DropDown();
        AResult = false;
    }
}

void TInexTransactForm::EvalFromVcl()
{
    // Has to come first: the base clears the record's data before writing the common fields.
    TTransactForm::EvalFromVcl();
    const int categoryId = vclcategoryid->IntValue();
    FTempObject->SetCategoryID(categoryId);
    const Money amount = AmountValue();
    if (Global().InexCategoryList()->GetCategoryType(categoryId) != 0) {
        FTempObject->SetTranType(ttExpense);
        // Both sides are written so that only one carries the amount; InitUpdate looks at DebitA
        // first and InitAdd adds the two.
        FTempObject->SetDebitA(Money());
        FTempObject->SetCreditA(amount);
    } else {
        FTempObject->SetTranType(ttIncome);
        FTempObject->SetDebitA(amount);
        FTempObject->SetCreditA(Money());
    }
    if (PickedMultiCurr())
        FTempObject->SetCurrIDA(vclcurr->IntValue());
    FTempObject->SetTranPlace(vcltranplace->text().trimmed());
}

void TInexTransactForm::vclcategoryidSelect()
{
    const int categoryId = vclcategoryid->IntValue();
    if (!IsCategoryID(categoryId))
        return;
    const QString prefix = TitlePrefix();
    if (Global().InexCategoryList()->GetCategoryType(categoryId) != 0) {
        lblaction->setText(QStringLiteral("支出"));
        SetFormTitle(prefix + QStringLiteral("支出"));
    } else {
        lblaction->setText(QStringLiteral("收入"));
        SetFormTitle(prefix + QStringLiteral("收入"));
    }
    if (!ShowNewPlan || AsPanel())
        return;
    // Unticked first, so a tick from the previously picked category does not carry over.
    vclnewplan->setChecked(false);
    if (FActionState != asAdd)
        return;
    auto *item = static_cast<TInexCategoryItem *>(Global().InexCategoryList()->FindItemID(categoryId));
    if (item && item->Period()) {
        const int plans = NullToInt(Global().SqlOneValue(
            QStringLiteral("SELECT Count(ID) FROM PlanRecord WHERE CategoryID=:ID"), QVariantList{categoryId}));
        // With 0 plans for the category the box is ticked; with 1 or more it stays clear.
        vclnewplan->setChecked(plans == 0);
    }
}

void TInexTransactForm::vcltranplaceDropDown()
{
    // Through the places' index, in the order first written.
    FillNameList(vcltranplace, VtTranPlaceListSql());
}

// Account, currency and date stay as they are for the next entry.
void TInexTransactForm::ClearForNextEntry()
{
    TTransactForm::ClearForNextEntry();
    FTempObject->SetCategoryID(0);
    vclcategoryid->ClearValue();
    FTempObject->SetTranPlace(QString());
    vcltranplace->ClearValue();
}

// Runs from vclconfirmClick once the save has been committed, so answering no to the plan leaves
// the entry in place.
void TInexTransactForm::RememberEntryDefaults()
{
    TTransactForm::RememberEntryDefaults();
    if (!ShowNewPlan || !vclnewplan->isChecked() || !VtCommandGateOpen(vclnewplan))
        return;
    if (ShowMessageDlg(QStringLiteral("该收支是重复发生的固定性收支。建立一个收支计划可以自动记账或提醒，方便您的记账。"
                                      "确实要建立一个计划吗？"),
                       mtInformation, mbYes | mbNo)
        != mrYes)
        return;
    CreatePlanFromEntry();
}

void TInexTransactForm::CreatePlanFromEntry()
{
    // FTempObject still holds the entry just saved; the plan is named after the category, so 房租
    // becomes 房租计划.
    const bool expense = Global().InexCategoryList()->GetCategoryType(FTempObject->CategoryID()) != 0;
    VtCreatePlanFromEntry(vclcategoryid->text().trimmed() + QStringLiteral("计划"), *FTempObject,
                          expense ? ttExpense : ttIncome);
}

void TInexTransactForm::OrdinaryCategoriesOnly(TVtInexCategoryCombo *APicker)
{
    // Captures nothing, so the filter does not depend on any dialog's lifetime.
    APicker->OnFilterCategory = [](TInexCategoryItem *AItem, bool &AAllow) { AAllow = AItem->InexAttr() == 1; };
}
