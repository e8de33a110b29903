// bench_importkill: a QIF or exchange XML import killed with SIGKILL at random
// moments loses nothing. It writes a file of N records (10000 by default; -x
// writes the same records as exchange XML and imports that), times one whole
// import by the child program, then K times (100 by default) starts the child
// on a fresh copy of the book and kills it at a random moment of that length;
// after each kill the book must open sound, hold none or all of the records,
// keep the balances its lines give, and import the file again. It prints how
// many kills left none and how many all, and every fault; the exit status is
// 1 when any kill lost something.
//
// usage: bench_importkill [-n N] [-k K] [-s seed] [-x] [--smoke]
// (--smoke: 200 records and 3 kills unless given)
#include "BenchKit.h"
#include "VtKilledImport.h"
#include "VtLedger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

struct TKillRun
{
    QString Child, Base, File, Dir;

    // The child on a fresh copy, killed after killAfterMs (never when
    // negative); the copy's path and the records the child reported.
    QString Run(qint64 killAfterMs)
    {
        const QString book = Dir + QStringLiteral("/killed.vtb");
        QFile::remove(book);
        QFile::copy(Base, book);
        QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
        QProcess child;
        child.start(Child, {book, File});
        if (!child.waitForStarted() || !child.waitForReadyRead(60000))
            qFatal("the import child did not start");
        if (killAfterMs >= 0 && !child.waitForFinished(int(killAfterMs)))
            child.kill();
        child.waitForFinished(600000);
        return book;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*=false"));
    VtRegisterLedger();
    VtRegisterExchange();
    int count = 10000, kills = 100;
    quint64 seed = 20241215;
    const QStringList args = app.arguments();
    if (bench::Smoke(args)) {
        count = 200;
        kills = 3;
    }
    const bool xml = args.contains(QStringLiteral("-x"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-n"))
            count = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("-k"))
            kills = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("-s"))
            seed = args.at(++i).toULongLong();
    }

    QTemporaryDir dir;
    TKillRun run{QCoreApplication::applicationDirPath() + QStringLiteral("/vt_import_child"),
                 dir.filePath(QStringLiteral("base.vtb")), dir.filePath(xml ? QStringLiteral("kill.xml") : QStringLiteral("kill.qif")), dir.path()};
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), run.Base);
    QFile::setPermissions(run.Base, QFile::ReadOwner | QFile::WriteOwner);
    {
        TGlobalObject global;
        global.OpenDB(run.Base);
        SetVtGlobalObject(&global);
        vttest::KilledImportAccount(global);
        SetVtGlobalObject(nullptr);
    }
    const QString qif = dir.filePath(QStringLiteral("kill.qif"));
    TQifAPI::SaveToFile(qif, {vttest::KilledImportQif(count)});
    if (xml)
        vttest::WriteKilledImportXml(run.Base, qif, run.File);

    QElapsedTimer timer;
    timer.start();
    const QString whole = run.Run(-1);
    const qint64 length = timer.elapsed();
    std::printf("one whole %s import of %d records: %lld ms\n", xml ? "XML" : "QIF", count,
                static_cast<long long>(length));
    QString fault = vttest::KilledImportFaults(whole, run.File, xml ? 0 : count, count);
    if (!fault.isEmpty()) {
        std::printf("whole import: %s\n", qPrintable(fault));
        return 1;
    }

    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<qint64> moment(0, length);
    int none = 0, all = 0, faults = 0;
    for (int k = 0; k < kills; ++k) {
        const qint64 at = moment(rng);
        const QString book = run.Run(at);
        {
            TGlobalObject global;
            global.OpenDB(book);
            const int records = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
            (records == 0 ? none : all) += 1;
        }
        fault = vttest::KilledImportFaults(book, run.File, 0, count);
        if (!fault.isEmpty()) {
            ++faults;
            std::printf("kill %d at %lld ms: %s\n", k + 1, static_cast<long long>(at), qPrintable(fault));
        }
    }
    std::printf("%d kills: %d left none, %d left all, %d lost something\n", kills, none, all, faults);
    return faults ? 1 : 0;
}
