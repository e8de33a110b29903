// The command line every picture program takes: the folder the pictures go
// to (default "."), for some one word choosing a part, for some switches
// choosing a set, and for a few options with a value ("grab=file|..."):
// --help prints the usage and an unknown option is refused, so no option is
// ever taken for the folder.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

struct TVtGalleryArgs
{
    QString Folder;
    // The part word, empty when none was given.
    QString Part;
    // The switches given, by name (options with a value too).
    QStringList Switches;
    // The values of the options with a value that were given, by name.
    QMap<QString, QString> Values;
    bool Has(const char *ASwitch) const { return Switches.contains(QString::fromLatin1(ASwitch)); }
    QString Value(const char *AOption) const { return Values.value(QString::fromLatin1(AOption)); }
};

// What reading a command line came to: the arguments, or the usage to print
// (Help) or the refusal with the usage (Error, exit code 2).
struct TVtGalleryParse
{
    TVtGalleryArgs Args;
    bool Help = false;
    QString Error;
    QString Usage;
};

// AArguments: the whole command line, program name first. AParts: the words
// the part may be; ASwitches: "name|what it draws" or, for an option with a
// value, "name=value|what it does".
inline TVtGalleryParse VtParseGalleryArgs(const QStringList &AArguments, const QString &ADescription,
                                          const QStringList &AParts = {}, const QStringList &ASwitches = {})
{
    QCommandLineParser parser;
    parser.setApplicationDescription(ADescription);
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the pictures go (default: .)."),
                                 QStringLiteral("[folder]"));
    if (!AParts.isEmpty())
        parser.addPositionalArgument(QStringLiteral("part"),
                                     QStringLiteral("Only this part: ") + AParts.join(QStringLiteral(", ")) + QLatin1Char('.'),
                                     QStringLiteral("[part]"));
    QList<QCommandLineOption> switches;
    for (const QString &s : ASwitches) {
        const QString head = s.section(QLatin1Char('|'), 0, 0);
        const QString what = s.section(QLatin1Char('|'), 1);
        const QString name = head.section(QLatin1Char('='), 0, 0);
        const QString value = head.section(QLatin1Char('='), 1);
        switches << (value.isEmpty() ? QCommandLineOption(name, what) : QCommandLineOption(name, what, value));
        parser.addOption(switches.last());
    }
    TVtGalleryParse result;
    result.Usage = parser.helpText();
    if (!parser.parse(AArguments)) {
        result.Error = parser.errorText();
        return result;
    }
    if (parser.isSet(help)) {
        result.Help = true;
        return result;
    }
    const QStringList given = parser.positionalArguments();
    const int allowed = AParts.isEmpty() ? 1 : 2;
    const QString part = given.value(1);
    if (given.size() > allowed) {
        result.Error = QStringLiteral("Too many arguments: ") + given.mid(allowed).join(QLatin1Char(' '));
        return result;
    }
    if (!part.isEmpty() && !AParts.contains(part)) {
        result.Error = QStringLiteral("Unknown part: ") + part;
        return result;
    }
    TVtGalleryArgs &args = result.Args;
    args.Folder = given.value(0, QStringLiteral("."));
    args.Part = part;
    for (const QCommandLineOption &o : switches) {
        if (!parser.isSet(o))
            continue;
        const QString name = o.names().first();
        args.Switches << name;
        if (!o.valueName().isEmpty())
            args.Values.insert(name, parser.value(o));
    }
    return result;
}

// The program's own command line: the usage printed on --help (exit 0), the
// refusal and the usage on a wrong one (exit 2); the folder is made.
inline TVtGalleryArgs VtGalleryArgs(const QCoreApplication &AApp, const QString &ADescription,
                                    const QStringList &AParts = {}, const QStringList &ASwitches = {})
{
    const TVtGalleryParse parse = VtParseGalleryArgs(AApp.arguments(), ADescription, AParts, ASwitches);
    if (parse.Help) {
        std::fputs(qPrintable(parse.Usage), stdout);
        std::exit(0);
    }
    if (!parse.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(parse.Error), qPrintable(parse.Usage));
        std::exit(2);
    }
    QDir().mkpath(parse.Args.Folder);
    return parse.Args;
}
