// The wizards of accounts that hold things rather than money, on the
// two-year fixture book: valuables with the loan that bought them.
#include "AcctWizValuableFrm.h"
#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtError.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtTest.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vtmanagetest;

class TestValuableWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/v%1.vtb").arg(++m_n));
    }
    void cleanup()
    {
        TVtHintBalloonControl::CloseHintBalloons();
        m_book.reset();
    }

    void loanPickerOffersLoansOnly()
    {
        QStringList offered;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizValuableForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstloan"));
            offered = Offered(w->vclassetdebtid);
        });
        QStringList added;
        ShowAddAccountWizard(added, 44);
        QCOMPARE(offered, QStringList{QStringLiteral("房贷")});
    }

    // first radio or not, whether 房贷 is picked -> the error shown, the link
    void loanLink_data()
    {
        QTest::addColumn<bool>("withDebt");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("linked");
        QTest::newRow("bought on the loan") << true << true << "" << true;
        QTest::newRow("no loan, picker still shows one") << false << true << "" << false;
        QTest::newRow("no loan, nothing picked") << false << false << "" << false;
        QTest::newRow("loan said but not picked") << true << false << "请选择负债账户！" << false;
    }
    void loanLink()
    {
        QFETCH(bool, withDebt);
        QFETCH(bool, pick);
        QFETCH(QString, error);
        QFETCH(bool, linked);
        TGlobalObject *g = m_book->Global();
        const int loan = vttest::FixtureAcctID(QStringLiteral("房贷"));
        const int records = NullToInt(g->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        QStringList shown;
        QStringList summary;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizValuableForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("新房"));
            Type(w->edtdetail, QStringLiteral("学区房"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstloan"));
            if (pick)
                QVERIFY(PickRecord(w->vclassetdebtid, loan));
            (withDebt ? w->vclradiorelatedebt : w->vclradionodebt)->click();
            Next(w);
            shown = w->ShownErrors();
            if (!error.isEmpty()) {
                QCOMPARE(Page(w), QStringLiteral("tstloan"));
                return;
            }
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            summary = w->memofinish->toPlainText().split(QLatin1Char('\n'));
            Next(w);
        });
        QStringList added;
        try {
            ShowAddAccountWizard(added, 44);
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QCOMPARE(shown, error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), records);
        if (!error.isEmpty()) {
            QVERIFY(added.isEmpty());
            return;
        }
        QCOMPARE(summary, (QStringList{QStringLiteral("账户名称：新房"), QStringLiteral("币    种：人民币"),
                                       QStringLiteral("所 有 人："), QStringLiteral("说    明：学区房"),
                                       QStringLiteral("债务账户：") + (pick ? QStringLiteral("房贷") : QString())}));
        QCOMPARE(added.size(), 1);
        TAcctBasicItem *acct = AcctList(*g)->FindItemID(added.first().toInt());
        QVERIFY(acct);
        QCOMPARE(acct->AcctType(), 44);
        QCOMPARE(acct->Comment(), QStringLiteral("学区房"));
        QCOMPARE(acct->RelateAcct(), linked ? loan : 0);
        const int stored = NullToInt(
            g->SqlOneValue(QStringLiteral("SELECT RelateAcct FROM AcctBasic WHERE AcctID=:A"), QVariantList{acct->ID()}));
        QCOMPARE(stored, linked ? loan : 0);
    }

    void emptyNameRefused()
    {
        QStringList shown;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, QString());
            Next(w);
            shown = w->ShownErrors();
            QCOMPARE(Page(w), QStringLiteral("tstbaseinfo"));
        });
        QStringList added;
        ShowAddAccountWizard(added, 44);
        QCOMPARE(shown, QStringList{QStringLiteral("请输入账户名称！")});
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestValuableWizard)

#include "tst_acctwizasset.moc"
