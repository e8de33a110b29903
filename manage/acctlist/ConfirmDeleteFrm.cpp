#include "ConfirmDeleteFrm.h"

#include "VtDialogs.h"
#include "VtTheme.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TConfirmDeleteForm::TConfirmDeleteForm(const QString &ATitle, const QString &AIntro, const QString &AWarning,
                                       const QString &AConfirm, QWidget *parent)
    : TModalForm(parent)
{
    SetFormTitle(ATitle);
    auto *column = new QVBoxLayout(TitleBar);
    column->addWidget(new QLabel(AIntro, TitleBar));
    lblname = new QLabel(TitleBar);
    lblname->setObjectName(QStringLiteral("lblname"));
    VtSetTextRole(lblname, QStringLiteral("negative"));
    column->addWidget(lblname);
    lblwarning = new QLabel(AWarning, TitleBar);
    lblwarning->setObjectName(QStringLiteral("lblwarning"));
    lblwarning->setWordWrap(true);
    column->addWidget(lblwarning);
    column->addSpacing(8);
    cbxconfirm = new QCheckBox(AConfirm, TitleBar);
    cbxconfirm->setObjectName(QStringLiteral("cbxconfirm"));
    column->addWidget(cbxconfirm);

    AddButtonBar();
    btnok = OkButton();
    btnok->setText(QStringLiteral("删除"));
    btnok->setEnabled(false);
    btncancel = CancelButton();
    connect(cbxconfirm, &QCheckBox::toggled, this, &TConfirmDeleteForm::cbxconfirmClick);
    // The tick takes the focus first: Space ticks, Enter then deletes.
    cbxconfirm->setFocus();
    setMinimumWidth(420);
}

void TConfirmDeleteForm::cbxconfirmClick()
{
    btnok->setEnabled(cbxconfirm->isChecked());
}

void TConfirmDeleteForm::OkClicked()
{
    // Enter reaches the default button even while it is disabled.
    if (!cbxconfirm->isChecked())
        return;
    if (DeleteItem()) {
        done(mrOk);
        return;
    }
    // Gone from its list meanwhile: nothing was deleted, and the user hears it.
    ShowPlainMessage(QStringLiteral("要删除的项目已不在列表中，没有删除任何内容。"));
    done(mrCancel);
}
