/*
 * Exercises the program's preferences and the INI file reader and writer beneath them. Preference
 * tests redirect the home folder first, optionally plant a UserHabit.dat, then build a TVtProgram
 * that loads the file on construction and may write it back on destruction, so declaration order
 * and inner scopes decide what is read and when it is saved. INI tests work on files in a
 * QTemporaryDir and compare lookups, the text held in memory and the bytes on disk. Data-driven
 * tests take their rows from the matching _data slot, one run per row.
 */
#include "VtTest.h"

#include "DmUnit.h"
#include "VtError.h"
#include "VtIniFile.h"
#include "VtProgram.h"
#include "VtTestKit.h"
#include "VtUtils.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Points HOME and the configuration folder at a temporary folder for the
// life of the object, so the data folder and autostart entries land there.
class TempHome : public vttest::THomeRedirect
{
public:
    // Must run before a TVtProgram is built, since that constructor already reads the preferences.
    // Declaring TempHome ahead of the program also makes it outlive the program, so a save made
    // during destruction still goes to the temporary folder.
    TempHome() { Point(); }
    // Joined without a slash, so DataPath() has to end in one. backupPathDefaultsToTheDataFolder
    // compares this path with the file name the program itself uses.
    QString HabitFile() const { return DataPath() + QStringLiteral("UserHabit.dat"); }
    // A book in the data folder.
    void BookOpened() const
    {
        // QFile creates a file but not its parent folders, and the data folder may not exist yet.
        // A failed QVERIFY in this helper returns from the helper only; the calling test
        // continues, though it is marked as failed.
        QDir().mkpath(DataPath());
        // An empty file is enough here: the tests that use it depend on the .vtb file being
        // present in the data folder, not on its content.
        QFile f(DataPath() + QStringLiteral("账本.vtb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    // Replaces any earlier content, because WriteOnly truncates. The bytes go out untouched, which
    // lets a row supply its own byte order mark or Windows line ends. Call it before building the
    // program that should see the text.
    void WriteHabit(const QByteArray &text) const
    {
        QDir().mkpath(DataPath());
        QFile f(HabitFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Gives a marker instead of an empty string when the file cannot be opened, so "never written"
    // and "written but empty" stay distinct. No text mode is used, so line ends are compared as
    // they are on disk.
    QString ReadHabit() const
    {
        QFile f(HabitFile());
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(f.readAll());
    }
};

// Every preference by its name, as a variant (SkipVer as its raw x 10000).
QVariant Preference(const TVtProgram &p, const QString &name)
{
    // Built once, on the first call, and shared by all later rows. The lambdas capture nothing and
    // take the program as an argument; capturing the outer p would leave the static table pointing
    // at the first test's destroyed program.
    static const QHash<QString, std::function<QVariant(const TVtProgram &)>> getters = {
        {"ImeName", [](const TVtProgram &p) { return QVariant(p.ImeName()); }},
        {"SoundStart", [](const TVtProgram &p) { return QVariant(p.SoundStart()); }},
        {"SoundStartFile", [](const TVtProgram &p) { return QVariant(p.SoundStartFile()); }},
        {"SoundQuit", [](const TVtProgram &p) { return QVariant(p.SoundQuit()); }},
        {"SoundQuitFile", [](const TVtProgram &p) { return QVariant(p.SoundQuitFile()); }},
        {"SoundAlert", [](const TVtProgram &p) { return QVariant(p.SoundAlert()); }},
        {"SoundAlertFile", [](const TVtProgram &p) { return QVariant(p.SoundAlertFile()); }},
        {"AutoRun", [](const TVtProgram &p) { return QVariant(p.AutoRun()); }},
        {"MiniInTaskBar", [](const TVtProgram &p) { return QVariant(p.MiniInTaskBar()); }},
        {"PassForTray", [](const TVtProgram &p) { return QVariant(p.PassForTray()); }},
        {"IdleMinutes", [](const TVtProgram &p) { return QVariant(p.IdleMinutes()); }},
        {"BackupPath", [](const TVtProgram &p) { return QVariant(p.BackupPath()); }},
        {"KeepBackFile", [](const TVtProgram &p) { return QVariant(p.KeepBackFile()); }},
        {"QuitWay", [](const TVtProgram &p) { return QVariant(p.QuitWay()); }},
        {"CheckNetBaseInfo", [](const TVtProgram &p) { return QVariant(p.CheckNetBaseInfo()); }},
        {"CheckNewPlug", [](const TVtProgram &p) { return QVariant(p.CheckNewPlug()); }},
        {"CheckNewPrice", [](const TVtProgram &p) { return QVariant(p.CheckNewPrice()); }},
        {"ShowNews", [](const TVtProgram &p) { return QVariant(p.ShowNews()); }},
        {"SkipVer", [](const TVtProgram &p) { return QVariant(qlonglong(p.SkipVer().Raw())); }},
        {"SkinMode", [](const TVtProgram &p) { return QVariant(p.SkinMode()); }},
        {"SkinName", [](const TVtProgram &p) { return QVariant(p.SkinName()); }},
        {"AutoSaveGridColWidth", [](const TVtProgram &p) { return QVariant(p.AutoSaveGridColWidth()); }},
        {"DBdamaged", [](const TVtProgram &p) { return QVariant(p.DBdamaged()); }},
        {"DBdamgeReason", [](const TVtProgram &p) { return QVariant(p.DBdamgeReason()); }},
    };
    // A misspelt name in a data row yields a marker text that matches no expected value, so the
    // row fails visibly rather than comparing an empty variant.
    const auto it = getters.find(name);
    return it == getters.end() ? QVariant(QStringLiteral("<unknown preference>")) : (*it)(p);
}

} // namespace

// Covers preferences from defaults through storage to the side effects outside the file, such as
// the autostart entry. The tests that need a program build their own, so no settings carry over
// from one to the next.
class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("ImeName") << "ImeName" << QVariant(QStringLiteral("不自动切换输入法"));
        QTest::newRow("SoundStart") << "SoundStart" << QVariant(true);
        QTest::newRow("SoundStartFile") << "SoundStartFile" << QVariant(QStringLiteral("open.wav"));
        QTest::newRow("SoundQuit") << "SoundQuit" << QVariant(true);
        QTest::newRow("SoundQuitFile") << "SoundQuitFile" << QVariant(QStringLiteral("close.wav"));
        QTest::newRow("SoundAlert") << "SoundAlert" << QVariant(true);
        QTest::newRow("SoundAlertFile") << "SoundAlertFile" << QVariant(QStringLiteral("alert.wav"));
        QTest::newRow("AutoRun") << "AutoRun" << QVariant(false);
        QTest::newRow("MiniInTaskBar") << "MiniInTaskBar" << QVariant(false);
        QTest::newRow("PassForTray") << "PassForTray" << QVariant(false);
        QTest::newRow("IdleMinutes") << "IdleMinutes" << QVariant(0);
        QTest::newRow("KeepBackFile") << "KeepBackFile" << QVariant(10);
        QTest::newRow("QuitWay") << "QuitWay" << QVariant(1);
        QTest::newRow("CheckNetBaseInfo") << "CheckNetBaseInfo" << QVariant(true);
        QTest::newRow("CheckNewPlug") << "CheckNewPlug" << QVariant(true);
        QTest::newRow("CheckNewPrice") << "CheckNewPrice" << QVariant(true);
        QTest::newRow("ShowNews") << "ShowNews" << QVariant(true);
        // Raw() counts ten-thousandths, so the default version 1 appears as 1 x 10000 = 10000.
        QTest::newRow("SkipVer is 1") << "SkipVer" << QVariant(qlonglong(10000));
        QTest::newRow("SkinMode") << "SkinMode" << QVariant(0);
        // This default holds only while the file has no Skin section at all. Once the section
        // exists without a SkinName key, the fallback becomes Office2003, as the rows of
        // storedValues_data show.
        QTest::newRow("SkinName without a Skin section") << "SkinName" << QVariant(QStringLiteral("Office蓝"));
        QTest::newRow("AutoSaveGridColWidth") << "AutoSaveGridColWidth" << QVariant(true);
        QTest::newRow("DBdamaged") << "DBdamaged" << QVariant(false);
        QTest::newRow("DBdamgeReason") << "DBdamgeReason" << QVariant(QString());
    }
    // Checks each default twice: first with no file, then with a file holding only a comment and
    // blank lines. The second program is needed because the first one loaded its settings before
    // the file was written.
    void defaults()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        TempHome home;
        TVtProgram program;
        QCOMPARE(Preference(program, name), expected);
        // A file without sections reads the same.
        home.WriteHabit("; nothing here\n\n");
        TVtProgram fromEmptyFile;
        QCOMPARE(Preference(fromEmptyFile, name), expected);
    }

    // Kept out of the defaults table because the expected path depends on the temporary home,
    // which exists only once the test body runs.
    void backupPathDefaultsToTheDataFolder()
    {
        TempHome home;
        TVtProgram program;
        QCOMPARE(program.BackupPath(), home.DataPath());
        QCOMPARE(program.UserHabit()->FileName(), home.HabitFile());
    }

    void storedValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Skin section without SkinName") << QByteArray("[Skin]\nSkinMode=2\n") << "SkinName"
                                                      << QVariant(QStringLiteral("Office2003"));
        // The bare header with no keys is enough to switch the SkinName fallback, so the loader
        // has to remember empty sections.
        QTest::newRow("empty Skin section") << QByteArray("[Comm]\nSoundStart=1\n[Skin]\n") << "SkinName"
                                            << QVariant(QStringLiteral("Office2003"));
        QTest::newRow("skin section in other case") << QByteArray("[SKIN]\n") << "SkinName"
                                                    << QVariant(QStringLiteral("Office2003"));
        QTest::newRow("SkinName stored") << QByteArray("[Skin]\nSkinName=MacOS\n") << "SkinName"
                                         << QVariant(QStringLiteral("MacOS"));
        QTest::newRow("SkinMode stored") << QByteArray("[Skin]\nSkinMode=2\n") << "SkinMode" << QVariant(2);
        // Four decimals fit exactly: 2.0351 x 10000 = 20351. A whole number is scaled alike, so 3
        // becomes 30000 in the next row.
        QTest::newRow("SkipVer decimal") << QByteArray("[OnLine]\nSkipVer=2.0351\n") << "SkipVer"
                                         << QVariant(qlonglong(20351));
        QTest::newRow("SkipVer integer") << QByteArray("[OnLine]\nSkipVer=3\n") << "SkipVer"
                                         << QVariant(qlonglong(30000));
        // Text that does not parse falls back to the default version 1, raw 10000, and not to
        // zero.
        QTest::newRow("SkipVer not a number") << QByteArray("[OnLine]\nSkipVer=abc\n") << "SkipVer"
                                              << QVariant(qlonglong(10000));
        // The key on disk differs from the accessor's name: CheckNetBaseInfo is stored as
        // CheckNewVer and, in the next row, CheckNewPrice as CheckNewInfo. Renaming either key
        // would make existing files lose the setting.
        QTest::newRow("CheckNewVer key") << QByteArray("[OnLine]\nCheckNewVer=0\n") << "CheckNetBaseInfo"
                                         << QVariant(false);
        QTest::newRow("CheckNewInfo key") << QByteArray("[OnLine]\nCheckNewInfo=0\n") << "CheckNewPrice"
                                          << QVariant(false);
        // Section and key are both matched without regard to case; here neither is spelt as the
        // program writes it.
        QTest::newRow("key in other case") << QByteArray("[backup]\nquitway=2\n") << "QuitWay" << QVariant(2);
        QTest::newRow("BackUpPath key") << QByteArray("[BackUp]\nBackUpPath=/srv/备份\n") << "BackupPath"
                                        << QVariant(QStringLiteral("/srv/备份"));
        QTest::newRow("BackupPath key") << QByteArray("[BackUp]\nbackuppath=/srv/x\n") << "BackupPath"
                                        << QVariant(QStringLiteral("/srv/x"));
        QTest::newRow("integer not a number") << QByteArray("[BackUp]\nKeepBackFile=many\n") << "KeepBackFile"
                                              << QVariant(10);
        QTest::newRow("Boolean as 0") << QByteArray("[Comm]\nSoundStart=0\n") << "SoundStart" << QVariant(false);
        QTest::newRow("Boolean as False") << QByteArray("[Comm]\nSoundQuit=False\n") << "SoundQuit"
                                          << QVariant(false);
        QTest::newRow("Chinese text") << QByteArray("[Comm]\nImeName=中文(简体) - 拼音输入法\n") << "ImeName"
                                      << QVariant(QStringLiteral("中文(简体) - 拼音输入法"));
        // The mark has to be removed before parsing. Left in place it would sit in front of the
        // bracket, the Tray header would not be recognised, and the result would be the default 0
        // instead of 15.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Tray]\nIdleMinutes=15\n") << "IdleMinutes"
                                         << QVariant(15);
        QTest::newRow("Windows line ends") << QByteArray("[Tray]\r\nPassForTray=1\r\n") << "PassForTray"
                                           << QVariant(true);
    }
    // The file is written before the program is constructed, because loading happens in the
    // constructor.
    void storedValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        TempHome home;
        home.WriteHabit(file);
        TVtProgram program;
        QCOMPARE(Preference(program, name), expected);
    }

    // The values differ from the defaults wherever a default could hide a setter that stores
    // nothing. AutoRun is left out because its setter writes an autostart entry and has tests of
    // its own.
    void settersRoundTrip()
    {
        TempHome home;
        {
            TVtProgram program;
            program.SetImeName(QStringLiteral("搜狗拼音输入法"));
            program.SetSoundStart(false);
            program.SetSoundStartFile(QStringLiteral("开始.wav"));
            program.SetSoundQuit(false);
            program.SetSoundQuitFile(QStringLiteral("q.wav"));
            program.SetSoundAlert(false);
            program.SetSoundAlertFile(QStringLiteral("a.wav"));
            program.SetMiniInTaskBar(true);
            program.SetPassForTray(true);
            program.SetIdleMinutes(75);
            program.SetBackupPath(QStringLiteral("/srv/备份/"));
            program.SetKeepBackFile(3);
            program.SetQuitWay(2);
            program.SetCheckNetBaseInfo(false);
            program.SetCheckNewPlug(false);
            program.SetCheckNewPrice(false);
            program.SetShowNews(false);
            program.SetSkipVer(Money::FromRaw(30125));
            program.SetSkinMode(1);
            // Equal to the default of a file without a Skin section, yet still a real check:
            // SetSkinMode has just created that section, so an unstored name would read back as
            // Office2003.
            program.SetSkinName(QStringLiteral("Office蓝"));
            // Read back from memory before anything is written.
            QCOMPARE(program.IdleMinutes(), 75);
            // Setters change only the copy in memory; twenty of them have run and the file still
            // does not exist.
            QCOMPARE(home.ReadHabit(), QStringLiteral("<missing>"));
            // The book appears after the program was built, which shows that the condition for
            // saving is judged at the end of the program's life and not at its start.
            home.BookOpened();
        } // destruction writes the file
        // A fresh object has nothing in memory from the first one, so the values below can only
        // come from the file.
        TVtProgram program;
        QCOMPARE(program.ImeName(), QStringLiteral("搜狗拼音输入法"));
        QCOMPARE(program.SoundStart(), false);
        QCOMPARE(program.SoundStartFile(), QStringLiteral("开始.wav"));
        QCOMPARE(program.SoundQuit(), false);
        QCOMPARE(program.SoundQuitFile(), QStringLiteral("q.wav"));
        QCOMPARE(program.SoundAlert(), false);
        QCOMPARE(program.SoundAlertFile(), QStringLiteral("a.wav"));
        QCOMPARE(program.MiniInTaskBar(), true);
        QCOMPARE(program.PassForTray(), true);
        QCOMPARE(program.IdleMinutes(), 75);
        QCOMPARE(program.BackupPath(), QStringLiteral("/srv/备份/"));
        QCOMPARE(program.KeepBackFile(), 3);
        QCOMPARE(program.QuitWay(), 2);
        QCOMPARE(program.CheckNetBaseInfo(), false);
        QCOMPARE(program.CheckNewPlug(), false);
        QCOMPARE(program.CheckNewPrice(), false);
        QCOMPARE(program.ShowNews(), false);
        QCOMPARE(program.SkipVer().Raw(), 30125);
        QCOMPARE(program.SkinMode(), 1);
        QCOMPARE(program.SkinName(), QStringLiteral("Office蓝"));
        const QString text = home.ReadHabit();
        // The line breaks on both sides pin the complete line, key spelling included. Raw 30125 is
        // written as 30125 / 10000 = 3.0125.
        QVERIFY2(text.contains(QStringLiteral("\nSkipVer=3.0125\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nCheckNewVer=0\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nCheckNewInfo=0\n")), qPrintable(text));
    }

    // The preferences are written at the end only once a book has been
    // opened (or the file is there already), and only for their owner.
    void writtenOnlyWithABookAndPrivately()
    {
        TempHome home;
        {
            TVtProgram program;
            program.SetIdleMinutes(5);
        }
        QCOMPARE(home.ReadHabit(), QStringLiteral("<missing>"));
        // Hidden files are listed too, so a leftover temporary file would be noticed as well as
        // the preferences themselves. A data folder that was never created also gives an empty
        // list.
        QCOMPARE(QDir(home.DataPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
        {
            TVtProgram program;
            program.SetIdleMinutes(5);
            home.BookOpened();
        }
        QVERIFY(home.ReadHabit().contains(QStringLiteral("IdleMinutes=5")));
        // Qt reports the owner's rights under both the Owner and the User flags, so both pairs are
        // masked out. Whatever remains would be an execute right or access for the group or
        // others, and nothing may remain.
        QCOMPARE(QFileInfo(home.HabitFile()).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::Permissions());
        {
            TVtProgram program; // the file exists: changes are kept
            program.SetIdleMinutes(7);
        }
        QVERIFY(home.ReadHabit().contains(QStringLiteral("IdleMinutes=7")));
    }

    void backupPathKeyIgnoresCase()
    {
        TempHome home;
        {
            TVtProgram program;
            program.SetBackupPath(QStringLiteral("/media/盘/"));
            QCOMPARE(program.BackupPath(), QStringLiteral("/media/盘/"));
            // An explicit save writes even though no book exists in this home; the need for a book
            // applies to the save made on destruction.
            program.SaveIni();
        }
        // Pins the spelling used when the key is new, BackupPath inside BackUp, and the blank line
        // that closes a section.
        QCOMPARE(home.ReadHabit(), QStringLiteral("[BackUp]\nBackupPath=/media/盘/\n\n"));

        // A stored key keeps its spelling and is not doubled.
        home.WriteHabit("[BackUp]\nBackUpPath=/old\nKeepBackFile=4\n");
        {
            TVtProgram program;
            program.SetBackupPath(QStringLiteral("/new"));
            QCOMPARE(program.BackupPath(), QStringLiteral("/new"));
        }
        // Setting the path found the stored BackUpPath despite the different case and replaced its
        // value in place. A second key would be harmful, since reading takes the first of two and
        // the new path would be ignored.
        QCOMPARE(home.ReadHabit(), QStringLiteral("[BackUp]\nBackUpPath=/new\nKeepBackFile=4\n\n"));
    }

    void keyOrderAndTextKept()
    {
        TempHome home;
        // Mixes what saving normalises (a comment, blanks around "=" and at the line end, a
        // missing blank line between sections) with what it has to keep (key order and unknown
        // keys such as MOTTO and AlertTray).
        home.WriteHabit("; written by hand\n"
                        "[WELCOME]\n"
                        "MOTTO = 理财的人更富有！ \n"
                        "CALENDARIMG=日历.jpg\n"
                        "\n"
                        "[AutoBackUp]\n"
                        "2024-03-01 10:00:00=/srv/b/账本2024年03月01日备份.vtz\n"
                        "2024-01-05 09:30:00=/srv/b/a.vtz\n"
                        "2024-02-11 18:00:00=/srv/b/b.vtz\n"
                        "[Tray]\n"
                        "PassForTray=1\n"
                        "AlertTray=0\n");
        {
            TVtProgram program;
            // The keys are timestamps deliberately out of order. They come back in file order,
            // March before January, so sorted storage would fail here.
            QCOMPARE(program.UserHabit()->ReadSection(QStringLiteral("autobackup")),
                     QStringList({QStringLiteral("2024-03-01 10:00:00"), QStringLiteral("2024-01-05 09:30:00"),
                                  QStringLiteral("2024-02-11 18:00:00")}));
            program.SetIdleMinutes(5);
            program.SetShowNews(false);
            program.SaveIni();
        }
        // The comment and the stray blanks are gone and each section ends in one blank line.
        // IdleMinutes is appended to the existing Tray section, while ShowNews needs a new OnLine
        // section, which goes last.
        QCOMPARE(home.ReadHabit(), QStringLiteral("[WELCOME]\n"
                                                  "MOTTO=理财的人更富有！\n"
                                                  "CALENDARIMG=日历.jpg\n"
                                                  "\n"
                                                  "[AutoBackUp]\n"
                                                  "2024-03-01 10:00:00=/srv/b/账本2024年03月01日备份.vtz\n"
                                                  "2024-01-05 09:30:00=/srv/b/a.vtz\n"
                                                  "2024-02-11 18:00:00=/srv/b/b.vtz\n"
                                                  "\n"
                                                  "[Tray]\n"
                                                  "PassForTray=1\n"
                                                  "AlertTray=0\n"
                                                  "IdleMinutes=5\n"
                                                  "\n"
                                                  "[OnLine]\n"
                                                  "ShowNews=0\n"
                                                  "\n"));
    }

    void saveErrorsSurfaceWhenWriting()
    {
        TempHome home;
        // Held by pointer so that the test chooses the moment of destruction and can announce the
        // expected warning just before it.
        auto program = std::make_unique<TVtProgram>();
        // The change is made while the path is still free. The blocking folder must come after
        // construction, because a folder already there makes the constructor raise, as
        // unreadableFileRaises shows.
        program->SetQuitWay(0);
        // A folder where the file should be: the write must fail, loudly.
        QVERIFY(QDir().mkpath(home.HabitFile()));
        QVERIFY_THROWS_EXCEPTION(EVtError, program->SaveIni());
        // Destruction cannot raise; it only logs.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("preferences not saved")));
        // The destructor tries to save again and hits the same folder. ignoreMessage must already
        // be registered, and it fails the test if the warning never arrives, so a silent loss of
        // the settings would be caught.
        program.reset();
        QVERIFY(QFileInfo(home.HabitFile()).isDir());
    }

    // A missing file means defaults, but something present that cannot be read is an error.
    // Treating it as empty would let a later save replace settings that were never loaded.
    void unreadableFileRaises()
    {
        TempHome home;
        QVERIFY(QDir().mkpath(home.HabitFile()));
        QVERIFY_THROWS_EXCEPTION(EVtError, TVtProgram());
    }

    void autoRunWritesTheAutostartEntry()
    {
        TempHome home;
        TVtProgram program;
        const QString entry = home.ConfigPath() + QStringLiteral("/autostart/vantrel.desktop");
        QCOMPARE(TVtProgram::AutoRunEntryPath(), entry);

        // Takes effect at once: the entry is on disk without SaveIni and without a book, unlike
        // the other preferences.
        program.SetAutoRun(true);
        QVERIFY(program.AutoRun());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        // The test program's path has no blank or special character, so it
        // stands unquoted.
        const QString program_path = QCoreApplication::applicationFilePath();
        QVERIFY(!program_path.contains(QLatin1Char(' ')));
        // Compares a complete line, so the program path must be followed by exactly " /T" with no
        // quotes. The check above on blanks guards this expectation, which would not hold for a
        // path that needs quoting.
        QVERIFY(lines.contains(QStringLiteral("Exec=") + program_path + QStringLiteral(" /T")));

        program.SetAutoRun(false);
        QVERIFY(!program.AutoRun());
        QVERIFY(!QFile::exists(entry));
        // Switching off twice is fine.
        program.SetAutoRun(false);
        QVERIFY(!QFile::exists(entry));
    }

    void autoRunFailureLeavesThePreference()
    {
        TempHome home;
        TVtProgram program;
        // A file where the autostart folder should be.
        QVERIFY(QDir().mkpath(home.ConfigPath()));
        QFile blocker(home.ConfigPath() + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The folder for the entry cannot be created because a plain file has its name. The setter
        // has to raise and leave AutoRun off, so the preference does not claim an autostart that
        // was not set up.
        QVERIFY_THROWS_EXCEPTION(EVtError, program.SetAutoRun(true));
        QVERIFY(!program.AutoRun());
    }

    void programObjectAccessor()
    {
        TempHome home;
        QCOMPARE(VtProgramObject(), nullptr);
        TVtProgram program;
        SetVtProgramObject(&program);
        QCOMPARE(VtProgramObject(), &program);
        // Clears the global pointer before the local program is destroyed; otherwise later tests
        // would see the address of a dead object, and the null check at the top relies on nobody
        // having left one behind.
        SetVtProgramObject(nullptr);
    }

    void soundFiles()
    {
        QTemporaryDir dir;
        const QString wav = dir.path() + QStringLiteral("/提示.wav");
        QFile f(wav);
        // The file stays empty: SoundFilePath resolves a path and does not look at the audio data.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(TThreadSound::SoundFilePath(wav), wav);
        QCOMPARE(TThreadSound::SoundFilePath(dir.path() + QStringLiteral("/none.wav")), QString());
        QCOMPARE(TThreadSound::SoundFilePath(QStringLiteral("no-such-sound-anywhere.wav")), QString());
        QCOMPARE(TThreadSound::SoundFilePath(QString()), QString());
        QCOMPARE(TThreadSound::SoundFilePath(dir.path()), QString()); // a folder is no sound
        // A sound that exists nowhere plays nothing and says nothing.
        TempHome home;
        TVtProgram program;
        program.PlayMusic(QStringLiteral("no-such-sound-anywhere.wav"));
    }
};

// Covers the INI class directly: parsing rules, typed values, refused input and encodings. Several
// tests read Text(), the content as it would be saved, so no write to disk is needed to see the
// effect of a change.
class TestIniFile : public QObject
{
    Q_OBJECT

    static std::unique_ptr<TVtIniFile> Load(const QTemporaryDir &dir, const QByteArray &text)
    {
        const QString path = dir.path() + QStringLiteral("/t.ini");
        QFile f(path);
        // QVERIFY cannot be used in a function that returns a value, so failure is reported as a
        // null pointer for the caller to test.
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write(text);
        // Closing flushes the buffered bytes. Without it the INI object, which opens the same path
        // by itself, could find an empty file.
        f.close();
        return std::make_unique<TVtIniFile>(path);
    }

private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // One text serves all rows, so each rule is tested next to the others. The headers "[A]"
        // and "[a]" name the same section, and "[ B ]" is found as "b".
        const QByteArray file = "top=ignored\n"
                                "[A]\n"
                                "  key = value with blanks  \n"
                                "eq=a=b\n"
                                ";comment=no\n"
                                "novalue\n"
                                "empty=\n"
                                "dup=first\n"
                                "dup=second\n"
                                "名称=中文值\n"
                                "[ B ]\n"
                                "k=b1\n"
                                "[a]\n"
                                "later=merged\n";
        QTest::newRow("trimmed") << file << "A" << "key" << "value with blanks";
        QTest::newRow("split at the first =") << file << "A" << "eq" << "a=b";
        QTest::newRow("comment dropped") << file << "A" << ";comment" << "<none>";
        // A line without "=" counts as a key with an empty value, so it exists and the caller's
        // default is not used.
        QTest::newRow("key without value") << file << "A" << "novalue" << "";
        QTest::newRow("empty value") << file << "A" << "empty" << "";
        QTest::newRow("first of two") << file << "A" << "dup" << "first";
        QTest::newRow("Chinese key and value") << file << "a" << "名称" << "中文值";
        QTest::newRow("section name trimmed") << file << "b" << "K" << "b1";
        QTest::newRow("section named twice") << file << "A" << "LATER" << "merged";
        QTest::newRow("before any section") << file << "" << "top" << "<none>";
        QTest::newRow("missing section") << file << "C" << "k" << "<none>";
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        auto ini = Load(dir, file);
        QVERIFY(ini);
        QCOMPARE(ini->ReadString(section, key, QStringLiteral("<none>")), expected);
        // The marker passed as default separates an absent key from an empty one: ValueExists must
        // be true for an empty value and false only where the marker came back.
        QCOMPARE(ini->ValueExists(section, key), expected != QLatin1String("<none>"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<int>("boolean"); // -1: not a Boolean, the default comes back
        QTest::newRow("zero") << "0" << 0 << 0;
        QTest::newRow("one") << "1" << 1 << 1;
        QTest::newRow("negative") << "-7" << -7 << 1;
        QTest::newRow("blanks") << " 12 " << 12 << 1;
        // The words True and False are understood by ReadBool alone. ReadInteger cannot parse them
        // and returns the default 99 that the test passes in.
        QTest::newRow("true") << "True" << 99 << 1;
        QTest::newRow("false") << "FALSE" << 99 << 0;
        QTest::newRow("word") << "yes" << 99 << -1;
        QTest::newRow("decimal") << "1.5" << 99 << -1;
        QTest::newRow("empty") << "" << 99 << -1;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(int, boolean);
        QTemporaryDir dir;
        auto ini = Load(dir, "[S]\nv=" + text.toUtf8() + "\n");
        QCOMPARE(ini->ReadInteger(QStringLiteral("S"), QStringLiteral("v"), 99), integer);
        if (boolean < 0) {
            // Asked with both defaults, because a single call could not tell a returned default
            // from a value that was parsed.
            QCOMPARE(ini->ReadBool(QStringLiteral("S"), QStringLiteral("v"), true), true);
            QCOMPARE(ini->ReadBool(QStringLiteral("S"), QStringLiteral("v"), false), false);
        } else {
            // The default passed is the opposite of the expected answer. For "-7" the row says 1,
            // so the default is false and only real parsing of a nonzero number can give true.
            QCOMPARE(ini->ReadBool(QStringLiteral("S"), QStringLiteral("v"), boolean == 0), boolean != 0);
        }
    }

    void typedWritersRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.ini");
        {
            TVtIniFile ini(path);
            ini.WriteInteger(QStringLiteral("N"), QStringLiteral("i"), -42);
            ini.WriteBool(QStringLiteral("N"), QStringLiteral("b"), true);
            ini.WriteFloat(QStringLiteral("N"), QStringLiteral("f"), 0.1 + 0.2);
            // Milliseconds are cut off and not rounded: 23:59:58.999 is stored as 23:59:58, where
            // rounding would give 23:59:59. The same loss shows in the value read back below.
            ini.WriteDateTime(QStringLiteral("N"), QStringLiteral("d"), TDateTime::Encode(2024, 2, 29, 23, 59, 58, 999));
            ini.UpdateFile();
        }
        TVtIniFile ini(path);
        QCOMPARE(ini.ReadInteger(QStringLiteral("n"), QStringLiteral("I"), 0), -42);
        QCOMPARE(ini.ReadString(QStringLiteral("N"), QStringLiteral("b"), QString()), QStringLiteral("1"));
        QCOMPARE(ini.ReadFloat(QStringLiteral("N"), QStringLiteral("f"), 0), 0.1 + 0.2);
        QCOMPARE(ini.ReadString(QStringLiteral("N"), QStringLiteral("d"), QString()),
                 QStringLiteral("2024-02-29 23:59:58"));
        QCOMPARE(ini.ReadDateTime(QStringLiteral("N"), QStringLiteral("d"), TDateTime()),
                 TDateTime::Encode(2024, 2, 29, 23, 59, 58));
        // The stored text is "-42", which is no date, so the default is returned.
        QCOMPARE(ini.ReadDateTime(QStringLiteral("N"), QStringLiteral("i"), EmptyDate()), EmptyDate());
        QCOMPARE(ini.ReadFloat(QStringLiteral("N"), QStringLiteral("missing"), 2.5), 2.5);
    }

    void sectionsAndKeys()
    {
        QTemporaryDir dir;
        auto ini = Load(dir, "[One]\nb=2\na=1\n[Two]\nx=9\n");
        QCOMPARE(ini->ReadSections(), QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
        QCOMPARE(ini->ReadSectionValues(QStringLiteral("one")), QStringList({QStringLiteral("b=2"), QStringLiteral("a=1")}));
        QVERIFY(ini->SectionExists(QStringLiteral("TWO")));
        // The steps build on one another: "B" removes the key b despite its case, which leaves
        // only a in section One for the final text.
        ini->DeleteKey(QStringLiteral("one"), QStringLiteral("B"));
        QCOMPARE(ini->ReadSection(QStringLiteral("One")), QStringList({QStringLiteral("a")}));
        ini->DeleteKey(QStringLiteral("none"), QStringLiteral("a")); // nothing to delete
        ini->EraseSection(QStringLiteral("two"));
        QVERIFY(!ini->SectionExists(QStringLiteral("Two")));
        QCOMPARE(ini->ReadSection(QStringLiteral("Two")), QStringList());
        // Writing to an erased section creates it afresh; the old x=9 does not come back.
        ini->WriteString(QStringLiteral("Two"), QStringLiteral("y"), QStringLiteral("new"));
        QCOMPARE(ini->Text(), QStringLiteral("[One]\na=1\n\n[Two]\ny=new\n\n"));
    }

    void badNamesAndValues_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("line break in value") << "S" << "k" << "a\nb";
        QTest::newRow("carriage return in value") << "S" << "k" << "a\rb";
        // Written as it stands, this value would open a Skin section on the next load, which alone
        // changes the SkinName fallback.
        QTest::newRow("value that opens a section") << "S" << "k" << "x\n[Skin]";
        // Lines are split at the first "=", so "a=b=v" would be read back as key a with value
        // "b=v".
        QTest::newRow("= in key") << "S" << "a=b" << "v";
        // The key is a single blank, which trimming turns into an empty name.
        QTest::newRow("empty key") << "S" << " " << "v";
        // On loading, ";k=v" would be dropped as a comment and the value lost without notice.
        QTest::newRow("comment key") << "S" << ";k" << "v";
        QTest::newRow("section key") << "S" << "[k" << "v";
        QTest::newRow("line break in key") << "S" << "k\nj" << "v";
        // Keys that stand before any section are ignored when read, so a value without a section
        // could never be found again.
        QTest::newRow("empty section") << "" << "k" << "v";
        QTest::newRow("line break in section") << "S\nT" << "k" << "v";
    }
    void badNamesAndValues()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        auto ini = Load(dir, "[S]\nk=old\n");
        QVERIFY_THROWS_EXCEPTION(EVtError, ini->WriteString(section, key, value));
        // A refused write must not leave half a change behind, such as an empty new section; the
        // text is the loaded content plus the closing blank line.
        QCOMPARE(ini->Text(), QStringLiteral("[S]\nk=old\n\n"));
    }

    void missingFileIsEmptyAndNotCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/none.ini");
        TVtIniFile ini(path);
        QCOMPARE(ini.ReadSections(), QStringList());
        QVERIFY(!QFile::exists(path));
    }

    // A GB18030 file is read by its mark, else as UTF-8 when valid, else as
    // GB18030; keys keep their order and a value is whole after the first "=".
    void gb18030Reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        // These bytes are not valid UTF-8, so reading falls through to GB18030. The string literal
        // is broken before the digit 1 because a hex escape takes all hex digits that follow and
        // would otherwise swallow it.
        QTest::newRow("GBK without a mark")
            << QByteArray("[MATCH]\r\n\xC8\xD5\xC6\xDA=\xBD\xBB\xD2\xD7\xC8\xD5\xC6\xDA\r\n"
                          "\xCA\xD5\xC8\xEB={iff([\xC1\xD0""1]=0,1,2)}\r\n");
        QTest::newRow("UTF-8 without a mark") << QStringLiteral("[MATCH]\n日期=交易日期\n收入={iff([列1]=0,1,2)}\n").toUtf8();
        QTest::newRow("UTF-8 with a mark")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("[MATCH]\n日期=交易日期\n收入={iff([列1]=0,1,2)}\n").toUtf8();
    }
    // All rows hold the same content in different encodings, so one set of expectations fits them
    // all. The last value contains "=" itself and must survive whole.
    void gb18030Reading()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.cit");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        TVtIniFile ini(path, TVtIniEncoding::GB18030);
        QCOMPARE(ini.ReadSection(QStringLiteral("MATCH")), QStringList({"日期", "收入"}));
        QCOMPARE(ini.ReadString(QStringLiteral("MATCH"), QStringLiteral("日期"), QString()), QStringLiteral("交易日期"));
        QCOMPARE(ini.ReadString(QStringLiteral("MATCH"), QStringLiteral("收入"), QString()),
                 QStringLiteral("{iff([列1]=0,1,2)}"));
    }

    void gb18030WritesWithoutAMark()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.cit");
        {
            TVtIniFile ini(path, TVtIniEncoding::GB18030);
            ini.WriteString(QStringLiteral("MATCH"), QStringLiteral("日期"), QStringLiteral("交易日期"));
            ini.WriteString(QStringLiteral("MATCH"), QStringLiteral("备注"), QStringLiteral("€"));
            ini.UpdateFile();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Starting directly with the bracket proves that no mark was written, and the bytes show
        // GB18030 text with plain line feeds. The euro sign is checked only by reading it back.
        QVERIFY(bytes.startsWith("[MATCH]\n\xC8\xD5\xC6\xDA=\xBD\xBB\xD2\xD7\xC8\xD5\xC6\xDA\n"));
        TVtIniFile back(path, TVtIniEncoding::GB18030);
        QCOMPARE(back.ReadString(QStringLiteral("MATCH"), QStringLiteral("备注"), QString()), QStringLiteral("€"));
    }

    void gb18030RefusesBadBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.cit");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 0x81 opens a multi-byte character, but 0x20 cannot continue one. "[A]", the line break
        // and "k=" take 3 + 1 + 2 = 6 bytes, so the fault begins at byte 7, counted from one, as
        // the message must say.
        f.write("[A]\nk=\x81\x20\n");
        f.close();
        // A plain try block is used because the message is inspected, which
        // QVERIFY_THROWS_EXCEPTION does not allow.
        try {
            TVtIniFile ini(path, TVtIniEncoding::GB18030);
            QFAIL("bad bytes were read");
        } catch (const EVtError &e) {
            QVERIFY2(VtExceptionMessage(e).contains(QStringLiteral("第 7 个字节起")), qPrintable(VtExceptionMessage(e)));
        }
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the generated .moc has to be included after
// their definitions for the test slots to be found.
VT_TEST_CLASS(TestProgram)
VT_TEST_CLASS(TestIniFile)
#include "tst_program.moc"
