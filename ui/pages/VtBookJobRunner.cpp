#include "VtBookJobRunner.h"

#include "VtBookJob.h"
#include "VtDB.h"
#include "VtError.h"
#include "VtGlobal.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The progress window: a caption, the bar, "取消". Closing it (the title
// bar's button, Escape) asks the work to stop where it can.
class TVtBookJobForm : public QDialog
{
public:
    TVtBookJobForm(QWidget *parent, const QString &caption, bool cancellable, TVtJobControl &job)
        : QDialog(parent), FJob(job), FCancellable(cancellable)
    {
        setObjectName(QStringLiteral("VtBookJobForm"));
        setWindowTitle(caption);
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        lblCaption = new QLabel(caption + QStringLiteral("，请稍候…"), this);
        lblCaption->setObjectName(QStringLiteral("lblCaption"));
        layout->addWidget(lblCaption);
        pgbJob = new QProgressBar(this);
        pgbJob->setObjectName(QStringLiteral("pgbJob"));
        pgbJob->setRange(0, 1000);
        pgbJob->setValue(0);
        pgbJob->setMinimumWidth(360);
        layout->addWidget(pgbJob);
        btnCancel = new QPushButton(QStringLiteral("取消"), this);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setVisible(cancellable);
        layout->addWidget(btnCancel, 0, Qt::AlignRight);
        connect(btnCancel, &QPushButton::clicked, this, [this] { AskCancel(); });
    }

    void AskCancel()
    {
        if (!FCancellable || FJob.Cancelled())
            return;
        FJob.Cancel();
        btnCancel->setEnabled(false);
        lblCaption->setText(QStringLiteral("正在取消，请稍候…"));
    }

    // Only the end of the work closes the window.
    void Finish()
    {
        FFinished = true;
        QDialog::done(Accepted);
    }

    QLabel *lblCaption = nullptr;
    QProgressBar *pgbJob = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void done(int result) override
    {
        if (FFinished)
            QDialog::done(result);
        else
            AskCancel();
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (FFinished) {
            QDialog::closeEvent(event);
            return;
        }
        event->ignore();
        AskCancel();
    }

private:
    TVtJobControl &FJob;
    bool FCancellable;
    bool FFinished = false;
};

} // namespace

TVtBookJobResult VtRunBookJob(QWidget *parent, const QString &caption, const QString &refusal, bool cancellable,
                              const std::function<bool(TVtJobControl &job)> &work)
{
    TVtBookJobResult result;
    TGlobalObject *global = VtGlobalObject();
    if (global && global->UniDB() && global->UniDB()->InTrans()) {
        result.Error = QStringLiteral("账簿正在保存修改，请稍后再试。");
        return result;
    }
    TVtJobControl job;
    const TVtBookEditLock editLock(global, refusal);
    bool ok = false;
    QString error;
    QThread *thread = QThread::create([&] {
        try {
            ok = work(job);
        } catch (const std::exception &e) {
            ok = false;
            error = VtExceptionMessage(e);
        } catch (...) {
            ok = false;
            error = QStringLiteral("未知错误");
        }
    });
    TVtBookJobForm form(parent, caption, cancellable, job);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &form, [&] { form.pgbJob->setValue(job.Permille()); });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    thread->start();
    tick.start(100);
    form.show();
    // The loop ends with the thread; a finished signal sent before the loop
    // runs is not lost (the thread's end is checked first).
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    delete thread;
    tick.stop();
    QGuiApplication::restoreOverrideCursor();
    form.pgbJob->setValue(ok ? 1000 : form.pgbJob->value());
    form.Finish();
    if (ok)
        result.Outcome = TVtJobOutcome::Done;
    else if (job.Cancelled())
        result.Outcome = TVtJobOutcome::Cancelled;
    result.Error = error;
    return result;
}
