// Writes the fixture book of the tests (two years of a household) to FILE,
// a new file: an existing one is left alone.
#include "VtError.h"
#include "VtFixtureBook.h"
#include "VtLedger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: fixturebook FILE\n";
        return 2;
    }
    const QString file = QFileInfo(args.at(1)).absoluteFilePath();
    // No alert model runs here: its notes about dropped requests are noise.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false"));
    VtRegisterLedger();
    try {
        vttest::MakeFixtureBook(file);
    } catch (const std::exception &e) {
        err << "fixturebook: " << QString::fromUtf8(e.what()).replace(QChar(13), QChar(10)) << '\n';
        return 1;
    }
    QTextStream(stdout) << file << '\n';
    return 0;
}
