// The program's settings file holds the book key and the recent books: it
// is made its owner's alone before anything is written to it, and the
// settings writer keeps that mode when it replaces the file.
#include "VtSettings.h"
#include "VtTest.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

// Both tests check the file's mode twice: right after it is made private, and again after a writer
// has finished with it. The second check matters because a writer that replaces the file could
// bring back a default mode.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole class, since QtTest runs the tests and their rows on one object.
    // Paths must therefore differ from row to row.
    QTemporaryDir m_dir;

    // An empty result means that neither group nor others can read or write. A file of mode 0644
    // gives ReadGroup and ReadOther; owner and execute bits are masked out.
    static QFileDevice::Permissions Others(const QString &file)
    {
        return QFile::permissions(file)
               & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    }

private slots:
    void ownersAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file in a new folder") << false;
        QTest::newRow("file others could read") << true;
    }
    void ownersAlone()
    {
        QFETCH(bool, existing);
        // The flag becomes 0 or 1 in the path, so the new-file row gets 0/cfg, a folder that does
        // not exist yet.
        const QString file = m_dir.filePath(QStringLiteral("%1/cfg/Vantrel.conf").arg(existing));
        if (existing) {
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Old]\nKey=kept\n");
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ReadOther));
        }
        VtKeepSettingsPrivate(file);
        QVERIFY(QFile::exists(file));
        QCOMPARE(Others(file), QFileDevice::Permissions());
        {
            // The block ends the object before the mode is read, because QSettings may hold
            // changes back until its destructor.
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Security/BookKey"), QStringLiteral("changed"));
        }
        QCOMPARE(Others(file), QFileDevice::Permissions());
        QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Security/BookKey")).toString(), QStringLiteral("changed"));
        QCOMPARE(settings.value(QStringLiteral("Old/Key")).toString(), existing ? QStringLiteral("kept") : QString());
    }

    // Qt's file dialogs write the folders browsed to their own settings
    // file: made private at start-up, it stays so when a dialog writes it.
    void qtDialogHistoryIsPrivate()
    {
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // qgetenv gives an empty array for an unset and for an empty variable alike, so this flag
        // decides how to restore.
        const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QString config = m_dir.filePath(QStringLiteral("qtcfg"));
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        const QString file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        // Placed before the skip, because QSKIP and a failed check leave the function at once.
        auto restore = qScopeGuard([&] {
            if (hadConfig)
                qputenv("XDG_CONFIG_HOME", oldConfig);
            else
                qunsetenv("XDG_CONFIG_HOME");
        });
        if (!file.startsWith(config + QLatin1Char('/')))
            QSKIP("user settings were located before the folder was redirected; run this class on its own");
        VtKeepQtDialogSettingsPrivate();
        QVERIFY(QFile::exists(file));
        QCOMPARE(Others(file), QFileDevice::Permissions());
        {
            QFileDialog dialog;
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setDirectory(m_dir.path());
        } // its end writes the history
        QCOMPARE(Others(file), QFileDevice::Permissions());
        QSettings written(file, QSettings::IniFormat);
        // The group proves that the dialog did write, so the mode check above was not made on an
        // untouched file.
        QVERIFY(written.childGroups().contains(QStringLiteral("FileDialog")));
    }
};

VT_TEST_CLASS(TestSettingsFile)
#include "tst_settingsfile.moc"
