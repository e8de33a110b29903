/*
 * Checks a list of recently used file paths, both in memory and as the "MRU" section of an ini
 * file. Cases build a list through Add and compare Items or Caption, or pass an ini text through
 * LoadFromFile and SaveToFile in a temporary folder. Each test function makes its own list, so the
 * tests can run in any order. A _data function fills the table whose rows Qt Test then feeds one
 * by one to the function of the same name, and the QFETCH names there must match the column names.
 */
#include "VtTest.h"

#include "VtError.h"
#include "VtIniFile.h"
#include "VtMruList.h"

#include <QFile>
#include <QTemporaryDir>

class TestMruList : public QObject
{
    Q_OBJECT
private slots:
    // adds: the paths added in order; items: the list afterwards, newest
    // first.
    void add_data()
    {
        QTest::addColumn<QStringList>("adds");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("newest on top") << QStringList{"/b/1.vtb", "/b/2.vtb", "/b/3.vtb"}
                                       << QStringList{"/b/3.vtb", "/b/2.vtb", "/b/1.vtb"};
        QTest::newRow("a listed path moves to the top without a copy")
            << QStringList{"/b/1.vtb", "/b/2.vtb", "/b/3.vtb", "/b/1.vtb"}
            << QStringList{"/b/1.vtb", "/b/3.vtb", "/b/2.vtb"};
        // The surviving entry takes the spelling added last: "/B/BOOK.VTB" replaces "/b/Book.vtb"
        // and moves to the top.
        QTest::newRow("the same path in other letter case is the same entry")
            << QStringList{"/b/Book.vtb", "/b/2.vtb", "/B/BOOK.VTB"} << QStringList{"/B/BOOK.VTB", "/b/2.vtb"};
        // Seven different paths go in, so the two added first, /1.vtb and /2.vtb, fall off the
        // end.
        QTest::newRow("five at most, the oldest goes")
            << QStringList{"/1.vtb", "/2.vtb", "/3.vtb", "/4.vtb", "/5.vtb", "/6.vtb", "/7.vtb"}
            << QStringList{"/7.vtb", "/6.vtb", "/5.vtb", "/4.vtb", "/3.vtb"};
        // Six adds but only five different paths, because /1.VTB matches /1.vtb.
        QTest::newRow("moving the oldest of five up keeps all five")
            << QStringList{"/1.vtb", "/2.vtb", "/3.vtb", "/4.vtb", "/5.vtb", "/1.VTB"}
            << QStringList{"/1.VTB", "/5.vtb", "/4.vtb", "/3.vtb", "/2.vtb"};
        QTest::newRow("an empty path is not listed") << QStringList{"/1.vtb", "", "/2.vtb"}
                                                     << QStringList{"/2.vtb", "/1.vtb"};
        QTest::newRow("Chinese names compare as they are") << QStringList{"/家/账本.vtb", "/家/账本2.vtb", "/家/账本.vtb"}
                                                           << QStringList{"/家/账本.vtb", "/家/账本2.vtb"};
    }
    void add()
    {
        QFETCH(QStringList, adds);
        QFETCH(QStringList, items);
        TVtMruList list;
        for (const QString &path : std::as_const(adds))
            list.Add(path);
        QCOMPARE(list.Items(), items);
        QVERIFY(list.Count() <= TVtMruList::MaxCount);
    }

    void captions_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        // The second path is added last and so ends on top: index 0 is A&B and index 1 is 账本.
        const QStringList two{"/home/u/账本.vtb", "/home/u/A&B.vtb"};
        // A caption is "&", the index plus one, a blank, and the file name without folder and
        // suffix. An ampersand in the name is doubled, since Qt menus take a single one as the
        // mark of a shortcut letter.
        QTest::newRow("first") << two << 0 << QStringLiteral("&1 A&&B");
        QTest::newRow("second") << two << 1 << QStringLiteral("&2 账本");
        // Only the last suffix is cut, so "家.2024.vtb" keeps its ".2024".
        QTest::newRow("dotted name") << QStringList{"/home/u/家.2024.vtb"} << 0 << QStringLiteral("&1 家.2024");
        // Two entries have the indexes 0 and 1, so 2 is the first one past the end. A bad index
        // gives an empty caption, not an error.
        QTest::newRow("out of range") << two << 2 << QString();
        QTest::newRow("negative") << two << -1 << QString();
    }
    void captions()
    {
        QFETCH(QStringList, items);
        QFETCH(int, index);
        QFETCH(QString, caption);
        TVtMruList list;
        for (const QString &path : std::as_const(items))
            list.Add(path);
        QCOMPARE(list.Caption(index), caption);
    }

    // The file's "MRU" section as written by hand, and the list read from it.
    void load_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // Key 1 is the newest entry. Add puts the latest path on top, so a loader that simply
        // added keys 1 to 3 in turn would reverse the list.
        QTest::newRow("key 1 on top") << QStringLiteral("[MRU]\n1=/a.vtb\n2=/b.vtb\n3=/c.vtb\n")
                                      << QStringList{"/a.vtb", "/b.vtb", "/c.vtb"};
        QTest::newRow("order of the keys in the file does not matter")
            << QStringLiteral("[MRU]\n3=/c.vtb\n1=/a.vtb\n2=/b.vtb\n") << QStringList{"/a.vtb", "/b.vtb", "/c.vtb"};
        // Key 2 is empty and key 3 is absent, yet key 4 is still read: a gap does not end the
        // reading.
        QTest::newRow("gaps and empty values are skipped")
            << QStringLiteral("[MRU]\n1=/a.vtb\n2=\n4=/d.vtb\n") << QStringList{"/a.vtb", "/d.vtb"};
        QTest::newRow("keys past five are not read")
            << QStringLiteral("[MRU]\n1=/a.vtb\n6=/f.vtb\n") << QStringList{"/a.vtb"};
        // The lower key wins here and keeps its spelling, while with Add the later spelling wins.
        QTest::newRow("a case duplicate in the file counts once")
            << QStringLiteral("[MRU]\n1=/Book.vtb\n2=/book.vtb\n") << QStringList{"/Book.vtb"};
        QTest::newRow("other sections are not read")
            << QStringLiteral("[Other]\n1=/x.vtb\n[MRU]\n1=/家/账本.vtb\n") << QStringList{"/家/账本.vtb"};
        QTest::newRow("no section") << QStringLiteral("[Other]\n1=/x.vtb\n") << QStringList{};
    }
    void load()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(QStringLiteral("quvelmru.dat"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Closing writes out the buffered text; LoadFromFile opens the file by name and could
        // otherwise find it empty.
        file.close();
        TVtMruList list;
        // This entry is in no expected list, so it shows that loading replaces the entries instead
        // of adding to them.
        list.Add(QStringLiteral("/before.vtb"));
        list.LoadFromFile(fileName);
        QCOMPARE(list.Items(), items);
    }

    void missingFileGivesAnEmptyList()
    {
        QTemporaryDir dir;
        TVtMruList list;
        list.Add(QStringLiteral("/before.vtb"));
        list.LoadFromFile(dir.filePath(QStringLiteral("quvelmru.dat")));
        QCOMPARE(list.Count(), 0);
    }

    // Saving writes the keys of the entries, deletes the keys beyond them and
    // leaves the rest of the file alone; the text is UTF-8.
    void saveDeletesKeysWithoutEntry()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(QStringLiteral("quvelmru.dat"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Five keys stand in the file while the list below has two entries, so keys 1 and 2 are
        // overwritten and 3 to 5 must go.
        file.write("[Keep]\nx=1\n[MRU]\n1=/1.vtb\n2=/2.vtb\n3=/3.vtb\n4=/4.vtb\n5=/5.vtb\n");
        file.close();

        TVtMruList list;
        list.Add(QStringLiteral("/家/账本.vtb"));
        list.Add(QStringLiteral("/2.vtb"));
        list.SaveToFile(fileName);

        const TVtIniFile ini(fileName);
        QCOMPARE(ini.ReadSection(QStringLiteral("MRU")), (QStringList{"1", "2"}));
        QCOMPARE(ini.ReadString(QStringLiteral("MRU"), QStringLiteral("1"), QString()), QStringLiteral("/2.vtb"));
        QCOMPARE(ini.ReadString(QStringLiteral("MRU"), QStringLiteral("2"), QString()), QStringLiteral("/家/账本.vtb"));
        QCOMPARE(ini.ReadString(QStringLiteral("Keep"), QStringLiteral("x"), QString()), QStringLiteral("1"));
        // The raw bytes are checked because reading back through the same ini class would also
        // succeed with another encoding used on both sides.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(QStringLiteral("账本").toUtf8()));

        TVtMruList back;
        back.LoadFromFile(fileName);
        QCOMPARE(back.Items(), list.Items());
    }

    void saveCreatesTheFile()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("quvelmru.dat"));
        TVtMruList list;
        list.Add(QStringLiteral("/a.vtb"));
        list.SaveToFile(fileName);
        TVtMruList back;
        back.LoadFromFile(fileName);
        QCOMPARE(back.Items(), QStringList{"/a.vtb"});
    }

    void saveToAnUnwritablePlaceRaises()
    {
        QTemporaryDir dir;
        TVtMruList list;
        list.Add(QStringLiteral("/a.vtb"));
        // The folders above the file do not exist, and the failure must reach the caller as an
        // EVtError.
        QVERIFY_THROWS_EXCEPTION(EVtError, list.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/quvelmru.dat"))));
    }
};

VT_TEST_CLASS(TestMruList)
#include "tst_mru.moc"
