// The wizards of accounts without a plain opening balance, on the two-year
// fixture book: valuables with the loan that bought them, and the
// foreign-exchange account with its table of holdings, and the
// multi-account card with its child accounts.
#include "AcctWizForeignFrm.h"
#include "VtWordWrap.h"
#include "AcctWizMultiFrm.h"
#include "VtCheckList.h"
#include "VtDialogs.h"
#include "AcctWizValuableFrm.h"
#include "VtDateEdit.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtHintballoon.h"
#include "VtTranObjectCurrency.h"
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
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

// A key to whatever has the focus, as a user's keyboard sends it.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus widget is looked up on each call, so a press that moves the focus or opens an
    // editor decides where the next press lands.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Text typed to whatever has the focus, one character at a time (the
// first may open an editor that takes the rest).
void TypeToFocus(const QString &text)
{
    // The target is looked up again for each character: once the first one has opened an editor,
    // the rest must go there and not to the grid.
    for (const QChar c : text)
        Keys(QApplication::focusWidget(), QString(c));
}

// Tab until the widget has the focus; false after a dozen presses.
bool TabTo(QWidget *target)
{
    // The focus is tested before each press, so a target that already has it costs no Tab.
    for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
        Press(Qt::Key_Tab);
    // The focus is compared once more here, so arriving on the twelfth press still counts as
    // reached.
    return QApplication::focusWidget() == target;
}

} // namespace

// Drives the wizard for account type 44. Each test installs a script, then calls
// ShowAddAccountWizard; the script works the dialog's pages and leaves what it saw in locals,
// which the test body compares once the call has returned, together with the IDs in added and the
// book's contents. A failed check inside a script leaves only the script, so the body still runs
// on to its own checks.
class TestValuableWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Qt Test calls init before each test function and each data row, so the rising number
        // gives every run a book file of its own: v1.vtb, v2.vtb and so on. Nothing one row posts
        // can be seen by the next.
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/v%1.vtb").arg(++m_n));
    }
    void cleanup()
    {
        // A refused page leaves its balloon behind, so balloons are closed here before the book
        // goes and the next run starts with none.
        TVtHintBalloonControl::CloseHintBalloons();
        m_book.reset();
    }

    void loanPickerOffersLoansOnly()
    {
        QStringList offered;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizValuableForm *>(Wizard(dialog));
            QVERIFY(w);
            // Two steps lead over the type page and the base page. The name is left as the wizard
            // proposes it, which is enough to pass; emptyNameRefused has to clear it to be
            // stopped.
            Next(w);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstloan"));
            offered = Offered(w->vclassetdebtid);
        });
        QStringList added;
        ShowAddAccountWizard(added, 44);
        // The whole list is compared, so an account of another kind in the picker fails the test
        // as surely as a missing loan.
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
        // The picker still holds a loan while the radio says there is none. The radio decides: the
        // account must be stored with RelateAcct 0.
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
        // Counted before the wizard runs and again afterwards: creating a valuable must post no
        // transaction, whether it is linked to a loan or refused.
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
            // The loan is picked before the radio is clicked, so the row without a debt really
            // leaves a chosen loan behind in the picker.
            if (pick)
                QVERIFY(PickRecord(w->vclassetdebtid, loan));
            (withDebt ? w->vclradiorelatedebt : w->vclradionodebt)->click();
            Next(w);
            shown = w->ShownErrors();
            // In the refused row the script stops on the loan page, and the dialog ends with no
            // account made.
            if (!error.isEmpty()) {
                QCOMPARE(Page(w), QStringLiteral("tstloan"));
                return;
            }
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            // The summary is read before the last step, because that step finishes the wizard.
            summary = w->memofinish->toPlainText().split(QLatin1Char('\n'));
            Next(w);
        });
        QStringList added;
        // An exception from the wizard becomes a failure that carries its message, which says more
        // than an uncaught exception would.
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
        // the loan shows only when the asset was said to be bought on it
        QStringList expected{QStringLiteral("账户名称：新房"), QStringLiteral("币种：人民币"),
                             QStringLiteral("说明：学区房")};
        // The row bought on the loan expects four summary lines, the two rows without a loan
        // expect three. The comparison covers order as well as content.
        if (withDebt)
            expected << QStringLiteral("债务账户：房贷");
        QCOMPARE(summary, expected);
        QCOMPARE(added.size(), 1);
        // The wizard reports new accounts as ID texts, so the first entry is converted before the
        // lookup.
        TAcctBasicItem *acct = AcctList(*g)->FindItemID(added.first().toInt());
        QVERIFY(acct);
        QCOMPARE(acct->AcctType(), 44);
        QCOMPARE(acct->Comment(), QStringLiteral("学区房"));
        QCOMPARE(acct->RelateAcct(), linked ? loan : 0);
        // The link is read from the table too, since the item in memory could be right while the
        // book was never updated.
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
            // Typing an empty text clears the proposed name, which would otherwise let the page
            // pass.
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
    // Declared before m_book: members are destroyed in reverse order, so an open book goes before
    // the directory that holds its file.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestValuableWizard)

class TestForeignWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/f%1.vtb").arg(++m_n));
        // 港币 beside the fixture's 美元.
        TGlobalObject *g = m_book->Global();
        // A second foreign currency lets one holdings table mix two. All fields are set before Add
        // runs inside the transaction.
        auto *hkd = g->CurrencyList()->Add<TCurrencyItem>();
        // The expected balances and the transaction checks below name 港币 by this ID, so the number
        // must change in all of these places together.
        hkd->SetID(50000003);
        hkd->SetName(QStringLiteral("港币"));
        hkd->SetStandardCode(QStringLiteral("HKD"));
        hkd->SetCurrName(QStringLiteral("港币"));
        hkd->SetPrice(Money::Parse(QStringLiteral("0.9")).value());
        hkd->SetPriceDate(vttest::FixtureToday());
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("HKD"), [&] { hkd->Add(); });
    }
    void cleanup()
    {
        // baseRefusalsAreFieldErrors expects exactly one balloon on screen, so none may survive
        // from an earlier run.
        TVtHintBalloonControl::CloseHintBalloons();
        m_book.reset();
    }

    // rows typed (currency, amount, source, paid) -> posted or refused
    void holdings_data()
    {
        // Each row is one text of four parts split at the bar: currency, amount, source account,
        // amount paid. An empty part means that the cell is not touched.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("balances"); // "CurrID=amount" of the new account
        // What 现金 must lose, as a text for Money::Parse; "0" where nothing may be taken from it.
        QTest::addColumn<QString>("cashFall");
        // The number of records the finish must add to TranRecord, one for each holding that is
        // posted.
        QTest::addColumn<int>("posted");
        // A holding without a source is posted as an adjustment and one with a source as a
        // transfer: 1000 美元 appear from nowhere, 500 港币 cost 450 from 现金, so cash falls by 450 and
        // two records are added.
        QTest::newRow("adjustment and transfer")
            << QStringList{QStringLiteral("美元|1000||"), QStringLiteral("港币|500|现金|450")} << ""
            << QStringList{QStringLiteral("50000002=1000"), QStringLiteral("50000003=500")} << "450" << 2;
        // Grouping commas are part of the typed text but not of the value: 1,500 must be held as
        // 1500, and 1,350 must lower the cash by 1350.
        QTest::newRow("amounts typed with separators")
            << QStringList{QStringLiteral("美元|1,000||"), QStringLiteral("港币|1,500|现金|1,350")} << ""
            << QStringList{QStringLiteral("50000002=1000"), QStringLiteral("50000003=1500")} << "1350" << 2;
        // 12,5 is no valid grouping and must not be taken as 125 or 12.5. The good first row is
        // not posted either: one bad row refuses the whole table.
        QTest::newRow("an amount that does not read")
            << QStringList{QStringLiteral("美元|10||"), QStringLiteral("港币|12,5||")}
            << "第2行：金额必须是有效的数字" << QStringList{} << "0" << 0;
        // The first row names a source and 100 paid, yet its amount of 0 keeps the cash untouched.
        // The second has an amount but no currency, and is passed over without an error.
        QTest::newRow("an amount of 0 posts nothing, source or not")
            << QStringList{QStringLiteral("美元|0|现金|100"), QStringLiteral("|300||")} << "" << QStringList{} << "0" << 0;
        QTest::newRow("no rows: no balance") << QStringList{} << "" << QStringList{} << "0" << 0;
        // The message counts table rows from 1 and includes the one that holds nothing: the
        // blank-currency row is the second, so 美金 is reported on row 3.
        QTest::newRow("unknown currency named")
            << QStringList{QStringLiteral("美元|10||"), QStringLiteral("|0||"), QStringLiteral("美金|5||")}
            << "第3行：没有名为“美金”的币种" << QStringList{} << "0" << 0;
        // The spaces around 港币 are accepted, as the complaint is about the source account and not
        // about the currency.
        QTest::newRow("unknown source named")
            << QStringList{QStringLiteral(" 港币 |20|钱包|18")} << "第1行：没有名为“钱包”的账户" << QStringList{} << "0" << 0;
        QTest::newRow("a negative holding")
            << QStringList{QStringLiteral("美元|10||"), QStringLiteral("港币|-500||")} << "第2行：金额不能为负数！"
            << QStringList{} << "0" << 0;
        // The amount held is fine here, so the refusal must come from the paid column, with the
        // same wording as for a negative holding.
        QTest::newRow("a negative amount paid")
            << QStringList{QStringLiteral("港币|500|现金|-450")} << "第1行：金额不能为负数！" << QStringList{} << "0" << 0;
    }
    void holdings()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        QFETCH(QStringList, balances);
        QFETCH(QString, cashFall);
        QFETCH(int, posted);
        TGlobalObject *g = m_book->Global();
        TAcctBasicItem *cash = AcctList(*g)->FindItemName(QStringLiteral("现金"));
        // The balance is copied as a value now, while cash stays a pointer to the live item, whose
        // balance is read again after the posting.
        const Money cashBefore = cash->Balance();
        const int records = NullToInt(g->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        const int accounts = AcctList(*g)->Count();
        QStringList shown;
        QString page;
        QStringList summary;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizForeignForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Type(w->edtname, QStringLiteral("外汇二"));
            Next(w);
            Type(w->edtcontactphone, QStringLiteral("95555"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tsthold"));
            // A fixed opening date, so that the posted adjustment can be checked against it below.
            w->vclopendate->SetDate(TDateTime::Encode(2014, 12, 1));
            for (int r = 0; r < rows.size(); ++r) {
                // Splitting keeps empty parts, so "美元|1000||" still gives four cells and the loop
                // over c stays in range.
                const QStringList cells = rows[r].split(QLatin1Char('|'));
                for (int c = 0; c < 4; ++c) {
                    if (cells[c].isEmpty())
                        continue;
                    // Type into the cell's editor as a user does: F2, the text, Enter.
                    w->GridHold->setFocus();
                    w->GridHold->setCurrentCell(r, c); // view row r is grid row r + 1
                    QTest::keyClick(w->GridHold, Qt::Key_F2);
                    // The links stand in the grid's column order, because c picks both the cell
                    // and its link.
                    const TVtGridEditLink *links[] = {w->CurrLink, w->AmountLink, w->AcctLink, w->PaidLink};
                    // The editor is asked for after F2, which is what opens it; a null here means
                    // that the cell refused to be edited.
                    QLineEdit *editor = links[c]->Editor();
                    QVERIFY2(editor, qPrintable(rows[r]));
                    // What the editor opened with is removed first, so the cell ends up with the
                    // typed text alone.
                    editor->selectAll();
                    QTest::keyClick(editor, Qt::Key_Delete);
                    Keys(editor, cells[c]);
                    QTest::keyClick(editor, Qt::Key_Return);
                    // The link writes the cell on its next turn.
                    QCoreApplication::processEvents();
                    // Amounts come back as money; a text that reads as no
                    // amount stays as typed.
                    const bool amount = c == TAcctWizForeignForm::hcAmount || c == TAcctWizForeignForm::hcPaid;
                    // For example 1,500 reads as money and the cell must show 1,500.00, while 12,5
                    // gives no value and must still be there as 12,5 for the page's own check to
                    // refuse.
                    const std::optional<Money> typed = amount ? VtAmountFromText(cells[c]) : std::nullopt;
                    QCOMPARE(w->GridHold->Cells(c, r + 1).trimmed(),
                             typed ? VtFormatMoney(*typed) : cells[c].trimmed());
                }
            }
            Next(w);
            shown = w->ShownErrors();
            // The page reached tells refusal from success: a refused table stays on tsthold, and
            // the script then leaves without finishing.
            page = Page(w);
            if (page != QLatin1String("tstfinish"))
                return;
            summary = w->memofinish->toPlainText().split(QLatin1Char('\n'));
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 13);
        QCOMPARE(shown, error.isEmpty() ? QStringList{} : QStringList{error});
        if (!error.isEmpty()) {
            QCOMPARE(page, QStringLiteral("tsthold"));
            QVERIFY(added.isEmpty());
            // The count shows that no half-made account was left in memory, beyond the empty
            // result list.
            QCOMPARE(AcctList(*g)->Count(), accounts);
            return;
        }
        QCOMPARE(summary.first(), QStringLiteral("账户名称：外汇二"));
        // 0xFF1A is the full-width colon that ends a label. A line ending in it would be a label
        // without a value, so fields left empty must not be listed at all.
        for (const QString &line : summary)
            QVERIFY2(!line.endsWith(QChar(0xFF1A)), qPrintable(line));
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        TAcctBasicItem *acct = AcctList(*g)->FindItemID(id);
        QCOMPARE(acct->AcctType(), 13);
        QCOMPARE(acct->ContactPhone(), QStringLiteral("95555"));
        QStringList held;
        // Zero quantities are filtered out, so a balance record holding 0 counts as no balance.
        // Sorting by currency matches the order of the expected list, 50000002 before 50000003.
        TVtQueryPtr q = g->OpenSql(
            QStringLiteral("SELECT CurrID,Quantity FROM AcctBalance WHERE AcctID=:A AND Quantity<>0 ORDER BY CurrID"),
            QVariantList{id});
        for (q->First(); !q->Eof(); q->Next())
            held << QStringLiteral("%1=%2").arg(q->FieldByName(QStringLiteral("CurrID")).AsInteger())
                        .arg(q->FieldByName(QStringLiteral("Quantity")).AsFloat());
        QCOMPARE(held, balances);
        QCOMPARE(cashBefore - cash->Balance(), Money::Parse(cashFall).value());
        QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), records + posted);
        // Both data rows that post two records enter 美元 without a source first and 港币 paid from 现金
        // second, so the same checks fit either.
        if (posted == 2) {
            // Ordered by TranID, so the records are expected in the order of the table's rows.
            TVtQueryPtr t = g->OpenSql(QStringLiteral("SELECT TranType,CurrIDA,DebitA,AcctIDB,CurrIDB,CreditB,TranDate "
                                                      "FROM TranRecord WHERE AcctIDA=:A ORDER BY TranID"),
                                       QVariantList{id});
            QCOMPARE(t->FieldByName(QStringLiteral("TranType")).AsInteger(), int(ttAdjust));
            QCOMPARE(t->FieldByName(QStringLiteral("CurrIDA")).AsInteger(), 50000002);
            QCOMPARE(t->FieldByName(QStringLiteral("TranDate")).AsDateTime(), TDateTime::Encode(2014, 12, 1));
            t->Next();
            QCOMPARE(t->FieldByName(QStringLiteral("TranType")).AsInteger(), int(ttTransfer));
            QCOMPARE(t->FieldByName(QStringLiteral("CurrIDA")).AsInteger(), 50000003);
            // The far side of the transfer is the cash account in its own currency, 50000001, not
            // in the currency bought.
            QCOMPARE(t->FieldByName(QStringLiteral("AcctIDB")).AsInteger(), cash->ID());
            QCOMPARE(t->FieldByName(QStringLiteral("CurrIDB")).AsInteger(), 50000001);
        }
    }

    // By keyboard alone: Enter through the steps, Tab reaches the holdings
    // grid on its first cell, typing opens the cell's editor and Enter
    // commits and moves on, Escape leaves the editor, the arrows move
    // between cells and F2 edits the current one.
    void holdingsByKeyboard()
    {
        QString page;
        bool reached = false;
        QModelIndex first;
        QList<QStringList> rows;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizForeignForm *>(Wizard(dialog));
            QVERIFY(w);
            // No widget is focused by hand in this script. It relies on each page putting the
            // focus where the next key is needed, and fails if one does not.
            Press(Qt::Key_Return); // the type page, on 外汇交易
            TypeToFocus(QStringLiteral("外汇三"));
            Press(Qt::Key_Return);
            Press(Qt::Key_Return); // the bank page
            page = Page(w);
            reached = TabTo(w->GridHold);
            // Taken before the first key, since typing and Enter move the current cell.
            first = w->GridHold->currentIndex();
            TypeToFocus(QStringLiteral("美元"));
            Press(Qt::Key_Return);
            TypeToFocus(QStringLiteral("1000"));
            Press(Qt::Key_Return);
            // Enter after the amount has moved on to the source cell, so Escape leaves the current
            // cell in the third column of the first row.
            Press(Qt::Key_Escape); // no source on the first row
            // Down goes to the source cell of the second row and Left to its amount, so that row
            // is filled from the middle: amount, source, paid, and the currency last.
            Press(Qt::Key_Down);
            Press(Qt::Key_Left);
            Press(Qt::Key_F2);
            TypeToFocus(QStringLiteral("500"));
            Press(Qt::Key_Return);
            TypeToFocus(QStringLiteral("现金"));
            Press(Qt::Key_Return);
            TypeToFocus(QStringLiteral("450"));
            Press(Qt::Key_Return);
            Press(Qt::Key_Escape);
            // Committing the last column has moved on to the row below, so Up comes back to the
            // second holding.
            Press(Qt::Key_Up);
            // Three steps reach the currency column from any of the four columns.
            for (int i = 0; i < 3; ++i)
                Press(Qt::Key_Left);
            Press(Qt::Key_F2);
            TypeToFocus(QStringLiteral("港币"));
            Press(Qt::Key_Return);
            Press(Qt::Key_Escape);
            // A cell is written on a later turn than its Enter, so pending events are run before
            // the grid is read.
            QCoreApplication::processEvents();
            // Grid rows 1 and 2 are the first two holdings, the view's rows 0 and 1. The script
            // ends here on the holdings page, so nothing is posted.
            for (int r = 1; r <= 2; ++r) {
                QStringList cells;
                for (int c = 0; c < TAcctWizForeignForm::hcColCount; ++c)
                    cells << w->GridHold->Cells(c, r).trimmed();
                rows << cells;
            }
        });
        QStringList added;
        ShowAddAccountWizard(added, 13);
        QCOMPARE(page, QStringLiteral("tsthold"));
        QVERIFY(reached);
        // An index keeps its row and column in itself, so both can be read after the dialog has
        // ended.
        QCOMPARE(first.row(), 0);
        QCOMPARE(first.column(), int(TAcctWizForeignForm::hcCurr));
        // value() gives an empty list when the script stopped early, so the test fails on the
        // comparison instead of indexing out of range.
        QCOMPARE(rows.value(0), (QStringList{QStringLiteral("美元"), QStringLiteral("1,000.00"), QString(), QString()}));
        QCOMPARE(rows.value(1), (QStringList{QStringLiteral("港币"), QStringLiteral("500.00"), QStringLiteral("现金"),
                                             QStringLiteral("450.00")}));
    }

    // The base page's refusals are errors on the field, titled "错误".
    void baseRefusalsAreFieldErrors_data()
    {
        QTest::addColumn<bool>("clearName");
        QTest::addColumn<QString>("text");
        QTest::newRow("no name") << true << "请输入账户名称！";
        // The name is left as proposed in this row, so the missing currency is the one thing the
        // page can refuse.
        QTest::newRow("no conversion currency") << false << "请选择折算币种！";
    }
    void baseRefusalsAreFieldErrors()
    {
        QFETCH(bool, clearName);
        QFETCH(QString, text);
        QString title;
        QString shown;
        QString page;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            if (clearName)
                Type(w->edtname, QString());
            else
                w->bcbcurrency->ClearValue();
            Next(w);
            page = Page(w);
            const QList<TVtHintBalloon *> balloons = TVtHintBalloon::Balloons();
            // Exactly one balloon: a page must stop at its first refusal, and first() below needs
            // the list not to be empty.
            QCOMPARE(balloons.size(), 1);
            title = balloons.first()->findChild<QLabel *>(QStringLiteral("Title"))->text();
            // The message label is found by its text, after VtWithoutJoiners, because the shown
            // text may carry joiners that the expected one lacks. If no label matches, shown stays
            // empty and the last comparison fails.
            for (QLabel *label : balloons.first()->findChildren<QLabel *>())
                if (VtWithoutJoiners(label->text()) == text)
                    shown = text;
        });
        QStringList added;
        ShowAddAccountWizard(added, 13);
        QCOMPARE(page, QStringLiteral("tstbaseinfo"));
        QCOMPARE(title, QStringLiteral("错误"));
        QCOMPARE(shown, text);
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestForeignWizard)

// Runs the card's dialog, the chooser and a nested add-account dialog each
// through its own script; the chooser's script says whether it confirms.
class TCardScript
{
public:
    // Any of the three may be left unset; the dialog it would drive is then simply cancelled.
    std::function<void(TAcctWizMultiForm *)> Card;
    std::function<bool(TChooseMultiChildForm &)> Chooser;
    std::function<void(TAcctWizBaseForm *)> Nested;

    TCardScript()
    {
        // The runner captures this object, so the script must live as long as dialogs can open.
        // The runner it replaces is kept for the destructor.
        m_previous = SetVtDialogRunner([this](QDialog &dialog) {
            dialog.show();
            // Events are run after show so that the dialog is up and has its focus before a script
            // sends keys.
            QCoreApplication::processEvents();
            // A wizard's dialog returns mrCancel whatever its script did; tests judge a wizard by
            // the list of added IDs. Only the chooser's answer is turned into mrOk.
            int result = int(mrCancel);
            if (auto *chooser = qobject_cast<TChooseMultiChildForm *>(&dialog)) {
                if (Chooser && Chooser(*chooser))
                    result = int(mrOk);
            } else if (++m_depth == 1) {
                // Depth 1 is the card. A wizard opened from within the card's script raises the
                // depth to 2 and goes to Nested. The condition has already counted it up on either
                // path, so both branches count it down again.
                auto *card = qobject_cast<TAcctWizMultiForm *>(Wizard(dialog));
                if (card && Card)
                    Card(card);
                --m_depth;
            } else {
                if (Nested)
                    Nested(Wizard(dialog));
                --m_depth;
            }
            dialog.hide();
            return result;
        });
    }
    // Putting the former runner back keeps later tests from calling into a destroyed script.
    ~TCardScript() { SetVtDialogRunner(m_previous); }

private:
    TVtDialogRunner m_previous;
    // Wizards now running inside one another. The chooser is not counted, so opening it leaves the
    // card at depth 1.
    int m_depth = 0;
};

// Drives the wizard for type 2, whose result is an account group that takes existing and new
// accounts as its children. TCardScript is needed because the card opens further dialogs while its
// own script is running. The tests cover the finish, a cancel, a finish that fails and a second
// card, and compare groups both in memory and in the AcctBasic table.
class TestMultiCardWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/m%1.vtb").arg(++m_n));
    }
    void cleanup()
    {
        TVtHintBalloonControl::CloseHintBalloons();
        m_book.reset();
    }

    // Two choices of 工资卡 and 现金 (工资卡 twice), one new cash account,
    // then the finish: every child in the new group.
    void childrenJoinTheCard()
    {
        TGlobalObject *g = m_book->Global();
        const int salary = m_book->AcctID(QStringLiteral("工资卡"));
        const int cash = m_book->AcctID(QStringLiteral("现金"));
        // 工资卡 must start in another group, so that the finish really moves it and does not just
        // fill in an empty group.
        QVERIFY(AcctList(*g)->FindItemID(salary)->GroupID() == m_book->GroupID(QStringLiteral("家庭银行")));
        QStringList offered;
        QList<QStringList> rows;
        // Counts the chooser's openings: the first ticks two accounts, the second ticks 工资卡 again.
        int round = 0;
        TCardScript script;
        QString title;
        script.Chooser = [&](TChooseMultiChildForm &chooser) {
            title = chooser.windowTitle();
            for (int i = 0; i < chooser.vclacct->count(); ++i)
                offered << chooser.vclacct->Items(i);
            // Space ticks the current line.
            for (const QString &name : round++ == 0 ? QStringList{QStringLiteral("活期：工资卡"), QStringLiteral("现金：现金")}
                                                    : QStringList{QStringLiteral("活期：工资卡")}) {
                chooser.vclacct->setFocus();
                // offered grows with both openings and indexOf gives the first hit, so the
                // position comes from the first opening's list. It fits the second as long as the
                // chooser offers the same lines again, accounts already chosen included.
                chooser.vclacct->SetItemIndex(int(offered.indexOf(name)));
                QTest::keyClick(chooser.vclacct, Qt::Key_Space);
            }
            return true;
        };
        script.Nested = [&](TAcctWizBaseForm *w) {
            // The type page is accepted as it opens, which makes a cash account; the last step
            // finishes the nested wizard and hands control back to the card.
            Next(w);
            Type(w->edtname, QStringLiteral("零花钱"));
            Next(w);
            Next(w);
            Next(w);
        };
        script.Card = [&](TAcctWizMultiForm *w) {
            Next(w);
            Type(w->edtname, QStringLiteral("工行一本通"));
            // Each click runs the chooser's script before it returns, so the grid is already
            // filled when the next line runs.
            w->btnaddchild->click();
            w->btnaddchild->click();
            w->btnnewchild->click();
            for (int r = 1; r < w->GridAcct->RowCount(); ++r)
                rows << QStringList{w->GridAcct->Cells(0, r), w->GridAcct->Cells(1, r), w->GridAcct->Cells(2, r)};
            // Two from the first choice, one from the second and one new account: 工资卡 counts
            // twice, since the list does not drop duplicates.
            QCOMPARE(w->TotalAcct, 4);
            Next(w);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w);
        };
        QStringList added;
        ShowAddAccountWizard(added, 2);
        QVERIFY2(title.contains(QStringLiteral("账户选择")), qPrintable(title));
        QVERIFY(!offered.contains(QStringLiteral("现金：零钱罐")));
        QVERIFY(offered.contains(QStringLiteral("现金：现金")));
        // The lines are joined so that the name is found under whatever type prefix it might
        // carry.
        QVERIFY(!offered.join(QString()).contains(QStringLiteral("定期存单3")));
        TAcctBasicItem *made = AcctList(*g)->FindItemName(QStringLiteral("零花钱"));
        QVERIFY(made);
        // Checked before the rows are indexed below.
        QCOMPARE(rows.size(), 4);
        // Ticked lines come in list order: the types by code.
        QCOMPARE(rows[0], (QStringList{QString::number(cash), QStringLiteral("现金：现金"), QStringLiteral("现金")}));
        QCOMPARE(rows[1], (QStringList{QString::number(salary), QStringLiteral("活期：工资卡"), QStringLiteral("活期")}));
        QCOMPARE(rows[2][0], QString::number(salary));
        QCOMPARE(rows[3], (QStringList{QString::number(made->ID()), QStringLiteral("零花钱"), QStringLiteral("现金")}));
        // The nested dialog's account is not the card's result.
        QCOMPARE(added.size(), 1);
        // For a card the reported ID is that of a group, so it is looked up among the groups and
        // not among the accounts.
        TAcctGroupItem *group = static_cast<TAcctGroupItem *>(AcctGroupList(*g)->FindItemID(added.first().toInt()));
        QVERIFY(group);
        QCOMPARE(group->Name(), QStringLiteral("工行一本通"));
        // 工资卡 was listed twice and must still end up plainly in the new group, in memory and in
        // the table.
        for (int id : {salary, cash, made->ID()}) {
            QCOMPARE(AcctList(*g)->FindItemID(id)->GroupID(), group->ID());
            QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT GroupID FROM AcctBasic WHERE AcctID=:A"),
                                              QVariantList{id})),
                     group->ID());
        }
    }

    void newChildStaysWhenTheCardIsCancelled()
    {
        TGlobalObject *g = m_book->Global();
        QStringList rows;
        TCardScript script;
        script.Nested = [&](TAcctWizBaseForm *w) {
            Next(w);
            Type(w->edtname, QStringLiteral("备用金"));
            Next(w);
            Next(w);
            Next(w);
        };
        script.Card = [&](TAcctWizMultiForm *w) {
            Next(w);
            // The nested wizard saves its account at once, while the card is still open and no
            // group exists yet.
            w->btnnewchild->click();
            rows << w->GridAcct->Cells(1, 1) << w->GridAcct->Cells(2, 1);
            w->btncancel->click();
        };
        QStringList added;
        ShowAddAccountWizard(added, 2);
        QVERIFY(added.isEmpty());
        QCOMPARE(rows, (QStringList{QStringLiteral("备用金"), QStringLiteral("现金")}));
        TAcctBasicItem *kept = AcctList(*g)->FindItemName(QStringLiteral("备用金"));
        QVERIFY(kept);
        // The new account survives the cancel and belongs to no group, as the card it was meant
        // for was never made.
        QCOMPARE(kept->GroupID(), 0);
    }

    // name typed -> the refusal; an empty card becomes an empty group
    void nameChecksAndEmptyCard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("no name") << "" << "请输入账户名称！";
        // The surrounding spaces must be ignored when names are compared, or this one would pass
        // as new.
        QTest::newRow("a group's name") << " 家庭银行 " << "这个名称已经被使用了，请换一个名称！";
        // An account's name is refused as well, with a wording of its own, so the group and
        // account checks can be told apart.
        QTest::newRow("an account's name") << "现金" << "这个账户名称已经被使用了，请换一个名称！";
        QTest::newRow("a free name: an empty group") << "空卡" << "";
    }
    void nameChecksAndEmptyCard()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        TGlobalObject *g = m_book->Global();
        // The number of groups may rise by one for the free name and must not change for a refused
        // one.
        const int groups = AcctGroupList(*g)->Count();
        QStringList shown;
        QStringList summary;
        TCardScript script;
        script.Card = [&](TAcctWizMultiForm *w) {
            Next(w);
            Type(w->edtname, name);
            Next(w);
            shown = w->ShownErrors();
            if (!error.isEmpty())
                return;
            Type(w->edtacctno, QStringLiteral("6222"));
            Next(w);
            summary = w->memofinish->toPlainText().split(QLatin1Char('\n'));
            Next(w);
        };
        QStringList added;
        ShowAddAccountWizard(added, 2);
        QCOMPARE(shown, error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(AcctGroupList(*g)->Count(), groups + (error.isEmpty() ? 1 : 0));
        if (error.isEmpty()) {
            // Two lines and no more: fields left empty do not appear in the summary.
            QCOMPARE(summary, (QStringList{QStringLiteral("账户名称：空卡"), QStringLiteral("银行账号：6222")}));
            QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM AcctBasic WHERE GroupID=:G"),
                                              QVariantList{added.first().toInt()})),
                     0);
        }
    }

    // By keyboard alone: Tab reaches "选择已有账户", Space opens the chooser,
    // whose lines the arrows move through and Space toggles; Enter confirms.
    void chooserByKeyboard()
    {
        QStringList ticked;
        bool startsOnList = false;
        bool confirmed = false;
        bool reached = false;
        QStringList rows;
        TCardScript script;
        script.Chooser = [&](TChooseMultiChildForm &chooser) {
            // Read before any key is sent, since the test is about where the dialog itself puts
            // the focus.
            startsOnList = QApplication::focusWidget() == chooser.vclacct;
            Press(Qt::Key_Space);          // the first line ticked
            Press(Qt::Key_Down);
            Press(Qt::Key_Space);          // the second ticked
            Press(Qt::Key_Space);          // and unticked again
            Press(Qt::Key_Down);
            Press(Qt::Key_Space);          // the third ticked
            // The second line was switched on and off again, so the first and third must be the
            // ones found.
            for (int i = 0; i < chooser.vclacct->count(); ++i)
                if (chooser.vclacct->Checked(i))
                    ticked << chooser.vclacct->Items(i);
            Press(Qt::Key_Return);
            // The dialog's own result is passed on to the runner, so the card receives the
            // accounts only if Enter really accepted the chooser.
            confirmed = chooser.result() == QDialog::Accepted;
            return confirmed;
        };
        script.Card = [&](TAcctWizMultiForm *w) {
            Press(Qt::Key_Return);
            TypeToFocus(QStringLiteral("键盘卡"));
            reached = TabTo(w->btnaddchild);
            // Space presses the button, and the chooser has run and closed before the next line
            // reads the grid.
            Press(Qt::Key_Space);
            for (int r = 1; r < w->GridAcct->RowCount(); ++r)
                rows << w->GridAcct->Cells(TAcctWizMultiForm::ccName, r);
        };
        QStringList added;
        ShowAddAccountWizard(added, 2);
        QVERIFY(reached);
        QVERIFY(startsOnList);
        QVERIFY(confirmed);
        QCOMPARE(ticked.size(), 2);
        QCOMPARE(rows.size(), 2);
        // The card must list the ticked lines under the same names and in the same order.
        QCOMPARE(rows, ticked);
    }

    // A finish that fails after some children took the new group rolls
    // back: every child has its old group again, in the book and in memory,
    // and the card is gone.
    void failedFinishGivesTheChildrenTheirGroups()
    {
        TGlobalObject *g = m_book->Global();
        const int salary = m_book->AcctID(QStringLiteral("工资卡"));
        const int cash = m_book->AcctID(QStringLiteral("现金"));
        // The old groups are noted before anything moves, as the rollback has to restore exactly
        // these.
        const int salaryGroup = AcctList(*g)->FindItemID(salary)->GroupID();
        const int cashGroup = AcctList(*g)->FindItemID(cash)->GroupID();
        const int groups = AcctGroupList(*g)->Count();
        // The trigger aborts an update of GroupID for 现金 alone, so other children can still be
        // moved and the failure comes in the middle of the finish.
        g->ExecSql(QStringLiteral("CREATE TRIGGER NoCashMove BEFORE UPDATE OF GroupID ON AcctBasic WHEN NEW.AcctID=%1 "
                                  "BEGIN SELECT RAISE(ABORT,'the cash stays'); END")
                       .arg(cash));
        QString error;
        TCardScript script;
        script.Chooser = [&](TChooseMultiChildForm &chooser) {
            for (int i = 0; i < chooser.vclacct->count(); ++i) {
                const QString line = chooser.vclacct->Items(i);
                // Every line is set, not just the two wanted, so anything ticked beforehand is
                // cleared.
                chooser.vclacct->SetChecked(i, line == QStringLiteral("活期：工资卡") || line == QStringLiteral("现金：现金"));
            }
            return true;
        };
        script.Card = [&](TAcctWizMultiForm *w) {
            Next(w);
            Type(w->edtname, QStringLiteral("失败的卡"));
            w->btnaddchild->click();
            // 工资卡 first, then 现金, whose move fails.
            QCOMPARE(w->GridAcct->Cells(0, 1), QString::number(cash));
            // In the order the chooser gives, 现金 would fail first and no child would have been
            // moved yet. Swapping the IDs makes 工资卡 move before the failure, which leaves
            // something to undo.
            w->GridAcct->SetCells(0, 1, QString::number(salary));
            w->GridAcct->SetCells(0, 2, QString::number(cash));
            Next(w);
            Next(w);
            // The failing step is called directly and its error caught inside the script, so the
            // test can look at the message and at the state left behind.
            try {
                w->VtWizard->GoNext();
            } catch (const EVtError &e) {
                error = e.Message();
            }
        };
        QStringList added;
        ShowAddAccountWizard(added, 2);
        // The trigger's own text must be in the message, so a finish that fails for some other
        // reason does not pass.
        QVERIFY2(error.contains(QStringLiteral("the cash stays")), qPrintable(error));
        QVERIFY(added.isEmpty());
        QCOMPARE(AcctGroupList(*g)->Count(), groups);
        QCOMPARE(AcctList(*g)->FindItemID(salary)->GroupID(), salaryGroup);
        QCOMPARE(AcctList(*g)->FindItemID(cash)->GroupID(), cashGroup);
        // 工资卡 is the one read from the table, because it had already taken the new group when the
        // failure came.
        QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT GroupID FROM AcctBasic WHERE AcctID=:A"),
                                          QVariantList{salary})),
                 salaryGroup);
    }

    // Going on keeps the child list for the next card.
    void continuingKeepsTheChildren()
    {
        // Starts at a number no count can have, so a script that never got this far cannot pass.
        int rowsAfter = -1;
        QString page;
        TCardScript script;
        script.Chooser = [&](TChooseMultiChildForm &chooser) {
            chooser.vclacct->SetChecked(0, true);
            return true;
        };
        script.Card = [&](TAcctWizMultiForm *w) {
            Next(w);
            Type(w->edtname, QStringLiteral("卡一"));
            w->btnaddchild->click();
            Next(w);
            Next(w);
            // With the box ticked the finish saves the card and goes back to the type page instead
            // of closing, so the same form can be inspected afterwards.
            w->chxnew->setChecked(true);
            Next(w);
            page = Page(w);
            rowsAfter = w->TotalAcct;
        };
        QStringList added;
        ShowAddAccountWizard(added, 2);
        // The first card was still created and reported, although the wizard stayed open.
        QCOMPARE(added.size(), 1);
        QCOMPARE(page, QStringLiteral("tstaccttype"));
        QCOMPARE(rowsAfter, 1);
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestMultiCardWizard)

#include "tst_acctwizasset.moc"
