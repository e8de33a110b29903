#include "VtTest.h"
#include "VtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <unistd.h>
#include <cstdio>
#include <cstring>

namespace vttest {
std::vector<Entry> &Registry()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace vttest

namespace {

const vttest::Entry *FindEntry(const char *name)
{
    for (const auto &entry : vttest::Registry())
        if (name && std::strcmp(name, entry.name) == 0)
            return &entry;
    return nullptr;
}

// The offscreen platform on one screen of the class's size, as its
// configuration file (in the runtime folder) describes it.
void UseScreenOf(const vttest::Entry &entry)
{
    if (entry.screenWidth <= 0 || qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QString file = QStringLiteral("%1/vantrel-test-screen-%2x%3.json")
                             .arg(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")))
                             .arg(entry.screenWidth)
                             .arg(entry.screenHeight);
    QSaveFile config(file);
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true,"
                                " \"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1,"
                                " \"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(entry.screenWidth)
                     .arg(entry.screenHeight)
                     .toUtf8());
    if (config.commit())
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
}

} // namespace

// usage: tst_<subsystem> [TestClass] [QtTest options...]
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; CI machines have none.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/vantrel-test-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    const char *wanted = nullptr;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (!wanted && argv[i][0] != '-')
            wanted = argv[i];
        else
            rest.push_back(argv[i]);
    }
    if (const vttest::Entry *entry = FindEntry(wanted))
        UseScreenOf(*entry);

    // A sync plug-in's web engine needs shared contexts. The program shares
    // them just before its first plug-in loads; the tests load plug-ins and
    // the engine by other ways too, so they share them from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    VtApplyLocale();
    if (wanted && std::strcmp(wanted, "--list") == 0) {
        for (const auto &e : vttest::Registry())
            std::printf("%s\n", e.name);
        return 0;
    }
    int status = 0;
    bool found = false;
    for (const auto &entry : vttest::Registry()) {
        if (wanted && std::strcmp(wanted, entry.name) != 0)
            continue;
        found = true;
        if (!wanted && entry.screenWidth > 0) {
            // Its screen is set before the application starts: a run of its own.
            QStringList arguments{QString::fromLatin1(entry.name)};
            for (size_t i = 1; i < rest.size(); ++i)
                arguments << QString::fromLocal8Bit(rest[i]);
            status |= QProcess::execute(QCoreApplication::applicationFilePath(), arguments) != 0;
            continue;
        }
        QObject *test = entry.create();
        status |= QTest::qExec(test, int(rest.size()), rest.data());
        delete test;
    }
    if (wanted && !found) {
        std::fprintf(stderr, "no test class %s\n", wanted);
        return 2;
    }
    return status;
}
