#include "VtTest.h"
#include "VtTestBook.h"

#include "VtBookJob.h"
#include "VtBookJobRunner.h"
#include "VtDB.h"

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

const QString kRefusal = QStringLiteral("正在优化账簿，暂时不能修改账簿。");

QDialog *JobWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VtBookJobForm") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Work that runs until the window side lets it go or it is cancelled.
struct THeldWork
{
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    bool operator()(TVtJobControl &job)
    {
        started = true;
        job.SetProgress(1, 2);
        while (!release && !job.Cancelled())
            QThread::msleep(2);
        return !job.Cancelled();
    }
};

} // namespace

// Long work on the book beside the window: its progress window, cancelling
// and the book closed to edits while it runs.
class TestBookJobRunner : public QObject
{
    Q_OBJECT

private slots:
    // While the work runs the window answers: the progress window shows the
    // bar, the book refuses changes with the reason and still reads; after
    // the work, the book takes changes again.
    void runsBesideTheWindow()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY)"));
        THeldWork work;
        QString refused;
        bool shown = false;
        bool hasCancel = true;
        QTimer::singleShot(0, [&] {
            QDialog *window = JobWindow();
            shown = window && window->isModal();
            if (window)
                hasCancel = window->findChild<QPushButton *>(QStringLiteral("btnCancel"))->isVisible();
            try {
                book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1)"));
            } catch (const std::exception &e) {
                refused = VtExceptionMessage(e);
            }
            // Escape on work that cannot stop leaves it running.
            if (window)
                QTest::keyClick(window, Qt::Key_Escape);
            work.release = true;
        });
        const TVtBookJobResult result =
            VtRunBookJob(nullptr, QStringLiteral("正在优化账簿"), kRefusal, false, [&](TVtJobControl &job) { return work(job); });
        QVERIFY(result.Done());
        QVERIFY(shown);
        QVERIFY(!hasCancel);
        QVERIFY2(refused.endsWith(kRefusal), qPrintable(refused));
        QVERIFY(!JobWindow());
        QVERIFY(!VtBookJobRunning());
        book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1)"));
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT count(*) FROM Probe"))), 1);
    }

    // "取消", and closing the progress window, ask the work to stop; work
    // that stopped counts as cancelled.
    void cancelStopsTheWork_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close") << "close";
    }
    void cancelStopsTheWork()
    {
        QFETCH(QString, how);
        VtTestBook book;
        THeldWork work;
        QTimer::singleShot(0, [&] {
            QDialog *window = JobWindow();
            if (!window) {
                work.release = true;
                return;
            }
            if (how == QLatin1String("button"))
                QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(window, Qt::Key_Escape);
            else
                window->close();
        });
        const TVtBookJobResult result =
            VtRunBookJob(nullptr, QStringLiteral("正在备份账簿"), kRefusal, true, [&](TVtJobControl &job) { return work(job); });
        QCOMPARE(int(result.Outcome), int(TVtJobOutcome::Cancelled));
        QVERIFY(!work.release);
        QVERIFY(!JobWindow());
        QVERIFY(!VtBookJobRunning());
    }

    // What the work raises comes back as the failure's message; a book in
    // the middle of a transaction is not worked on.
    void failures()
    {
        VtTestBook book;
        TVtBookJobResult result = VtRunBookJob(nullptr, QStringLiteral("正在优化账簿"), kRefusal, false,
                                               [](TVtJobControl &) -> bool { throw EVtError(QStringLiteral("磁盘已满")); });
        QCOMPARE(int(result.Outcome), int(TVtJobOutcome::Failed));
        QCOMPARE(result.Error, QStringLiteral("磁盘已满"));
        book->UniDB()->BeginTrans();
        bool ran = false;
        result = VtRunBookJob(nullptr, QStringLiteral("正在优化账簿"), kRefusal, false, [&](TVtJobControl &) {
            ran = true;
            return true;
        });
        book->UniDB()->RollBackTrans();
        QCOMPARE(int(result.Outcome), int(TVtJobOutcome::Failed));
        QVERIFY(!ran);
        QVERIFY(!result.Error.isEmpty());
    }

    // Work asked for while another job holds the book is refused with a
    // word, shows no second window and never runs; the first goes on.
    void aSecondJobIsRefused()
    {
        VtTestBook book;
        THeldWork first;
        TVtBookJobResult second;
        bool ran = false;
        int windows = 0;
        QTimer::singleShot(0, [&] {
            second = VtRunBookJob(nullptr, QStringLiteral("正在优化账簿"), kRefusal, false, [&ran](TVtJobControl &) {
                return ran = true;
            });
            for (QWidget *w : QApplication::topLevelWidgets())
                windows += w->objectName() == QLatin1String("VtBookJobForm") && w->isVisible() ? 1 : 0;
            first.release = true;
        });
        const TVtBookJobResult result =
            VtRunBookJob(nullptr, QStringLiteral("正在备份账簿"), kRefusal, true, [&](TVtJobControl &job) { return first(job); });
        QVERIFY(result.Done());
        QCOMPARE(int(second.Outcome), int(TVtJobOutcome::Failed));
        QVERIFY2(second.Error.contains(QStringLiteral("正在处理账簿")), qPrintable(second.Error));
        QVERIFY(!ran);
        QCOMPARE(windows, 1);
        QVERIFY(!VtBookJobRunning());
    }
};

VT_TEST_CLASS(TestBookJobRunner)
#include "tst_bookjobrunner.moc"
