/*
 * Runs a job on the open book while a modal window shows its progress, and returns the job's
 * result. The job has to start before the window is built; a refused start returns its result at
 * once. After that a timer copies the job's progress into the bar, while the cancel button, Escape
 * and the window's close button all end in the same request to stop. The window goes only when the
 * wait for the job is over.
 */
#include "VtBookJobRunner.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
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
        // The range matches the job's per-mille count: a value of 450 fills the bar to 45%.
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

    // Passes the request to the job and leaves the window open. A second request, or one for work
    // that cannot stop, does nothing.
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
        // Set before the close, so that done and closeEvent let it through instead of turning it
        // into a cancel.
        FFinished = true;
        QDialog::done(Accepted);
    }

    QLabel *lblCaption = nullptr;
    QProgressBar *pgbJob = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // Escape arrives here through QDialog::reject, so before the work has ended it becomes a
    // cancel request.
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
    TVtBookJob job(refusal, work);
    if (!job.Start())
        return job.Result();
    TVtBookJobForm form(parent, caption, cancellable, job.Control());
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &form, [&] { form.pgbJob->setValue(job.Control().Permille()); });
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    tick.start(100);
    form.show();
    const TVtBookJobResult result = job.Wait();
    tick.stop();
    QGuiApplication::restoreOverrideCursor();
    // A job that failed or was cancelled leaves the bar where it stood.
    form.pgbJob->setValue(result.Done() ? 1000 : form.pgbJob->value());
    form.Finish();
    return result;
}
