// A list page the page host keeps: left by 后退 or hidden with the window on
// its way to the tray, then shown again, the row the user clicks is the row
// 修改 and 删除 act on (their commands, or Enter and Delete on the grid);
// after a delete nothing is acted on that the user cannot see highlighted,
// and the question names the record.
#include "VtTest.h"

#include "ShellTestKit.h"

#include "BaseGridPageUnit.h"
#include "TransactFrm.h"
#include "VtBook.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRelation.h"
#include "VtStartUp.h"
#include "VtUiServices.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScopeGuard>

using namespace vtshelltest;

namespace {

enum class TLeave { Back, Tray };

} // namespace

Q_DECLARE_METATYPE(TLeave)

namespace {

// Clicks the row as a user does, on a cell that shows text.
void ClickRow(VtGrid *AGrid, int ARow)
{
    QTableWidgetItem *item = AGrid->CellItem(3, ARow);
    AGrid->scrollToItem(item);
    QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->visualItemRect(item).center());
}

int RowTranID(const VtGrid *AGrid, int ARow)
{
    return AGrid->Cells(0, ARow).trimmed().toInt();
}

int Stored(int ATranID)
{
    return NullToInt(VtRequireGlobal().SqlOneValue(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:T"),
                                                   QVariantList{ATranID}));
}

int StoredRecords()
{
    return NullToInt(VtRequireGlobal().SqlOneValue(QStringLiteral("SELECT count(*) FROM TranRecord")));
}

QAction *Command(QWidget *APage, const char *AName)
{
    auto *action = APage->findChild<QAction *>(QString::fromLatin1(AName));
    if (!action)
        qWarning("no command %s", AName);
    return action;
}

} // namespace

class TestKeptPageRows : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;
    QString m_fixture;

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        if (!m_skip.isEmpty())
            return;
        VtRegisterProgramClasses();
        QDir().mkpath(m_home.Path() + QStringLiteral("/work"));
        m_fixture = m_home.Path() + QStringLiteral("/work/fixture.vtb");
        vttest::MakeFixtureBook(m_fixture);
    }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
    }

    void commandsFollowTheRowClickedAfterReturning_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<TLeave>("leave");
        QTest::addColumn<bool>("keys"); // 修改 and 删除 by Enter and Delete on the grid
        for (const char *page : {"journal", "book", "register"}) {
            for (const bool keys : {false, true}) {
                const QString by = keys ? QStringLiteral(", keys") : QString();
                QTest::newRow(qPrintable(QStringLiteral("%1, back%2").arg(QLatin1String(page), by)))
                    << QString::fromLatin1(page) << TLeave::Back << keys;
                QTest::newRow(qPrintable(QStringLiteral("%1, tray%2").arg(QLatin1String(page), by)))
                    << QString::fromLatin1(page) << TLeave::Tray << keys;
            }
        }
    }
    void commandsFollowTheRowClickedAfterReturning()
    {
        QFETCH(QString, page);
        QFETCH(TLeave, leave);
        QFETCH(bool, keys);
        const QString path = m_home.Path() + QStringLiteral("/work/kept.vtb");
        QFile::remove(path);
        QVERIFY(QFile::copy(m_fixture, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Within the fixture's last year, so the pages' "this year" lists it.
        TDateTime::PinNow(TDateTime::Encode(2014, 12, 20, 9, 30));
        const auto unpin = qScopeGuard([] { TDateTime::PinNow(std::nullopt); });
        auto program = std::make_unique<TVtProgram>();
        SetVtProgramObject(program.get());
        const auto unsetProgram = qScopeGuard([] { SetVtProgramObject(nullptr); });
        TVtBook book;
        QVERIFY(book.OpenBook(path));
        const auto close = qScopeGuard([&book] { book.CloseBook(false); });

        TRecordingMessages messages;
        // Every transaction dialog opened is noted by its record and cancelled.
        QList<int> opened;
        TRunnerScope runner([&opened](QDialog &dialog) {
            if (auto *form = qobject_cast<TTransactForm *>(&dialog))
                opened << (form->TempObject() ? form->TempObject()->TranID() : -1);
            return int(mrCancel);
        });
        TVtPageDisplay host;
        host.resize(1200, 800);
        SetVtMainPageDisplay(&host);
        const auto unsetHost = qScopeGuard([] { SetVtMainPageDisplay(nullptr); });
        VtFillPageTable(host.ALLFormList());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        const char *update = "atUpdaterecord";
        const char *remove = "atdelrecord";
        if (page == QLatin1String("journal")) {
            QVERIFY(host.AddFormEx(ptWasteBookPage, 0, QString(), QString()));
        } else if (page == QLatin1String("book")) {
            QVERIFY(host.AddFormEx(ptSpendBookPage, 0, QString(), QString()));
        } else {
            const int cash = vttest::FixtureAcctID(QStringLiteral("现金"));
            QVERIFY(host.AddFormEx(GetAcctPageTag(cash), cash, QString(), QString()));
            update = "atupdaterecord";
            remove = "atdeleterecord";
        }
        auto *kept = qobject_cast<TBaseGridPage *>(host.ActiveForm());
        QVERIFY(kept);
        VtGrid *grid = kept->GridMaster;
        QVERIFY2(grid->RowCount() > 8, qPrintable(QString::number(grid->RowCount())));
        ClickRow(grid, 3);

        if (leave == TLeave::Back) {
            QVERIFY(host.AddFormEx(ptInexCategoryPage, 0, QString(), QString()));
            QVERIFY(host.ActiveForm() != kept);
            host.SelectNextForm(false);
        } else {
            host.hide();
            QCoreApplication::processEvents();
            host.show();
            // Made active, as the window coming back from the tray is (the
            // offscreen platform does not tell the widgets by itself).
            QApplication::setActiveWindow(&host);
            QVERIFY(QTest::qWaitForWindowActive(&host));
        }
        QCOMPARE(host.ActiveForm(), kept);
        QVERIFY(grid->RowCount() > 8);

        // Another row than before leaving: 修改, a double click and 删除 take it.
        const int row = 6;
        const int picked = RowTranID(grid, row);
        QVERIFY(picked > 0);
        QVERIFY(picked != RowTranID(grid, 3));
        ClickRow(grid, row);
        QCOMPARE(grid->Row(), row);
        const auto edit = [&] {
            if (keys)
                QTest::keyClick(grid, Qt::Key_Return);
            else
                Command(kept, update)->trigger();
        };
        const auto erase = [&] {
            if (keys)
                QTest::keyClick(grid, Qt::Key_Delete);
            else
                Command(kept, remove)->trigger();
        };
        if (keys)
            QCOMPARE(QApplication::focusWidget(), grid);
        edit();
        QCOMPARE(opened, QList<int>{picked});
        // A double click (and a click on the row already picked) opens it too.
        opened.clear();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->CellItem(3, row)).center());
        QVERIFY(!opened.isEmpty());
        QCOMPARE(QSet<int>(opened.cbegin(), opened.cend()), QSet<int>{picked});

        const QString date = grid->Cells(3, row).left(10);
        const int records = StoredRecords();
        messages.answers << mrYes;
        erase();
        QCOMPARE(messages.messages.size(), 1);
        // The question names the record the user is about to lose.
        const QString question = messages.messages.constFirst();
        QVERIFY2(question.startsWith(QStringLiteral("确实要删除这笔记录吗？")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("日期：") + date), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("账户：")), qPrintable(question));
        QCOMPARE(Stored(picked), 0);
        QCOMPARE(StoredRecords(), records - 1);

        // A second 删除 at once takes the row now highlighted, or nothing
        // while none is; never a record the user does not see picked.
        messages.messages.clear();
        const int highlighted = grid->Row() > 0 ? RowTranID(grid, grid->Row()) : 0;
        messages.answers << mrYes;
        erase();
        if (highlighted > 0) {
            QCOMPARE(Stored(highlighted), 0);
            QCOMPARE(StoredRecords(), records - 2);
        } else {
            QCOMPARE(messages.messages, QStringList());
            QCOMPARE(StoredRecords(), records - 1);
        }
        // And 修改 opens nothing, or the highlighted row.
        opened.clear();
        edit();
        const int nowHighlighted = grid->Row() > 0 ? RowTranID(grid, grid->Row()) : 0;
        QCOMPARE(opened, nowHighlighted > 0 ? QList<int>{nowHighlighted} : QList<int>());
    }
};

VT_TEST_CLASS(TestKeptPageRows)
#include "tst_keptpagerows.moc"
