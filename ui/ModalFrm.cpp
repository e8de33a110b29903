/*
 * Builds the common frame of the modal dialogs and decides how a dialog is run. The constructor
 * lays out an empty TitleBar area, a help action and the balloon control that HintError and
 * HintInfo share. Closing goes through done() with mrOk or mrCancel, and VtExecModal returns that
 * result from exec(), or whatever an installed runner returns instead.
 */
#include "ModalFrm.h"

#include "VtDialogs.h"
#include "VtFormDisplay.h"
#include "VtHintballoon.h"
#include "VtUiServices.h"

#include <QAction>
#include <QFrame>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace {

// Created on first use, so a runner can be installed at any time without depending on the order of
// static initialisation.
TVtDialogRunner &Runner()
{
    static TVtDialogRunner runner;
    return runner;
}

} // namespace

TModalForm::TModalForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FrmBackGround = new QFrame(this);
    FrmBackGround->setObjectName(QStringLiteral("FrmBackGround"));
    FrmBackGround->setFrameShape(QFrame::NoFrame);
    outer->addWidget(FrmBackGround);

    auto *inner = new QVBoxLayout(FrmBackGround);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    TitleBar = new QWidget(FrmBackGround);
    TitleBar->setObjectName(QStringLiteral("TitleBar"));
    inner->addWidget(TitleBar);

    athelp = new QAction(this);
    athelp->setObjectName(QStringLiteral("athelp"));
    athelp->setShortcut(QKeySequence::HelpContents);
    athelp->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu; the shortcut works only because the action is added to the
    // dialog.
    addAction(athelp);
    connect(athelp, &QAction::triggered, this, &TModalForm::athelpExecute);

    HintBalloon = new TVtHintBalloonControl(this);
}

TModalForm::~TModalForm() = default;

void TModalForm::SetFormTitle(const QString &AStr)
{
    setWindowTitle(AStr);
}

void TModalForm::HintError(QWidget *AControl, const QString &AHintStr)
{
    if (!AControl)
        return;
    // The point is the control's lower left corner in its parent's coordinates: y 40 and height 24
    // give 64.
    HintBalloon->ShowTextHintBalloon(bmtError, QStringLiteral("错误"), AHintStr, AControl->width(), AControl->x(),
                                     AControl->y() + AControl->height(), AControl, bapTopLeft);
}

void TModalForm::HintInfo(QWidget *AControl, const QString &AHintStr)
{
    if (!AControl)
        return;
    HintBalloon->ShowTextHintBalloon(bmtInfo, QStringLiteral("提示"), AHintStr, AControl->width(), AControl->x(),
                                     AControl->y() + AControl->height(), AControl, bapTopLeft);
}

void TModalForm::ShowHelpTopic()
{
    ::ShowHelpTopic(TopicID);
}

void TModalForm::athelpExecute()
{
    ShowHelpTopic();
}

void TModalForm::ShowPage(TPageTag AFormTag, int ABusinessTag, const QString &AParamTag, const QString &ALongParam)
{
    TVtPageDisplay *host = VtMainPageDisplay();
    // Without a host the request is only logged and dropped.
    if (!host) {
        qCDebug(lcUi) << "no main page host; cannot show page" << VtEnumName(AFormTag);
        return;
    }
    host->AddFormEx(AFormTag, ABusinessTag, AParamTag, ALongParam);
}

void TModalForm::reject()
{
    done(mrCancel);
}

void TModalForm::accept()
{
    done(mrOk);
}

TVtDialogRunner SetVtDialogRunner(TVtDialogRunner runner)
{
    // Moved out before the new one is stored, so the caller can put it back later.
    TVtDialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int VtExecModal(QDialog &dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}
