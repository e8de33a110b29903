/*
 * Lets the user choose the month in which the fiscal year starts. The month number comes from the
 * position in the combo box, and btnOKClick passes it to the global object once it differs from
 * the current one.
 */
#include "SetFiscalMonthFrm.h"

#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtGlobal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSetFiscalMonthForm::TSetFiscalMonthForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("设置财年首月"));
    auto *layout = new QVBoxLayout(TitleBar);
    layout->addWidget(new QLabel(QStringLiteral("适用财务核算与计划不是从一月份开始的个人与家庭"), TitleBar));
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("请选择月份："), TitleBar);
    cbxMonth = new QComboBox(TitleBar);
    cbxMonth->setObjectName(QStringLiteral("cbxMonth"));
    // The captions must stay in calendar order, because btnOKClick derives the month from the
    // index alone.
    for (const char *month : {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
                              "十二月"})
        cbxMonth->addItem(QString::fromUtf8(month));
    cbxMonth->setCurrentIndex(-1);
    label->setBuddy(cbxMonth);
    row->addWidget(label);
    row->addWidget(cbxMonth, 1);
    layout->addLayout(row);
    AddButtonBar();
    btnOK = OkButton();
    btnOK->setText(QStringLiteral("确认"));
    btnCancel = CancelButton();
    cbxMonth->setFocus();
}

void TSetFiscalMonthForm::btnOKClick()
{
    // Index 0 gives month 1 and index 11 gives month 12; no selection is -1 and gives 0, which the
    // next check refuses.
    const int month = cbxMonth->currentIndex() + 1;
    if (month < 1) {
        HintError(cbxMonth, QStringLiteral("请选择月份！"));
        return;
    }
    if (month == VtDateTime()->FiscalMonth()) {
        HintError(cbxMonth, QStringLiteral("目前的财务年度首月已是") + QString::number(month) + QStringLiteral("月份！"));
        return;
    }
    TGlobalObject *global = VtGlobalObject();
    // If the change is refused, the dialog stays open with the choice intact.
    if (!global || !global->ChangeFiscalMonth(month))
        return;
    accept();
}

bool ExecuteSetFiscalMonthForm()
{
    TSetFiscalMonthForm form;
    return VtExecModal(form) == mrOk;
}
