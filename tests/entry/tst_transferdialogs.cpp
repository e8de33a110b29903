// The transfer family, the exchange and the foreign-currency trade through
// the launcher: typed into the real controls, checked in the stored record.
#include "VtEntryTestKit.h"

#include "DepositTransactFrm.h"
#include "ExchangeTransactFrm.h"
#include "ForeignTransactFrm.h"
#include "TransferTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtListBox.h"
#include "VtOjectCombo.h"

#include <QCheckBox>

using namespace entrytest;

namespace {

// A book with a dollar account and a foreign-exchange account besides the
// fixture's.
class CashBook : public EntryBook
{
public:
    // Accounts are opened through the base's Account and kept as pointers, so that tests can ask
    // for their ids and balances.
    CashBook()
    {
        usd = Account(11, QStringLiteral("美元户"), kUSD);
        // No currency is named here, unlike the dollar account. Tests that need dollars on this
        // account pick the currency in the dialog and give kUSD when they ask for its balance.
        fx = Account(13, QStringLiteral("外汇宝"));
    }
    TAcctBasicItem *usd = nullptr;
    TAcctBasicItem *fx = nullptr;
};

// The stored sides: "acctA|currA|debitA|creditA|acctB|currB|debitB|creditB|price|CParam".
QString Sides(EntryBook &b, int tranId)
{
    // Each row comes back as one text with its columns joined by '|', in the order of the SELECT.
    // The index lists below depend on that order, so a column added in the middle shifts them.
    const QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT AcctIDA,CurrIDA,DebitA,CreditA,AcctIDB,CurrIDB,DebitB,CreditB,Price,CParam"
                       " FROM TranRecord WHERE TranID=:T"),
        QVariantList{tranId});
    // With no such record the result is empty, so the caller's comparison fails with a readable
    // difference instead of indexing into an empty list.
    if (rows.isEmpty())
        return QString();
    QStringList f = rows.first().split(QLatin1Char('|'));
    // Positions 0 and 4 are accounts, 1 and 5 currencies. Their ids become names such as cash or
    // CNY, and a side without an account stays "0", as in "cash|CNY|100|0|0|CNY|0|0|0|1".
    for (int i : {0, 1, 4, 5})
        f[i] = b.Name(f[i].toInt());
    // Debits, credits and the price go through Money, so that a null and a zero both read "0" and
    // trailing zeros do not matter. CParam at position 9 is left as stored.
    for (int i : {2, 3, 6, 7, 8})
        f[i] = NullToCurr(f[i]).ToString();
    return f.join(QLatin1Char('|'));
}

// Counts the whole table with no filter, so a fee expense counts beside its transfer, and zero
// means that neither was written.
int RecordCount(EntryBook &b)
{
    return NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"), QVariantList()));
}

// Leaves the field being typed in, as Tab does.
void LeaveField(QWidget &form)
{
    // The key goes to whichever widget of the application has the focus, not to a named field.
    // Call this right after typing, while the field is still focused; without a focused widget it
    // does nothing.
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key_Tab);
    Q_UNUSED(form);
}

// An empty text leaves the control as the dialog preset it. Data rows use this for a side that is
// to stay unchosen.
void PickIf(QWidget &form, const char *name, const QString &text)
{
    if (!text.isEmpty())
        PickFromList(form, name, text);
}

} // namespace

// Each dialog test makes a book, then a DialogRunner holding the steps to perform, and only then
// calls ShowTransactDlg, whose result tells whether the entry was saved. The steps merely note
// what they see in locals. The QCOMPAREs stand outside them because a failing QCOMPARE returns
// from the function it is in, which inside a lambda would end the steps but not the test.
class TestTransferDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the first test function, so the registration is in place
    // for every data row.
    void initTestCase() { RegisterAll(); }

    // A name typed into an account field (not picked from its list) is
    // taken when it names exactly one listed account, by whole name,
    // initials or a part of the name; any other text is refused at the field
    // and nothing is saved, never a transfer with one side quietly dropped.
    void aTypedAccountNameIsTakenOrRefused_data()
    {
        QTest::addColumn<QString>("typedB");
        // An empty value means that the entry must be refused; the balloon column is compared only
        // in that case.
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("whole name") << "工资卡" << "cash|CNY|500|0|bank|CNY|0|500|0|1" << "";
        // The pinyin initials of 工资卡: gong, zi, ka.
        QTest::newRow("initials") << "gzk" << "cash|CNY|500|0|bank|CNY|0|500|0|1" << "";
        QTest::newRow("part of one name") << "工资" << "cash|CNY|500|0|bank|CNY|0|500|0|1" << "";
        QTest::newRow("no such account") << "储蓄卡" << "" << "列表中没有“储蓄卡”，请从列表中选择";
        // 工资卡, 信用卡 and 外币卡 all end in it.
        QTest::newRow("names two accounts") << "卡" << "" << "“卡”对应多项，请从列表中选择";
    }
    void aTypedAccountNameIsTakenOrRefused()
    {
        QFETCH(QString, typedB);
        QFETCH(QString, sides);
        QFETCH(QString, balloon);
        CashBook book;
        AnsweringMessages messages;
        QString shownAfterLeaving;
        QString balloonAtSave;
        // The field marked, named while the dialog is still there.
        QString markedAtSave;
        DialogRunner runner([&](TTransactForm &f) {
            auto &t = static_cast<TTransferBaseTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            // Typed rather than picked, since the matching of free text to an account is what is
            // under test.
            TypeInto(f, "vclacctidb", typedB);
            LeaveField(f);
            // Lets events queued by leaving the field be handled before its text is read.
            QCoreApplication::processEvents();
            shownAfterLeaving = t.vclacctidb->text();
            TypeInto(f, "vclamounta", QStringLiteral("500"));
            // Two accounts in one currency use a single amount, so the second field is filled only
            // when the layout shows it.
            if (t.vclamountb->isVisible())
                TypeInto(f, "vclamountb", QStringLiteral("500"));
            Press(f, "vclconfirm");
            // A form still visible after confirming has refused the entry. Its balloon and marked
            // field have to be read here, before ShowTransactDlg returns.
            if (f.isVisible()) {
                balloonAtSave = LastBalloonText(f);
                if (QWidget *marked = f.ErrorField())
                    markedAtSave = marked->objectName();
            }
        });
        auto entry = CreateTransact(ttTransfer);
        entry->SetTranDate(Day(2024, 3, 1));
        const bool saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        // The expected outcome follows from the row itself: a row with stored sides must save, one
        // without must not.
        QCOMPARE(saved, !sides.isEmpty());
        if (saved) {
            QCOMPARE(Sides(book, entry->TranID()), sides);
            // The field shows the account it took.
            QCOMPARE(shownAfterLeaving, QStringLiteral("工资卡"));
        } else {
            // Counting the whole table also catches a transfer saved with only its cash side.
            QCOMPARE(RecordCount(book), 0);
            // The typed text stays to be mended, refused at its own field.
            QCOMPARE(shownAfterLeaving, typedB);
            QCOMPARE(balloonAtSave, balloon);
            QCOMPARE(markedAtSave, QStringLiteral("vclacctidb"));
        }
    }

    void theSidesDecideLayoutRateAndRecord_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("amountB");
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<bool>("rateShown");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("reopened");
        // Equal currencies: B pays what A receives.
        QTest::newRow("same currency") << "现金" << "工资卡" << "" << false << false
                                       << "cash|CNY|100|0|bank|CNY|0|100|0|1" << "现金>工资卡 single";
        // The rate is the first amount over the second: 100 / 14 = 7.142857, expected as 7.1429.
        // The last field is 0 here, against 1 for the same-currency row.
        QTest::newRow("different currencies") << "现金" << "美元户" << "14" << true << true
                                              << "cash|CNY|100|0|美元户|USD|0|14|7.1429|0"
                                              << "现金>美元户 exchange";
        // A multi-currency account in its own currency: the currencies show,
        // no rate.
        QTest::newRow("multi-currency account") << "现金" << "外币卡" << "" << true << false
                                                << "cash|CNY|100|0|外币卡|CNY|0|100|0|0" << "现金>外币卡 exchange";
        // With no paying account the second half of the record is empty: account 0, no amounts,
        // and CNY as its currency.
        QTest::newRow("only A: a deposit") << "现金" << "" << "" << false << false
                                           << "cash|CNY|100|0|0|CNY|0|0|0|1" << "现金> single";
        // The one account given moves to the first half of the record although it was chosen as
        // side B: bank is credited 100 and the second half stays empty. Reopening must still show
        // it on the B side, hence ">工资卡".
        QTest::newRow("only B: an outflow") << "" << "工资卡" << "" << false << false
                                            << "bank|CNY|0|100|0|CNY|0|0|0|1" << ">工资卡 single";
    }
    void theSidesDecideLayoutRateAndRecord()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, amountB);
        QFETCH(bool, exchange);
        QFETCH(bool, rateShown);
        QFETCH(QString, sides);
        QFETCH(QString, reopened);
        CashBook book;
        AnsweringMessages messages;
        bool shownExchange = false;
        bool shownRate = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &t = static_cast<TTransferBaseTransactForm &>(f);
            PickIf(f, "vclacctidb", b);
            PickIf(f, "vclacctida", a);
            TypeInto(f, "vclamounta", QStringLiteral("100"));
            // Rows without a second amount leave the field alone, so for a same-currency transfer
            // the stored 100 on side B has to come from side A.
            if (!amountB.isEmpty())
                TypeInto(f, "vclamountb", amountB);
            // The last amount is left before the layout is read, so what is noted is the state
            // after the dialog has taken every input.
            LeaveField(f);
            // Both the form's own flag and the visible second amount must agree, so a layout
            // switched only halfway does not count as an exchange.
            shownExchange = t.ExchangeLayout() && t.vclamountb->isVisible();
            shownRate = t.vclprice->isVisible();
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttTransfer);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shownExchange, exchange);
        QCOMPARE(shownRate, rateShown);
        QCOMPARE(Sides(book, entry->TranID()), sides);

        // Reopened: the same sides and layout.
        auto stored = CreateTransact(ttTransfer);
        // Loaded into a new object by the id the save gave, so the reopened dialog shows what the
        // database holds and not what the first entry still has in memory.
        stored->LoadByID(entry->TranID());
        QString seen;
        DialogRunner edit([&](TTransactForm &f) {
            auto &t = static_cast<TTransferBaseTransactForm &>(f);
            // Receiving account, '>', paying account, layout. A side without an account adds
            // nothing, which gives "现金> single" for a deposit.
            seen = f.vclacctida->text() + QLatin1Char('>') + t.vclacctidb->text()
                   + (t.ExchangeLayout() ? QStringLiteral(" exchange") : QStringLiteral(" single"));
            Press(f, "vclcancel");
        });
        // Cancelling must report false, as nothing was saved.
        QCOMPARE(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0), false);
        QCOMPARE(seen, reopened);
    }

    // Follows one transfer through two views. The entry handed back is turned to the side of the
    // register that opened the dialog, while the form and the stored row keep the receiving
    // account first. Both the add and the edit go through the same entry object, so the second
    // dialog starts from the turned view.
    void aRecordSeenFromThePayingAccountReopensWithItsSides()
    {
        CashBook book;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            TypeInto(f, "vclamounta", QStringLiteral("60"));
            Press(f, "vclconfirm");
        });
        // Entered in the register of the paying account: the caller sees it
        // from its own side.
        auto entry = CreateTransact(ttTransfer);
        entry->SetTranDate(Day(2024, 3, 1));
        // The bank account's id is passed as the caller's account; this is what makes the entry
        // come back from the paying side.
        QVERIFY(ShowTransactDlg(tstRegister, asAdd, *entry, nullptr, book.bank->ID(), 0));
        // Seen from the bank, side A is the payer: 60 appears as its credit, although the form had
        // cash as side A.
        QCOMPARE(entry->AcctIDA(), book.bank->ID());
        QCOMPARE(entry->CreditA(), Amount("60"));
        QString seen;
        DialogRunner edit([&](TTransactForm &f) {
            auto &t = static_cast<TTransferBaseTransactForm &>(f);
            // Read before the new amount is typed, to show that the dialog turned the entry back
            // to cash receiving from bank.
            seen = f.vclacctida->text() + QLatin1Char('>') + t.vclacctidb->text() + QLatin1Char(' ')
                   + f.vclamounta->text();
            TypeInto(f, "vclamounta", QStringLiteral("65"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstRegister, asUpdate, *entry, nullptr, book.bank->ID(), 0));
        QCOMPARE(seen, QStringLiteral("现金>工资卡 60"));
        // The edit must write 65 to both halves and leave cash in front; saving the turned view as
        // it stands would put bank first.
        QCOMPARE(Sides(book, entry->TranID()), QStringLiteral("cash|CNY|65|0|bank|CNY|0|65|0|1"));
    }

    void theDirectionLabelTurnsTheRate_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("sides");
        // The typed amounts give 100 / 710 = 0.140845, expected as 0.1408. The last stored field
        // goes with the label: 0 for 美元/人民币, 1 after one click, 0 again after two.
        QTest::newRow("as typed") << 0 << "美元/人民币" << "0.1408" << "美元户|USD|100|0|cash|CNY|0|710|0.1408|0";
        // One click: the price of 人民币 over the price of 美元.
        QTest::newRow("one click") << 1 << "人民币/美元" << "0.1408" << "美元户|USD|100|0|cash|CNY|0|710|0.1408|1";
        // Twice: back to the first direction, with the currency list's rate.
        QTest::newRow("two clicks") << 2 << "美元/人民币" << "7.1" << "美元户|USD|100|0|cash|CNY|0|710|7.1|0";
    }
    void theDirectionLabelTurnsTheRate()
    {
        QFETCH(int, clicks);
        QFETCH(QString, label);
        QFETCH(QString, rate);
        QFETCH(QString, sides);
        CashBook book;
        AnsweringMessages messages;
        QString shownLabel;
        QString shownRate;
        DialogRunner runner([&](TTransactForm &f) {
            auto &t = static_cast<TTransferBaseTransactForm &>(f);
            PickFromList(f, "vclacctidb", QStringLiteral("现金"));
            PickFromList(f, "vclacctida", QStringLiteral("美元户"));
            TypeInto(f, "vclamounta", QStringLiteral("100"));
            TypeInto(f, "vclamountb", QStringLiteral("710"));
            // Moves the focus off the second amount first, so that 710 has been taken and the rate
            // worked out before the label is clicked.
            f.vclcomment->setFocus();
            for (int i = 0; i < clicks; ++i)
                QTest::mouseClick(t.vclpriceway, Qt::LeftButton);
            shownLabel = t.vclpriceway->text();
            // Money turns the editor's double into the same text form as the stored price, so the
            // shown rate and the record can be compared with one expected value.
            shownRate = Money::FromDouble(t.vclprice->Value()).ToString();
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttTransfer);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shownLabel, label);
        QCOMPARE(shownRate, rate);
        QCOMPARE(Sides(book, entry->TranID()), sides);

        auto stored = CreateTransact(ttTransfer);
        // The label and rate must come back from the stored price and direction. Working the rate
        // out again from 100 and 710 would not give the 7.1 of the two-click row under its label.
        stored->LoadByID(entry->TranID());
        QString reopened;
        DialogRunner edit([&](TTransactForm &f) {
            auto &t = static_cast<TTransferBaseTransactForm &>(f);
            reopened = t.vclpriceway->text() + QLatin1Char(' ')
                       + Money::FromDouble(t.vclprice->Value()).ToString();
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0);
        QCOMPARE(reopened, label + QLatin1Char(' ') + rate);
    }

    // The fee is booked as an expense of its own on the paying account, and the transfer's comment
    // mentions it. The test follows both records and the balance they leave together.
    void aFeeIsASecondRecordOnTheFeeAccount()
    {
        CashBook book;
        AnsweringMessages messages;
        QString presetFeeAccount;
        DialogRunner runner([&](TTransactForm &f) {
            auto &t = static_cast<TTransferTransactForm &>(f);
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            TypeInto(f, "vclamounta", QStringLiteral("200"));
            TypeInto(f, "vclcomment", QStringLiteral("取生活费"));
            // Clicks near the left edge, on the box itself. A check box reacts only on its
            // indicator and label, so a click in the middle of a wide one could miss.
            QTest::mouseClick(t.cbxfee, Qt::LeftButton, {}, QPoint(4, t.cbxfee->height() / 2));
            // Read before anything is entered for the fee, so it shows the dialog's own choice:
            // the account that pays the transfer.
            presetFeeAccount = t.vclfeeacct->text();
            TypeInto(f, "vclfeeamount", QStringLiteral("5.50"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttTransfer);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(presetFeeAccount, QStringLiteral("工资卡"));
        QCOMPARE(RecordCount(book), 2);
        auto transfer = CreateTransact(ttTransfer);
        transfer->LoadByID(entry->TranID());
        // The user's note stays in front and the fee text is added after "--". The amount typed as
        // 5.50 is written as 5.5.
        QCOMPARE(transfer->Comment(), QStringLiteral("取生活费--转账手续费：5.5元，出账账户：工资卡"));
        // The book holds exactly two records at this point, so the one that is not the transfer is
        // the fee.
        const int feeId = NullToInt(book.book->SqlOneValue(
            QStringLiteral("SELECT TranID FROM TranRecord WHERE TranID<>:T"), QVariantList{entry->TranID()}));
        auto fee = CreateTransact(ttExpense);
        fee->LoadByID(feeId);
        QCOMPARE(fee->TranType(), ttExpense);
        QCOMPARE(fee->AcctIDA(), book.bank->ID());
        QCOMPARE(fee->CreditA(), Amount("5.5"));
        // The category is looked up through its standard code 104, not by a fixed id;
        // aRefusedFeeSavesNothing deletes the row with this same code.
        QCOMPARE(fee->CategoryID(), book.G()->Code().InexSysID(104));
        QCOMPARE(fee->Comment(), QStringLiteral("工资卡转现金手续费"));
        // The account pays the transfer and the fee: -200 - 5.5 = -205.5.
        QCOMPARE(book.LineBalance(book.bank->ID()), Amount("-205.5"));

        // Editing the transfer shows no fee.
        bool feeShown = true;
        // Starts as true, so the check below also fails if the steps never run.
        DialogRunner edit([&](TTransactForm &f) {
            auto &t = static_cast<TTransferTransactForm &>(f);
            feeShown = t.cbxfee->isVisible() || t.vclfeeamount->isVisible();
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *transfer, nullptr, 0, 0);
        QVERIFY(!feeShown);
    }

    // A dollar transfer out of a multi-currency account: the fee goes out in
    // dollars too, and the note says so.
    void aFeeIsPaidInTheCurrencyPaidOut()
    {
        CashBook book;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            auto &t = static_cast<TTransferTransactForm &>(f);
            PickFromList(f, "vclacctidb", QStringLiteral("外汇宝"));
            PickFromList(f, "vclacctida", QStringLiteral("美元户"));
            // Sets the paying side of the multi-currency account to dollars, so both sides are in
            // USD and the expected price is 100 / 100 = 1.
            PickFromList(f, "vclcurridb", QStringLiteral("美元"));
            TypeInto(f, "vclamounta", QStringLiteral("100"));
            // Equal currencies do not lead to a single amount here: a multi-currency account
            // brings the exchange layout, so the second amount is typed as well.
            TypeInto(f, "vclamountb", QStringLiteral("100"));
            QTest::mouseClick(t.cbxfee, Qt::LeftButton, {}, QPoint(4, t.cbxfee->height() / 2));
            TypeInto(f, "vclfeeamount", QStringLiteral("2"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttTransfer);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(Sides(book, entry->TranID()), QStringLiteral("美元户|USD|100|0|外汇宝|USD|0|100|1|0"));
        auto transfer = CreateTransact(ttTransfer);
        transfer->LoadByID(entry->TranID());
        // No note was typed, so the comment begins directly with "--". The unit is 美元 where a fee
        // in yuan says 元.
        QCOMPARE(transfer->Comment(), QStringLiteral("--转账手续费：2美元，出账账户：外汇宝"));
        const int feeId = NullToInt(book.book->SqlOneValue(
            QStringLiteral("SELECT TranID FROM TranRecord WHERE TranID<>:T"), QVariantList{entry->TranID()}));
        auto fee = CreateTransact(ttExpense);
        fee->LoadByID(feeId);
        QCOMPARE(fee->AcctIDA(), book.fx->ID());
        QCOMPARE(fee->CurrIDA(), kUSD);
        QCOMPARE(fee->CreditA(), Amount("2"));
        // The transfer and the fee both come off the dollar line: -100 - 2 = -102. The CNY line
        // must stay at zero, which it would not if the fee were booked in the home currency.
        QCOMPARE(book.LineBalance(book.fx->ID(), kUSD), Amount("-102"));
        QCOMPARE(book.LineBalance(book.fx->ID(), kCNY), Money());
        // The stored balance is checked besides the line balance, so the two figures have to agree
        // after both records are in.
        QCOMPARE(book.StoredBalance(book.fx->ID(), kUSD), Amount("-102"));
    }

    // Transfer and fee are saved together or not at all: when the fee cannot be booked, the
    // transfer, valid in itself, must not remain either.
    void aRefusedFeeSavesNothing()
    {
        CashBook book;
        AnsweringMessages messages;
        // A book without the fee category: the fee expense cannot be booked.
        book.book->ExecSql(QStringLiteral("DELETE FROM InexSystemCategory WHERE StandardCode=104"), QVariantList());
        QString balloon;
        bool open = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &t = static_cast<TTransferTransactForm &>(f);
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            TypeInto(f, "vclamounta", QStringLiteral("200"));
            QTest::mouseClick(t.cbxfee, Qt::LeftButton, {}, QPoint(4, t.cbxfee->height() / 2));
            TypeInto(f, "vclfeeamount", QStringLiteral("5.50"));
            Press(f, "vclconfirm");
            // Read straight after confirming, while the form that shows the balloon still exists.
            balloon = LastBalloonText(f);
            // A QDialog's result stays 0 until it is accepted, so 0 here means that confirming did
            // not go through.
            open = f.result() == 0;
        });
        auto entry = CreateTransact(ttTransfer);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        QVERIFY(open);
        QVERIFY(!balloon.isEmpty());
        QCOMPARE(RecordCount(book), 0);
    }

    void depositAndWithdrawalPresetTheCallersSide_data()
    {
        // Carried as a plain int, which a test data column can hold without registering the enum,
        // and cast back when the entry is created.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("registerName");
        QTest::addColumn<QString>("sides");
        // The sides read receiver, '>', payer. A deposit moves money from cash to the current
        // account, so opened from cash it presets the payer, and opened from 工资卡 the receiver. A
        // withdrawal is the reverse.
        QTest::newRow("deposit from cash") << int(ttDeposit) << "现金" << ">现金";
        QTest::newRow("deposit from current") << int(ttDeposit) << "工资卡" << "工资卡>";
        QTest::newRow("withdrawal from cash") << int(ttWithDraw) << "现金" << "现金>";
        QTest::newRow("withdrawal from current") << int(ttWithDraw) << "工资卡" << ">工资卡";
    }
    void depositAndWithdrawalPresetTheCallersSide()
    {
        QFETCH(int, type);
        QFETCH(QString, registerName);
        QFETCH(QString, sides);
        CashBook book;
        AnsweringMessages messages;
        // Handles just the two names used in the data: any name other than 现金 gives the bank
        // account.
        const int acctId = registerName == QStringLiteral("现金") ? book.cash->ID() : book.bank->ID();
        QString seen;
        QString captions;
        DialogRunner runner([&](TTransactForm &f) {
            auto &t = static_cast<TTransferBaseTransactForm &>(f);
            seen = f.vclacctida->text() + QLatin1Char('>') + t.vclacctidb->text();
            captions = t.lblacctida->text() + t.lblacctidb->text();
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(TTranType(type));
        // The caller's account is set on the entry and also passed to the dialog below. The preset
        // side is read from the form before any input.
        entry->SetAcctIDA(acctId);
        ShowTransactDlg(tstAccount, asAdd, *entry, nullptr, acctId, 0);
        QCOMPARE(seen, sides);
        // The captions are the same for both types and both callers; only the side that is filled
        // in changes.
        QCOMPARE(captions, QStringLiteral("存入账户：取款账户："));
    }

    void exchangeRefusesInOrder_data()
    {
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("message");
        QTest::newRow("no paying account") << "" << "请选择转出账户";
        // Cash against cash breaks two rules, same account and same currency. Expecting the
        // account message fixes the order of the checks: payer chosen, then different accounts,
        // then different currencies.
        QTest::newRow("same account") << "现金" << "同账户之间不能相互转账";
        QTest::newRow("same currency") << "工资卡" << "同币种账户之间不能相互兑换";
    }
    void exchangeRefusesInOrder()
    {
        QFETCH(QString, b);
        QFETCH(QString, message);
        CashBook book;
        AnsweringMessages messages;
        QString balloon;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickIf(f, "vclacctidb", b);
            // Both amounts are filled in, so that an empty amount cannot be the reason for the
            // refusal.
            TypeInto(f, "vclamounta", QStringLiteral("710"));
            TypeInto(f, "vclamountb", QStringLiteral("100"));
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            // A refused entry leaves the dialog open, so it has to be cancelled for
            // ShowTransactDlg to return, but only after the balloon has been read.
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttExchange);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        QCOMPARE(balloon, message);
        QCOMPARE(RecordCount(book), 0);
    }

    // An exchange keeps the caller's side first in the stored row, unlike a transfer, whose row
    // starts with the receiver. The form therefore cannot rely on position to tell the sides apart
    // when it reopens the record.
    void exchangeFromThePayingRegisterSavesItsSideFirst()
    {
        CashBook book;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclacctidb", QStringLiteral("美元户"));
            TypeInto(f, "vclamounta", QStringLiteral("710"));
            TypeInto(f, "vclamountb", QStringLiteral("100"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttExchange);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstRegister, asAdd, *entry, nullptr, book.usd->ID(), 0));
        // Opened from the dollar register, the payer comes first with a credit of 100 and cash
        // second with a debit of 710, though the form had cash as side A.
        QCOMPARE(Sides(book, entry->TranID()), QStringLiteral("美元户|USD|0|100|cash|CNY|710|0|0|0"));
        QCOMPARE(book.LineBalance(book.usd->ID(), kUSD), Amount("-100"));
        QCOMPARE(book.LineBalance(book.cash->ID()), Amount("710"));

        // Reopened: the receiving side is the one with the debit.
        QString seen;
        DialogRunner edit([&](TTransactForm &f) {
            auto &x = static_cast<TExchangeTransactForm &>(f);
            seen = f.vclacctida->text() + QLatin1Char(' ') + f.vclamounta->text() + QLatin1Char('>')
                   + x.vclacctidb->text() + QLatin1Char(' ') + x.vclamountb->text();
            Press(f, "vclcancel");
        });
        auto stored = CreateTransact(ttExchange);
        stored->LoadByID(entry->TranID());
        // No caller account is passed this time, so the form has to place the sides from the
        // record alone.
        ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0);
        QCOMPARE(seen, QStringLiteral("现金 710>美元户 100"));
    }

    // Runs in a single dialog session: the pair list with one currency chosen, a refused attempt
    // with equal currencies, then the corrected entry that is saved. The order matters, as each
    // stage builds on what the one before left in the form.
    void theForeignPairListWaitsForBothCurrencies()
    {
        CashBook book;
        AnsweringMessages messages;
        QStringList before;
        QStringList after;
        QString sameCurrency;
        QString rateShown;
        DialogRunner runner([&](TTransactForm &f) {
            auto &x = static_cast<TForeignTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("外汇宝"));
            PickFromList(f, "vclcurrida", QStringLiteral("美元"));
            // The list is opened before its items are read, and closed again so that the next
            // picks go to their own controls.
            x.vclWparam->DropDown();
            before = x.vclWparam->ListBox()->Items();
            x.vclWparam->CloseUp();
            // The same currency on both sides must be refused, and the form must stay open for the
            // correction that follows.
            PickFromList(f, "vclcurridb", QStringLiteral("美元"));
            TypeInto(f, "vclamounta", QStringLiteral("100"));
            TypeInto(f, "vclamountb", QStringLiteral("710"));
            Press(f, "vclconfirm");
            sameCurrency = LastBalloonText(f);
            PickFromList(f, "vclcurridb", QStringLiteral("人民币"));
            x.vclWparam->DropDown();
            // With USD and CNY chosen, the list offers the pair in both directions, the bought
            // currency first.
            after = x.vclWparam->ListBox()->Items();
            x.vclWparam->CloseUp();
            TypeInto(f, "vclWparam", QStringLiteral("USD/CNY"));
            TypeInto(f, "vclprice", QStringLiteral("7.1"));
            // Takes the text as the field paints it, not its value: 7.1 was typed and 7.1000 must
            // show.
            rateShown = x.vclprice->PaintedText();
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttForeign);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(before.isEmpty());
        QCOMPARE(sameCurrency, QStringLiteral("买入与卖出不能为同种货币"));
        QCOMPARE(after, (QStringList{QStringLiteral("USD/CNY"), QStringLiteral("CNY/USD")}));
        // 成交汇率 reads as the rate lists show a rate.
        QCOMPARE(rateShown, QStringLiteral("7.1000"));
        // Both currencies belong to the one account, so the second half has account 0 and carries
        // only the CNY credit of 710. The price is the typed 7.1, which matches 710 / 100.
        QCOMPARE(Sides(book, entry->TranID()), QStringLiteral("外汇宝|USD|100|0|0|CNY|0|710|7.1|0"));
        QCOMPARE(entry->WParam(), QStringLiteral("USD/CNY"));
    }
};

// The moc file included after this is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would not be linked.
VT_TEST_CLASS(TestTransferDialogs)
#include "tst_transferdialogs.moc"
