#include "VtTest.h"

#include "VtFileMode.h"
#include "VtSingleInstance.h"

#include <QScopeGuard>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

namespace {

// XDG_RUNTIME_DIR in a private temporary folder for the life of the scope.
class TRuntimeScope
{
public:
    TRuntimeScope()
    {
        m_old = qgetenv("XDG_RUNTIME_DIR");
        m_had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }
    ~TRuntimeScope()
    {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_had = false;
};

// A socket file nobody listens on, as a copy that ended abnormally leaves it.
bool MakeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd); // the file stays
    return bound && QFile::exists(path);
}

} // namespace

// The lock and the socket within one process.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void namesFollowUserAndProgram()
    {
        TRuntimeScope runtime;
        const QString a = TVtSingleInstance::InstanceKey(QStringLiteral("/opt/vantrel/vantrel"));
        QCOMPARE(TVtSingleInstance::InstanceKey(QStringLiteral("/opt/vantrel/vantrel")), a);
        QVERIFY(a != TVtSingleInstance::InstanceKey(QStringLiteral("/opt/other/vantrel")));
        QVERIFY(a.startsWith(QLatin1String("vantrel-")));
        TVtSingleInstance instance(QStringLiteral("/opt/vantrel/vantrel"));
        const QString folder = runtime.Path() + QStringLiteral("/vantrel/");
        QCOMPARE(instance.LockFileName(), folder + a + QStringLiteral(".lock"));
        QCOMPARE(instance.ServerName(), folder + a + QStringLiteral(".sock"));
        QCOMPARE(QFileInfo(folder).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                     | QFile::ExeUser);
    }

    // Without a runtime folder the lock and the socket go to a folder of the
    // user's own (0700), never to a shared name in the temporary folder that
    // another local user could hold.
    void withoutRuntimeFolderAPrivateOne()
    {
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        const bool hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        QTemporaryDir cache;
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            hadRuntime ? void(qputenv("XDG_RUNTIME_DIR", oldRuntime)) : void(qunsetenv("XDG_RUNTIME_DIR"));
            hadCache ? void(qputenv("XDG_CACHE_HOME", oldCache)) : void(qunsetenv("XDG_CACHE_HOME"));
        });
        TVtSingleInstance instance(QStringLiteral("/opt/vantrel/vantrel"));
        const QString folder = cache.path() + QStringLiteral("/vantrel/run");
        QCOMPARE(QFileInfo(instance.LockFileName()).path(), folder);
        QVERIFY(!instance.LockFileName().startsWith(QDir::tempPath() + QStringLiteral("/vantrel-")));
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFile::Permissions());
        QVERIFY(instance.TryFirstCopy());
        QVERIFY(instance.Listening());
    }

    // The lock held while the program runs is the owner's alone, like every
    // file the program writes; a second start changes nothing of it.
    void secondStartTellsTheFirstToRestore()
    {
        TRuntimeScope runtime;
        vttest::TUsualUmask mask;
        TVtSingleInstance first(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(first.TryFirstCopy());
        QVERIFY(first.HoldsLock());
        QCOMPARE(vttest::FileMode(first.LockFileName()), 0600);
        QVERIFY(first.Listening());
        QSignalSpy restored(&first, &TVtSingleInstance::RestoreRequested);

        TVtSingleInstance second(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(!second.TryFirstCopy());
        QVERIFY(!second.HoldsLock());
        QVERIFY(!second.Listening());
        QVERIFY(second.SendRestoreRequest());
        QTRY_COMPARE(restored.count(), 1);
        QCOMPARE(vttest::FileMode(first.LockFileName()), 0600);

        // Another program file is another program.
        TVtSingleInstance other(QStringLiteral("/opt/other/vantrel"));
        QVERIFY(other.TryFirstCopy());
    }

    void nobodyListening()
    {
        TRuntimeScope runtime;
        TVtSingleInstance alone(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(!alone.SendRestoreRequest(500));
    }

    // What a connection brings: whether the running copy restores, and the
    // book it opens (one absolute path of clean UTF-8, nothing else).
    void onlyTheTwoRequestsCount_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("restores");
        QTest::addColumn<QString>("book");
        const QByteArray request = TVtSingleInstance::RestoreRequest();
        QTest::newRow("the request") << QList<QByteArray>{request} << true << QString();
        QTest::newRow("the request in two parts") << QList<QByteArray>{request.left(5), request.mid(5)} << true << QString();
        QTest::newRow("nothing") << QList<QByteArray>{} << false << QString();
        QTest::newRow("without its line break") << QList<QByteArray>{request.chopped(1)} << false << QString();
        QTest::newRow("with more after it") << QList<QByteArray>{request + "open /etc/passwd\n"} << false << QString();
        QTest::newRow("in capitals") << QList<QByteArray>{request.toUpper()} << false << QString();
        QTest::newRow("a book path") << QList<QByteArray>{QByteArray("/home/u/book.vtb\n")} << false << QString();
        QTest::newRow("a long text") << QList<QByteArray>{QByteArray(100000, 'x')} << false << QString();
        const QByteArray head("vantrel:open\n");
        const QString path = QStringLiteral("/home/用户/账本.vtb");
        const QByteArray open = TVtSingleInstance::OpenRequest(path);
        QTest::newRow("open") << QList<QByteArray>{open} << false << path;
        QTest::newRow("open in three parts") << QList<QByteArray>{open.left(5), open.mid(5, 10), open.mid(15)} << false
                                             << path;
        QTest::newRow("open: no path") << QList<QByteArray>{head + "\n"} << false << QString();
        QTest::newRow("open: a relative path") << QList<QByteArray>{head + "账本.vtb\n"} << false << QString();
        QTest::newRow("open: two lines") << QList<QByteArray>{head + "/a.vtb\n/b.vtb\n"} << false << QString();
        QTest::newRow("open: a control character") << QList<QByteArray>{head + "/a\x01.vtb\n"} << false << QString();
        QTest::newRow("open: not UTF-8") << QList<QByteArray>{head + "/\xff\xfe.vtb\n"} << false << QString();
        QTest::newRow("open: too long") << QList<QByteArray>{head + "/" + QByteArray(5000, 'x') + "\n"} << false
                                        << QString();
        QTest::newRow("open: without its line break") << QList<QByteArray>{open.chopped(1)} << false << QString();
    }
    void onlyTheTwoRequestsCount()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, restores);
        QFETCH(QString, book);
        TRuntimeScope runtime;
        TVtSingleInstance first(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(first.TryFirstCopy());
        QSignalSpy restored(&first, &TVtSingleInstance::RestoreRequested);
        QSignalSpy opened(&first, &TVtSingleInstance::OpenRequested);

        QLocalSocket socket;
        socket.connectToServer(first.ServerName());
        QVERIFY(socket.waitForConnected(5000));
        for (const QByteArray &chunk : std::as_const(chunks)) {
            socket.write(chunk);
            socket.flush();
            QTest::qWait(20);
        }
        if (chunks.isEmpty())
            socket.disconnectFromServer();
        // The running copy answers every connection by closing it.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 10000);
        QCoreApplication::processEvents();
        QCOMPARE(restored.count(), restores ? 1 : 0);
        QCOMPARE(opened.count(), book.isEmpty() ? 0 : 1);
        if (!book.isEmpty())
            QCOMPARE(opened.first().first().toString(), book);
    }

    void secondStartSendsItsBook()
    {
        TRuntimeScope runtime;
        TVtSingleInstance first(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(first.TryFirstCopy());
        QSignalSpy opened(&first, &TVtSingleInstance::OpenRequested);
        TVtSingleInstance second(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(!second.TryFirstCopy());
        // A relative name goes as the absolute path it names here.
        QVERIFY(second.SendOpenRequest(QStringLiteral("账本.vtb")));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), QDir::current().absoluteFilePath(QStringLiteral("账本.vtb")));
    }

    // A copy that ended abnormally left its lock file and socket: its
    // process is gone, so the next start is the first copy and listens on
    // the old name.
    void staleLockAndSocketAreTakenOver()
    {
        TRuntimeScope runtime;
        TVtSingleInstance instance(QStringLiteral("/opt/vantrel/vantrel"));
        // A lock file of a process that does not exist.
        QFile lock(instance.LockFileName());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("2147483000\nvantrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        QVERIFY(MakeStaleSocket(instance.ServerName()));

        QVERIFY(instance.TryFirstCopy());
        QVERIFY(instance.HoldsLock());
        QVERIFY(instance.Listening());
        QCOMPARE(vttest::FileMode(instance.LockFileName()), 0600);
        QSignalSpy restored(&instance, &TVtSingleInstance::RestoreRequested);
        TVtSingleInstance second(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(!second.TryFirstCopy());
        QVERIFY(second.SendRestoreRequest());
        QTRY_COMPARE(restored.count(), 1);
    }

    // While the owner lives, a later start removes nothing of it.
    void aLiveOwnerKeepsItsSocket()
    {
        TRuntimeScope runtime;
        TVtSingleInstance first(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(first.TryFirstCopy());
        QSignalSpy restored(&first, &TVtSingleInstance::RestoreRequested);
        for (int i = 0; i < 3; ++i) {
            TVtSingleInstance later(QStringLiteral("/opt/vantrel/vantrel"));
            QVERIFY(!later.TryFirstCopy());
        }
        QVERIFY(QFile::exists(first.ServerName()));
        TVtSingleInstance last(QStringLiteral("/opt/vantrel/vantrel"));
        QVERIFY(!last.TryFirstCopy());
        QVERIFY(last.SendRestoreRequest());
        QTRY_COMPARE(restored.count(), 1);
    }
};

// The program itself, started as a process in a private home.
class TestSingleInstanceProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_program;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("*.debug=false;vantrel.instance.info=true;vantrel.main.info=true"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    void Start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(Environment());
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(m_program, arguments);
    }

    // Waits until the process has written the text to its error output; the
    // output read so far is kept in log.
    static bool WaitForLog(QProcess &process, QByteArray &log, const QByteArray &text, int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!log.contains(text)) {
            if (clock.elapsed() > timeoutMs)
                return false;
            process.waitForReadyRead(200);
            log += process.readAllStandardError();
            if (process.state() == QProcess::NotRunning) {
                log += process.readAllStandardError();
                return log.contains(text);
            }
        }
        return true;
    }

    static void Kill(QProcess &process)
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill(); // SIGKILL: nothing of the program runs any more
            process.waitForFinished(30000);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel");
        QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
        const QString data = m_home.path() + QStringLiteral("/Documents/Vantrel");
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QDir().mkpath(m_home.path() + QStringLiteral("/run")));
        QFile::setPermissions(m_home.path() + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A book in the data folder, so the first copy opens it without the
        // welcome dialog; no start sound.
        const QString book = data + QStringLiteral("/家庭账本.vtb");
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), book));
        QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
        QFile habit(data + QStringLiteral("/UserHabit.dat"));
        QVERIFY(habit.open(QIODevice::WriteOnly));
        habit.write("[Comm]\nSoundStart=0\nSoundQuit=0\n");
    }

    // A second start with a book to open hands the book to the running copy
    // and ends; the running copy comes to the front and asks before it
    // gives up the book it has open, so nothing changes unanswered. After
    // the first copy is killed, the next start is the first copy again.
    void startTwiceThenAfterACrash()
    {
        QProcess first;
        QByteArray firstLog;
        Start(first, {});
        QVERIFY2(WaitForLog(first, firstLog, "first copy: listening on"), firstLog.constData());
        // The first copy has opened its book once the last book is recorded.
        const auto lastedFile = [this] {
            QSettings settings(m_home.path() + QStringLiteral("/cfg/Vantrel/Vantrel.conf"), QSettings::IniFormat);
            return settings.value(QStringLiteral("LastedFile")).toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(lastedFile().endsWith(QStringLiteral("家庭账本.vtb")), 60000);
        firstLog.clear();

        const QString otherBook = m_home.path() + QStringLiteral("/other.vtb");
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), otherBook);
        QProcess second;
        Start(second, {otherBook});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QByteArray secondLog = second.readAllStandardError();
        QVERIFY2(secondLog.contains("second start: open request sent"), secondLog.constData());

        QVERIFY2(WaitForLog(first, firstLog, "open request received"), firstLog.constData());
        QVERIFY2(WaitForLog(first, firstLog, "restore request: window"), firstLog.constData());
        QCOMPARE(first.state(), QProcess::Running);
        // The question is not answered: the last book is still the first
        // copy's.
        QVERIFY(lastedFile().endsWith(QStringLiteral("家庭账本.vtb")));

        Kill(first);
        QProcess third;
        QByteArray thirdLog;
        Start(third, {QStringLiteral("/T")});
        QVERIFY2(WaitForLog(third, thirdLog, "first copy: listening on"), thirdLog.constData());
        QVERIFY(!thirdLog.contains("second start"));
        Kill(third);
    }
};

VT_TEST_CLASS(TestSingleInstance)
VT_TEST_CLASS(TestSingleInstanceProcess)
#include "tst_singleinstance.moc"
