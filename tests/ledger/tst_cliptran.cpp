/*
 * Drives a clipboard for transactions: Copy or Cut remembers a source by its TranID, CanPaste
 * answers whether an account may be offered, and Paste writes the transaction there and returns
 * the new TranID, or -1 when it refuses. The tests mostly start from the meal of AddMeal and read
 * the outcome back as text with Record, Marker or Rows. Several refusals are checked by taking the
 * book's Footprint before the paste and comparing it afterwards. The last tests turn to
 * attachments and follow-ups, and to the markers on the transaction record that must stay in step
 * with them.
 */
#include "VtClipTran.h"
#include "VtMoneyTestKit.h"
#include "VtTest.h"
#include "VtTranAttach.h"

using namespace moneytest;

namespace {

// An expense of 35 from cash on 2024-03-10 with a payee and a comment.
int AddMeal(MoneyBook &m)
{
    TExpenseTransact t(m.G());
    SetInex(t, m.cash->ID(), kMeals, "0", "35");
    t.SetPayee(QStringLiteral("食堂"));
    t.SetComment(QStringLiteral("午饭"));
    // Callers use the returned ID without checking it, so a refused meal ends the whole run here.
    // QVERIFY would not do: it leaves the function with a plain return, which does not fit one
    // that returns int.
    if (!t.Add())
        qFatal("the meal was refused");
    return t.TranID();
}

// "account|date|debit|credit|category|payee|comment|attached|follow-up" of a record.
QString Record(MoneyBook &m, int tranId)
{
    const QStringList rows = Rows(m.book,
                                  QStringLiteral("SELECT a.AcctIDA,a.TranDate,a.DebitA,a.CreditA,b.CategoryID,b.Payee,b.Comment,"
                                                 "a.Attached,a.FollowUp FROM TranRecord a,TranDetail b"
                                                 " WHERE a.DetailID=b.DetailID AND a.TranID=:T"),
                                  QVariantList{tranId});
    // An empty result means the record or its detail is gone, and the tests of moved transactions
    // rely on that. If there are several details, only the first row is shown.
    if (rows.isEmpty())
        return QString();
    QStringList f = rows.first().split(QLatin1Char('|'));
    // Positions 0 and 4 are AcctIDA and CategoryID in the SELECT above. They are replaced by names
    // so the expected text does not depend on IDs; a change to the column order has to be followed
    // here.
    f[0] = m.Name(f[0].toInt());
    f[4] = m.Name(f[4].toInt());
    return f.join(QLatin1Char('|'));
}

// Reads one numeric column of a record. A column name cannot be bound as a parameter, so it is put
// into the SQL text; callers pass literals.
int Marker(MoneyBook &m, const char *column, int tranId)
{
    return Count(m.book, QStringLiteral("SELECT %1 FROM TranRecord WHERE TranID=:T").arg(QLatin1String(column)),
                 QVariantList{tranId});
}

} // namespace

class TestClipTran : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void oneClipboardPerBook()
    {
        MoneyBook m;
        // Asking twice for the same book must give the same object, otherwise a copy made in one
        // place could not be pasted from another. A fresh clipboard is in copy mode, offers
        // nothing and returns -1 on paste.
        TClipTran *clip = ClipTran(*m.G());
        QVERIFY(clip);
        QCOMPARE(ClipTran(*m.G()), clip);
        QVERIFY(!clip->HasTran());
        QCOMPARE(clip->ActionType(), catCopy);
        QVERIFY(!clip->CanPaste(m.bank->ID()));
        QCOMPARE(clip->Paste(m.bank->ID(), Day(2024, 3, 12)), -1);
    }

    // A copy pasted into another account of the currency is a second
    // transaction on that account and day; the source stays, and a copy can
    // be pasted again.
    void copyAndPaste()
    {
        MoneyBook m;
        const int source = AddMeal(m);
        TClipTran *clip = ClipTran(*m.G());
        clip->Copy(source);
        QVERIFY(clip->HasTran());
        QCOMPARE(clip->Rec.TranID, source);
        QVERIFY(clip->CanPaste(m.bank->ID()));
        // The time of day is dropped: 17:45 is passed in and the record is expected at 00:00:00.
        const int pasted = clip->Paste(m.bank->ID(), Day(2024, 3, 12, 17, 45));
        QVERIFY(pasted > 0);
        QVERIFY(pasted != source);
        QCOMPARE(Record(m, pasted), QStringLiteral("bank|2024-03-12 00:00:00|0|35|meals|食堂|午饭|0|0"));
        QCOMPARE(Record(m, source), QStringLiteral("cash|2024-03-10 00:00:00|0|35|meals|食堂|午饭|0|0"));
        // The account changes on both lines: bank is credited with 35, and the meals line names
        // bank as its counter account instead of cash.
        QCOMPARE(m.Lines(pasted), (QStringList{"bank|0|CNY|0|35|1|0|0", "meals|bank|CNY|35|0|1|1|1"}));
        // Pasted again without another Copy, so the first paste must not have emptied the
        // clipboard.
        QVERIFY(clip->Paste(m.bank->ID(), Day(2024, 3, 13)) > 0);
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // A cut moves the transaction: the source's rows and lines go; the cut
    // pastes once.
    void cutAndPaste()
    {
        MoneyBook m;
        const int source = AddMeal(m);
        TClipTran *clip = ClipTran(*m.G());
        clip->Cut(source);
        QCOMPARE(clip->ActionType(), catCut);
        QCOMPARE(Record(m, source).isEmpty(), false); // nothing removed before the paste
        // Counted after the cut but before the paste. The paste adds one record and removes one,
        // so the number must come out the same.
        const int records = Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord"));
        const int pasted = clip->Paste(m.bank->ID(), Day(2024, 3, 12));
        QVERIFY(pasted > 0);
        // The source is gone; the moved record is the same one for sync and
        // links: it keeps the GUID.
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), records);
        // The lookup by GUID finds exactly the new TranID. The TranID changes in a move while the
        // GUID does not, so the GUID is what links must hold on to.
        QCOMPARE(Count(m.book, QStringLiteral("SELECT TranID FROM TranRecord WHERE GuidID=:G"), QVariantList{clip->Rec.GuidID}),
                 pasted);
        QCOMPARE(Record(m, source), QString());
        QCOMPARE(m.LinesWhere(QStringLiteral("AcctID=:A"), QVariantList{m.cash->ID()}), QStringList());
        QCOMPARE(Record(m, pasted), QStringLiteral("bank|2024-03-12 00:00:00|0|35|meals|食堂|午饭|0|0"));
        // A used cut is no longer offered, and a second paste returns -1 rather than moving the
        // record again or creating a twin.
        QVERIFY(!clip->CanPaste(m.bank->ID()));
        QCOMPARE(clip->Paste(m.bank->ID(), Day(2024, 3, 13)), -1);
        QCOMPARE(m.Balances({m.cash, m.bank}), QStringLiteral("cash=0/0 bank=-1035/-1035"));
    }

    void refusedTargets_data()
    {
        // The targets are kept as names because the data function runs before the test has opened
        // its book; m.Id turns them into IDs once there is one.
        QTest::addColumn<QString>("target");
        QTest::newRow("an account of another currency") << "usd";
        QTest::newRow("an account that takes no such type") << "secu";
    }

    void refusedTargets()
    {
        QFETCH(QString, target);
        MoneyBook m;
        const int source = AddMeal(m);
        TClipTran *clip = ClipTran(*m.G());
        clip->Cut(source);
        // Taken after the cut, so the comparison covers what the refused paste did and nothing
        // else.
        const QString footprint = m.Footprint();
        QVERIFY(!clip->CanPaste(m.Id(target)));
        QCOMPARE(clip->Paste(m.Id(target), Day(2024, 3, 12)), -1);
        QCOMPARE(m.Footprint(), footprint);
    }

    // A transfer is offered no paste onto its own other side, which would
    // move money from an account to itself; a paste there is still refused
    // with the rule's reason. Its own side and a third account take it.
    void transferOntoItsOtherSide()
    {
        MoneyBook m;
        TTransferTransact t(m.G());
        t.SetTranDate(Day(2024, 3, 10));
        // Cash is side A and bank side B. Pasting replaces side A, so a paste onto bank would make
        // both sides the same account.
        t.SetAcctIDA(m.cash->ID());
        t.SetAcctIDB(m.bank->ID());
        t.SetCreditA(Amount("100"));
        t.SetDebitB(Amount("100"));
        QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
        TClipTran *clip = ClipTran(*m.G());
        clip->Copy(t.TranID());
        QVERIFY(clip->CanPaste(m.cash->ID()));
        QVERIFY(!clip->CanPaste(m.bank->ID()));
        const QString footprint = m.Footprint();
        // Paste does not depend on the caller having asked CanPaste first: the transaction's own
        // rule stops it, its text is handed on through ErrorMsg, and the book stays as it was.
        QCOMPARE(clip->Paste(m.bank->ID(), Day(2024, 3, 12)), -1);
        QCOMPARE(clip->ErrorMsg(), QStringLiteral("同账户同币种不能转账"));
        QCOMPARE(m.Footprint(), footprint);
    }

    void copyOfNothingKeepsTheClipboard()
    {
        MoneyBook m;
        const int source = AddMeal(m);
        TClipTran *clip = ClipTran(*m.G());
        clip->Copy(source);
        // IDs of zero or below are ignored entirely. The refused Cut must not switch the mode
        // either: if it did, the next paste would remove a source that was merely copied.
        clip->Copy(0);
        clip->Cut(-3);
        QCOMPARE(clip->Rec.TranID, source);
        QCOMPARE(clip->ActionType(), catCopy);
        clip->Copy(987654); // no such transaction
        QCOMPARE(clip->Rec.TranID, source);
    }

    // A target that is no account keeps the transaction on its own account.
    void pasteOnItsOwnAccount()
    {
        MoneyBook m;
        const int source = AddMeal(m);
        TClipTran *clip = ClipTran(*m.G());
        clip->Copy(source);
        // The two methods differ on purpose for 0: CanPaste does not offer it, while Paste accepts
        // it and falls back to the account of the source, here cash.
        QVERIFY(!clip->CanPaste(0));
        const int pasted = clip->Paste(0, Day(2024, 4, 1, 8, 0));
        QVERIFY(pasted > 0);
        QCOMPARE(Record(m, pasted), QStringLiteral("cash|2024-04-01 00:00:00|0|35|meals|食堂|午饭|0|0"));
    }

    void deletedSourceCannotBePasted()
    {
        MoneyBook m;
        const int source = AddMeal(m);
        TClipTran *clip = ClipTran(*m.G());
        clip->Copy(source);
        // Deleted behind the clipboard's back. The clipboard still holds the old TranID, so it has
        // to look at the book again when asked, not rely on what it remembered.
        DeleteTransactByID(*m.G(), source, ttExpense);
        QVERIFY(!clip->CanPaste(m.bank->ID()));
        QCOMPARE(clip->Paste(m.bank->ID(), Day(2024, 3, 12)), -1);
        // Nor once another transaction has taken over its TranID.
        const int other = AddMeal(m);
        // Moves the rows of a new meal onto the deleted TranID in all three tables. A check for
        // the mere existence of that ID would now succeed and paste the wrong transaction, so the
        // source must be recognised by more than its number.
        for (const char *table : {"TranRecord", "TranDetail", "TranBill"})
            m.book->ExecSql(QStringLiteral("UPDATE %1 SET TranID=:S WHERE TranID=:O").arg(QLatin1String(table)),
                            QVariantList{source, other});
        QVERIFY(!clip->CanPaste(m.bank->ID()));
        QCOMPARE(clip->Paste(m.bank->ID(), Day(2024, 3, 12)), -1);
    }

    // The rules refuse the moved transaction (a transfer onto its own
    // counter account): inside the caller's database transaction the source
    // is kept, as it is without one.
    void refusedCutKeepsItsSource_data()
    {
        // Both rows expect the same outcome. They differ in who owns the database transaction
        // while the paste is refused.
        QTest::addColumn<bool>("callerTransaction");
        QTest::newRow("own transaction") << false;
        QTest::newRow("inside the caller's") << true;
    }

    void refusedCutKeepsItsSource()
    {
        QFETCH(bool, callerTransaction);
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make({int(ttTransfer), "cash", "bank", "", "", "0 100 100 0 0", 0, 0});
        QVERIFY(t->Add());
        TClipTran *clip = ClipTran(*m.G());
        clip->Cut(t->TranID());
        const QString footprint = m.Footprint();
        int ticket = 0;
        // BeginTrans receives the ticket and CommitTrans needs the same one back, so both calls
        // depend on the same flag and share the variable.
        if (callerTransaction)
            m.G()->BeginTrans(ticket);
        QVERIFY(!clip->CanPaste(m.bank->ID())); // not offered, and refused all the same
        QCOMPARE(clip->Paste(m.bank->ID(), Day(2024, 3, 12)), -1);
        // The caller commits although the paste failed. Anything the paste had already changed and
        // not undone itself would become permanent here, and the footprint below would show it.
        if (callerTransaction)
            m.G()->CommitTrans(ticket);
        QCOMPARE(m.Footprint(), footprint);
        QVERIFY(!Record(m, t->TranID()).isEmpty());
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // A cut takes its attachments and its follow-up along; a copy starts
    // without either.
    void attachmentsFollowACut()
    {
        MoneyBook m;
        const int source = AddMeal(m);
        // One plain and one encrypted attachment, so the move can also be checked for keeping the
        // flag and the password. They are added in this order because the later query sorts by ID.
        TTranAttach::Add(source, QStringLiteral("小票.jpg"), QStringLiteral("jpg"), QString(), false, QString(), m.G());
        TTranAttach::Add(source, QStringLiteral("发票.pdf"), QStringLiteral("pdf"), QString(), true,
                         QStringLiteral("s3cret"), m.G());
        TFollowUp::Add(source, true, Day(2024, 4, 1), QStringLiteral("报销"), 2, m.G());
        TClipTran *clip = ClipTran(*m.G());

        // The copy comes first, while the source is still there: it must start with both markers
        // at 0 and leave the two attachments with the source.
        clip->Copy(source);
        const int copy = clip->Paste(m.bank->ID(), Day(2024, 3, 12));
        QVERIFY(copy > 0);
        QCOMPARE(Marker(m, "Attached", copy), 0);
        QCOMPARE(Marker(m, "FollowUp", copy), 0);
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranAttach WHERE TranID=:T"), QVariantList{copy}), 0);
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranAttach WHERE TranID=:T"), QVariantList{source}), 2);

        // The same source is now cut, which replaces the copy on the clipboard. This time the rows
        // themselves change hands, and the markers of the moved record must say so.
        clip->Cut(source);
        const int moved = clip->Paste(m.bank->ID(), Day(2024, 3, 13));
        QVERIFY(moved > 0);
        QCOMPARE(Marker(m, "Attached", moved), 1);
        QCOMPARE(Marker(m, "FollowUp", moved), 1);
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT FileName,Encrpted,EncrptPass FROM TranAttach WHERE TranID=:T ORDER BY ID"),
                      QVariantList{moved}),
                 (QStringList{QStringLiteral("小票.jpg|0|"), QStringLiteral("发票.pdf|1|s3cret")}));
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT Notes FROM TranFollowUp WHERE TranID=:T"), QVariantList{moved}),
                 QStringList{QStringLiteral("报销")});
        // No attachment may stay behind on the source or be left under a TranID of zero or below.
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranAttach WHERE TranID<=0 OR TranID=:T"),
                       QVariantList{source}),
                 0);
        // One follow-up in the whole book means it was moved, not duplicated.
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranFollowUp")), 1);
    }

    // A copy is a record of its own, not the plan's occurrence of that day;
    // a cut is still the occurrence.
    void aCopyIsNoPlanOccurrence()
    {
        MoneyBook m;
        const int source = AddMeal(m);
        // The plan number is written straight into the record, since AddMeal makes an ordinary
        // expense. It is set before Copy and Cut so that both see it.
        m.book->ExecSql(QStringLiteral("UPDATE TranRecord SET PlanID=7 WHERE TranID=:T"), QVariantList{source});
        TClipTran *clip = ClipTran(*m.G());
        clip->Copy(source);
        const int copy = clip->Paste(m.bank->ID(), Day(2024, 3, 12));
        QVERIFY(copy > 0);
        QCOMPARE(Marker(m, "PlanID", copy), 0);
        clip->Cut(source);
        const int moved = clip->Paste(m.bank->ID(), Day(2024, 3, 13));
        QVERIFY(moved > 0);
        QCOMPARE(Marker(m, "PlanID", moved), 7);
    }

    // --- markers of attachments and follow-ups -------------------------------------------

    void attachmentMarker()
    {
        MoneyBook m;
        const int tranId = AddMeal(m);
        QVERIFY(!TTranAttach::HasAttach(tranId, m.G()));
        const int first = TTranAttach::Add(tranId, QStringLiteral("a.png"), QStringLiteral("png"), QStringLiteral("票"),
                                           false, QString(), m.G());
        const int second = TTranAttach::Add(tranId, QStringLiteral("b.png"), QStringLiteral("png"), QString(), false,
                                            QString(), m.G());
        QVERIFY(first != second);
        QVERIFY(TTranAttach::HasAttach(tranId, m.G()));
        // Update addresses the attachment by its own ID and replaces all its fields together:
        // name, comment and the encryption flag change in one call.
        QVERIFY(TTranAttach::Update(first, QStringLiteral("c.png"), QStringLiteral("png"), QStringLiteral("改"), true,
                                    QStringLiteral("pw"), m.G()));
        auto q = TTranAttach::LoadAttach(tranId, m.G());
        QCOMPARE(q->RecordCount(), 2);
        m.G()->CloseSql(q);
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT FileName,Comment,Encrpted FROM TranAttach WHERE ID=:I"),
                      QVariantList{first}),
                 QStringList{QStringLiteral("c.png|改|1")});
        // Delete takes the TranID as well as the attachment's ID, and the marker of that
        // transaction has to be kept right: it stays set while the second attachment exists and is
        // cleared with the last one.
        QVERIFY(TTranAttach::Delete(first, tranId, m.G()));
        QVERIFY(TTranAttach::HasAttach(tranId, m.G()));
        QVERIFY(TTranAttach::Delete(second, tranId, m.G()));
        QVERIFY(!TTranAttach::HasAttach(tranId, m.G()));
    }

    void followUpMarker()
    {
        MoneyBook m;
        const int tranId = AddMeal(m);
        QVERIFY(!TFollowUp::HasFollowUp(tranId, m.G()));
        // Updating a transaction without a follow-up row still sets the icon.
        QVERIFY(TFollowUp::Update(tranId, false, Day(2024, 5, 1), QStringLiteral("无"), 4, m.G()));
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranFollowUp")), 0);
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT TranIcon,FollowUp FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}),
                 QStringList{QStringLiteral("4|0")});

        TFollowUp::Add(tranId, true, Day(2024, 4, 1), QStringLiteral("报销"), 2, m.G());
        QVERIFY(TFollowUp::HasFollowUp(tranId, m.G()));
        // The clock is pinned because AlertedDay is taken from the current time. The 11:00 also
        // shows that just the day is kept.
        TDateTime::PinNow(Day(2024, 3, 20, 11, 0));
        QVERIFY(TFollowUp::Update(tranId, true, Day(2024, 4, 2), QStringLiteral("已报销"), 3, m.G()));
        auto q = TFollowUp::LoadFollowUp(tranId, m.G());
        QCOMPARE(q->RecordCount(), 1);
        QCOMPARE(NullToStr(q->Value(QStringLiteral("Notes"))), QStringLiteral("已报销"));
        QCOMPARE(NullToStr(q->Value(QStringLiteral("TranIcon"))), QStringLiteral("3"));
        // AlertedDay is the day of the last save in the stored date form, so
        // it orders against the reminder date as the reminder scan needs.
        QCOMPARE(NullToStr(q->Value(QStringLiteral("AlertedDay"))), QStringLiteral("2024-03-20 00:00:00"));
        m.G()->CloseSql(q);
        // Both columns hold the same text form, so comparing them as text orders them by date:
        // 2024-03-20 comes before the reminder on 2024-04-02.
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranFollowUp WHERE AlertedDay<AlertDate")), 1);

        QVERIFY(TFollowUp::Delete(tranId, m.G()));
        QVERIFY(!TFollowUp::HasFollowUp(tranId, m.G()));
        // Deleting the follow-up clears its marker but leaves the icon: 3 from the last update is
        // still on the record.
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT TranIcon FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}),
                 QStringList{QStringLiteral("3")});
    }

    void accountAttachments()
    {
        MoneyBook m;
        // Account attachments go through an object bound to the book, unlike the static calls of
        // TTranAttach, so the later calls take no book argument.
        TAcctAttach attach(m.G());
        QVERIFY(!attach.HasAttach(m.bank->ID()));
        const int first = attach.Add(m.bank->ID(), QStringLiteral("合同.pdf"), QStringLiteral("pdf"), QStringLiteral("开户"),
                                     true, QStringLiteral("pw1"));
        const int second = attach.Add(m.bank->ID(), QStringLiteral("卡.jpg"), QStringLiteral("jpg"), QString(), false, QString());
        QVERIFY(first > 0);
        QVERIFY(first != second);
        QVERIFY(attach.HasAttach(m.bank->ID()));
        QVERIFY(attach.Update(first, QStringLiteral("合同2.pdf"), QStringLiteral("pdf"), QString(), false, QString()));
        // An ID that does not exist still returns true. The result says that the statement ran,
        // not that a row was changed.
        QVERIFY(attach.Update(999999, QStringLiteral("x"), QString(), QString(), false, QString()));
        auto q = attach.LoadAttach(m.bank->ID());
        QCOMPARE(q->RecordCount(), 2);
        m.G()->CloseSql(q);
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT FileName,Encrpted FROM AcctAttach WHERE ID=:I"), QVariantList{first}),
                 QStringList{QStringLiteral("合同2.pdf|0")});
        // An account of 0 is accepted as long as the attachment's ID is given. The next call names
        // the real account, and after it the bank must report no attachments.
        QVERIFY(attach.Delete(first, 0));
        QVERIFY(attach.Delete(second, m.bank->ID()));
        QVERIFY(!attach.HasAttach(m.bank->ID()));
    }
};

// As the class with Q_OBJECT lives in a source file, its moc output has to be included after it.
VT_TEST_CLASS(TestClipTran)
#include "tst_cliptran.moc"
