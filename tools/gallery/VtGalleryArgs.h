// The command line every picture program takes: the folder the pictures go
// to (default "."), for some one word choosing a part, for some switches
// choosing a set; --help prints the usage and an unknown option is refused,
// so no option is ever taken for the folder.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

struct TVtGalleryArgs
{
    QString Folder;
    // The part word, empty when none was given.
    QString Part;
    // The switches given, by name.
    QStringList Switches;
    bool Has(const char *ASwitch) const { return Switches.contains(QString::fromLatin1(ASwitch)); }
};

// AParts: the words the part may be; ASwitches: "name|what it draws".
inline TVtGalleryArgs VtGalleryArgs(const QCoreApplication &AApp, const QString &ADescription,
                                    const QStringList &AParts = {}, const QStringList &ASwitches = {})
{
    QCommandLineParser parser;
    parser.setApplicationDescription(ADescription);
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the pictures go (default: .)."),
                                 QStringLiteral("[folder]"));
    if (!AParts.isEmpty())
        parser.addPositionalArgument(QStringLiteral("part"),
                                     QStringLiteral("Only this part: ") + AParts.join(QStringLiteral(", ")) + QLatin1Char('.'),
                                     QStringLiteral("[part]"));
    QList<QCommandLineOption> switches;
    for (const QString &s : ASwitches) {
        switches << QCommandLineOption(s.section(QLatin1Char('|'), 0, 0), s.section(QLatin1Char('|'), 1));
        parser.addOption(switches.last());
    }
    parser.process(AApp.arguments()); // prints the usage or the error and quits
    TVtGalleryArgs args;
    const QStringList given = parser.positionalArguments();
    const int allowed = AParts.isEmpty() ? 1 : 2;
    const QString part = given.value(1);
    if (given.size() > allowed || (!part.isEmpty() && !AParts.contains(part))) {
        fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        ::exit(2);
    }
    args.Folder = given.value(0, QStringLiteral("."));
    args.Part = part;
    for (const QCommandLineOption &o : switches)
        if (parser.isSet(o))
            args.Switches << o.names().first();
    QDir().mkpath(args.Folder);
    return args;
}
