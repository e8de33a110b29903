// What hangs on a record (a spread of its category line, an attachment, a
// follow-up note, a sync row, the household item it bought, the advances it
// settled) stays with it through every edit: the dialog saved unchanged, a
// corrected amount or category, a cut and paste, a change of type, the search
// window's bulk replace; and goes with it when it is deleted. On the fixture
// book, whose invariants are checked again when it closes.
#include "VtTest.h"

#include "InexFindDetailFrm.h"
#include "VtBookInvariants.h"
#include "VtClipTran.h"
#include "VtEntryTestKit.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtReportTestKit.h"
#include "VtTranAttach.h"
#include "VtTransactParts.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace entrytest;

namespace {

// The inventory row is found again by this name after the edit, because its TranRecordID is the
// very value under test.
const QString kItem = QStringLiteral("钢琴凳");

// First value of a query as an int. An aggregate such as MIN yields NULL when no row matches, so
// the result passes through NullToInt before it is compared.
int One(TGlobalObject &g, const QString &sql, const QVariantList &params = {})
{
    return NullToInt(g.SqlOneValue(sql, params));
}

Money Sum(TGlobalObject &g, const QString &sql, const QVariantList &params)
{
    return NullToCurr(g.SqlOneValue(sql, params));
}

// The record of a subject of the table on the fixture book.
int SubjectOf(TGlobalObject &g, const QString &name)
{
    // Takes the lowest TranID of the type within a half-open date range: from 2014-06-06 up to but
    // not including 2014-06-07 is one whole day, even if the stored date carries a time. Slave
    // records are skipped, so the id is that of a record the edits can start from.
    const auto first = [&](TTranType type, const char *from, const char *to) {
        return One(g,
                   QStringLiteral("SELECT MIN(TranID) FROM TranRecord WHERE TranType=:T AND RecordAttr<>:S"
                                  " AND TranDate>=:F AND TranDate<:E"),
                   QVariantList{int(type), int(raMultiSlave), QString::fromLatin1(from), QString::fromLatin1(to)});
    };
    if (name == QLatin1String("split"))
        return first(ttSplit, "2014-06-06", "2014-06-07");
    if (name == QLatin1String("instalment"))
        return first(ttPeriodPay, "2013-06-10", "2013-06-11");
    if (name == QLatin1String("reimbursement"))
        return first(ttReimburse, "2014-07-08", "2014-07-09");
    if (name == QLatin1String("valuable"))
        return first(ttValuableBuy, "2014-08-08", "2014-08-09");
    // Any name not matched above ends up here, not just "expense", so a new subject in the data
    // table needs its own branch.
    return first(ttExpense, "2013-01-25", "2013-01-26");
}

// Collects the lines of every record that shares the BillID, not just those of tranId itself. The
// order by ID matters because two of these lists are compared element by element.
QList<int> LineIDs(TGlobalObject &g, int tranId)
{
    QList<int> ids;
    auto q = g.OpenSql(QStringLiteral("SELECT B.ID FROM TranBill B,TranRecord R WHERE R.BillID=(SELECT BillID FROM TranRecord"
                                      " WHERE TranID=:T) AND B.TranID=R.TranID ORDER BY B.ID"),
                       QVariantList{tranId});
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Fields(0).Value());
    g.CloseSql(q);
    return ids;
}

// What the table hangs on a record, and what it expects of it afterwards.
struct THung
{
    int TranID = 0;
    TTranType Type = ttNone;
    // What identifies the record after an edit that may give it another TranID; the test looks the
    // record up by it.
    QString Guid;
    int Category = 0; // the category of the spread's line
    // Line ids of the whole BillID group before the edit, compared only for paths that must keep
    // ids.
    QList<int> Lines;
};

// Puts one of each dependent thing on the record and returns a snapshot to compare with later. The
// advances are not made here; a reimbursement must already have them in the fixture book.
THung HangEverything(TGlobalObject &g, int tranId)
{
    THung h;
    h.TranID = tranId;
    h.Type = TTransact::GetTranType(tranId, &g);
    h.Guid = NullToStr(g.SqlOneValue(QStringLiteral("SELECT GuidID FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}));
    // Debit+Credit reads the amount whichever side the line stands on. A split has several
    // category lines; the one with the lowest ID is taken, and Category and the spread both refer
    // to it.
    auto q = g.OpenSql(QStringLiteral("SELECT ID,AcctID,Debit+Credit,TranDate FROM TranBill WHERE TranID=:T AND AcctType=1"
                                      " AND Debit+Credit>0 ORDER BY ID"),
                       QVariantList{tranId});
    // The function returns a value, so the QVERIFY macros, which do a bare return, cannot be used
    // here; qFatal ends the program instead.
    if (q->IsEmpty())
        qFatal("the subject has no category line");
    const int line = NullToInt(q->Fields(0).Value());
    h.Category = NullToInt(q->Fields(1).Value());
    const Money amount = NullToCurr(q->Fields(2).Value());
    const TDateTime date = NullToDate(q->Fields(3).Value());
    g.CloseSql(q);
    // A spread over three months, as the apportionment dialog writes it.
    g.ExecSql(QStringLiteral("DELETE FROM TranCost WHERE TranID=:T"), QVariantList{tranId});
    // The parts have to add up to the line exactly, since the test compares their sum with it:
    // 100.00 cut into three times 33.33 would give 99.99 and fail.
    const QList<Money> parts = VtSpreadInstalments(amount, 3);
    // One row per month, dated 0, 1 and 2 months after the line. TranCost.BillID receives the
    // line's TranBill.ID, not its BillID. The part goes to the side the line uses: with a debit
    // line and a part of 30 the row gets Debit 30 and Credit 0, which is why the same value is
    // bound twice.
    for (int m = 0; m < 3; ++m)
        g.ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,"
                                 "ObjeID,Quantity,SoldQuantity,Amount,DetailID,AcctType)"
                                 " SELECT ID,TranID,:D,TranType,AcctID,RelateAcct,CurrID,CASE WHEN Debit>0 THEN :A ELSE 0 END,"
                                 "CASE WHEN Debit>0 THEN 0 ELSE :B END,ObjeID,Quantity,0,Amount,DetailID,1 FROM TranBill WHERE ID=:L"),
                  QVariantList{ToVariant(date.AddMonths(m)), ToVariant(parts.at(m)), ToVariant(parts.at(m)), line});
    // Attachment and note go through their classes and not through plain inserts, because the
    // record's own Attached and FollowUp marks are expected to read 1|1 at the end.
    TTranAttach::Add(tranId, QStringLiteral("发票.pdf"), QStringLiteral("pdf"), QStringLiteral("发票"), false, QString(), &g);
    TFollowUp::Add(tranId, false, date, QStringLiteral("记得对账"), 0, &g);
    g.ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID,TranID,SyncWay) VALUES (1,:T,0)"), QVariantList{tranId});
    g.ExecSql(QStringLiteral("INSERT INTO ObjeInventory (InventoryName,TranRecordID) VALUES (:N,:T)"), QVariantList{kItem, tranId});
    h.Lines = LineIDs(g, tranId);
    return h;
}

// Marks that say a record has a note or a file, on records without one.
int EmptyMarks(TGlobalObject &g)
{
    return One(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord R WHERE (R.Attached<>0 AND NOT EXISTS (SELECT 1 FROM"
                                 " TranAttach A WHERE A.TranID=R.TranID)) OR (R.FollowUp<>0 AND NOT EXISTS (SELECT 1 FROM"
                                 " TranFollowUp F WHERE F.TranID=R.TranID))"));
}

// Spread rows naming no live category line of their own transaction.
int StraySpreadRows(TGlobalObject &g)
{
    return One(g, QStringLiteral("SELECT COUNT(*) FROM TranCost C WHERE C.TranType<>:Card AND NOT EXISTS (SELECT 1 FROM"
                                 " TranBill B WHERE B.ID=C.BillID AND B.TranID=C.TranID AND B.AcctID=C.AcctID AND B.AcctType=1)"),
               QVariantList{int(ttCardPeriod)});
}

// The advance's CParam is compared with the TranID of the reimbursement that settled it, and with
// 0 once that reimbursement is deleted.
int AdvanceMark(TGlobalObject &g)
{
    return One(g, QStringLiteral("SELECT CParam FROM TranRecord WHERE TranType=:T"), QVariantList{int(ttPayForRepaid)});
}

// Opens the record's dialog (under another type when newType is set) and
// presses 确定 without touching anything.
bool SaveInDialog(TGlobalObject &g, int tranId, TTranType newType = ttNone)
{
    AnsweringMessages answers;
    QString refusal;
    // The runner has to exist before the dialog is shown, since its callback works on the open
    // form while ShowTransactDlg has not yet returned.
    DialogRunner runner([&](TTransactForm &form) {
        Press(form, "vclconfirm");
        // Read while the form is still there; the warning below prints it after the dialog has
        // closed.
        refusal = LastBalloonText(form);
    });
    // With newType set, the object is of the new type although the stored record still has the old
    // one, and LoadByID fills it from that record.
    std::unique_ptr<TTransact> t = CreateTransact(newType == ttNone ? TTransact::GetTranType(tranId, &g) : newType, &g);
    t->LoadByID(tranId);
    const bool saved = newType == ttNone ? ShowTransactDlg(tsDetail, asUpdate, *t, nullptr, 0, 0)
                                         : ShowTransactDlgNewType(newType, tsDetail, asUpdate, *t, nullptr, 0, 0);
    if (!saved)
        qWarning("not saved: %s", qPrintable(refusal));
    return saved;
}

// A change through the model: the record loaded whole, changed, modified.
bool ModifyWhole(TGlobalObject &g, int tranId, const std::function<void(TTransact &)> &change)
{
    std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(tranId, &g), &g);
    t->LoadByID(tranId);
    // Has to come before the change, which writes to list entries by index, such as ValueList()[0]
    // or AmountList[1]; these entries must exist by then.
    VtLoadOwnParts(*t);
    change(*t);
    int ticket = 0;
    // Modify runs inside one transaction, so a refused change is rolled back as a whole. The
    // ticket set by BeginTrans must go to the matching commit or rollback.
    g.BeginTrans(ticket);
    const bool done = t->Modify();
    if (done)
        g.CommitTrans(ticket);
    else
        g.RollBackTrans(ticket);
    if (!done)
        qWarning("refused: %s", qPrintable(t->RulesErrorMsg()));
    return done;
}

// A smaller amount: the spread's line changes with it.
void SmallerAmount(TTransact &t)
{
    switch (t.TranType()) {
    case ttSplit: {
        auto &split = dynamic_cast<TSplitTransact &>(t);
        // The total drops by 30 as the first part becomes 90, which fits a first part of 120 in
        // the fixture book. Changing that figure there means changing this one too.
        split.ValueList()[0] = QStringLiteral("90");
        t.SetCreditA(t.CreditA() - Money(30));
        break;
    }
    case ttPeriodPay: // the principal, paid from side B
        t.SetDebitA(t.DebitA() - Money(100));
        t.SetCreditB(t.CreditB() - Money(100));
        break;
    case ttReimburse:
        t.SetCreditA(Money(500));
        t.SetDebitB(Money(500));
        t.SetAmount(Money(500));
        break;
    case ttValuableBuy:
        t.SetDebitA(t.DebitA() - Money(1000));
        // Entry 1 goes to 17000 while the total loses 1000, so it has to stand at 18000
        // beforehand.
        t.AmountList[1] = QStringLiteral("17000");
        break;
    default:
        t.SetCreditA(Money(600));
        break;
    }
}

// An expense category the record does not use yet.
int OtherExpenseCategory(TGlobalObject &g, int tranId)
{
    return One(g, QStringLiteral("SELECT MIN(CategoryID) FROM InexCategory WHERE CategoryID>=:Low AND ParentID>0"
                                 " AND InexAttr=1 AND CategoryID NOT IN (SELECT AcctID FROM TranBill WHERE TranID=:T)"),
               QVariantList{g.Code().SC_ExpenseLow(), tranId});
}

} // namespace

class TestItemLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        reporttest::RegisterForReports();
        RegisterEntryClasses();
    }

    // Five subjects times five paths give 25 rows; the four added below bring it to 29. The path
    // strings are matched literally in the test, so a new one needs a branch there.
    void everyLinkFollowsItsRecord_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("path");
        for (const char *subject : {"split", "instalment", "reimbursement", "valuable", "expense"})
            for (const char *path : {"unchanged save", "amount", "cut and paste", "bulk replace", "delete"})
                QTest::addRow("%s, %s", subject, path) << QString::fromLatin1(subject) << QString::fromLatin1(path);
        QTest::newRow("split, category") << "split" << "category";
        QTest::newRow("expense, category") << "expense" << "category";
        QTest::newRow("expense, bulk category") << "expense" << "bulk category";
        QTest::newRow("expense, type change to a split") << "expense" << "type change";
    }

    // Every row goes through the same stages: hang the links, edit along one path, check the whole
    // book, then check the record found by its GUID. The branches only set what is expected, in
    // category and sameIds.
    void everyLinkFollowsItsRecord()
    {
        QFETCH(QString, subject);
        QFETCH(QString, path);
        // Declared before the fixture so that it is destroyed after it: the book is closed before
        // its directory is removed.
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/links.vtb"));
        TGlobalObject &g = *fixture.Global();
        const THung h = HangEverything(g, SubjectOf(g, subject));
        const bool reimbursement = h.Type == ttReimburse;
        if (reimbursement)
            QCOMPARE(AdvanceMark(g), h.TranID);
        // Zero before the edit, so a count found afterwards comes from the edit.
        QCOMPARE(EmptyMarks(g), 0);

        int category = h.Category;
        bool sameIds = true;
        if (path == QLatin1String("unchanged save")) {
            QVERIFY(SaveInDialog(g, h.TranID));
        } else if (path == QLatin1String("amount")) {
            QVERIFY(ModifyWhole(g, h.TranID, SmallerAmount));
        } else if (path == QLatin1String("category")) {
            category = OtherExpenseCategory(g, h.TranID);
            QVERIFY(ModifyWhole(g, h.TranID, [&](TTransact &t) {
                // A split keeps its categories as strings in a list, the other types take one
                // number. Entry 0 has to be the line with the lowest ID, the one carrying the
                // spread, for the checks below to hold.
                if (auto *split = dynamic_cast<TSplitTransact *>(&t))
                    split->CategoryList()[0] = QString::number(category);
                else
                    t.SetCategoryID(category);
            }));
            // Only the ids may differ from here on; GUID, links and spread are still checked in
            // full.
            sameIds = false;
        } else if (path == QLatin1String("cut and paste")) {
            TClipTran clip(&g);
            clip.Cut(h.TranID);
            // The date is asked for after the cut, so it relies on the record still being readable
            // until the paste. The paste goes to the next day.
            const TDateTime day = TTransact::GetTranDate(h.TranID, &g).AddDays(1);
            QVERIFY2(clip.Paste(0, day) > 0, qPrintable(clip.ErrorMsg()));
            sameIds = false;
        } else if (path == QLatin1String("bulk replace")) {
            QCOMPARE(VtInexBatchReplace({TInexFindRow{h.TranID, int(h.Type), 1}}, irkComment, QStringLiteral("批量改")), 1);
        } else if (path == QLatin1String("bulk category")) {
            category = OtherExpenseCategory(g, h.TranID);
            QCOMPARE(VtInexBatchReplace({TInexFindRow{h.TranID, int(h.Type), 1}}, irkCategory, category), 1);
            sameIds = false;
        } else if (path == QLatin1String("type change")) {
            QVERIFY(SaveInDialog(g, h.TranID, ttSplit));
            sameIds = false;
        } else if (path == QLatin1String("delete")) {
            std::unique_ptr<TTransact> t = CreateTransact(h.Type, &g);
            t->LoadByID(h.TranID);
            QVERIFY(t->Delete());
        }
        // Compared with an empty list and not by count, so a failure prints the faults themselves.
        // These three checks run for every path, deletion included.
        QCOMPARE(vttest::BookInvariantFaults(g), QStringList());
        QCOMPARE(StraySpreadRows(g), 0);
        QCOMPARE(EmptyMarks(g), 0);

        if (path == QLatin1String("delete")) {
            for (const char *table : {"TranCost", "TranAttach", "TranFollowUp", "SyncDetail"})
                QCOMPARE(One(g, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranID=:T").arg(QLatin1String(table)),
                             QVariantList{h.TranID}),
                         0);
            // The item is not counted like the rows above; its link is read and must be 0.
            QCOMPARE(One(g, QStringLiteral("SELECT TranRecordID FROM ObjeInventory WHERE InventoryName=:N"), QVariantList{kItem}),
                     0);
            if (reimbursement)
                QCOMPARE(AdvanceMark(g), 0);
            // A deleted record has no GUID to look up, so the checks below do not apply.
            return;
        }

        // The record is the same one for sync and links: found by its GUID.
        const int now = One(g, QStringLiteral("SELECT TranID FROM TranRecord WHERE GuidID=:G AND RecordAttr<>:S"),
                            QVariantList{h.Guid, int(raMultiSlave)});
        // Zero here would mean that the edit lost the GUID, even if an equal record exists.
        QVERIFY(now > 0);
        if (sameIds) {
            QCOMPARE(now, h.TranID);
            QCOMPARE(LineIDs(g, now), h.Lines);
        }
        if (path == QLatin1String("type change")) {
            QCOMPARE(TTransact::GetTranType(now, &g), ttSplit);
            // As a split, the record must carry its former category as exactly one detail row.
            QCOMPARE(One(g, QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE TranID=:T AND CategoryID=:C"),
                         QVariantList{now, category}),
                     1);
        }
        // The spread: three rows on the live line of the right category, as
        // much as the line.
        QCOMPARE(One(g, QStringLiteral("SELECT COUNT(*) FROM TranCost C,TranBill B WHERE C.TranID=:T AND B.ID=C.BillID"
                                       " AND B.TranID=C.TranID AND B.AcctID=:C AND C.AcctID=:D"),
                     QVariantList{now, category, category}),
                 3);
        const Money line = Sum(g, QStringLiteral("SELECT B.Debit+B.Credit FROM TranBill B WHERE B.TranID=:T AND B.AcctID=:C"),
                               QVariantList{now, category});
        // After the amount path this shows that the spread was cut anew: an expense lowered to 600
        // needs its three rows to total 600, not the old amount.
        QCOMPARE(Sum(g, QStringLiteral("SELECT SUM(Debit+Credit) FROM TranCost WHERE TranID=:T"), QVariantList{now}), line);
        // Note, file, sync row and household item name it.
        QCOMPARE(ledgertest::Rows(g, QStringLiteral("SELECT Attached,FollowUp FROM TranRecord WHERE TranID=:T"), QVariantList{now}),
                 QStringList{QStringLiteral("1|1")});
        // Exactly one of each: 0 would be a lost link, 2 a copy made by the edit.
        for (const char *table : {"TranAttach", "TranFollowUp", "SyncDetail"})
            QCOMPARE(One(g, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranID=:T").arg(QLatin1String(table)), QVariantList{now}),
                     1);
        // Compared with the current id, so after a paste or type change that gives a new TranID
        // the item must have been pointed to it.
        QCOMPARE(One(g, QStringLiteral("SELECT TranRecordID FROM ObjeInventory WHERE InventoryName=:N"), QVariantList{kItem}),
                 now);
        if (reimbursement)
            QCOMPARE(AdvanceMark(g), now);
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output is included after it, where
// the class is already known.
VT_TEST_CLASS(TestItemLinks)
#include "tst_itemlinks.moc"
