// The reference-data page base: its navigation panel opens every
// reference-data page by caption, and "联网更新" follows its hook.
#include "BaseFinanceInfoPageUnit.h"
#include "VtFormDisplay.h"
#include "VtManageTestKit.h"
#include "VtNavPanel.h"
#include "VtTBXControls.h"
#include "VtTest.h"
#include "VtUiServices.h"

#include <QAction>

using namespace vtmanagetest;

// RegisterAll runs once for the class, while init and cleanup run around every test function and
// every data row, so no navigation or focus change carries over. The tests drive the page through
// its labels and read the outcome from the host, which keeps the page and business tags last asked
// for.
class TestFinanceInfoBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        // The order matters: the page is given a raw pointer to the host, so the host is built
        // first and cleanup resets the page before it.
        m_book = std::make_unique<VtTestBook>();
        m_host = std::make_unique<TVtPageDisplay>();
        VtFillPageTable(m_host->ALLFormList());
        m_page = std::make_unique<TBaseFinanceInfoPage>();
        m_page->SetPageAdmin(m_host.get());
        m_page->resize(900, 700);
        m_page->show();
        m_page->activateWindow();
        // Keyboard focus needs an active window; without this wait the hasFocus check in
        // linkOpensItsPage could fail.
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    }
    void cleanup()
    {
        m_page.reset();
        m_host.reset();
        m_book.reset();
    }

    void linkOpensItsPage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("business");
        // The five company links share ptFICompanyPage and differ only in Business: 0 for
        // lblcombank, 1 for lblcomsecu, 2 for lblcomfund, 3 for lblcomintrust, 4 for lblcominsure.
        // Comparing the page alone would not tell them apart.
        const struct
        {
            const char *Link;
            TPageTag Page;
            int Business;
        } rows[] = {
            {"lblcurrency", ptCurrencyPage, 0},        {"lblcard", ptFIBankCardPage, 0},
            {"lblbankrate", ptFIBankRatePage, 0},      {"lblbankfianance", ptFinanceObjectPage, 0},
            {"lblsecurity", ptSecurityObjectPage, 0},  {"lblsecufee", ptFISecurityFeePage, 0},
            {"lblopenfund", ptOpenFundObjectPage, 0},  {"lblbond", ptBondObjectPage, 0},
            {"lblsecuright", ptFISecuRightPage, 0},    {"lblinsure", ptFIInsurePage, 0},
            {"lblintrust", ptFIIntrustPage, 0},        {"lblgold", ptGoldObjectPage, 0},
            {"lblotherinve", ptOtherInveObjectPage, 0}, {"lblcombank", ptFICompanyPage, 0},
            {"lblcomfund", ptFICompanyPage, 2},        {"lblcomsecu", ptFICompanyPage, 1},
            {"lblcominsure", ptFICompanyPage, 4},      {"lblcomintrust", ptFICompanyPage, 3},
            {"lbltax", ptFITaxPage, 0},
        };
        for (const auto &row : rows)
            QTest::newRow(row.Link) << QString::fromLatin1(row.Link) << int(row.Page) << row.Business;
    }
    // Clicked, and reached by Tab and Enter.
    void linkOpensItsPage()
    {
        QFETCH(QString, link);
        QFETCH(int, page);
        QFETCH(int, business);
        vttest::TRecordingMessages messages;
        TVtNavLabel *label = m_page->NavPanel->Link(link);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(m_host->AddedPageTag(), page);
        QCOMPARE(m_host->AddedBusinessTag(), business);

        // A fresh host for the keyboard half: the first one already holds the expected tags from
        // the click, so Enter doing nothing would go unnoticed there.
        TVtPageDisplay second;
        VtFillPageTable(second.ALLFormList());
        m_page->SetPageAdmin(&second);
        m_page->activateWindow();
        label->setFocus();
        QVERIFY(label->hasFocus());
        QTest::keyClick(label, Qt::Key_Return);
        QCOMPARE(second.AddedPageTag(), page);
        QCOMPARE(second.AddedBusinessTag(), business);
        // Puts the page back on the fixture's host before the local one goes out of scope.
        m_page->SetPageAdmin(m_host.get());
    }

    void captionComparedExactly_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("business");
        // A page and business of -1 mark a caption that must open nothing.
        QTest::newRow("insurance without blank") << QStringLiteral("保险产品") << int(ptFIInsurePage) << 0;
        QTest::newRow("securities company") << QStringLiteral("证券公司") << int(ptFICompanyPage) << 1;
        QTest::newRow("trust company") << QStringLiteral("信托公司") << int(ptFICompanyPage) << 3;
        QTest::newRow("untrimmed caption") << QStringLiteral("保险产品 ") << -1 << -1;
        QTest::newRow("part of a caption") << QStringLiteral("货币") << -1 << -1;
        QTest::newRow("empty") << QString() << -1 << -1;
    }
    void captionComparedExactly()
    {
        QFETCH(QString, caption);
        QFETCH(int, page);
        QFETCH(int, business);
        vttest::TRecordingMessages messages;
        // A navigation first, so "nothing opened" shows as the earlier values.
        m_page->OpenInfoPage(QStringLiteral("贵金属"));
        m_page->OpenInfoPage(caption);
        // For a -1 row the tags must still be those of 贵金属: "保险产品 " with its trailing blank
        // expects ptGoldObjectPage and 0, not the insurance page.
        QCOMPARE(m_host->AddedPageTag(), page < 0 ? int(ptGoldObjectPage) : page);
        QCOMPARE(m_host->AddedBusinessTag(), business < 0 ? 0 : business);
    }

    void hoverMarksTheLink()
    {
        TVtNavLabel *label = m_page->NavPanel->Link(QStringLiteral("lblinsure"));
        QCOMPARE(label->ImageIndex(), -1);
        // The events are sent straight to the label, so the test does not depend on where the real
        // pointer is; sendEvent returns after delivery, so the image can be checked at once.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(label, &enter);
        QCOMPARE(label->ImageIndex(), int(TVtNavPanel::HoverMark));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(label, &leave);
        QCOMPARE(label->ImageIndex(), -1);
    }

    void updateLinkFollowsItsHook()
    {
        // The hook lives outside the page and outlasts cleanup, so the earlier one is kept and put
        // back at the end.
        const TVtInfoUpdateDlg previous = SetVtInfoUpdateDlg(nullptr);
        m_page->ActivatePage();
        QVERIFY(!m_page->atnetupdate->isEnabled());
        QVERIFY(!m_page->lblnetupdate->isEnabled());
        // With no hook set, a click on the disabled label has to pass without effect.
        QTest::mouseClick(m_page->lblnetupdate, Qt::LeftButton);

        int opened = 0;
        // The hook refers to a local counter, so it must be replaced before this function returns.
        // ActivatePage follows each change of hook, ahead of the check of the enabled state.
        SetVtInfoUpdateDlg([&opened] { ++opened; });
        m_page->ActivatePage();
        QVERIFY(m_page->lblnetupdate->isEnabled());
        QTest::mouseClick(m_page->lblnetupdate, Qt::LeftButton);
        QCOMPARE(opened, 1);
        m_page->lblnetupdate->setFocus();
        QTest::keyClick(m_page->lblnetupdate, Qt::Key_Return);
        QCOMPARE(opened, 2);
        SetVtInfoUpdateDlg(previous);
    }

private:
    std::unique_ptr<VtTestBook> m_book;
    std::unique_ptr<TVtPageDisplay> m_host;
    std::unique_ptr<TBaseFinanceInfoPage> m_page;
};
VT_TEST_CLASS(TestFinanceInfoBase)

#include "tst_infopage.moc"
