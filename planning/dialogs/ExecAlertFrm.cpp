/*
 * Builds a modal reminder with a read-only text and two answers, and turns the answer into a bool.
 * The constructor lays out the controls under a general heading, InitForm then puts one plan's
 * date and text in them, and ShowExecAlertDlg runs both before it goes modal. Nothing here changes
 * the plan.
 */
#include "ExecAlertFrm.h"

#include "VtDialogs.h"
#include "VtPlan.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TExecAlertForm::TExecAlertForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("ExecAlertForm"));
    SetFormTitle(QStringLiteral("事务提醒"));
    TopicID = QStringLiteral("TSchedule");
    auto *layout = new QVBoxLayout(TitleBar);
    lblalert = new QLabel(QStringLiteral("请别忘记要发生的这件事："), TitleBar);
    lblalert->setObjectName(QStringLiteral("lblalert"));
    layout->addWidget(lblalert);
    memoalert = new QPlainTextEdit(TitleBar);
    memoalert->setObjectName(QStringLiteral("memoalert"));
    memoalert->setReadOnly(true);
    memoalert->setTabChangesFocus(true);
    memoalert->setMinimumSize(360, 120);
    layout->addWidget(memoalert, 1);

    QDialogButtonBox *bar = AddButtonBar();
    vclconfirm = OkButton();
    vclconfirm->setObjectName(QStringLiteral("vclconfirm"));
    vclconfirm->setText(QStringLiteral("知道了，不要再提醒了"));
    vclcancel = CancelButton();
    vclcancel->setObjectName(QStringLiteral("vclcancel"));
    vclcancel->setText(QStringLiteral("继续提醒我"));
    (void)bar;
    // Starts the keyboard on the confirming button rather than in the read-only text.
    vclconfirm->setFocus();
}

void TExecAlertForm::InitForm(const TScheduleItem &Avalue)
{
    // Replaces the constructor's general heading with the plan's next date, for example
    // "2024年03月05日" between the two texts.
    lblalert->setText(QStringLiteral("请别忘了") + Avalue.NextDate().Date().toString(QStringLiteral("yyyy年MM月dd日"))
                      + QStringLiteral("的这些事情："));
    memoalert->setPlainText(Avalue.Comment());
}

bool ShowExecAlertDlg(const TScheduleItem &Avalue)
{
    TExecAlertForm form;
    form.InitForm(Avalue);
    return VtExecModal(form) == mrOk;
}
