#include "ModalFrm.h"

#include "VtTBXControlsEdit.h"
#include "VtCommandGate.h"

#include "VtDialogs.h"
#include "VtFormDisplay.h"
#include "VtHintballoon.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace {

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
    // The content keeps the dialog margin whatever layout a dialog puts on
    // it (the style gives that layout none of its own).
    TitleBar->setProperty(VtThemeProperty::Frame, QStringLiteral("dialog"));
    TitleBar->setContentsMargins(VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin,
                                 VtThemeMetric::DialogMargin);
    inner->addWidget(TitleBar, 1);
    setMinimumWidth(VtThemeMetric::DialogMinWidth);

    athelp = new QAction(this);
    athelp->setObjectName(QStringLiteral("athelp"));
    athelp->setShortcut(QKeySequence::HelpContents);
    athelp->setShortcutContext(Qt::WindowShortcut);
    addAction(athelp);
    connect(athelp, &QAction::triggered, this, &TModalForm::athelpExecute);

    HintBalloon = new TVtHintBalloonControl(this);
}

TModalForm::~TModalForm() = default;

void TModalForm::SetFormTitle(const QString &AStr)
{
    setWindowTitle(AStr);
}

QDialogButtonBox *TModalForm::AddButtonBar(bool ACancel)
{
    if (FButtonBar)
        return FButtonBar;
    FButtonBar = new QDialogButtonBox(FrmBackGround);
    FButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    FButtonBar->setContentsMargins(VtThemeMetric::DialogMargin, 0, VtThemeMetric::DialogMargin,
                                   VtThemeMetric::DialogMargin);
    QPushButton *ok = FButtonBar->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (CheckTypedFields())
            OkClicked();
    });
    if (ACancel) {
        QPushButton *cancel = FButtonBar->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &TModalForm::reject);
    }
    static_cast<QVBoxLayout *>(FrmBackGround->layout())->addWidget(FButtonBar);
    return FButtonBar;
}

QPushButton *TModalForm::OkButton() const
{
    return FButtonBar ? FButtonBar->findChild<QPushButton *>(QStringLiteral("btnOK")) : nullptr;
}

QPushButton *TModalForm::CancelButton() const
{
    return FButtonBar ? FButtonBar->findChild<QPushButton *>(QStringLiteral("btnCancel")) : nullptr;
}

QFormLayout *TModalForm::NewFormLayout()
{
    auto *form = new QFormLayout(TitleBar);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

void TModalForm::OkClicked()
{
    accept();
}

QString VtFormLabel(const QString &AText)
{
    QString text = AText.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    if (!text.endsWith(QChar(0xFF1A)))
        text += QChar(0xFF1A);
    return text;
}

void TModalForm::HintError(QWidget *AControl, const QString &AHintStr)
{
    if (!AControl)
        return;
    ClearErrorMark();
    // The field itself says what is wrong with it until the user types into it.
    VtSetErrorMark(AControl, true);
    FErrorField = AControl;
    AControl->installEventFilter(this);
    if (QWidget *proxy = AControl->focusProxy())
        proxy->installEventFilter(this);
    AControl->setFocus(Qt::OtherFocusReason);
    FErrorBalloon = HintBalloon->ShowFieldHintBalloon(bmtError, QStringLiteral("错误"), AHintStr, AControl);
}

bool TModalForm::CheckTypedFields()
{
    QString error;
    if (QWidget *field = VtFirstRefusedField(this, &error)) {
        HintError(field, error);
        return false;
    }
    return true;
}

QWidget *VtFirstRefusedField(QWidget *AParent, QString *AError)
{
    for (TVtTBXMaskEdit *field : AParent->findChildren<TVtTBXMaskEdit *>()) {
        if (!field->isVisibleTo(AParent) || !field->isEnabled() || field->isReadOnly())
            continue;
        const QString error = field->CommitTypedText();
        if (!error.isEmpty()) {
            if (AError)
                *AError = error;
            return field;
        }
    }
    return nullptr;
}

void VtRefuseTypedText(QWidget *AField, const QString &AError)
{
    if (!AField)
        return;
    if (auto *form = qobject_cast<TModalForm *>(AField->window())) {
        form->HintError(AField, AError);
        return;
    }
    // A field outside any dialog: one balloon helper for all of them, living
    // as long as the program.
    static auto *balloons = new TVtHintBalloonControl(QCoreApplication::instance());
    balloons->ShowFieldHintBalloon(bmtError, QStringLiteral("错误"), AError, AField);
}

void TModalForm::HintInfo(QWidget *AControl, const QString &AHintStr)
{
    if (!AControl)
        return;
    HintBalloon->ShowFieldHintBalloon(bmtInfo, QStringLiteral("提示"), AHintStr, AControl);
}

void TModalForm::ClearErrorMark()
{
    if (FErrorField) {
        VtSetErrorMark(FErrorField, false);
        FErrorField->removeEventFilter(this);
        if (QWidget *proxy = FErrorField->focusProxy())
            proxy->removeEventFilter(this);
    }
    FErrorField = nullptr;
    if (FErrorBalloon)
        FErrorBalloon->OnFormClick();
    FErrorBalloon = nullptr;
}

void TModalForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Commands of a later layer that registered since the dialog was built.
    VtRecheckCommandGates(this);
    // A dialog opens with the focus on its first field, unless it chose
    // another; typing goes there at once.
    if (!focusWidget()) {
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
                || !w->isVisibleTo(this) || qobject_cast<QAbstractButton *>(w))
                continue;
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    if (QLayout *frame = layout(); frame && frame->hasHeightForWidth()) {
        const int needed = frame->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
}

bool TModalForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FErrorField
        && (watched == FErrorField || watched == FErrorField->focusProxy())) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter and Escape act on the dialog; any other key is the user
        // mending the field.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape
            && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            ClearErrorMark();
    }
    return QDialog::eventFilter(watched, event);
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
