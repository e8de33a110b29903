/*
 * Tests the splash form built from a start argument: its sound choice, look, fade, closing and
 * version text. Each case runs in a redirected, emptied home with no global preferences object, so
 * a splash has to make its own. The data functions feed rows to the test of the same name. The
 * fade is checked twice, by calling the tick handler by hand and by letting the real timer run to
 * the end.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "FlashFrm.h"
#include "AboutFrm.h"

#include <QLabel>
#include <QTimer>

using namespace vtshelltest;

class TestFlashForm : public QObject
{
    Q_OBJECT

    THomeRedirect m_home;
    // Filled once by the redirect; when it is not empty, init() skips each case with this text as
    // the reason.
    QString m_skip;

    // Clears the global before the delete, so code that runs during the destruction finds null and
    // not a dying object. With no object set it does nothing, so init() and cleanup() can both
    // call it.
    static void FreePreferences()
    {
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
    }

private slots:
    void initTestCase() { m_skip = m_home.Redirect(); }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
        FreePreferences();
    }
    void cleanup() { FreePreferences(); }

    // The splash makes the preferences object, also in a tray start, and
    // plays the start sound except in a tray start ("/T" exactly).
    void preferencesAndStartSound_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<QString>("sound");
        QTest::newRow("normal start") << QString() << true << QStringLiteral("open.wav");
        QTest::newRow("tray start") << QStringLiteral("/T") << true << QString();
        QTest::newRow("lower-case /t is no tray start") << QStringLiteral("/t") << true << QStringLiteral("open.wav");
        QTest::newRow("a book to open") << QStringLiteral("/home/u/账本.vtb") << true << QStringLiteral("open.wav");
        QTest::newRow("start sound off") << QString() << false << QString();
    }
    void preferencesAndStartSound()
    {
        QFETCH(QString, argument);
        QFETCH(bool, soundOn);
        QFETCH(QString, sound);
        {
            // This object only writes the sound setting to disk and is gone at the end of the
            // block. The splash then has to load the setting through the preferences object it
            // makes itself.
            TVtProgram habit;
            habit.SetSoundStart(soundOn);
            habit.SaveIni();
        }
        QCOMPARE(VtProgramObject(), nullptr);
        auto *flash = new TFlashForm(argument);
        QVERIFY(VtProgramObject());
        QCOMPARE(FlashForm(), flash);
        QCOMPARE(flash->StartSoundFile(), sound);
        delete flash;
        QCOMPARE(FlashForm(), nullptr);
        // The preferences outlive the splash.
        QVERIFY(VtProgramObject());
    }

    void layout()
    {
        TFlashForm flash(QStringLiteral("/T"));
        QCOMPARE(flash.size(), QSize(480, 270));
        QVERIFY(flash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(flash.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(flash.imgFlash->geometry(), QRect(0, 0, 480, 270));
        QVERIFY(flash.imgFlash->hasScaledContents());
        QVERIFY(!flash.imgFlash->pixmap().isNull()); // the picture beside the program
        // The same version as the About dialog's.
        TAboutForm about;
        QCOMPARE(flash.lblVersion->text(), VtFlashVersionText(about.lblVersion->text(), IsPortableMode()));
        // The comparison above would also pass if both sides had dropped an unreadable version, so
        // this checks that the About text really is in the label.
        QVERIFY(flash.lblVersion->text().contains(about.lblVersion->text()));
        QVERIFY(flash.lblVersion->alignment() & Qt::AlignRight);
        QCOMPARE(flash.Timer1->interval(), 50);
        QVERIFY(flash.Timer1->isActive());
        QCOMPARE(flash.BlendValue(), 100);
        QCOMPARE(flash.Times(), 0);
        QCOMPARE(flash.AlphaBlendValue(), 100);
        QVERIFY(!flash.isVisible()); // shown by the program, not by itself
    }

    // After a number of timer ticks: the time counted, the next alpha, the
    // alpha shown and whether the splash has closed.
    void fade_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("blend");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("closed");
        QTest::newRow("first tick") << 1 << 50 << 110 << 100 << false;
        QTest::newRow("second tick") << 2 << 100 << 120 << 110 << false;
        QTest::newRow("fifteenth tick") << 15 << 750 << 250 << 240 << false;
        QTest::newRow("stays at 240") << 16 << 800 << 250 << 240 << false;
        QTest::newRow("twentieth tick") << 20 << 1000 << 250 << 240 << false;
        QTest::newRow("closes at the twenty-first") << 21 << 1050 << 250 << 240 << true;
    }
    void fade()
    {
        QFETCH(int, ticks);
        QFETCH(int, times);
        QFETCH(int, blend);
        QFETCH(int, alpha);
        QFETCH(bool, closed);
        // A guarded pointer, because the closing row frees the form and the test must see that
        // without touching freed memory.
        QPointer<TFlashForm> flash = new TFlashForm(QString());
        flash->Timer1->stop(); // ticked by hand
        flash->show();
        for (int i = 0; i < ticks; ++i)
            flash->Timer1Timer();
        QCOMPARE(flash->Times(), times);
        QCOMPARE(flash->BlendValue(), blend);
        QCOMPARE(flash->AlphaBlendValue(), alpha);
        QCOMPARE(flash->isVisible(), !closed);
        QCOMPARE(flash->Timer1->isActive(), false);
        if (closed) {
            // Closing frees the form and clears the splash global.
            QTRY_VERIFY(flash.isNull());
            QCOMPARE(FlashForm(), nullptr);
        } else {
            // A splash that has not closed must be deleted here, or it would outlive its row.
            delete flash.data();
        }
    }

    // The timer closes the splash by itself, shown or not.
    void closesByItself()
    {
        QPointer<TFlashForm> flash = new TFlashForm(QStringLiteral("/T"));
        // Twenty-one ticks of 50 ms take about one second; the wait ends as soon as the form is
        // gone, and the limit only bounds a failure.
        QTRY_VERIFY_WITH_TIMEOUT(flash.isNull(), 30000);
        QCOMPARE(FlashForm(), nullptr);
        QVERIFY(VtProgramObject());
    }

    // One to four numeric parts are not all tried, but two and four pass unchanged. Five parts, a
    // word or nothing leave the number out while the caption stays, and the portable suffix is
    // added even then.
    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("text");
        QTest::newRow("version") << QStringLiteral("0.1") << false << QStringLiteral("版本：0.1");
        QTest::newRow("portable") << QStringLiteral("3.5") << true << QStringLiteral("版本：3.5 绿色版");
        QTest::newRow("four parts") << QStringLiteral("0.1.0.0") << false << QStringLiteral("版本：0.1.0.0");
        QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5") << false << QStringLiteral("版本：");
        QTest::newRow("no version") << QStringLiteral("unknown") << false << QStringLiteral("版本：");
        QTest::newRow("no version, portable") << QString() << true << QStringLiteral("版本： 绿色版");
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(bool, portable);
        QFETCH(QString, text);
        QCOMPARE(VtFlashVersionText(version, portable), text);
    }
};

VT_TEST_CLASS(TestFlashForm)
#include "tst_flashform.moc"
