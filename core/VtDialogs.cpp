#include "VtDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

Q_LOGGING_CATEGORY(lcDialogs, "vantrel.dialogs")

namespace {
TVtMessageService *g_service = nullptr;
}

TVtMessageService::~TVtMessageService() = default;

TVtMessageService *VtMessageService()
{
    return g_service;
}

TVtMessageService *SetVtMessageService(TVtMessageService *service)
{
    TVtMessageService *previous = g_service;
    g_service = service;
    return previous;
}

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
    return ShowMessageDlgPos(message, type, buttons, helpCtx, -1, -1);
}

void ShowPlainMessagePos(const QString &message, int x, int y)
{
    ShowMessageDlgPos(message, mtCustom, mbOK, 0, x, y);
}

void ShowPlainMessage(const QString &message)
{
    ShowPlainMessagePos(message, -1, -1);
}

// ---------------------------------------------------------------------------
// The message dialog

namespace {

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
constexpr int kButtonKindCount = int(sizeof(kButtonKinds) / sizeof(kButtonKinds[0]));

// Caption widths, measured once per kind for the life of the program.
int g_captionWidths[kButtonKindCount] = {};

TVtHelpHandler g_helpHandler;

int MulDiv(int number, int numerator, int denominator)
{
    const qint64 product = qint64(number) * numerator;
    const qint64 half = denominator / 2;
    return int((product >= 0 ? product + half : product - half) / denominator);
}

// Average width of the Latin letters and the height of a line.
QSize AverageCharSize(const QFontMetrics &fm)
{
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    return QSize(fm.horizontalAdvance(letters) / 52, fm.height());
}

QString DialogTitle(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("警告");
    case mtError: return QStringLiteral("错误");
    case mtInformation: return QStringLiteral("提示");
    case mtConfirmation: return QStringLiteral("确认");
    case mtCustom: break;
    }
    return QGuiApplication::applicationDisplayName();
}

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

class TVtDialogMessageService : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx,
                              int x, int y, const QString &helpFileName) override
    {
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
        if (x >= 0)
            pos.setX(x);
        if (y >= 0)
            pos.setY(y);
        form->move(pos);
        return form->exec();
    }
};

} // namespace

TMessageForm::TMessageForm()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
}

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
    for (QPushButton *button : findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        captions += button->text() + QStringLiteral("   ");
    captions.remove(QLatin1Char('&'));
    return divider + windowTitle() + lineBreak + divider + (FMessage ? FMessage->text() : QString()) + lineBreak
           + divider + captions + lineBreak + divider;
}

void TMessageForm::HelpButtonClick()
{
    if (g_helpHandler)
        g_helpHandler(FHelpContext, FHelpFile);
    else
        qCDebug(lcDialogs) << "no help viewer registered; help context" << FHelpContext;
}

std::unique_ptr<TMessageForm> CreateMessageDlgForm(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    auto form = std::make_unique<TMessageForm>();
    form->setFont(QApplication::font("QMessageBox"));
    const QFontMetrics fm(form->font());
    const QSize charSize = AverageCharSize(fm);
    const int cx = charSize.width();
    const int cy = charSize.height();
    const int horzMargin = MulDiv(8, cx, 4);
    const int vertMargin = MulDiv(8, cy, 8);
    const int horzSpacing = MulDiv(10, cx, 4);
    const int vertSpacing = MulDiv(10, cy, 8);
    const int buttonHeight = MulDiv(14, cy, 8);
    const int buttonSpacing = MulDiv(4, cx, 4);

    int buttonWidth = MulDiv(50, cx, 4);
    int buttonCount = 0;
    for (int i = 0; i < kButtonKindCount; ++i) {
        if (!buttons.testFlag(kButtonKinds[i].button))
            continue;
        ++buttonCount;
        if (g_captionWidths[i] == 0)
            g_captionWidths[i] = fm.horizontalAdvance(QString::fromUtf8(kButtonKinds[i].caption)) + 8;
        buttonWidth = std::max(buttonWidth, g_captionWidths[i]);
    }

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect textRect = fm.boundingRect(QRect(0, 0, screenRect.width() / 2, 0),
                                           Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, message);
    QStyle::StandardPixmap iconKind = QStyle::SP_MessageBoxInformation;
    const bool hasIcon = DialogIcon(type, &iconKind);
    int iconTextWidth = textRect.width();
    int iconTextHeight = textRect.height();
    if (hasIcon) {
        iconTextWidth += 32 + horzSpacing;
        iconTextHeight = std::max(iconTextHeight, 32);
    }
    const int buttonGroupWidth = buttonCount > 0 ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;
    const int clientWidth = std::max(iconTextWidth, buttonGroupWidth) + 2 * horzMargin;
    const int clientHeight = iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin;

    form->setWindowTitle(DialogTitle(type));
    form->setFixedSize(clientWidth, clientHeight);
    form->move(screenRect.x() + (screenRect.width() - clientWidth) / 2,
               screenRect.y() + (screenRect.height() - clientHeight) / 2);

    const bool mirrored = form->layoutDirection() == Qt::RightToLeft;
    auto place = [&](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(mirrored ? clientWidth - left - width : left, top, width, height);
    };
    if (hasIcon) {
        auto *image = new QLabel(form.get());
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(form->style()->standardIcon(iconKind, nullptr, form.get()).pixmap(32, 32));
        place(image, horzMargin, vertMargin, 32, 32);
    }
    auto *label = new QLabel(form.get());
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment((mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    label->setText(message);
    place(label, iconTextWidth - textRect.width() + horzMargin, vertMargin, textRect.width(), textRect.height());
    form->FMessage = label;

    const TMsgDlgBtn defaultButton = buttons.testFlag(mbOK) ? mbOK : buttons.testFlag(mbYes) ? mbYes : mbRetry;
    const TMsgDlgBtn cancelButton = buttons.testFlag(mbCancel) ? mbCancel : buttons.testFlag(mbNo) ? mbNo : mbOK;
    int x = (clientWidth - buttonGroupWidth) / 2;
    const int y = iconTextHeight + vertMargin + vertSpacing;
    TMessageForm *owner = form.get();
    for (const ButtonKind &kind : kButtonKinds) {
        if (!buttons.testFlag(kind.button))
            continue;
        auto *button = new QPushButton(QString::fromUtf8(kind.caption), owner);
        button->setObjectName(QString::fromLatin1(kind.name));
        button->setGeometry(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + buttonSpacing;
        if (kind.button == mbHelp) {
            QObject::connect(button, &QPushButton::clicked, owner, [owner] { owner->HelpButtonClick(); });
        } else {
            const int result = kind.modalResult;
            QObject::connect(button, &QPushButton::clicked, owner, [owner, result] { owner->done(result); });
        }
        if (kind.button == defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        if (kind.button == cancelButton)
            owner->FCancelButton = button;
    }
    return form;
}

void SetVtHelpHandler(TVtHelpHandler handler)
{
    g_helpHandler = std::move(handler);
}

void VtInstallDefaultMessageService()
{
    static TVtDialogMessageService service;
    if (!g_service)
        g_service = &service;
}
