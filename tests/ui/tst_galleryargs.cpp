// The picture programs' command line (tools/gallery/VtGalleryArgs.h): the
// folder, the part word, switches and options with a value; --help; and a
// wrong line refused with the usage, never taken for the folder.
#include "VtTest.h"

#include "VtGalleryArgs.h"

namespace {

// The order counts: usageNamesEverything looks for "terms, familyplan", joined as listed here.
// "budget" must stay out of the list, since a row below expects it to be refused.
const QStringList kParts{QStringLiteral("terms"), QStringLiteral("familyplan")};
const QStringList kSwitches{QStringLiteral("home|The home page."),
                            QStringLiteral("grab=file|Save the home page to <file>."),
                            QStringLiteral("grab-all=dir|Save the picture set under <dir>.")};

// "folder|part|switches|name=value ..." of a command line read, or
// "help", or "refused".
QString Read(const QStringList &AArguments, bool AWithParts)
{
    // The program's name goes first, as in argv. An empty part list stands for a program without
    // parts, for which a second word is an error.
    const TVtGalleryParse parse = VtParseGalleryArgs(QStringList{QStringLiteral("gallery")} + AArguments,
                                                     QStringLiteral("Pictures."), AWithParts ? kParts : QStringList(),
                                                     kSwitches);
    // Help is looked at before the error, so a line that sets both would read as "help".
    if (parse.Help)
        return QStringLiteral("help");
    if (!parse.Error.isEmpty())
        return QStringLiteral("refused");
    QStringList values;
    for (auto it = parse.Args.Values.cbegin(); it != parse.Args.Values.cend(); ++it)
        values << it.key() + QLatin1Char('=') + it.value();
    // The four fields are joined even when empty, so ".|||" is the folder "." with no part, switch
    // or value.
    return QStringList{parse.Args.Folder, parse.Args.Part, parse.Args.Switches.join(QLatin1Char(',')),
                       values.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs commandLines once for each row of commandLines_data; a row lists the arguments,
// whether parts are offered, and the line Read must return.
class TestGalleryArgs : public QObject
{
    Q_OBJECT

private slots:
    void commandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withParts");
        QTest::addColumn<QString>("read");
        QTest::newRow("nothing: this folder") << QStringList() << false << ".|||";
        QTest::newRow("a folder") << QStringList{"pics"} << false << "pics|||";
        QTest::newRow("folder and part") << QStringList{"pics", "terms"} << true << "pics|terms||";
        QTest::newRow("a part the program has not") << QStringList{"pics", "budget"} << true << "refused";
        QTest::newRow("a second word without parts") << QStringList{"pics", "terms"} << false << "refused";
        QTest::newRow("three words") << QStringList{"pics", "terms", "more"} << true << "refused";
        QTest::newRow("a switch") << QStringList{"pics", "--home"} << false << "pics||home|";
        // An option with a value shows up twice: its name among the switches and its name and
        // value in the last field. The folder stays ".", so "home.png" was not taken for it.
        QTest::newRow("an option with its value") << QStringList{"--grab", "home.png"} << false
                                                  << ".||grab|grab=home.png";
        QTest::newRow("a value joined by =") << QStringList{"--grab-all=out"} << false << ".||grab-all|grab-all=out";
        QTest::newRow("an option without its value") << QStringList{"--grab"} << false << "refused";
        QTest::newRow("an unknown option is not the folder") << QStringList{"--grab-everything"} << false << "refused";
        QTest::newRow("a switch given a value") << QStringList{"--home=yes"} << false << "refused";
        QTest::newRow("help") << QStringList{"--help"} << false << "help";
        QTest::newRow("help beside a folder") << QStringList{"pics", "-h"} << true << "help";
    }
    void commandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withParts);
        QFETCH(QString, read);
        QCOMPARE(Read(arguments, withParts), read);
    }

    // The usage names every part, switch and option, with what it does.
    void usageNamesEverything()
    {
        const TVtGalleryParse parse = VtParseGalleryArgs({QStringLiteral("gallery"), QStringLiteral("--help")},
                                                         QStringLiteral("Pictures of the registers."), kParts,
                                                         kSwitches);
        // The text itself is the failure message, so a failing run tells which piece the usage
        // lacks.
        for (const char *text : {"Pictures of the registers.", "terms, familyplan", "--home", "The home page.",
                                 "--grab <file>", "Save the home page to <file>.", "--grab-all <dir>"})
            QVERIFY2(parse.Usage.contains(QString::fromLatin1(text)), text);
    }
};

VT_TEST_CLASS(TestGalleryArgs)
#include "tst_galleryargs.moc"
