/*
 * Lets the user pick one of the book's currencies and makes it the base currency. The constructor
 * loads the combo box with the currency IDs as item data; btnOKClick checks the choice, changes
 * the base in a transaction and only then accepts the dialog.
 */
#include "SetBaseCurrFrm.h"

#include "VtDialogs.h"
#include "VtGlobal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSetBaseCurrForm::TSetBaseCurrForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("设置本币"));
    auto *layout = new QVBoxLayout(TitleBar);
    layout->addWidget(new QLabel(QStringLiteral("适用中国大陆以外用户或用外币结算用户"), TitleBar));
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("请选择本币："), TitleBar);
    cbxCurrency = new QComboBox(TitleBar);
    cbxCurrency->setObjectName(QStringLiteral("cbxCurrency"));
    label->setBuddy(cbxCurrency);
    row->addWidget(label);
    row->addWidget(cbxCurrency, 1);
    layout->addLayout(row);
    // Without a global object the list stays empty, and btnOKClick returns without doing anything.
    if (TGlobalObject *global = VtGlobalObject()) {
        TVtQueryPtr query = global->OpenSql(QStringLiteral("SELECT ObjeID,ChineseName FROM ObjeCurrency ORDER BY ObjeID"));
        for (query->First(); !query->Eof(); query->Next())
            cbxCurrency->addItem(query->FieldByName(QStringLiteral("ChineseName")).AsString(),
                                 query->FieldByName(QStringLiteral("ObjeID")).AsInteger());
    }
    // A combo box selects its first item as it is filled; clearing that makes the user choose
    // deliberately.
    cbxCurrency->setCurrentIndex(-1);
    AddButtonBar();
    btnOK = OkButton();
    btnOK->setText(QStringLiteral("确认"));
    btnCancel = CancelButton();
    cbxCurrency->setFocus();
}

void TSetBaseCurrForm::btnOKClick()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    // No selection counts as 0 and goes through the same lower-limit check as a real ID.
    const int currId = cbxCurrency->currentIndex() < 0 ? 0 : cbxCurrency->currentData().toInt();
    if (currId < global->Code().SC_CurrencyLow()) {
        HintError(cbxCurrency, QStringLiteral("请选择币种！"));
        return;
    }
    // The current base is refused before a transaction is opened.
    if (currId == global->Code().SC_BASECURR()) {
        HintError(cbxCurrency, QStringLiteral("该币种目前是本币！"));
        return;
    }
    VtInTrans(*global, QStringLiteral("SetBaseCurrFrm"), QStringLiteral("TSetBaseCurrForm.btnOKClick"),
              [&] { global->Code().ChangeBaseCurr(currId); });
    accept();
}

bool ExecuteSetBaseCurrForm()
{
    TSetBaseCurrForm form;
    return VtExecModal(form) == mrOk;
}
