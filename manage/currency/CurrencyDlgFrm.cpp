/*
 * Edits a currency the book already has: its rate, its rate date and, for the custom code, its
 * name. FTempObject must hold the currency and FActionState must be asUpdate before InitForm
 * copies the values into the fields. On OK, UpdateItem works out what changed, validates the
 * fields, moves them into FTempObject and passes only the changed parts to the currency list.
 * FTempObject therefore serves as the old state until SaveCurrencyInput runs and as the new state
 * afterwards.
 */
#include "CurrencyDlgFrm.h"

#include "CurrencyShared.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

const QString kCustomCode = QStringLiteral("XXX");

} // namespace

TCurrencyDlgForm::TCurrencyDlgForm(QWidget *parent)
    : TModalForm(parent)
    , FTempObject(std::make_unique<TCurrencyItem>())
{
    setObjectName(QStringLiteral("CurrencyDlgForm"));
    TopicID = QStringLiteral("TCurrency");
    SetFormTitle(QStringLiteral("货币"));
    QFormLayout *form = NewFormLayout();
    cbxname = new QLineEdit(TitleBar);
    cbxname->setObjectName(QStringLiteral("cbxname"));
    cbxname->setEnabled(false);
    cbxstandardcode = new QLineEdit(TitleBar);
    cbxstandardcode->setObjectName(QStringLiteral("cbxstandardcode"));
    cbxstandardcode->setMaxLength(3);
    cbxstandardcode->setEnabled(false);
    // Codes are capitals, whatever is typed.
    connect(cbxstandardcode, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText puts the cursor at the end, so its place is kept and restored: after an "s"
        // typed between "U" and "D" it belongs at 2, not 3. setText does not emit textEdited, so
        // the handler does not call itself.
        const int at = cbxstandardcode->cursorPosition();
        cbxstandardcode->setText(text.toUpper());
        cbxstandardcode->setCursorPosition(at);
    });
    form->addRow(VtFormLabel(QStringLiteral("中文名称")), cbxname);
    form->addRow(VtFormLabel(QStringLiteral("英文缩写")), cbxstandardcode);
    VtNewCurrencyRateFields(this, cdepricedate, cceprice);
    form->addRow(VtFormLabel(QStringLiteral("汇率")), cceprice);
    form->addRow(VtFormLabel(QStringLiteral("汇率日期")), cdepricedate);
    AddButtonBar();
}

TCurrencyDlgForm::~TCurrencyDlgForm() = default;

void TCurrencyDlgForm::InitForm()
{
    if (FActionState != asUpdate)
        return;
    SetFormTitle(QStringLiteral("修改货币"));
    cbxname->setText(FTempObject->Name());
    cbxstandardcode->setText(FTempObject->StandardCode());
    cceprice->SetValue(FTempObject->Price().ToDouble());
    cdepricedate->SetDate(FTempObject->PriceDate());
    // Any other code keeps its name locked, matching SaveCurrencyInput, which takes over the name
    // for the custom code alone.
    cbxname->setEnabled(FTempObject->StandardCode() == kCustomCode);
    cbxstandardcode->setEnabled(false);
    cceprice->setFocus();
}

bool TCurrencyDlgForm::CheckCurrencyInput()
{
    const QString name = cbxname->text().trimmed();
    const QString code = cbxstandardcode->text().trimmed();
    if (name.isEmpty()) {
        HintError(cbxname, QStringLiteral("名称必须填写！"));
        return false;
    }
    if (code.isEmpty()) {
        HintError(cbxstandardcode, QStringLiteral("代码必须填写！"));
        return false;
    }
    TCurrency *list = VtRequireGlobal().CurrencyList();
    for (int i = 0; i < list->Count(); ++i) {
        const TCurrencyItem *other = list->Items(i);
        // The list contains the edited currency too. Comparing only when the name differs from the
        // stored one keeps an unchanged name from clashing with its own entry.
        if (name != FTempObject->Name() && name == other->Name()) {
            HintError(cbxname, QStringLiteral("中文名称已经存在！"));
            return false;
        }
        if (cbxstandardcode->text() != FTempObject->StandardCode() && code == other->StandardCode()) {
            HintError(cbxstandardcode, QStringLiteral("英文缩写已经存在！"));
            return false;
        }
    }
    // Needed only for the check; SaveCurrencyInput reads the field again.
    Money rate;
    return VtTypedCurrencyRate(this, cceprice, rate);
}

// Call it only after CheckCurrencyInput has passed, since nothing is validated here, and after any
// comparison with the old values, which it overwrites.
void TCurrencyDlgForm::SaveCurrencyInput()
{
    if (FTempObject->StandardCode() == kCustomCode)
        FTempObject->SetName(cbxname->text().trimmed());
    FTempObject->SetPrice(Money::FromDouble(cceprice->Value()));
    FTempObject->SetPriceDate(cdepricedate->Date().DateOnly());
}

TCurrencyItem *TCurrencyDlgForm::UpdateItem()
{
    // Both flags must be worked out before SaveCurrencyInput; afterwards FTempObject equals the
    // fields and no change would be seen.
    const bool rename = cbxname->text() != FTempObject->Name() && cbxstandardcode->text() == kCustomCode;
    // A change of either rate or date counts: the same rate dated one day later is still a new
    // rate. The rate is compared as Money, the form in which it is saved, and the dates without
    // their time of day.
    const bool newRate = !(Money::FromDouble(cceprice->Value()) == FTempObject->Price()
                           && cdepricedate->Date().DateOnly() == FTempObject->PriceDate().DateOnly());
    if (!CheckCurrencyInput())
        return nullptr;
    SaveCurrencyInput();
    TGlobalObject &global = VtRequireGlobal();
    TCurrency *list = global.CurrencyList();
    // A rename and a new rate share one transaction, so they are stored together or not at all.
    // With neither, nothing is written, but the item is still returned and OK closes the dialog.
    if (rename || newRate) {
        VtInTrans(global, QStringLiteral("CurrencyDlgFrm"), QStringLiteral("TCurrencyDlgForm.UpdateItem"), [&] {
            if (rename)
                list->UpdateNameCode(FTempObject->ID(), FTempObject->Name(), FTempObject->StandardCode());
            if (newRate)
                list->UpdatePrice(FTempObject->ID(), FTempObject->Price(), FTempObject->PriceDate());
        });
    }
    // The list item holds what was stored: UpdatePrice keeps the current
    // rate when the typed one is dated before the newest history day.
    return dynamic_cast<TCurrencyItem *>(list->FindItemID(FTempObject->ID()));
}

// Refused input gives a null result and keeps the dialog open, as does a currency that is no
// longer found in the list.
void TCurrencyDlgForm::OkClicked()
{
    if (FActionState == asUpdate)
        FDlResult = UpdateItem();
    if (FDlResult)
        accept();
}
