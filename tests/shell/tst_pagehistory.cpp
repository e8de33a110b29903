// Back and forward in the page host over a register whose account was
// deleted while the page waited in the history: the page is passed over,
// never shown again with the deleted account's rows and balances, and
// nothing is said of an account that is not there.
#include "VtTest.h"

#include "ShellTestKit.h"

#include "CommPageUnit.h"
#include "VtAccount.h"
#include "VtBook.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtRelation.h"
#include "VtStartUp.h"
#include "VtUiServices.h"

#include <QFile>

using namespace vtshelltest;

class TestPageHistory : public QObject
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

    // One account of every register kind of the fixture.
    void registerOfADeletedAccountIsPassedOver_data()
    {
        QTest::addColumn<QString>("account");
        for (const char *name : {"现金", "工资卡", "购物卡", "证券资金", "信用卡", "外汇", "股票", "基金", "债券", "黄金",
                                 "美元理财", "其它投资", "房贷", "应收公司A", "定期存单1", "寿险保单", "钢琴"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void registerOfADeletedAccountIsPassedOver()
    {
        QFETCH(QString, account);
        const QString path = m_home.Path() + QStringLiteral("/work/history.vtb");
        QFile::remove(path);
        QVERIFY(QFile::copy(m_fixture, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TDateTime::PinNow(TDateTime::Encode(2015, 1, 15, 9, 30));
        auto program = std::make_unique<TVtProgram>();
        SetVtProgramObject(program.get());
        TVtBook book;
        QVERIFY(book.OpenBook(path));
        {
            TRecordingMessages messages;
            TRunnerScope cancel([](QDialog &) { return int(mrCancel); });
            TVtPageDisplay host;
            host.resize(1200, 800);
            SetVtMainPageDisplay(&host);
            VtFillPageTable(host.ALLFormList());
            TGlobalObject &global = VtRequireGlobal();
            const int id = vttest::FixtureAcctID(account);
            QVERIFY(host.AddFormEx(ptAcctGridListPage, 0, QString(), QString()));
            QWidget *list = host.ActiveForm();
            QVERIFY(host.AddFormEx(GetAcctPageTag(id), id, QString(), QString()));
            QVERIFY(host.ActiveForm() != list);
            QVERIFY(host.AddFormEx(ptInexCategoryPage, 0, QString(), QString()));
            QWidget *categories = host.ActiveForm();
            // Deleted as the account list deletes it, while its register
            // waits in the history.
            TAccount *accounts = AcctList(global);
            TAcctBasicItem *item = accounts->FindItemID(id);
            VtInTrans(global, QStringLiteral("test"), QStringLiteral("delete"), [&] { item->Delete(); });
            accounts->DeleteByID(id);
            host.SelectNextForm(false);
            QCOMPARE(host.ActiveForm(), list);
            host.SelectNextForm(true);
            QCOMPARE(host.ActiveForm(), categories);
            QCOMPARE(messages.messages, QStringList());
            SetVtMainPageDisplay(nullptr);
        }
        book.CloseBook(false);
        SetVtProgramObject(nullptr);
        TDateTime::PinNow(std::nullopt);
    }
};

VT_TEST_CLASS(TestPageHistory)
#include "tst_pagehistory.moc"
