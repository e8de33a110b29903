/*
 * Builds a modal dialog that shows an error message and can post it, with the user's own notes, to
 * a web endpoint as a multipart form. SendError starts the post and a timer; ProgressTick moves
 * the bar while the event loop runs; ReplyFinished judges the answer, lets ShowOutcome update the
 * window and then emits SendErrorFinished. FReply ties these together: while it is set a post is
 * running, and both Sending and the destructor go by it. The connection probe has to be registered
 * before a dialog is constructed, because the constructor asks it once to choose the first page's
 * buttons.
 */
#include "ExceptionFrm.h"

#include "DmUnit.h"
#include "VtApplication.h"
#include "VtDialogs.h"
#include "VtSettings.h"
#include "VtUtils.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcErrorReport, "vantrel.errorreport")

namespace {

// Empty until SetVtNetConnectedProbe fills it; calling an empty std::function throws, which is why
// NetConnected tests it first.
std::function<bool()> g_netProbe;

bool NetConnected()
{
    if (!g_netProbe) {
        qCDebug(lcErrorReport) << "no connection probe registered; the network counts as reachable";
        return true;
    }
    return g_netProbe();
}

// The button has no parent yet: it gets one when the row is added to a page's layout, and that
// page then owns it. The object name lets the button be found with findChild.
QPushButton *AddButton(QBoxLayout *row, const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}

} // namespace

QUrl TExceptionForm::DefaultReportUrl()
{
    QString server = VtSettingValue(QStringLiteral("ErrorReport/Server"), QStringLiteral("https://www.vantrel.example"))
                         .toString()
                         .trimmed();
    // All trailing slashes go, so that exactly one stands before "bugreport": a setting ending in
    // "//" loses both and the address still ends in "/bugreport/".
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return QUrl(server + QStringLiteral("/bugreport/"));
}

QString TExceptionForm::MakerWebAddress()
{
    return QStringLiteral("https://www.vantrel.example");
}

// The report address is read from the settings here, once; a later change of the setting does not
// reach this dialog, but SetReportUrl does.
TExceptionForm::TExceptionForm(QWidget *parent) : QDialog(parent), FReportUrl(DefaultReportUrl())
{
    setWindowTitle(QStringLiteral("错误报告"));
    resize(560, 420);

    auto *main = new QVBoxLayout(this);
    FHeader = new QLabel(QStringLiteral("抱歉！程序运行时因发生以下错误，将要被终止："));
    FHeader->setObjectName(QStringLiteral("lblHeader"));
    main->addWidget(FHeader);

    FProgressPanel = new QWidget;
    FProgressPanel->setObjectName(QStringLiteral("pnlProgress"));
    auto *progress = new QVBoxLayout(FProgressPanel);
    progress->setContentsMargins(0, 0, 0, 0);
    FProgressLabel = new QLabel(QStringLiteral("正在联接服务器提交错误报告，这个过程可能有几分钟，请您耐心等候！"));
    FProgressLabel->setObjectName(QStringLiteral("lblProgress"));
    FProgressLabel->setWordWrap(true);
    FProgressBar = new QProgressBar;
    FProgressBar->setObjectName(QStringLiteral("pbProgress"));
    FProgressBar->setRange(0, 100);
    progress->addWidget(FProgressLabel);
    progress->addWidget(FProgressBar);
    // Stays hidden until the first SendError, which shows the panel in place of the message text.
    FProgressPanel->hide();
    main->addWidget(FProgressPanel);

    FPages = new QStackedWidget;
    FPages->setObjectName(QStringLiteral("pgcReport"));
    main->addWidget(FPages, 1);

    // Page 0: the message.
    auto *messagePage = new QWidget;
    auto *messageLayout = new QVBoxLayout(messagePage);
    FMessageMemo = new QPlainTextEdit;
    FMessageMemo->setObjectName(QStringLiteral("memMessage"));
    FMessageMemo->setReadOnly(true);
    messageLayout->addWidget(FMessageMemo, 1);
    FHintLabel = new QLabel(QStringLiteral("为了帮助我们改进软件，恳请您将本错误报告提交给我们。报告内容仅用于分析问题，"
                                           "我们将严格保密，提交是匿名的：只提交上面的错误信息、软件版本、操作系统名称和您填写的补充信息。如需帮助，请访问我们的网站 ")
                            + MakerWebAddress() + QStringLiteral(" 或发送邮件至 support@vantrel.example。"));
    FHintLabel->setObjectName(QStringLiteral("lblHint"));
    FHintLabel->setWordWrap(true);
    messageLayout->addWidget(FHintLabel);
    auto *messageButtons = new QHBoxLayout;
    messageButtons->addStretch(1);
    FDetailButton = AddButton(messageButtons, QStringLiteral("填写补充信息后提交"), "btnDetail");
    FDirectSendButton = AddButton(messageButtons, QStringLiteral("直接提交错误并退出"), "btnSendDirect");
    FQuitButton = AddButton(messageButtons, QStringLiteral("终止程序"), "btnQuit");
    // Same caption as the button before it but another moment: that one is for starting without a
    // network, this one appears once a post has failed.
    FQuitAfterFailButton = AddButton(messageButtons, QStringLiteral("终止程序"), "btnQuitAfterFail");
    messageLayout->addLayout(messageButtons);
    FPages->addWidget(messagePage);

    // Page 1: the user's contact and description.
    auto *detailPage = new QWidget;
    auto *detailLayout = new QVBoxLayout(detailPage);
    auto *contactLabel =
        new QLabel(QStringLiteral("联系方式（EMAIL或QQ，强烈建议填写，以便我们在对问题分析时与你沟通）："));
    contactLabel->setWordWrap(true);
    detailLayout->addWidget(contactLabel);
    FContactEdit = new QLineEdit;
    FContactEdit->setObjectName(QStringLiteral("edtContact"));
    detailLayout->addWidget(FContactEdit);
    auto *detailLabel =
        new QLabel(QStringLiteral("补充说明（可进一步填写在进行什么操作时出现问题的，以方便我们分析问题）："));
    detailLabel->setWordWrap(true);
    detailLayout->addWidget(detailLabel);
    FDetailMemo = new QPlainTextEdit;
    FDetailMemo->setObjectName(QStringLiteral("memDetail"));
    detailLayout->addWidget(FDetailMemo, 1);
    auto *detailButtons = new QHBoxLayout;
    detailButtons->addStretch(1);
    FSendButton = AddButton(detailButtons, QStringLiteral("发送"), "btnSend");
    FDetailQuitButton = AddButton(detailButtons, QStringLiteral("终止程序"), "btnDetailQuit");
    detailLayout->addLayout(detailButtons);
    FPages->addWidget(detailPage);

    // With a network the first page offers the direct post and hides its quit button; without one
    // it is the other way round. The choice is not made again while the dialog lives.
    const bool connected = NetConnected();
    FDirectSendButton->setVisible(connected);
    FQuitButton->setVisible(!connected);
    FQuitAfterFailButton->setVisible(false);

    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(250);
    connect(FProgressTimer, &QTimer::timeout, this, &TExceptionForm::ProgressTick);
    // A child of the dialog, and parent of the replies it creates, so a reply that was not deleted
    // earlier goes when the dialog does.
    FNetwork = new QNetworkAccessManager(this);

    connect(FDetailButton, &QPushButton::clicked, this, [this] { FPages->setCurrentIndex(1); });
    connect(FDirectSendButton, &QPushButton::clicked, this, [this] {
        // Makes ReplyFinished close the dialog after a successful post. The send button on the
        // second page leaves the flag alone, so that after its success the window stays open with
        // the thanks on it.
        FCloseOnSuccess = true;
        SendError(QString(), QString());
    });
    connect(FSendButton, &QPushButton::clicked, this,
            [this] { SendError(FContactEdit->text(), FDetailMemo->toPlainText()); });
    for (QPushButton *quit : {FQuitButton, FQuitAfterFailButton, FDetailQuitButton})
        connect(quit, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TExceptionForm::~TExceptionForm()
{
    // A post still running ends with the dialog; its reply must not call
    // back into a dialog that is going away.
    if (FReply) {
        disconnect(FReply, nullptr, this, nullptr);
        // Aborting emits finished at once, inside this call; without the disconnect above,
        // ReplyFinished would run on a half-destroyed dialog.
        FReply->abort();
    }
}

void TExceptionForm::SetMessageText(const QString &message)
{
    FMessageMemo->setPlainText(message);
}

void TExceptionForm::SendError(const QString &contact, const QString &description)
{
    if (Sending())
        return;
    FProgressPanel->show();
    FProgressBar->show();
    FMessageMemo->hide();
    FProgressLabel->setText(QStringLiteral("正在联接服务器提交错误报告，这个过程可能有几分钟，请您耐心等候！"));
    // Restarts the step and the bar together, so a retry after a failure begins at 1 again instead
    // of at the 100 left by ShowOutcome.
    FProgressi = 1;
    FProgressBar->setValue(1);
    // Only a failed outcome enables these again; after a success they stay disabled, so the same
    // report is not sent twice.
    for (QPushButton *button : {FDetailButton, FDirectSendButton, FSendButton})
        button->setEnabled(false);

    // Only what the dialog showed and the user typed goes out: the message,
    // never the error log (it holds the book's statement texts) nor the
    // machine's name.
    QString detail = FMessageMemo->toPlainText();
    if (!description.isEmpty())
        detail += QStringLiteral("\n补充说明\n") + FDetailMemo->toPlainText();
    if (!contact.isEmpty())
        detail += QStringLiteral("\n联系方式\n") + FContactEdit->text();

    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("bugsource"), QStringLiteral("PC")},
        {QStringLiteral("bugtime"), TDateTime::Now().ToSqlText()},
        {QStringLiteral("appver"), GetAppVersionText()},
        {QStringLiteral("bugdetail"), detail},
        {QStringLiteral("computername"), QString()},
        {QStringLiteral("username"), FUserName},
        {QStringLiteral("userplatform"), GetWindowsVersionName()},
    };
    // Each pair becomes one form-data part with its text in UTF-8, which keeps Chinese messages
    // intact. Fields without a value are still sent, with an empty body.
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(field.first));
        part.setBody(field.second.toUtf8());
        form->append(part);
    }
    QNetworkRequest request(FReportUrl);
    // In milliseconds: when no bytes move for three minutes the request is aborted, and finished
    // arrives with an error, so the dialog does not wait forever.
    request.setTransferTimeout(180000);
    QNetworkReply *reply = FNetwork->post(request, form);
    // The form must outlive the upload, since the network code reads from it while sending; as a
    // child of the reply it is freed with it.
    form->setParent(reply);
    FReply = reply;
    connect(reply, &QNetworkReply::finished, this, &TExceptionForm::ReplyFinished);
    FProgressTimer->start();
}

// The bar shows no real progress: every 250 ms it moves by a step that grows by one, so from 1 it
// goes to 2, 4, 7, 11 and so on. The fourteenth tick would give 106 and is held at 99, after about
// 3.5 seconds. The value 100 is left to ShowOutcome.
void TExceptionForm::ProgressTick()
{
    FProgressBar->setValue(std::min(FProgressBar->value() + FProgressi, 99));
    ++FProgressi;
}

void TExceptionForm::ReplyFinished()
{
    QNetworkReply *reply = FReply.data();
    // Cleared before anything else, so Sending is already false when the outcome is shown and a
    // receiver of SendErrorFinished may start another post.
    FReply.clear();
    FProgressTimer->stop();
    if (!reply)
        return;
    bool success = false;
    if (reply->error() == QNetworkReply::NoError) {
        // Reaching the server is not enough: an answer without the exact upper-case word counts as
        // a failure, for example an ordinary web page returned by a proxy.
        success = reply->readAll().contains("SUCCESS");
    } else {
        qCWarning(lcErrorReport).noquote() << "error report not posted:" << reply->errorString();
    }
    // Deleted later, not here, because this method runs inside the reply's own finished signal.
    reply->deleteLater();
    ShowOutcome(success);
    // Signal receivers may close the dialog; nothing below touches it then.
    QPointer<TExceptionForm> self(this);
    emit SendErrorFinished(success);
    if (self && success && FCloseOnSuccess)
        done(mrOk);
}

void TExceptionForm::ShowOutcome(bool success)
{
    FProgressBar->setValue(100);
    if (success) {
        FProgressLabel->setText(QStringLiteral("错误报告已提交！感谢您的反馈，我们会积极改进软件！"));
        return; // the report is in: nothing more to send
    }
    FProgressLabel->setText(QStringLiteral("无法连接服务器，请稍候再试或直接到我们的网站") + MakerWebAddress()
                            + QStringLiteral("报告错误！"));
    FQuitAfterFailButton->setVisible(true);
    for (QPushButton *button : {FDetailButton, FDirectSendButton, FSendButton})
        button->setEnabled(true);
    // A retry from the second page therefore leaves the window open on success; the direct button
    // sets the flag again when it is pressed.
    FCloseOnSuccess = false;
}

int ShowExceptionForm(const QString &message, const QString &userName)
{
    // Creating a widget without a QApplication ends the process, so under a plain
    // QCoreApplication, or with no application object, the message goes to the log instead and
    // mrNone is returned.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCWarning(lcErrorReport).noquote() << "no application; error report not shown:" << message;
        return mrNone;
    }
    TExceptionForm form;
    form.SetMessageText(message);
    form.SetUserName(userName);
    // Blocks in a nested event loop, which also drives the post and the timer. Leaving the
    // function destroys the form, and its destructor cancels a post still running.
    return form.exec();
}

void VtInstallErrorReport()
{
    // The reports are anonymous: no user name goes with them.
    SetVtCrashReporter([](const QString &message) { ShowExceptionForm(message, QString()); });
}

// Replaces any earlier probe; an empty function brings back the default answer, reachable. Dialogs
// already open keep their buttons.
void SetVtNetConnectedProbe(std::function<bool()> probe)
{
    g_netProbe = std::move(probe);
}

QString GetComputerNameText()
{
    // Longer names are cut, so a name of 20 characters keeps its first 15; shorter ones come back
    // unchanged.
    return QSysInfo::machineHostName().left(15);
}

QString GetWindowsVersionName()
{
    const QString name = QSysInfo::prettyProductName().trimmed();
    // Qt itself answers "unknown" when it cannot tell the system; that, in any case, and an empty
    // name both become "Unknown".
    if (name.isEmpty() || name.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Unknown");
    return name;
}
