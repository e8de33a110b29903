// One sync run in a process of its own, for the tests of a plug-in that
// crashes or hangs: vt_sync_child <book> <plug-in library> <kind>.
// Exit code 0 when the run ended (whatever its result), 2 on bad arguments.
#include "VtGlobal.h"
#include "VtSyncPlugInHost.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString book = QString::fromLocal8Bit(argv[1]);
    const QString library = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const auto kind = TDataEnterWay(QByteArray(argv[3]).toInt());

    TGlobalObject global;
    global.OpenDB(book);
    SetVtGlobalObject(&global);
    SetVtPlugInFolder(QFileInfo(library).absolutePath());
    const TSyncRunResult result = VtRunSyncPlugIn(library, kind, QStringLiteral("中国农业银行"),
                                                  [](TPageTag, int, const QString &, const QString &) {});
    std::printf("VT-SYNC-RESULT %d\n", int(result));
    SetVtGlobalObject(nullptr);
    return 0;
}
