#include "VtTest.h"
#include "VtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
    // As the program does: a sync plug-in's web engine needs shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    VtApplyLocale();

    const char *wanted = nullptr;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (!wanted && argv[i][0] != '-')
            wanted = argv[i];
        else
            rest.push_back(argv[i]);
    }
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
