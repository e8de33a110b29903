// The program's settings file holds the book key and the recent books: it
// is made its owner's alone before anything is written to it, and the
// settings writer keeps that mode when it replaces the file.
#include "VtSettings.h"
#include "VtTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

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
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Security/BookKey"), QStringLiteral("changed"));
        }
        QCOMPARE(Others(file), QFileDevice::Permissions());
        QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Security/BookKey")).toString(), QStringLiteral("changed"));
        QCOMPARE(settings.value(QStringLiteral("Old/Key")).toString(), existing ? QStringLiteral("kept") : QString());
    }
};

VT_TEST_CLASS(TestSettingsFile)
#include "tst_settingsfile.moc"
