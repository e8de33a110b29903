// Writes the fixture book of the tests (two years of a household) to FILE,
// a new file: an existing one is left alone.
#include "VtError.h"
#include "VtFixtureBook.h"
#include "VtLedger.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // --help prints the usage and any other option is refused, so no option
    // is ever taken for the book's name ("--" before a name that starts
    // with "-").
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the fixture book of the tests (a household's 2013 and 2014) "
                                                    "to FILE, a new file; an existing file is left alone."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The book file to write."));
    if (!parser.parse(app.arguments())) {
        err << "fixturebook: " << parser.errorText() << "\n\n" << parser.helpText();
        return 2;
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << "fixturebook: " << (args.isEmpty() ? QStringLiteral("no FILE given") : QStringLiteral("one FILE only"))
            << "\n\n" << parser.helpText();
        return 2;
    }
    const QString file = QFileInfo(args.at(0)).absoluteFilePath();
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
