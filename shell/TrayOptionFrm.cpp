/*
 * Builds a small modal question from two radio buttons, a check box and a one-shot timer, and
 * hands the answers back to its caller. The button and the timer both lead to Confirm, which
 * compares the widgets with the members, stores only what differs in the preferences and closes
 * through done. A close that goes straight to done leaves members and preferences as they were.
 */
#include "TrayOptionFrm.h"

#include "VtDialogs.h"
#include "VtIniFile.h"
#include "VtProgram.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcTrayOption, "vantrel.trayoption")

TTrayOptionForm::TTrayOptionForm(int miniOption, bool alertTray, QWidget *parent)
    : TModalForm(parent), FMiniOption(miniOption), FAlertTray(alertTray)
{
    SetFormTitle(QStringLiteral("最小化提示"));
    TopicID = QStringLiteral("TTrayOption");
    auto *layout = new QVBoxLayout(TitleBar);

    rgMiniOption = new QGroupBox(TitleBar);
    rgMiniOption->setObjectName(QStringLiteral("rgMiniOption"));
    auto *options = new QVBoxLayout(rgMiniOption);
    rbnTray = new QRadioButton(QStringLiteral("程序最小化到右下角的通知托盘"), rgMiniOption);
    rbnTray->setObjectName(QStringLiteral("rbnTray"));
    rbnTaskBar = new QRadioButton(QStringLiteral("程序最小化到任务栏"), rgMiniOption);
    rbnTaskBar->setObjectName(QStringLiteral("rbnTaskBar"));
    options->addWidget(rbnTray);
    options->addWidget(rbnTaskBar);
    MiniOptionGroup = new QButtonGroup(this);
    // The ids are the MiniOption values themselves, so Confirm can compare checkedId() with
    // FMiniOption without a mapping.
    MiniOptionGroup->addButton(rbnTray, 0);
    MiniOptionGroup->addButton(rbnTaskBar, 1);
    layout->addWidget(rgMiniOption);

    cbxNoAlert = new QCheckBox(QStringLiteral("知道了，下次不要再提醒我了。"), TitleBar);
    cbxNoAlert->setObjectName(QStringLiteral("cbxNoAlert"));
    layout->addWidget(cbxNoAlert);

    btnOK = new QPushButton(QStringLiteral("确认"), TitleBar);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK, 0, Qt::AlignRight);

    // A value other than 0 or 1 finds no button: nothing is preselected, and unless the user picks
    // one, Confirm sees checkedId() as -1 and leaves the option alone.
    if (QAbstractButton *chosen = MiniOptionGroup->button(FMiniOption))
        chosen->setChecked(true);
    cbxNoAlert->setChecked(!FAlertTray);

    tmrAutoConfirm = new QTimer(this);
    tmrAutoConfirm->setObjectName(QStringLiteral("tmrAutoConfirm"));
    tmrAutoConfirm->setSingleShot(true);
    tmrAutoConfirm->setInterval(AutoConfirmInterval);
    connect(tmrAutoConfirm, &QTimer::timeout, this, &TTrayOptionForm::Confirm);
    connect(btnOK, &QPushButton::clicked, this, &TTrayOptionForm::Confirm);
    tmrAutoConfirm->start();
}

void TTrayOptionForm::Confirm()
{
    tmrAutoConfirm->stop();
    TVtProgram *program = VtProgramObject();
    if (!program)
        qCDebug(lcTrayOption) << "no preferences object; the minimise choice is not stored";
    const int index = MiniOptionGroup->checkedId();
    if (index >= 0 && index != FMiniOption) {
        FMiniOption = index;
        if (program)
            program->SetMiniInTaskBar(index == 1);
    }
    // The box says the opposite of AlertTray. With FAlertTray true and the box ticked, true !=
    // false holds and false is stored; unticked, nothing is written.
    if (cbxNoAlert->isChecked() != !FAlertTray) {
        FAlertTray = !cbxNoAlert->isChecked();
        if (program)
            program->UserHabit()->WriteBool(QStringLiteral("Tray"), QStringLiteral("AlertTray"), FAlertTray);
    }
    showMinimized();
    done(mrOk);
}

void TTrayOptionForm::done(int result)
{
    // Stopped here too, so that a dialog closed without Confirm isn't confirmed by a late timeout.
    tmrAutoConfirm->stop();
    TModalForm::done(result);
}

void ExecuteTrayOptionForm(int &MiniOption, bool &AlertTray)
{
    TTrayOptionForm form(MiniOption, AlertTray);
    VtExecModal(form);
    // The dialog's result isn't looked at: only Confirm changes the members, so otherwise the
    // caller gets its own values back.
    MiniOption = form.MiniOption();
    AlertTray = form.AlertTray();
}
