/*
 * Provides the dialogs for other investments and for precious metals on top of the shared add and
 * edit protocol. Both show name, currency and price rows, fill them in ShowObject and copy them
 * back in ReadFields. They differ in saving: other investments rewrite the whole object on each
 * confirmed edit, while metals compare first and write only the name, currency or price that
 * changed. A metal is also keyed by its name, so renaming one moves its price history along.
 */
#include "OtherInveDlgFrm.h"

#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

std::unique_ptr<TTranObjectItem> NewOtherInve()
{
    return std::make_unique<TOtherInveItem>();
}

std::unique_ptr<TTranObjectItem> NewGold()
{
    return std::make_unique<TGoldItem>();
}

// The items are only suggestions: the combo is editable, so a unit or class of the user's own can
// be typed and is stored as text.
QComboBox *NewEditableList(QWidget *AParent, const QString &AName, const QStringList &AItems)
{
    auto *combo = new QComboBox(AParent);
    combo->setObjectName(AName);
    combo->setEditable(true);
    combo->addItems(AItems);
    return combo;
}

} // namespace

// ---------------------------------------------------------------------------
// other investments

TOtherInveDlgForm::TOtherInveDlgForm(QWidget *parent)
    : TInvestObjectDlgForm(parent, VtRequireGlobal().OtherInveList(), NewOtherInve,
                           {QStringLiteral("其它投资"), QStringLiteral("增加其它投资"),
                            QStringLiteral("修改其它投资"), QString()})
{
    setObjectName(QStringLiteral("OtherInveDlgForm"));
    AddNameRow(QStringLiteral("名称"));
    // Replaces the object name AddNameRow gave the field. A lookup by object name has to use this
    // one, while the member stays edtname; the currency field below is treated the same way.
    edtname->setObjectName(QStringLiteral("vclobjename"));
    AddCurrencyRow(QStringLiteral("币种"));
    ccbcurrtype->setObjectName(QStringLiteral("vclcurrid"));
    vclquantityunit = NewEditableList(
        TitleBar, QStringLiteral("vclquantityunit"),
        {QStringLiteral("个"), QStringLiteral("只"), QStringLiteral("套"), QStringLiteral("副"), QStringLiteral("本"),
         QStringLiteral("台"), QStringLiteral("把"), QStringLiteral("克"), QStringLiteral("千克"), QStringLiteral("斤"),
         QStringLiteral("两"), QStringLiteral("股")});
    AddRow(QStringLiteral("单位"), vclquantityunit);
    vclobjeclass = NewEditableList(
        TitleBar, QStringLiteral("vclobjeclass"),
        {QStringLiteral("珠宝"), QStringLiteral("邮票"), QStringLiteral("古董"), QStringLiteral("字画"),
         QStringLiteral("艺术品"), QStringLiteral("图书"), QStringLiteral("钱币"), QStringLiteral("磁卡"),
         QStringLiteral("其它收藏"), QStringLiteral("实业投资"), QStringLiteral("无形资产"), QStringLiteral("员工股")});
    AddRow(QStringLiteral("类别"), vclobjeclass);
    vclassetdetail = new QLineEdit(TitleBar);
    vclassetdetail->setObjectName(QStringLiteral("vclassetdetail"));
    AddRow(QStringLiteral("备注"), vclassetdetail);
    AddPriceRows(QStringLiteral("市场价格"), QStringLiteral("价格日期"));
    AddButtonBar();
}

void TOtherInveDlgForm::ShowObject(bool AAdding)
{
    const auto *other = static_cast<const TOtherInveItem *>(FTempObject.get());
    // A new object keeps what is already there: the base currency from InitForm, the first entry
    // of both combos, and the price rows' defaults.
    if (AAdding)
        return;
    ShowCurrency(other->CurrID());
    // On an editable combo this shows the stored text even if it is not among the suggestions.
    vclquantityunit->setCurrentText(other->QuantityUnit());
    vclobjeclass->setCurrentText(other->ObjeClass());
    vclassetdetail->setText(other->OtherInveDetail());
    // Holdings are valued in the currency they were entered in.
    SetCurrencyEnabled(false);
}

void TOtherInveDlgForm::ReadFields()
{
    auto *other = static_cast<TOtherInveItem *>(FTempObject.get());
    other->SetName(TypedName());
    other->SetCurrID(CurrencyID());
    other->SetCurrName(CurrencyName());
    other->SetQuantityUnit(vclquantityunit->currentText().trimmed());
    other->SetObjeClass(vclobjeclass->currentText().trimmed());
    other->SetOtherInveDetail(vclassetdetail->text());
    other->SetPrice(TypedPrice());
    other->SetPriceDate(cdepricedate->Date().DateOnly());
}

bool TOtherInveDlgForm::CheckFields(bool AAdding)
{
    if (!CheckFilled(edtname, edtname->text(), QStringLiteral("错误：名称必须填写！")))
        return false;
    // AddItem has already copied the typed name into the working copy, so only AAdding makes the
    // check run for a new object. For an edit the working copy still has the name from before, and
    // an unchanged name is not checked again.
    const bool renamed = AAdding || TypedName() != FTempObject->Name();
    if (renamed && NameTaken(edtname->text())) {
        HintError(edtname, QStringLiteral("错误：名称已经存在！"));
        return false;
    }
    return CheckCurrency(QStringLiteral("币种必须选择！"))
           && CheckPositive(cceprice, QStringLiteral("市场价格不能为0！"));
}

// The flags are ignored because the whole object is written whatever changed. The list item
// follows only after Update has returned without throwing.
void TOtherInveDlgForm::WriteChange(TTranObjectItem *AItem, bool, bool)
{
    FTempObject->Update();
    AItem->Assign(*FTempObject);
}

TTranObjectItem *TOtherInveDlgForm::NewListItem()
{
    return FList->Add<TOtherInveItem>();
}

// ---------------------------------------------------------------------------
// gold

TGoldDlgForm::TGoldDlgForm(QWidget *parent)
    : TInvestObjectDlgForm(parent, VtRequireGlobal().GoldList(), NewGold,
                           {QStringLiteral("贵金属"), QStringLiteral("增加贵金属"), QStringLiteral("修改贵金属"),
                            QStringLiteral("TGold")})
{
    setObjectName(QStringLiteral("GoldDlgForm"));
    AddNameRow(QStringLiteral("名称"));
    AddCurrencyRow(QStringLiteral("币种"));
    ccbcurrtype->setObjectName(QStringLiteral("vclcurrname"));
    AddPriceRows(QStringLiteral("价格"), QStringLiteral("价格日期"));
    AddButtonBar();
    OkButton()->setText(QStringLiteral("确认"));
}

void TGoldDlgForm::ShowObject(bool AAdding)
{
    if (AAdding)
        return;
    // ReadFields stores a metal's currency by name and sets no ID, so the combo is filled through
    // the name here.
    ShowCurrencyNamed(FTempObject->CurrName());
    SetCurrencyEnabled(!HasLedgerLines());
}

void TGoldDlgForm::ReadFields()
{
    FTempObject->SetName(TypedName());
    // A metal's name is its code.
    FTempObject->SetStandardCode(TypedName());
    FTempObject->SetCurrName(CurrencyName());
    FTempObject->SetPrice(TypedPrice());
    FTempObject->SetPriceDate(cdepricedate->Date().DateOnly());
}

bool TGoldDlgForm::CheckFields(bool)
{
    if (!CheckFilled(edtname, edtname->text(), QStringLiteral("名称必须填写！"))
        || !CheckCurrency(QStringLiteral("币种必须选择！")) || !CheckPositive(cceprice, QStringLiteral("价格不能为0！")))
        return false;
    // Runs on an unchanged name too, so the flag is not needed. The metal's own entry is skipped
    // by ID and does not count as taken.
    if (NameTaken(edtname->text())) {
        HintError(edtname, QStringLiteral("名称已存在！"));
        return false;
    }
    return true;
}

bool TGoldDlgForm::DescriptionChanged() const
{
    // Gives the right answer only before ReadFields, which makes both sides equal; UpdateItem
    // calls it first.
    return TypedName() != FTempObject->Name() || CurrencyName() != FTempObject->CurrName();
}

// Writes column by column and updates the list item along the way. If only the price went from 1
// to 2, ADescribed is false, both blocks are skipped and just UpdatePrice runs. The caller
// supplies the transaction and restores the item if a step throws.
void TGoldDlgForm::WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced)
{
    auto *list = static_cast<TGold *>(FList);
    const int id = FTempObject->ID();
    if (ADescribed && AItem->Name() != FTempObject->Name()) {
        // Copied before UpdateName, since the list's writers may change the item and the old name
        // is still needed as the old key.
        const QString oldName = AItem->Name();
        list->UpdateName(id, FTempObject->Name());
        AItem->SetStandardCode(FTempObject->Name());
        // Price history is stored under the code, which for a metal is its name. Without this step
        // the earlier prices would stay under the old name.
        VtMoveObjectHistory(otGold, QStringLiteral("ObjeGold"), QStringLiteral("ObjeName"), id, oldName,
                            FTempObject->Name());
    }
    if (ADescribed && AItem->CurrName() != FTempObject->CurrName()) {
        TGlobalObject &global = VtRequireGlobal();
        // The currency name is kept in ObjeGold and in ObjeList, so both rows must change
        // together. The list item takes it only after both statements went through.
        global.ExecSql(QStringLiteral("UPDATE ObjeGold SET CurrName=:CurrName WHERE ObjeID=:ObjeID"),
                       QVariantList{FTempObject->CurrName(), id});
        global.ExecSql(QStringLiteral("UPDATE ObjeList SET CurrName=:CurrName WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                       QVariantList{FTempObject->CurrName(), id, int(otGold)});
        AItem->SetCurrName(FTempObject->CurrName());
    }
    if (APriced)
        list->UpdatePrice(id, FTempObject->Price(), FTempObject->PriceDate());
}

// Has to append the same type that NewGold makes, because AddItem assigns the working copy to it.
TTranObjectItem *TGoldDlgForm::NewListItem()
{
    return FList->Add<TGoldItem>();
}
