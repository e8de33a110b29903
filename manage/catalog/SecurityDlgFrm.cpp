/*
 * Supplies the fields, checks and writes for two catalogue dialogs, one for securities and one for
 * open funds, on top of a shared base form. In both, ShowObject carries the values of FTempObject
 * into the controls, ReadFields carries them back, and WriteChange hands FTempObject to the
 * catalogue list. DescriptionChanged compares the controls with FTempObject, so it has to run
 * before ReadFields overwrites the old values, and WriteChange has to run after it. FTempObject
 * and FList are held as base types and cast without a check, so each form must get the list and
 * item factory of its own kind.
 */
#include "SecurityDlgFrm.h"

#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectSecurity.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Passed to the base form as the item factory. The static_casts of FTempObject throughout
// TSecurityDlgForm need the object to be a TSecurityItem, so the type made here and those casts
// must change together.
std::unique_ptr<TTranObjectItem> NewSecurity()
{
    return std::make_unique<TSecurityItem>();
}

std::unique_ptr<TTranObjectItem> NewOpenFund()
{
    return std::make_unique<TOpenFundItem>();
}

QLineEdit *NewCodeEdit(QWidget *AParent)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QStringLiteral("edtstandardcode"));
    return edit;
}

} // namespace

// ---------------------------------------------------------------------------
// securities

TSecurityDlgForm::TSecurityDlgForm(QWidget *parent)
    : TInvestObjectDlgForm(parent, VtRequireGlobal().SecurityList(), NewSecurity,
                           {QStringLiteral("上市证券"), QStringLiteral("增加证券"), QStringLiteral("修改证券"),
                            QStringLiteral("TSecurity")})
{
    setObjectName(QStringLiteral("SecurityDlgForm"));
    cbxsecutype = new QComboBox(TitleBar);
    cbxsecutype->setObjectName(QStringLiteral("cbxsecutype"));
    AddRow(QStringLiteral("类型"), cbxsecutype);
    AddNameRow(QStringLiteral("名称"));
    edtstandardcode = NewCodeEdit(TitleBar);
    AddRow(QStringLiteral("代码"), edtstandardcode);
    AddPriceRows(QStringLiteral("价格"), QStringLiteral("价格日期"));
    AddCurrencyRow(QStringLiteral("币种"));
    ccbcurrtype->setObjectName(QStringLiteral("CcbCurrType"));
    AddButtonBar();
    OkButton()->setText(QStringLiteral("确认"));
    setTabOrder(cbxsecutype, edtname);
    QStringList types;
    TSecurity::GetSecuType(types);
    cbxsecutype->addItems(types);
    // Qt emits activated only when the user picks an entry, not when code sets the index.
    // ShowObject can therefore select a type without cbxsecutypeSelect changing the currency
    // behind it.
    connect(cbxsecutype, &QComboBox::activated, this, [this] { cbxsecutypeSelect(); });
}

void TSecurityDlgForm::ShowObject(bool AAdding)
{
    const auto *security = static_cast<const TSecurityItem *>(FTempObject.get());
    // When adding, the other controls keep the state they already have. The first type is selected
    // from code, which does not run the selection handler, so the currency box is locked here
    // explicitly.
    if (AAdding) {
        cbxsecutype->setCurrentIndex(0);
        SetCurrencyEnabled(false);
        return;
    }
    edtstandardcode->setText(security->StandardCode());
    // findText gives -1 for a stored type that the list does not offer. The box then shows no
    // selection, and CheckFields refuses the input until a type is picked.
    cbxsecutype->setCurrentIndex(cbxsecutype->findText(security->SecuType()));
    ShowCurrencyNamed(security->CurrName());
    // Once ledger lines exist for the object, its currency can no longer be changed from this
    // initial state.
    SetCurrencyEnabled(!HasLedgerLines());
}

void TSecurityDlgForm::cbxsecutypeSelect()
{
    // A positive result is the currency that goes with the type: with 2, currency 2 is shown and
    // the box is locked. With 0 or less the currency shown stays as it is and the box is opened
    // for a choice.
    const int curr = static_cast<TSecurity *>(FList)->GetSecuTypeCurr(cbxsecutype->currentText());
    if (curr > 0)
        ShowCurrency(curr);
    SetCurrencyEnabled(curr <= 0);
}

void TSecurityDlgForm::ReadFields()
{
    auto *security = static_cast<TSecurityItem *>(FTempObject.get());
    security->SetName(TypedName());
    // The code is stored without surrounding blanks, so " 600000 " typed becomes "600000".
    security->SetStandardCode(edtstandardcode->text().trimmed());
    security->SetSecuType(cbxsecutype->currentText());
    ReadPrice();
    security->SetCurrName(CurrencyName());
}

// The checks run in order and stop at the first failure, so the user gets one hint at a time. The
// test for a free code comes last, when a code is known to be filled in; AAdding tells it whether
// the object is new.
bool TSecurityDlgForm::CheckFields(bool AAdding)
{
    if (!CheckFilled(edtname, edtname->text(), QStringLiteral("名称必须填写！"))
        || !CheckFilled(edtstandardcode, edtstandardcode->text(), QStringLiteral("代码必须填写！")))
        return false;
    if (cbxsecutype->currentIndex() < 0) {
        HintError(cbxsecutype, QStringLiteral("类型必须选择！"));
        return false;
    }
    if (!CheckCurrency(QStringLiteral("币种必须选择！")) || !CheckPrice(QStringLiteral("价格不能为0！")))
        return false;
    return CheckCodeFree(edtstandardcode, AAdding);
}

// Looks only at what UpdateNameCode writes. The price is left out, since it has its own flag and
// its own update in WriteChange.
bool TSecurityDlgForm::DescriptionChanged() const
{
    const auto *security = static_cast<const TSecurityItem *>(FTempObject.get());
    return edtname->text() != security->Name() || edtstandardcode->text() != security->StandardCode()
           || cbxsecutype->currentText() != security->SecuType() || CurrencyName() != security->CurrName();
}

void TSecurityDlgForm::WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced)
{
    auto *list = static_cast<TSecurity *>(FList);
    const auto *security = static_cast<const TSecurityItem *>(FTempObject.get());
    if (ADescribed) {
        // Taken before UpdateNameCode, while the item still has its former code. The history move
        // needs both the old and the new code, and FTempObject has only the new one.
        const QString oldCode = AItem->StandardCode();
        list->UpdateNameCode(security->ID(), security->Name(), security->StandardCode(), security->CurrName(),
                             security->SecuType());
        VtMoveObjectHistory(otSecurity, QStringLiteral("ObjeSecurity"), QStringLiteral("StandardCode"), security->ID(),
                            oldCode, security->StandardCode());
    }
    // Independent of the description: a change of price alone writes price and date and leaves the
    // code history untouched.
    if (APriced)
        list->UpdatePrice(security->ID(), security->Price(), security->PriceDate());
}

TTranObjectItem *TSecurityDlgForm::NewListItem()
{
    return FList->Add<TSecurityItem>();
}

// ---------------------------------------------------------------------------
// open funds

TOpenFundDlgForm::TOpenFundDlgForm(QWidget *parent)
    : TInvestObjectDlgForm(parent, VtRequireGlobal().OpenFundList(), NewOpenFund,
                           {QStringLiteral("开放式基金"), QStringLiteral("增加开放式基金"),
                            QStringLiteral("修改开放式基金"), QStringLiteral("TOpenFund")})
{
    setObjectName(QStringLiteral("OpenFundDlgForm"));
    AddNameRow(QStringLiteral("名称"));
    edtstandardcode = NewCodeEdit(TitleBar);
    AddRow(QStringLiteral("代码"), edtstandardcode);
    AddCurrencyRow(QStringLiteral("币种"));
    AddPriceRows(QStringLiteral("净值"), QStringLiteral("价格日期"));
    ccesgrate = VtNewRateEdit(TitleBar, QStringLiteral("ccesgrate"));
    cceshrate = VtNewRateEdit(TitleBar, QStringLiteral("cceshrate"));
    AddRow(QStringLiteral("申购费率（%）"), ccesgrate);
    AddRow(QStringLiteral("赎回费率（%）"), cceshrate);
    fcbobjectclass = new QComboBox(TitleBar);
    fcbobjectclass->setObjectName(QStringLiteral("fcbobjectclass"));
    // Editable, so the class is free text and the entries are mere suggestions. ShowObject can
    // show a stored class that is not among them, and CheckFields does not require one to be
    // picked.
    fcbobjectclass->setEditable(true);
    fcbobjectclass->addItems({QStringLiteral("股票型"), QStringLiteral("混合型"), QStringLiteral("债券型"),
                              QStringLiteral("货币型"), QStringLiteral("LOF"), QStringLiteral("ETF"),
                              QStringLiteral("QDII")});
    AddRow(QStringLiteral("类型"), fcbobjectclass);
    edtconductor = new QLineEdit(TitleBar);
    edtconductor->setObjectName(QStringLiteral("edtconductor"));
    AddRow(QStringLiteral("管理人"), edtconductor);
    AddButtonBar();
    OkButton()->setText(QStringLiteral("确认"));
}

void TOpenFundDlgForm::ShowObject(bool AAdding)
{
    const auto *fund = static_cast<const TOpenFundItem *>(FTempObject.get());
    if (AAdding) {
        fcbobjectclass->setCurrentText(QStringLiteral("股票型"));
        return;
    }
    edtstandardcode->setText(fund->StandardCode());
    ShowCurrencyNamed(fund->CurrName());
    VtShowMoney(ccesgrate, fund->SgRate());
    VtShowMoney(cceshrate, fund->ShRate());
    fcbobjectclass->setCurrentText(fund->ObjectClass());
    edtconductor->setText(fund->Conductor());
    // Set last, after the stored currency is shown; a fund with ledger lines keeps that currency.
    SetCurrencyEnabled(!HasLedgerLines());
}

void TOpenFundDlgForm::ReadFields()
{
    auto *fund = static_cast<TOpenFundItem *>(FTempObject.get());
    fund->SetName(TypedName());
    fund->SetStandardCode(edtstandardcode->text().trimmed());
    fund->SetCurrName(CurrencyName());
    ReadPrice();
    // Rates go through VtTypedMoney here and in DescriptionChanged, so the comparison uses the
    // same reading of the typed text as the value that gets stored.
    fund->SetSgRate(VtTypedMoney(ccesgrate));
    fund->SetShRate(VtTypedMoney(cceshrate));
    fund->SetObjectClass(fcbobjectclass->currentText().trimmed());
    fund->SetConductor(edtconductor->text().trimmed());
}

bool TOpenFundDlgForm::CheckFields(bool AAdding)
{
    if (!CheckFilled(edtname, edtname->text(), QStringLiteral("名称必须填写！"))
        || !CheckFilled(edtstandardcode, edtstandardcode->text(), QStringLiteral("代码必须填写！"))
        || !CheckCurrency(QStringLiteral("币种必须选择！")) || !CheckPrice(QStringLiteral("净值不能为0！")))
        return false;
    return CheckCodeFree(edtstandardcode, AAdding);
}

bool TOpenFundDlgForm::DescriptionChanged() const
{
    const auto *fund = static_cast<const TOpenFundItem *>(FTempObject.get());
    return edtname->text() != fund->Name() || edtstandardcode->text() != fund->StandardCode()
           || CurrencyName() != fund->CurrName() || VtTypedMoney(ccesgrate) != fund->SgRate()
           || VtTypedMoney(cceshrate) != fund->ShRate() || fcbobjectclass->currentText() != fund->ObjectClass()
           || edtconductor->text() != fund->Conductor();
}

// Follows the same order as for securities: the old code is read first, then the description is
// written, then the history is moved from the old code to the new one. Fees, class and manager
// count as description, so changing just one of them also takes this path.
void TOpenFundDlgForm::WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced)
{
    auto *list = static_cast<TOpenFund *>(FList);
    const auto *fund = static_cast<const TOpenFundItem *>(FTempObject.get());
    if (ADescribed) {
        const QString oldCode = AItem->StandardCode();
        list->UpdateNameCode(fund->ID(), fund->Name(), fund->StandardCode(), fund->CurrName(), fund->SgRate(),
                             fund->ShRate(), fund->ObjectClass(), fund->Conductor());
        VtMoveObjectHistory(otOpenFund, QStringLiteral("ObjeOpenFund"), QStringLiteral("StandardCode"), fund->ID(),
                            oldCode, fund->StandardCode());
    }
    if (APriced)
        list->UpdatePrice(fund->ID(), fund->Price(), fund->PriceDate());
}

TTranObjectItem *TOpenFundDlgForm::NewListItem()
{
    // The element type must match the casts of FTempObject and of the list in this class.
    return FList->Add<TOpenFundItem>();
}
