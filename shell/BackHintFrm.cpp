/*
 * Keeps one hint window reachable through a file-wide pointer and drives its wheel from a 100 ms
 * timer. Each tick either turns the wheel idly or copies the attached job's progress into it, and
 * a repaint follows. SetJob switches between the two modes at run time; the button and Escape both
 * end in AskCancel, which passes the request to the job.
 */
#include "BackHintFrm.h"

#include "VtBookJob.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<TBackHintForm> g_backHint;

} // namespace

TVtProgressWheel::TVtProgressWheel(QWidget *parent) : QWidget(parent)
{
    setFixedSize(80, 80);
}

void TVtProgressWheel::SetValue(int value)
{
    FValue = value;
    update();
}

void TVtProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
    painter.setPen(QPen(palette().color(QPalette::Mid), 6));
    painter.drawEllipse(box);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 6, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree from three o'clock, and negative spans run
    // clockwise. The arc starts at the top, and a value of 25 spans -1440, a quarter turn.
    painter.drawArc(box, 90 * 16, -int(360.0 * 16 * FValue / 100));
}

TBackHintForm *BackHintForm()
{
    return g_backHint;
}

TBackHintForm::TBackHintForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("BackHintForm"));
    // Closing deletes the object, so it must be created with new, not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    g_backHint = this;
    auto *layout = new QVBoxLayout(this);
    Wheel = new TVtProgressWheel(this);
    Wheel->setObjectName(QStringLiteral("Wheel"));
    layout->addWidget(Wheel, 0, Qt::AlignHCenter);
    lblHint = new QLabel(QStringLiteral("正在自动备份，备份结束后将自动退出软件，请稍候..."), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint, 0, Qt::AlignHCenter);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setVisible(false);
    connect(btnCancel, &QPushButton::clicked, this, &TBackHintForm::AskCancel);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    Timer = new QTimer(this);
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TBackHintForm::TimerTick);
    Timer->start();
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

TBackHintForm::~TBackHintForm()
{
    // A newer hint may have taken the pointer over; it stays registered then.
    if (g_backHint == this)
        g_backHint = nullptr;
}

void TBackHintForm::SetJob(TVtJobControl *job)
{
    // The job is not owned and the timer ticks read it: call SetJob(nullptr) before it is
    // destroyed.
    FJob = job;
    btnCancel->setVisible(job != nullptr);
    btnCancel->setEnabled(job != nullptr && !job->Cancelled());
    if (job)
        btnCancel->setFocus();
    adjustSize();
}

void TBackHintForm::AskCancel()
{
    if (!FJob || FJob->Cancelled())
        return;
    FJob->Cancel();
    btnCancel->setEnabled(false);
    lblHint->setText(QStringLiteral("正在取消自动备份，请稍候..."));
}

void TBackHintForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && FJob) {
        AskCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TBackHintForm::TimerTick()
{
    if (FJob) {
        Wheel->SetValue(FJob->Permille() / 10);
        return;
    }
    // From 0 the value runs 11, 22 up to 99; the next sum, 110, wraps to 0.
    int value = Wheel->Value() + 11;
    if (value >= 100)
        value = 0;
    Wheel->SetValue(value);
}
