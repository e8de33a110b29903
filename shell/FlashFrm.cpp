#include "FlashFrm.h"
#include "AboutFrm.h"
#include "VtTheme.h"

#include "DmUnit.h"
#include "VtProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {

QPointer<TFlashForm> g_flashForm;

// Alpha values step up to here and stay.
constexpr int kBlendLimit = 250;
constexpr int kBlendStep = 10;
// The splash closes once the timer has counted more than this.
constexpr int kShowTime = 1000;
// The longest the start waits for the splash to be on the screen.
constexpr int kExposeWaitMSecs = 1000;

} // namespace

TFlashForm *FlashForm()
{
    return g_flashForm;
}

QString VtFlashVersionText(const QString &version, bool portable)
{
    // Only a dotted number of two to four parts counts as a version.
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+){1,3}$"));
    QString text = QStringLiteral("版本：");
    if (number.match(version).hasMatch())
        text += version;
    if (portable)
        text += QStringLiteral(" 绿色版");
    return text;
}

TFlashForm::TFlashForm(const QString &firstArgument, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("FlashForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(FormWidth, FormHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - FormWidth) / 2, area.y() + (area.height() - FormHeight) / 2);
    }

    imgFlash = new QLabel(this);
    imgFlash->setObjectName(QStringLiteral("imgFlash"));
    imgFlash->setGeometry(0, 0, FormWidth, FormHeight);
    imgFlash->setScaledContents(true);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(FormWidth - 232, FormHeight - 34, 220, 20);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    VtSetTextRole(lblVersion, QStringLiteral("onAccent")); // light text on the picture

    lblWork = new QLabel(this);
    lblWork->setObjectName(QStringLiteral("lblWork"));
    // Under the picture's own line of words, beside the version.
    lblWork->setGeometry(12, FormHeight - 21, FormWidth - 250, 18);
    lblWork->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblWork->setAttribute(Qt::WA_TranslucentBackground);
    VtSetTextRole(lblWork, QStringLiteral("onAccent"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerInterval);
    connect(Timer1, &QTimer::timeout, this, &TFlashForm::Timer1Timer);

    // The form's start-up, in this order.
    FBlendValue = 100;
    FTimes = 0;
    setWindowOpacity(FBlendValue / 255.0);
    imgFlash->setPixmap(QPixmap(QCoreApplication::applicationDirPath() + QStringLiteral("/images/flash.jpg")));
    // The version as the About dialog shows it: one number everywhere.
    lblVersion->setText(VtFlashVersionText(VtFourPartVersion(VtBuildVersionText()), IsPortableMode()));
    Timer1->start();
    // The single preferences object of the run; the main window frees it.
    if (!VtProgramObject())
        SetVtProgramObject(new TVtProgram());
    TVtProgram *program = VtProgramObject();
    if (program->SoundStart() && firstArgument != QLatin1String("/T")) {
        FStartSoundFile = program->SoundStartFile();
        program->PlayMusic(FStartSoundFile);
    }

    g_flashForm = this;
}

TFlashForm::~TFlashForm()
{
    if (g_flashForm == this)
        g_flashForm = nullptr;
}

int TFlashForm::AlphaBlendValue() const
{
    return int(std::lround(windowOpacity() * 255.0));
}

void TFlashForm::SetWork(const QString &word)
{
    lblWork->setText(word);
    if (isVisible())
        lblWork->repaint();
}

void TFlashForm::ShowPainted()
{
    show();
    // A window is on the screen only once the window system says so; the
    // start waits for that (not for ever) and paints it at once.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMSecs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFlashForm::Timer1Timer()
{
    FTimes += TimerInterval;
    if (FTimes > kShowTime && lblWork->text().isEmpty()) {
        Timer1->stop();
        close(); // frees the form once control is back in the event loop
        return;
    }
    if (FBlendValue < kBlendLimit) {
        setWindowOpacity(FBlendValue / 255.0);
        FBlendValue += kBlendStep;
    }
}
