// The child process of the killed-import checks: one import of a QIF or
// exchange XML file into a book, nothing else.
// usage: vt_import_child <book> <file.qif|file.xml>
// Prints "started" once the book is open, then the number of records written.
#include "VtKilledImport.h"
#include "VtLedger.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*=false"));
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vt_import_child <book> <file.qif|file.xml>\n");
        return 2;
    }
    VtRegisterLedger();
    VtRegisterExchange();
    try {
        TGlobalObject global;
        global.OpenDB(args.at(1));
        SetVtGlobalObject(&global);
        std::printf("started\n");
        std::fflush(stdout);
        const int written = vttest::RunKilledImport(global, args.at(2));
        std::printf("%d\n", written);
        SetVtGlobalObject(nullptr);
        return written < 0 ? 1 : 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
