/*
 * Passes messages to a replaceable service and supplies the default one, a modal dialog. The
 * shorthand functions fill in missing arguments and hand on to ShowMessageDlgPosHelp, which asks
 * the registered service. The default service has CreateMessageDlgForm build the form, places it,
 * runs it and returns the clicked button's modal result. The service, the help handler and the
 * program caption are shared by the whole program; a service must be registered before the first
 * message, or the text only reaches the log.
 */
#include "VtDialogs.h"
#include "VtQuestionDefault.h"
#include "VtWordWrap.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

Q_LOGGING_CATEGORY(lcDialogs, "vantrel.dialogs")

namespace {
// Not owned: nothing here deletes it, so a service must live as long as it is registered.
TVtMessageService *g_service = nullptr;
}

TVtMessageService::~TVtMessageService() = default;

TVtMessageService *VtMessageService()
{
    return g_service;
}

// Hands back the service it replaces, so a caller can put it back afterwards. Null leaves the
// program without a service.
TVtMessageService *SetVtMessageService(TVtMessageService *service)
{
    TVtMessageService *previous = g_service;
    g_service = service;
    return previous;
}

// The shorthands below all end here. Without a service the caller gets mrNone, which has to be
// read as "no answer" and not as a button.
int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx,
                          int x, int y, const QString &helpFileName)
{
    if (!g_service) {
        qCWarning(lcDialogs).noquote() << "no message service; message not shown:" << message;
        return mrNone;
    }
    return g_service->ShowMessageDlgPosHelp(message, type, buttons, helpCtx, x, y, helpFileName);
}

int ShowMessageDlgPos(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x, int y)
{
    return ShowMessageDlgPosHelp(message, type, buttons, helpCtx, x, y, QString());
}

int ShowMessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx)
{
    // -1 stands for "no position given"; the default service then keeps the form centred.
    return ShowMessageDlgPos(message, type, buttons, helpCtx, -1, -1);
}

void ShowPlainMessagePos(const QString &message, int x, int y)
{
    // mtCustom gives a dialog without an icon, titled with the program caption.
    ShowMessageDlgPos(message, mtCustom, mbOK, 0, x, y);
}

void ShowPlainMessage(const QString &message)
{
    ShowPlainMessagePos(message, -1, -1);
}

// ---------------------------------------------------------------------------
// The message dialog

namespace {

// What a button flag turns into: the object name, the UTF-8 caption and the result that closes the
// dialog. Help's mrNone is not used, since Help leaves the dialog open.
struct ButtonKind
{
    TMsgDlgBtn button;
    const char *name;
    const char *caption;
    int modalResult;
};

// In the order the buttons are laid out.
const ButtonKind kButtonKinds[] = {
    {mbYes, "Yes", "是", mrYes},
    {mbNo, "No", "否", mrNo},
    {mbOK, "OK", "确定", mrOk},
    {mbCancel, "Cancel", "取消", mrCancel},
    {mbAbort, "Abort", "放弃", mrAbort},
    {mbRetry, "Retry", "重试", mrRetry},
    {mbIgnore, "Ignore", "忽略", mrIgnore},
    {mbAll, "All", "所有", mrAll},
    {mbNoToAll, "NoToAll", "所有否", mrNoToAll},
    {mbYesToAll, "YesToAll", "所有是", mrYesToAll},
    {mbHelp, "Help", "帮助", mrNone},
    {mbClose, "Close", "关闭", mrClose},
};

TVtHelpHandler g_helpHandler;

// The message dialog's measures: the text block is 320 to 480 px wide.
constexpr int kMessageMinWidth = 320;
constexpr int kMessageMaxWidth = 480;
constexpr int kMessageIconSize = 32;
constexpr int kMessageIconGap = 12;
constexpr int kMessageSectionGap = 16;
constexpr int kMessageButtonMinWidth = 80;

QString DialogTitle(TMsgDlgType type)
{
    // mtCustom and any value outside the type leave the switch and get the program caption.
    switch (type) {
    case mtWarning: return QStringLiteral("警告");
    case mtError: return QStringLiteral("错误");
    case mtInformation: return QStringLiteral("提示");
    case mtConfirmation: return QStringLiteral("确认");
    case mtCustom: break;
    }
    return VtProgramCaption();
}

// When it returns false, *icon is left as it was and the form gets no image.
bool DialogIcon(TMsgDlgType type, QStyle::StandardPixmap *icon)
{
    switch (type) {
    case mtWarning: *icon = QStyle::SP_MessageBoxWarning; return true;
    case mtError: *icon = QStyle::SP_MessageBoxCritical; return true;
    case mtInformation: *icon = QStyle::SP_MessageBoxInformation; return true;
    case mtConfirmation: *icon = QStyle::SP_MessageBoxQuestion; return true;
    case mtCustom: break;
    }
    return false;
}

// Each call builds a form of its own and frees it on return, so nothing carries over from one
// message to the next.
class TVtDialogMessageService : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx,
                              int x, int y, const QString &helpFileName) override
    {
        // Widgets need a QApplication. In a console program, or before the application object
        // exists, the text is logged and the caller gets mrNone.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            qCWarning(lcDialogs).noquote() << "no application; message not shown:" << message;
            return mrNone;
        }
        std::unique_ptr<TMessageForm> form = CreateMessageDlgForm(message, type, buttons);
        form->SetHelpContext(helpCtx);
        form->SetHelpFile(helpFileName);
        // The form is laid out in the middle of the screen; a given
        // coordinate replaces its own.
        QPoint pos = form->pos();
        // The coordinates are taken one by one: x = 100 with y = -1 moves the form to column 100
        // and leaves it centred vertically.
        if (x >= 0)
            pos.setX(x);
        if (y >= 0)
            pos.setY(y);
        form->move(pos);
        // Blocks until a button or the close box calls done(), whose argument becomes the return
        // value.
        return form->exec();
    }
};

} // namespace

// The form has no parent to delete it, so whoever holds the unique_ptr from CreateMessageDlgForm
// owns it.
TMessageForm::TMessageForm()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
}

// The close box ends here, and the result is mrCancel even when there is no Cancel button. Escape
// takes another way: in a Yes/No dialog it clicks No and returns mrNo, while the close box returns
// mrCancel.
void TMessageForm::reject()
{
    done(mrCancel);
}

void TMessageForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        QApplication::beep();
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(GetFormText());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Without such a button Escape does nothing. The event is still accepted, because
        // QDialog's own handling would reject the dialog.
        if (FCancelButton)
            FCancelButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString TMessageForm::GetFormText() const
{
    const QString lineBreak = QStringLiteral("\n");
    const QString divider = QString(27, QLatin1Char('-')) + lineBreak;
    QString captions;
    // The buttons are direct children of the form and are found in the order they were created,
    // which is their order in the row.
    for (QPushButton *button : findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        captions += button->text() + QStringLiteral("   ");
    // An ampersand in a button's text marks its shortcut key and is not part of the caption.
    captions.remove(QLatin1Char('&'));
    return divider + windowTitle() + lineBreak + divider + (FMessage ? VtWithoutJoiners(FMessage->text()) : QString()) + lineBreak
           + divider + captions + lineBreak + divider;
}

void TMessageForm::HelpButtonClick()
{
    if (g_helpHandler)
        g_helpHandler(FHelpContext, FHelpFile);
    else
        qCDebug(lcDialogs) << "no help viewer registered; help context" << FHelpContext;
}

// Builds the form without showing it. The order matters: the text fixes the width, the buttons
// complete the layout, and only then can the size be frozen and the form centred by it. The
// widgets belong to the form through their Qt parent.
std::unique_ptr<TMessageForm> CreateMessageDlgForm(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    auto form = std::make_unique<TMessageForm>();
    TMessageForm *owner = form.get();
    const QFontMetrics fm(form->font());

    // An error's message carries its unit and procedure after lone CRs:
    // each gets a line of its own.
    QString shown = message;
    // The pairs go first; otherwise the CR of "\r\n" would become a line break of its own and
    // leave an empty line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Its lines end between words, measured as shown.
    shown = VtKeepWordsWhole(shown);

    auto *label = new QLabel(owner);
    label->setObjectName(QStringLiteral("Message"));
    // Keeps text that contains tags or "<" as it is, where QLabel's automatic detection could take
    // it for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(shown);
    // A short text keeps the dialog at its smallest width; a long one wraps
    // at a width that still reads as one block.
    const QRect natural = fm.boundingRect(QRect(0, 0, kMessageMaxWidth, 0),
                                          Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    // A text 150 px wide gives 152 and is raised to 320; one of 400 px gives 402; anything from
    // 478 px up stays at 480.
    const int textWidth = std::clamp(natural.width() + 2, kMessageMinWidth, kMessageMaxWidth);
    label->setFixedWidth(textWidth);
    // The height of wrapped text depends on its width, so it is taken at the final width and held
    // as a minimum for the size hint below.
    label->setMinimumHeight(label->heightForWidth(textWidth));
    form->FMessage = label;

    auto *outer = new QVBoxLayout(owner);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setSpacing(kMessageSectionGap);
    auto *body = new QHBoxLayout;
    body->setSpacing(kMessageIconGap);
    QStyle::StandardPixmap iconKind = QStyle::SP_MessageBoxInformation;
    if (DialogIcon(type, &iconKind)) {
        auto *image = new QLabel(owner);
        image->setObjectName(QStringLiteral("Image"));
        image->setFixedSize(kMessageIconSize, kMessageIconSize);
        image->setPixmap(form->style()->standardIcon(iconKind, nullptr, owner)
                             .pixmap(QSize(kMessageIconSize, kMessageIconSize), owner->devicePixelRatioF()));
        body->addWidget(image, 0, Qt::AlignTop);
    }
    body->addWidget(label, 1, Qt::AlignTop);
    outer->addLayout(body);

    // One row of equal buttons at the right.
    int buttonWidth = kMessageButtonMinWidth;
    // The widest caption has to be known before the first button is made. A caption of 70 px makes
    // every button 94 wide; one of 50 px gives 74, so the minimum of 80 stands.
    for (const ButtonKind &kind : kButtonKinds) {
        if (buttons.testFlag(kind.button))
            buttonWidth = std::max(buttonWidth, fm.horizontalAdvance(QString::fromUtf8(kind.caption)) + 24);
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // mbDefaultNo counts only when there is a No button. Yes, No and Cancel make Yes the default;
    // adding mbDefaultNo makes it No. With Close alone nothing matches, and no button is made the
    // default here.
    const TMsgDlgBtn defaultButton = buttons.testFlag(mbDefaultNo) && buttons.testFlag(mbNo) ? mbNo
                                     : buttons.testFlag(mbOK)                                ? mbOK
                                     : buttons.testFlag(mbYes)                               ? mbYes
                                                                                             : mbRetry;
    // The button Escape clicks: Cancel, else No, else OK. With Abort, Retry and Ignore none of
    // them is there, so FCancelButton is not set.
    const TMsgDlgBtn cancelButton = buttons.testFlag(mbCancel) ? mbCancel : buttons.testFlag(mbNo) ? mbNo : mbOK;
    for (const ButtonKind &kind : kButtonKinds) {
        if (!buttons.testFlag(kind.button))
            continue;
        auto *button = new QPushButton(QString::fromUtf8(kind.caption), owner);
        button->setObjectName(QString::fromLatin1(kind.name));
        button->setFixedWidth(buttonWidth);
        row->addWidget(button);
        if (kind.button == mbHelp) {
            // Does not call done(), so the user can read the help and still answer.
            QObject::connect(button, &QPushButton::clicked, owner, [owner] { owner->HelpButtonClick(); });
        } else {
            const int result = kind.modalResult;
            QObject::connect(button, &QPushButton::clicked, owner, [owner, result] { owner->done(result); });
        }
        if (kind.button == defaultButton) {
            // Enter goes to the default button and Space to the focused one, so both are set to
            // the same button.
            button->setDefault(true);
            button->setFocus();
        }
        if (kind.button == cancelButton)
            owner->FCancelButton = button;
    }
    outer->addLayout(row);

    form->setWindowTitle(DialogTitle(type));
    // Lays out the widgets just added, so that sizeHint() counts them all.
    outer->activate();
    form->setFixedSize(form->sizeHint());
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The available area leaves out taskbars and docks; without a screen a size of 1024 x 768 is
    // assumed.
    const QRect screenRect = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Centred by the frozen size: a 400 x 200 form on a 1920 x 1040 area at the origin goes to
    // (760, 420).
    form->move(screenRect.x() + (screenRect.width() - form->width()) / 2,
               screenRect.y() + (screenRect.height() - form->height()) / 2);
    return form;
}

namespace {
// Created on first use, so the caption can be set or read even while other static objects are
// being set up.
QString &ProgramCaption()
{
    static QString caption;
    return caption;
}
} // namespace

void SetVtProgramCaption(const QString &caption)
{
    ProgramCaption() = caption;
}

// Falls back to the application name while the caption is empty.
QString VtProgramCaption()
{
    return ProgramCaption().isEmpty() ? QCoreApplication::applicationName() : ProgramCaption();
}

void VtApplyLocale()
{
    // Affects QLocale objects made without arguments from now on; those already made keep their
    // locale, so this belongs early in the start-up.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void SetVtHelpHandler(TVtHelpHandler handler)
{
    // An empty handler is allowed and returns the Help button to only writing a log line.
    g_helpHandler = std::move(handler);
}

void VtInstallDefaultMessageService()
{
    static TVtDialogMessageService service;
    // A service registered earlier stays, so calling this late or twice does not replace it. The
    // static object lives until the program ends, as the plain pointer needs.
    if (!g_service)
        g_service = &service;
}
