// The currency page and its dialogs on the template book, whose only
// currency is the base currency 人民币.
#include "AddCurrencyFrm.h"
#include "CurrencyDlgFrm.h"
#include "CurrencyPageUnit.h"
#include "VtAlert.h"
#include "VtBusinessDlg.h"
#include "VtCalcEdit.h"
#include "VtChart.h"
#include "VtDateEdit.h"
#include "VtGrid.h"
#include "VtManageTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectSecurity.h"

#include <QChartView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

using namespace vtmanagetest;

namespace {

// These are currency IDs from InfoCurrency. Once a currency is added, the same number is its
// ObjeID in ObjeCurrency and ObjeList, so one constant serves for the list, the dialogs and the
// queries.
constexpr int kCNY = 50000001;
constexpr int kUSD = 50000002;
constexpr int kHKD = 50000003;
constexpr int kEUR = 50000004;
constexpr int kXXX = 50000099;

// Answers every question with the given button and records the texts.
class TCurrencyQuestions : public vttest::TRecordingMessages
{
public:
    // AAnswer is a modal result such as mrYes or mrNo, not a button flag.
    explicit TCurrencyQuestions(int AAnswer) : m_answer(AAnswer) {}
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int a, int b, int c,
                              const QString &d) override
    {
        // The base call keeps the text and its result is dropped. A box without a Yes button gets
        // mrOk whatever m_answer is, so a plain notice such as "already in use" is simply
        // dismissed even when the test is set to answer mrYes.
        vttest::TRecordingMessages::ShowMessageDlgPosHelp(message, type, buttons, a, b, c, d);
        return buttons.testFlag(mbYes) ? m_answer : int(mrOk);
    }

private:
    int m_answer;
};

// Gives an empty string when no balloon is up, so comparing the result with QString() is the test
// for "accepted without complaint".
QString Balloon(TModalForm &dialog)
{
    return dialog.ErrorBalloon() ? dialog.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
}

// Replaces a number edit's text by typing.
void Retype(QLineEdit *edit, const QString &text)
{
    // Goes through key events rather than setText, so the edit's own key handling takes part. The
    // old text has to be selected first, or Delete would remove one character at most and the new
    // digits would join the old ones.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Adds a currency through the add dialog as a user does: its row picked,
// the rate and date typed, OK pressed. The balloon shown, empty when none.
QString AddByDialog(const QString &code, const QString &rate, const QString &date = QString())
{
    // The script is set up before AddCurrencyDlg is called, because the dialog is worked from
    // inside that call. The balloon text is carried out through the captured variable.
    QString balloon;
    TDialogScript script([&](QDialog &d) {
        // The cast is unchecked: it holds only while the dialog that opens under this script is
        // the add dialog.
        auto &dialog = static_cast<TAddCurrencyForm &>(d);
        // Row 0 is the header. If no row carries the code, the selection stays as the dialog
        // opened with it.
        for (int r = 1; r < dialog.GridMaster->RowCount(); ++r)
            if (dialog.GridMaster->Cells(TAddCurrencyForm::colCode, r) == code)
                dialog.GridMaster->SelectRow(r);
        // Without a date the dialog keeps the one it opened with. The parse result is dereferenced
        // directly, so a date passed in must be valid SQL text.
        if (!date.isEmpty())
            dialog.cdepricedate->SetDate(*TDateTime::FromSqlText(date));
        Retype(dialog.cceprice, rate);
        dialog.OkButton()->click();
        // Read inside the script, while the dialog certainly still exists.
        balloon = Balloon(dialog);
    }, true);
    // The return value is dropped; callers tell success by the empty balloon.
    AddCurrencyDlg();
    return balloon;
}

// A page that lets the test see its row hooks.
class TProbeCurrencyPage : public TCurrencyPage
{
public:
    using TCurrencyPage::DoAfterFirstClick;
    // Takes a currency ID, unlike the grid's SelectRow, which takes a row index. The row hook is
    // then run by hand, as a click on the name column would do, so that buttons and tabs can be
    // checked straight after.
    void Select(int AID)
    {
        SelectRow(AID);
        DoAfterFirstClick(colName);
    }
};

// Returns the first value of the query as a number, with null read as 0. Without parameters an
// invalid QVariant is passed instead of an empty list. A call such as Count(global, sql, {kUSD})
// builds a list of one bound value.
int Count(TGlobalObject &global, const QString &sql, const QVariantList &params = {})
{
    return NullToInt(global.SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params)));
}

} // namespace

// The tests work the real dialogs and page through scripts, then compare up to three places that
// must agree: the loaded lists, the tables and the grid. A failing QCOMPARE inside a script or
// helper returns from that function alone; the test is marked failed but its body goes on.
class TestCurrency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    // Qt Test runs this before each test function and before each data row, so a currency added
    // for one row is absent again in the next.
    void init() { m_book = std::make_unique<VtTestBook>(); }
    void cleanup() { m_book.reset(); }

    void addListOffersWhatTheBookLacks()
    {
        QStringList offered;
        // The script appends to offered and presses no button, so nothing is added by this visit.
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TAddCurrencyForm &>(d);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("增加货币"));
            for (int r = 1; r < dialog.GridMaster->RowCount(); ++r)
                offered << dialog.GridMaster->Cells(TAddCurrencyForm::colID, r);
        });
        QVERIFY(!AddCurrencyDlg());
        QStringList expected;
        // The expected IDs come from the table itself, without the base currency. The ORDER BY
        // matters: the two lists are compared element by element, so the dialog must offer its
        // rows in ID order too.
        TVtQueryPtr q = (*m_book)->OpenSql(QStringLiteral("SELECT CurrID FROM InfoCurrency WHERE CurrID<>:c ORDER BY CurrID"),
                                           QVariantList{kCNY});
        for (q->First(); !q->Eof(); q->Next())
            expected << QString::number(NullToInt(q->Fields(0).Value()));
        (*m_book)->CloseSql(q);
        QCOMPARE(offered, expected);
        QVERIFY(offered.contains(QString::number(kXXX)));

        // Once added, the custom currency is offered no more.
        QCOMPARE(AddByDialog(QStringLiteral("XXX"), QStringLiteral("1")), QString());
        // The first script is still in scope and appends again when the dialog reopens, so the IDs
        // from the first visit must go first or the size check below would count them twice.
        offered.clear();
        AddCurrencyDlg();
        QVERIFY(!offered.contains(QString::number(kXXX)));
        QCOMPARE(offered.size(), expected.size() - 1);
    }

    void addWritesTheCurrency_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("6.5") << QStringLiteral("6.5") << true << QString();
        QTest::newRow("rate 0") << QStringLiteral("0") << true << QStringLiteral("汇率必须大于0！");
        QTest::newRow("negative rate") << QStringLiteral("-1") << true << QStringLiteral("汇率必须大于0！");
        // The rate is a good one here, so the missing selection is the one thing left to refuse.
        QTest::newRow("no row picked") << QStringLiteral("6.5") << false << QStringLiteral("请选择要新增的货币！");
    }
    void addWritesTheCurrency()
    {
        QFETCH(QString, rate);
        QFETCH(bool, pick);
        QFETCH(QString, balloon);
        TGlobalObject &global = *m_book->Global();
        // The page is shown and filled before the currency exists, and the dialog is opened by the
        // page's own button. The grid checks at the end therefore also cover the page's refresh
        // after an add.
        TProbeCurrencyPage page;
        page.show();
        page.ActivatePage();
        QString shown;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TAddCurrencyForm &>(d);
            int row = -1;
            for (int r = 1; r < dialog.GridMaster->RowCount(); ++r)
                if (dialog.GridMaster->Cells(TAddCurrencyForm::colCode, r) == QStringLiteral("USD"))
                    row = r;
            // For the unpicked case the current cell is cleared explicitly, so the result does not
            // depend on which row the dialog has current when it opens.
            if (pick)
                dialog.GridMaster->SelectRow(row);
            else
                dialog.GridMaster->setCurrentCell(-1, -1);
            dialog.cdepricedate->SetDate(*TDateTime::FromSqlText(QStringLiteral("2014-06-01")));
            Retype(dialog.cceprice, rate);
            dialog.OkButton()->click();
            shown = Balloon(dialog);
        }, true);
        page.btnnew->click();
        QCOMPARE(shown, balloon);
        // An empty expected balloon means the add must succeed. The checks below are all derived
        // from this flag: a refused add must leave no trace in the list, the tables or the grid.
        const bool added = balloon.isEmpty();
        QCOMPARE(global.CurrencyList()->HasItemID(kUSD), added);
        // The trailing % lets a time of day follow the date in the column.
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM ObjeCurrency WHERE ObjeID=:a AND Price=6.5 "
                                              "AND PriceDate LIKE '2014-06-01%'"),
                       {kUSD}),
                 added ? 1 : 0);
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM ObjeList WHERE ObjeID=:a AND ObjeType=0"), {kUSD}),
                 added ? 1 : 0);
        // Price history is keyed by the currency's code, not by its ID. Adding a currency also
        // writes its first history entry.
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM HistCurrPrice WHERE StandardCode='USD' AND Price=6.5")),
                 added ? 1 : 0);
        // The grid holds the header and the base currency, 2 rows, and 3 after an add. The new
        // currency is then in row 3 - 1 = 2, the last one.
        const int row = page.GridMaster->RowCount() - 1;
        QCOMPARE(page.GridMaster->RowCount(), added ? 3 : 2);
        if (added) {
            QCOMPARE(page.GridMaster->Cells(TCurrencyPage::colID, row), QString::number(kUSD));
            QCOMPARE(page.GridMaster->Cells(TCurrencyPage::colName, row), QStringLiteral("美元"));
            QCOMPARE(page.GridMaster->Cells(TCurrencyPage::colPrice, row), QStringLiteral("6.5000"));
            QCOMPARE(page.GridMaster->Cells(TCurrencyPage::colDate, row), QStringLiteral("2014-06-01"));
        }
    }

    // The custom currency is renamed; the objects quoted in it follow.
    void renameCustomCurrency_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("new name") << QStringLiteral("比特币") << QStringLiteral("1") << QString();
        // The name is taken because the test adds USD before it opens the edit dialog.
        QTest::newRow("name of another currency") << QStringLiteral("美元") << QStringLiteral("1")
                                                  << QStringLiteral("中文名称已经存在！");
        QTest::newRow("no name") << QString() << QStringLiteral("1") << QStringLiteral("名称必须填写！");
        // The name is new and valid here, so the case also shows that a refused rate keeps the
        // rename from being written.
        QTest::newRow("rate 0") << QStringLiteral("比特币") << QStringLiteral("0") << QStringLiteral("汇率必须大于0！");
    }
    void renameCustomCurrency()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(QString, balloon);
        TGlobalObject &global = *m_book->Global();
        QCOMPARE(AddByDialog(QStringLiteral("USD"), QStringLiteral("6.5")), QString());
        QCOMPARE(AddByDialog(QStringLiteral("XXX"), QStringLiteral("1")), QString());
        // The custom currency carries this name when it is added, so the two objects start out
        // quoted in it.
        QuoteObjectsIn(QStringLiteral("自定义"));

        // Both flags start at the opposite of what is expected, so the checks fail if the script
        // never runs.
        bool nameEnabled = false;
        bool codeEnabled = true;
        QString shown;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TCurrencyDlgForm &>(d);
            nameEnabled = dialog.cbxname->isEnabled();
            codeEnabled = dialog.cbxstandardcode->isEnabled();
            Type(dialog.cbxname, name);
            Retype(dialog.cceprice, rate);
            dialog.OkButton()->click();
            shown = Balloon(dialog);
        }, true);
        // The edited item comes back on success and null when the dialog refused the input.
        TCurrencyItem *item = EditCurrencyDlg(kXXX);
        QVERIFY(nameEnabled);
        QVERIFY(!codeEnabled);
        QCOMPARE(shown, balloon);
        QCOMPARE(item != nullptr, balloon.isEmpty());
        // After a refusal the old name must still stand everywhere: in the currency list, in
        // ObjeCurrency and in the objects quoted in it.
        const QString now = balloon.isEmpty() ? name : QStringLiteral("自定义");
        QCOMPARE(global.CurrencyList()->GetNameByID(kXXX), now);
        QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=:a"),
                                              QVariantList{kXXX})),
                 now);
        CheckQuotedIn(now);
    }

    void renameRolledBackRestoresObjects()
    {
        TGlobalObject &global = *m_book->Global();
        QCOMPARE(AddByDialog(QStringLiteral("XXX"), QStringLiteral("1")), QString());
        QuoteObjectsIn(QStringLiteral("自定义"));
        // The ticket ties the rollback below to this transaction.
        int ticket = 0;
        global.BeginTrans(ticket);
        // Called directly, without the dialog, so that the test holds the transaction open around
        // it. The check that follows shows that the rename reaches the tables and the loaded
        // objects before any commit.
        global.CurrencyList()->UpdateNameCode(kXXX, QStringLiteral("比特币"), QStringLiteral("XXX"));
        CheckQuotedIn(QStringLiteral("比特币"));
        // A later step of the same save fails.
        global.RollBackTrans(ticket);
        // The database undoes its own rows on a rollback, but the objects in memory need restoring
        // separately. This check reads both, and the next line does the same for the currency
        // list.
        CheckQuotedIn(QStringLiteral("自定义"));
        QCOMPARE(global.CurrencyList()->GetNameByID(kXXX), QStringLiteral("自定义"));
    }

    // Other currencies keep their names; the rate goes through the
    // price-entry rule.
    void editRate()
    {
        TGlobalObject &global = *m_book->Global();
        QCOMPARE(AddByDialog(QStringLiteral("USD"), QStringLiteral("6.5"), QStringLiteral("2014-06-01")), QString());
        // An account line makes the currency used.
        global.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,CurrID,Debit,Credit,ObjeID,"
                                      "Quantity) VALUES (0,'2014-06-02',1,100000001,:c,1,0,0,0)"),
                       QVariantList{kUSD});
        // An empty rate or date leaves that field untouched, so edit("", "") amounts to opening
        // the dialog and pressing OK.
        const auto edit = [](const QString &rate, const QString &date, bool &nameEnabled) {
            TDialogScript script([&](QDialog &d) {
                auto &dialog = static_cast<TCurrencyDlgForm &>(d);
                nameEnabled = dialog.cbxname->isEnabled();
                if (!rate.isEmpty())
                    Retype(dialog.cceprice, rate);
                if (!date.isEmpty())
                    dialog.cdepricedate->SetDate(*TDateTime::FromSqlText(date));
                dialog.OkButton()->click();
            }, true);
            return EditCurrencyDlg(kUSD);
        };
        // Starts as true because false is expected: the name of USD may not be edited.
        bool nameEnabled = true;
        // An older date: history gains the day, the current rate stays.
        TCurrencyItem *item = edit(QStringLiteral("6"), QStringLiteral("2014-01-01"), nameEnabled);
        QVERIFY(!nameEnabled);
        QVERIFY(item);
        // The currency stands at 6.5 from 2014-06-01 and the edit enters 6 for 2014-01-01. The
        // earlier day goes into HistCurrPrice, while the item and the ObjeCurrency row both keep
        // 6.5.
        QCOMPARE(item->Price(), *Money::Parse(QStringLiteral("6.5")));
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM HistCurrPrice WHERE StandardCode='USD' "
                                              "AND PriceDate LIKE '2014-01-01%' AND Price=6")),
                 1);
        QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT Price FROM ObjeCurrency WHERE ObjeID=:a"),
                                              QVariantList{kUSD})),
                 QStringLiteral("6.5"));
        // No change: nothing written, the item still returned.
        const int before = Count(global, QStringLiteral("SELECT total_changes()"));
        item = edit(QString(), QString(), nameEnabled);
        QVERIFY(item);
        QCOMPARE(Count(global, QStringLiteral("SELECT total_changes()")), before);
    }

    // The dialog's 汇率 reads as the list shows the rate: every place, not
    // the figure cut short ("6.2000", never "6.2").
    void theRateReadsAsTheListShowsIt()
    {
        QCOMPARE(AddByDialog(QStringLiteral("USD"), QStringLiteral("6.2"), QStringLiteral("2014-06-01")), QString());
        TProbeCurrencyPage page;
        page.ActivatePage();
        // Stays empty if USD is not in the grid, and the last comparison then fails.
        QString listed;
        for (int r = 1; r < page.GridMaster->RowCount(); ++r)
            if (page.GridMaster->Cells(TCurrencyPage::colID, r) == QString::number(kUSD))
                listed = page.GridMaster->Cells(TCurrencyPage::colPrice, r);
        QString shown;
        // Reads the text as painted before anything is typed, then cancels, so the rate is seen
        // just as the dialog first shows it.
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TCurrencyDlgForm &>(d);
            shown = dialog.cceprice->PaintedText();
            dialog.CancelButton()->click();
        });
        EditCurrencyDlg(kUSD);
        // Compared with the literal and with the grid, so a change of format made in both places
        // alike is still noticed.
        QCOMPARE(shown, QStringLiteral("6.2000"));
        QCOMPARE(shown, listed);
    }

    void rowRules_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("radios");
        QTest::newRow("base") << kCNY << false << false << false;
        // Nothing uses USD, HKD or EUR in this test, yet only EUR may be deleted. The bar on the
        // other two thus comes from the currency itself and not from its use.
        QTest::newRow("USD") << kUSD << true << false << true;
        QTest::newRow("HKD") << kHKD << true << false << true;
        QTest::newRow("EUR") << kEUR << true << true << true;
    }
    void rowRules()
    {
        QFETCH(int, id);
        QFETCH(bool, update);
        QFETCH(bool, remove);
        QFETCH(bool, radios);
        // All three are added for every data row, so the page looks the same whichever currency is
        // selected.
        for (const QString &code : {QStringLiteral("USD"), QStringLiteral("HKD"), QStringLiteral("EUR")})
            QCOMPARE(AddByDialog(code, QStringLiteral("2")), QString());
        TProbeCurrencyPage page;
        page.show();
        page.ActivatePage();
        QCOMPARE(page.GridMaster->Cells(TCurrencyPage::colName, 1), QStringLiteral("人民币（本币）"));
        QCOMPARE(page.GridMaster->Cells(TCurrencyPage::colDate, 1), TDateTime::Today().ToDateText());
        // Another currency's trend first: the base forces the rate sheet.
        page.Select(kEUR);
        page.rbttrend->click();
        QCOMPARE(page.tabbottom->currentWidget(), page.tstrend);
        page.Select(id);
        QCOMPARE(page.tstupdate->isEnabled(), update);
        QCOMPARE(page.btnupdate->isEnabled(), update);
        QCOMPARE(page.tstdelete->isEnabled(), remove);
        QCOMPARE(page.rbtrate->isEnabled(), radios);
        // With the radio buttons disabled the user could not leave the trend sheet, so the page
        // must switch back to the rate sheet itself. More than one row means that it holds rates
        // below the header.
        if (!radios) {
            QVERIFY(page.rbtrate->isChecked());
            QCOMPARE(page.tabbottom->currentWidget(), page.tsrate);
            QVERIFY(page.gridrate->RowCount() > 1);
        }
        // The Delete key asks nothing for a currency that cannot go.
        TCurrencyQuestions answers(mrNo);
        // Keyboard focus takes effect only in an active window, so the page is activated and
        // waited for before the key is sent.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.GridMaster->setFocus();
        QTest::keyClick(page.GridMaster, Qt::Key_Delete);
        QCOMPARE(answers.messages.size(), remove ? 1 : 0);
    }

    void trendChartHasOnePointPerHistoryDay()
    {
        TGlobalObject &global = *m_book->Global();
        QCOMPARE(AddByDialog(QStringLiteral("EUR"), QStringLiteral("9"), QStringLiteral("2014-03-01")), QString());
        // Adding EUR has already written 2014-03-01 at 9. These two earlier days make three
        // points, and since they are stored after it, the chart has to order them by date rather
        // than by insertion.
        global.ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES "
                                      "('EUR','2014-01-01 00:00:00',8.5),('EUR','2014-02-01 00:00:00',8.75)"));
        TProbeCurrencyPage page;
        page.show();
        page.ActivatePage();
        page.Select(kEUR);
        page.rbttrend->click();
        const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(page.chartacct->chart());
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].Labels, QStringList({QStringLiteral("2014-01-01"), QStringLiteral("2014-02-01"),
                                                QStringLiteral("2014-03-01")}));
        QCOMPARE(series[0].Values, QList<double>({8.5, 8.75, 9}));
    }

    // What uses the currency, the answer -> the message and the outcome.
    // Securities, funds and metals name their currency instead of holding
    // its ID: they count, and are named.
    void deleteCurrency_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deleted");
        const QString inUse = QStringLiteral("欧元已经被使用了，不能删除！");
        QTest::newRow("unused, yes") << "" << int(mrYes) << QStringLiteral("确实要删除欧元吗？") << true;
        QTest::newRow("unused, no") << "" << int(mrNo) << QStringLiteral("确实要删除欧元吗？") << false;
        // An account blocks the delete but is not named, so the message ends after its first line.
        QTest::newRow("used by an account") << "account" << int(mrYes) << inUse << false;
        QTest::newRow("a fund quoted in it") << "fund" << int(mrYes) << inUse + QStringLiteral("\n以它计价的投资对象：欧洲基金")
                                             << false;
        QTest::newRow("a security quoted in it")
            << "security" << int(mrYes) << inUse + QStringLiteral("\n以它计价的投资对象：欧洲股票") << false;
        QTest::newRow("a metal quoted in it") << "metal" << int(mrYes) << inUse + QStringLiteral("\n以它计价的投资对象：欧洲金")
                                              << false;
        // The names are joined by 、 in a fixed order: securities, funds, metals.
        QTest::newRow("all three, named in kind order")
            << "security,fund,metal" << int(mrYes)
            << inUse + QStringLiteral("\n以它计价的投资对象：欧洲股票、欧洲基金、欧洲金") << false;
    }
    // Sets up the uses named in the data row, presses the page's delete button and then checks
    // that message, list, grid and tables agree on the outcome.
    void deleteCurrency()
    {
        QFETCH(QString, use);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, deleted);
        // The planning layer's alert model, for the rate thresholds.
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, [](TGlobalObject &g) -> std::unique_ptr<TPersistent> {
            auto list = std::make_unique<TAlertMaster>(&g);
            list->LoadFromDB();
            return list;
        });
        // The book made by init() predates the factory, so a new one is built whose alert list is
        // created through it.
        m_book = std::make_unique<VtTestBook>();
        TGlobalObject &global = *m_book->Global();
        QCOMPARE(AddByDialog(QStringLiteral("EUR"), QStringLiteral("9")), QString());
        auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList());
        QVERIFY(alerts);
        // The threshold is present in every data row, including the one where the delete succeeds.
        // So a threshold does not count as a use; it has to disappear along with the currency.
        alerts->AddAlertItem(kEUR, alCurrency, kCNY, Money::FromUnits(8), Money::FromUnits(10), QString(), 0, QString());
        // SkipEmptyParts turns the empty string of the unused rows into an empty list, not a list
        // with one empty entry.
        const QStringList uses = use.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (uses.contains(QStringLiteral("account")))
            global.ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctType,CurrID) "
                                          "VALUES (100000001,'欧元现金',10,:c)"),
                           QVariantList{kEUR});
        // The objects go into the tables of their own kind and not into ObjeList, so the delete
        // must find them there by the currency's name.
        if (uses.contains(QStringLiteral("security")))
            global.ExecSql(QStringLiteral("INSERT INTO ObjeSecurity (ObjeID,SecuName,StandardCode,CurrName) "
                                          "VALUES (800000002,'欧洲股票','E1','欧元')"));
        if (uses.contains(QStringLiteral("fund")))
            global.ExecSql(QStringLiteral("INSERT INTO ObjeOpenFund (ObjeID,OpenFundName,StandardCode,CurrName) "
                                          "VALUES (700000002,'欧洲基金','EF1','欧元')"));
        if (uses.contains(QStringLiteral("metal")))
            global.ExecSql(QStringLiteral("INSERT INTO ObjeGold (ObjeID,ObjeName,CurrName) VALUES (900000002,'欧洲金','欧元')"));
        TProbeCurrencyPage page;
        page.show();
        page.ActivatePage();
        page.Select(kEUR);
        // Taken before the delete, so that the check below expects exactly one row fewer.
        const int rows = page.GridMaster->RowCount();
        TCurrencyQuestions answers(answer);
        page.btndelete->click();
        // Factories are registered statically and outlive the book. The core one is put back
        // before the checks, because a failing QCOMPARE leaves the function at once and later
        // tests would get the alert model.
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, VtCoreListFactory(TGlobalList::AlertList));
        QCOMPARE(answers.messages, QStringList{message});
        QCOMPARE(global.CurrencyList()->HasItemID(kEUR), !deleted);
        QCOMPARE(page.GridMaster->RowCount(), deleted ? rows - 1 : rows);
        // A table name cannot be a bound parameter, so it is put into the text with arg().
        for (const char *table : {"ObjeCurrency", "ObjeList"})
            QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ObjeID=:a").arg(QLatin1String(table)),
                           {kEUR}),
                     deleted ? 0 : 1);
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM HistCurrPrice WHERE StandardCode='EUR'")),
                 deleted ? 0 : 1);
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM AlertSetItem WHERE ObjectID=:a"), {kEUR}),
                 deleted ? 0 : 1);
        // The loaded thresholds must match the table: the one added above is gone after a delete
        // and still there otherwise.
        QCOMPARE(alerts->AlertSet()->Count(), deleted ? 0 : 1);
    }

    // A delete that fails at the book rolls back everything: the currency
    // stays listed and its rate threshold keeps working.
    void failedDeleteKeepsTheThreshold()
    {
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, [](TGlobalObject &g) -> std::unique_ptr<TPersistent> {
            auto list = std::make_unique<TAlertMaster>(&g);
            list->LoadFromDB();
            return list;
        });
        // Built anew after the registration, so that this book's alert list is the planning
        // layer's.
        m_book = std::make_unique<VtTestBook>();
        TGlobalObject &global = *m_book->Global();
        QCOMPARE(AddByDialog(QStringLiteral("EUR"), QStringLiteral("9")), QString());
        auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList());
        QVERIFY(alerts);
        // Needed for the failure as well: the trigger below fires per deleted row, so without a
        // threshold row nothing would stop the delete.
        alerts->AddAlertItem(kEUR, alCurrency, kCNY, Money::FromUnits(8), Money::FromUnits(10), QString(), 0, QString());
        // The last statement of the delete fails: the thresholds' rows.
        global.ExecSql(QStringLiteral("CREATE TRIGGER KeepRules BEFORE DELETE ON AlertSetItem "
                                      "BEGIN SELECT RAISE(ABORT,'the book keeps its rules'); END"));
        TCurrencyQuestions answers(mrYes);
        QString error;
        // The error is caught here so that the core factory is restored before anything is
        // checked. DeleteCurrency is called directly, without the page, which lets the exception
        // arrive at this point.
        try {
            DeleteCurrency(kEUR);
        } catch (const EVtError &e) {
            error = e.Message();
        }
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, VtCoreListFactory(TGlobalList::AlertList));
        // The trigger's own text shows that the delete got as far as the thresholds and failed
        // there. RAISE(ABORT) undoes just the failing statement, so the rows deleted before it
        // come back only through the rollback of the transaction.
        QVERIFY2(error.contains(QStringLiteral("the book keeps its rules")), qPrintable(error));
        QVERIFY(global.CurrencyList()->HasItemID(kEUR));
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM AlertSetItem WHERE ObjectID=:a"), {kEUR}), 1);
        // The threshold must also still be in memory and still point at EUR, not merely survive as
        // a row.
        QCOMPARE(alerts->AlertSet()->Count(), 1);
        QCOMPARE(alerts->AlertSet()->GetItem(0)->ObjectID(), kEUR);
    }

private:
    // A fund and a security quoted in the currency, in the tables and loaded.
    void QuoteObjectsIn(const QString &currName)
    {
        TGlobalObject &global = *m_book->Global();
        global.ExecSql(QStringLiteral("INSERT INTO ObjeSecurity (ObjeID,SecuName,StandardCode,CurrName) "
                                      "VALUES (800000001,'某股票','S1',:n)"),
                       QVariantList{currName});
        global.ExecSql(QStringLiteral("INSERT INTO ObjeOpenFund (ObjeID,OpenFundName,StandardCode,CurrName) "
                                      "VALUES (700000001,'某基金','F1',:n)"),
                       QVariantList{currName});
        // Each placeholder takes its own bound value, so the name is passed twice.
        global.ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,CurrName) "
                                      "VALUES (800000001,1,'某股票','S1',:n),(700000001,2,'某基金','F1',:n2)"),
                       QVariantList{currName, currName});
        // Reading the counts makes sure that both lists are in memory under the old name before
        // the caller renames the currency. The rename then has to change loaded objects as well as
        // rows.
        QVERIFY(global.SecurityList()->Count() > 0);
        QVERIFY(global.OpenFundList()->Count() > 0);
    }
    // Checks the two objects from QuoteObjectsIn, which must have run before, in the tables and in
    // the loaded lists.
    void CheckQuotedIn(const QString &currName)
    {
        TGlobalObject &global = *m_book->Global();
        // Each kind's own table holds one of the two objects, 2 - 1 = 1, while ObjeList holds
        // both, 2 - 0 = 2.
        for (const char *table : {"ObjeSecurity", "ObjeOpenFund", "ObjeList"})
            QCOMPARE(Count(global,
                           QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ObjeID IN (800000001,700000001) AND CurrName=:n")
                               .arg(QLatin1String(table)),
                           {currName}),
                     2 - (QLatin1String(table) != QLatin1String("ObjeList") ? 1 : 0));
        // The cast gives null when the item is not found or is of another type, and the check
        // below stops before either pointer is used.
        const auto *security = dynamic_cast<TTranObjectItem *>(global.SecurityList()->FindItemID(800000001));
        const auto *fund = dynamic_cast<TTranObjectItem *>(global.OpenFundList()->FindItemID(700000001));
        QVERIFY(security && fund);
        QCOMPARE(security->CurrName(), currName);
        QCOMPARE(fund->CurrName(), currName);
    }

    std::unique_ptr<VtTestBook> m_book;
};
VT_TEST_CLASS(TestCurrency)

#include "tst_currency.moc"
