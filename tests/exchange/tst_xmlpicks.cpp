// A sell costed by lots picked by hand through the exchange XML: the fixture
// with 100 more of 600001 bought at 30 (fee 5) on 2014-02-10 and 60 sold at
// 35 (fee 5) on 2014-03-12 from that lot alone (cost 1803, gain 292, the
// holding's cost 2204.5; FIFO would give 1303, 792 and 2704.5). The picks go
// into a fresh book and back into the book they came from, replacing and as
// copies; a file without usable picks (an older writer's, or one naming lots
// the book does not hold) brings the sell in by FIFO, never at cost 0, keeps
// cost + gain and says so; the same file imported twice gives one book.
#include "VtExchangeDialogKit.h"
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtFixtureFigure.h"
#include "VtTBXControlsEdit.h"
#include "VtTest.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"
#include "VtXML.h"
#include "XmlExchangeFrm.h"

#include <QPushButton>
#include <QTest>

using namespace exchangetest;

namespace {

Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

const char *const kSellDay = "2014-03-12";

// A trade of 600001 on 股票 against 证券资金 at a fee of 5, not yet added:
// amount is what the money account pays or receives.
std::unique_ptr<TTransact> Trade(vttest::TFixtureBook &f, TTranType type, const TDateTime &date, const char *quantity,
                                 const char *price, const char *amount)
{
    TGlobalObject &g = *f.Global();
    const bool buy = type == ttSecuBuy;
    std::unique_ptr<TTransact> t = CreateTransact(type, &g);
    t->SetTranDate(date);
    t->SetAcctIDA(f.AcctID(QStringLiteral("股票")));
    t->SetAcctIDB(f.AcctID(QStringLiteral("证券资金")));
    buy ? t->SetDebitA(M(amount)) : t->SetCreditA(M(amount));
    buy ? t->SetCreditB(M(amount)) : t->SetDebitB(M(amount));
    t->SetObjeIDA(f.ObjeID(QStringLiteral("600001")));
    t->SetQuantity(M(quantity));
    t->SetPrice(M(price));
    t->SetFee(M("5"));
    return t;
}

// The lot buy and the picked sell, as the sell dialog writes them.
void AddPickedSell(vttest::TFixtureBook &f)
{
    TGlobalObject &g = *f.Global();
    VtInTrans(g, QStringLiteral("test"), QStringLiteral("picked sell"), [&] {
        std::unique_ptr<TTransact> buy = Trade(f, ttSecuBuy, TDateTime::Encode(2014, 2, 10), "100", "30", "3005");
        QVERIFY2(buy->Add(), qPrintable(buy->RulesErrorMsg()));
        const int lot = NullToInt(g.SqlOneValue(QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND Quantity>0"),
                                                QVariantList{buy->TranID()}));
        std::unique_ptr<TTransact> sell = Trade(f, ttSecuSell, TDateTime::Encode(2014, 3, 12), "60", "35", "2095");
        sell->SetCParam(5);
        sell->SetIParam(M("292"));
        sell->SetCategoryID(g.Code().InexSysID(110));
        static_cast<TInveSellBuyTransact &>(*sell).SoldLots() = {TSoldLot{lot, M("60")}};
        QVERIFY2(sell->Add(), qPrintable(sell->RulesErrorMsg()));
    });
}

// The sells of 600001 on the sell day, in TranID order: cost, gain, cost
// method and the lots taken (the lot's date and the quantity).
QStringList Sells(TGlobalObject &g)
{
    QStringList out;
    auto q = g.OpenSql(QStringLiteral("SELECT TranID,Amount,IParam,CParam FROM TranRecord WHERE TranType=:T"
                                      " AND substr(TranDate,1,10)=:D ORDER BY TranID"),
                       QVariantList{int(ttSecuSell), QString::fromLatin1(kSellDay)});
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList lots;
        auto c = g.OpenSql(QStringLiteral("SELECT substr(B.TranDate,1,10),C.SoldQuantity FROM ObjeCost C JOIN TranBill B"
                                          " ON B.ID=C.SoldRowID WHERE C.TranID=:T ORDER BY B.TranDate,B.TranID"),
                           QVariantList{q->Fields(0).Value()});
        for (c->First(); !c->Eof(); c->Next())
            lots << NullToStr(c->Fields(0).Value()) + QLatin1Char(':') + NullToCurr(c->Fields(1).Value()).ToString();
        g.CloseSql(c);
        out << QStringLiteral("cost %1 gain %2 method %3 lots %4")
                   .arg((-NullToCurr(q->Fields(1).Value())).ToString(), NullToCurr(q->Fields(2).Value()).ToString(),
                        NullToStr(q->Fields(3).Value()), lots.join(QLatin1Char('|')));
    }
    g.CloseSql(q);
    return out;
}

// The holding's units and cost today, and the gain category's March 2014
// (what the living-cost report shows for it).
QString Holding(TGlobalObject &g)
{
    const QString units = vttest::FixtureFigureIn(g, {"股票", "", "600001", "", "", ""}, vttest::FixtureToday()).ToString();
    const QString cost = vttest::FixtureFigureIn(g, {"股票", "", "cost:600001", "", "", ""}, vttest::FixtureToday()).ToString();
    const Money march = NullToCurr(g.SqlOneValue(QStringLiteral("SELECT SUM(Credit)-SUM(Debit) FROM TranBill WHERE AcctID=:C"
                                                                " AND AcctType=1 AND substr(TranDate,1,7)='2014-03'"),
                                                 QVariantList{g.Code().InexSysID(110)}));
    return QStringLiteral("units %1 cost %2 march %3").arg(units, cost, march.ToString());
}

// Every lot line's sold quantity and every take, by the records' GUIDs.
QStringList Lots(TGlobalObject &g)
{
    QStringList out;
    g.FillNameTOList(out, QStringLiteral("SELECT R.GuidID||' '||B.Quantity||' '||B.SoldQuantity||' '||B.Amount FROM TranBill B"
                                         " JOIN TranRecord R ON R.TranID=B.TranID WHERE B.Quantity<>0 ORDER BY 1"));
    QStringList takes;
    g.FillNameTOList(takes, QStringLiteral("SELECT S.GuidID||' takes '||C.SoldQuantity||' of '||L.GuidID||' by '||C.CostType"
                                           " FROM ObjeCost C JOIN TranRecord S ON S.TranID=C.TranID JOIN TranBill B"
                                           " ON B.ID=C.SoldRowID JOIN TranRecord L ON L.TranID=B.TranID ORDER BY 1"));
    return out + takes;
}

const QString kPicked = QStringLiteral("cost 1803 gain 292 method 5 lots 2014-02-10:60");
const QString kPickedHolding = QStringLiteral("units 90 cost 2204.5 march 292");
const QString kFifo = QStringLiteral("cost 1303 gain 792 method 0 lots 2013-04-02:50|2014-02-10:10");
const QString kFifoHolding = QStringLiteral("units 90 cost 2704.5 march 792");

TVtXmlNode *SellElement(TVtXmlDocument &doc)
{
    TVtXmlNode *list = doc.Root()->FindChild(QStringLiteral("TransactList"));
    for (int i = 0; i < list->ChildCount(); ++i) {
        TVtXmlNode *n = list->Child(i);
        if (n->Attr(QStringLiteral("TranDate")).startsWith(QLatin1String(kSellDay))
            && GetAttrInt(n, QStringLiteral("TranType")) == ttSecuSell)
            return n;
    }
    return nullptr;
}

QString GuidOf(TGlobalObject &g, TTranType type, const char *day)
{
    return NullToStr(g.SqlOneValue(QStringLiteral("SELECT GuidID FROM TranRecord WHERE TranType=:T AND substr(TranDate,1,10)=:D"
                                                  " ORDER BY TranID LIMIT 1"),
                                   QVariantList{int(type), QString::fromLatin1(day)}));
}

} // namespace

class TestXmlPickedLots : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_fixture;
    QByteArray m_file;
    int m_books = 0;

    TGlobalObject &Source() const { return *m_fixture->Global(); }

    // The file imported again into the book it went into: replacing, it
    // gives the same sells, holding and lots (and the same notes); leaving,
    // it changes no row.
    static void ImportedAgain(TGlobalObject &t, const QByteArray &file, const QStringList &notes)
    {
        const QStringList sells = Sells(t);
        const QString holding = Holding(t);
        const QStringList lots = Lots(t);
        QCOMPARE(ImportRecords(t, file, 1), notes);
        QCOMPARE(Sells(t), sells);
        QCOMPARE(Holding(t), holding);
        QCOMPARE(Lots(t), lots);
        const QByteArray digest = BookDigest(t);
        QCOMPARE(ImportRecords(t, file, 0), QStringList());
        QCOMPARE(BookDigest(t), digest);
    }

    // A book of its own with the picked sell, for a test that writes into it.
    std::unique_ptr<vttest::TFixtureBook> OwnSource()
    {
        auto book = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("own%1.vtb").arg(++m_books)));
        AddPickedSell(*book);
        return book;
    }

private slots:
    void initTestCase()
    {
        StartKindTests();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
        AddPickedSell(*m_fixture);
        QCOMPARE(Sells(Source()), QStringList{kPicked});
        QCOMPARE(Holding(Source()), kPickedHolding);
        m_file = ExportRecords(Source());
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup()
    {
        if (m_fixture)
            SetVtGlobalObject(&Source());
    }

    // The sell names its lot by the lot's record and the quantity taken.
    void exportedPicks()
    {
        TVtXmlDocument doc;
        doc.LoadFromBytes(m_file, QStringLiteral("picks.xml"));
        const TVtXmlNode *sell = SellElement(doc);
        QVERIFY(sell);
        QCOMPARE(sell->ChildCount(), 1);
        QCOMPARE(sell->Child(0)->Name(), QStringLiteral("SoldLot"));
        QCOMPARE(sell->Child(0)->Attr(QStringLiteral("GuidID")), GuidOf(Source(), ttSecuBuy, "2014-02-10"));
        QCOMPARE(sell->Child(0)->Attr(QStringLiteral("Quantity")), QStringLiteral("60"));
    }

    // Into a fresh book the sell takes the same lot; importing the file
    // again, replacing or leaving, gives the same book.
    void intoAFreshBook()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        QCOMPARE(ImportRecords(t, m_file, 0), QStringList());
        QCOMPARE(Sells(t), QStringList{kPicked});
        QCOMPARE(Holding(t), kPickedHolding);
        QCOMPARE(Lots(t), Lots(Source()));
        ImportedAgain(t, m_file, QStringList());
    }

    // Replacing every record of the book it came from changes no cost, gain
    // or lot.
    void replacingInTheSameBook()
    {
        const std::unique_ptr<vttest::TFixtureBook> own = OwnSource();
        TGlobalObject &s = *own->Global();
        const QStringList lots = Lots(s);
        QCOMPARE(ImportRecords(s, ExportRecords(s), 1), QStringList());
        QCOMPARE(Sells(s), QStringList{kPicked});
        QCOMPARE(Holding(s), kPickedHolding);
        QCOMPARE(Lots(s), lots);
    }

    // Copies into the book they came from: the copied sell takes the copied
    // lot. The book's own sell is matched again by FIFO, as when a buy dated
    // before it is entered by hand; its cost and gain still make up its
    // proceeds.
    void copiesIntoTheSameBook()
    {
        const std::unique_ptr<vttest::TFixtureBook> own = OwnSource();
        TGlobalObject &s = *own->Global();
        const QString lotGuid = GuidOf(s, ttSecuBuy, "2014-02-10");
        QCOMPARE(ImportRecords(s, ExportRecords(s), 2), QStringList());
        const QStringList sells = Sells(s);
        QCOMPARE(sells.size(), 2);
        QCOMPARE(sells.at(1), kPicked);
        const QString copiedLot = NullToStr(s.SqlOneValue(
            QStringLiteral("SELECT L.GuidID FROM ObjeCost C JOIN TranBill B ON B.ID=C.SoldRowID JOIN TranRecord L"
                           " ON L.TranID=B.TranID WHERE C.TranID=(SELECT MAX(TranID) FROM TranRecord WHERE TranType=:T"
                           " AND substr(TranDate,1,10)=:D)"),
            QVariantList{int(ttSecuSell), QString::fromLatin1(kSellDay)}));
        QVERIFY(!copiedLot.isEmpty());
        QVERIFY(copiedLot != lotGuid);
        auto q = s.OpenSql(QStringLiteral("SELECT Amount,IParam FROM TranRecord WHERE TranType=:T AND substr(TranDate,1,10)=:D"
                                          " ORDER BY TranID"),
                           QVariantList{int(ttSecuSell), QString::fromLatin1(kSellDay)});
        Money gains;
        for (q->First(); !q->Eof(); q->Next()) {
            const Money cost = -NullToCurr(q->Fields(0).Value());
            const Money gain = NullToCurr(q->Fields(1).Value());
            QVERIFY(cost > Money());
            QCOMPARE(cost + gain, M("2095"));
            gains += gain;
        }
        s.CloseSql(q);
        QVERIFY(Holding(s).endsWith(QStringLiteral(" march ") + gains.ToString()));
    }

    // A file without picks that hold: the sell comes in by FIFO (a
    // computed cost, never 0), cost + gain stay the file's 2095, and the
    // import's closing message says so; imported again, the book stays.
    void withoutUsablePicks_data()
    {
        QTest::addColumn<QString>("picks");
        // "guid:quantity" for each SoldLot, "-" for none at all.
        const QString lot2014 = GuidOf(Source(), ttSecuBuy, "2014-02-10");
        QTest::newRow("older writer: no picks") << QStringLiteral("-");
        QTest::newRow("a lot this book does not hold") << QStringLiteral("nowhere:60");
        QTest::newRow("a lot of another object") << GuidOf(Source(), ttSecuBuy, "2014-03-03") + QStringLiteral(":60");
        QTest::newRow("more than the lot has open") << GuidOf(Source(), ttSecuBuy, "2013-04-02") + QStringLiteral(":60");
        QTest::newRow("short of the quantity sold") << lot2014 + QStringLiteral(":40");
        QTest::newRow("a quantity below 0") << lot2014 + QStringLiteral(":70,") + lot2014 + QStringLiteral(":-10");
    }
    void withoutUsablePicks()
    {
        QFETCH(QString, picks);
        TVtXmlDocument doc;
        doc.LoadFromBytes(m_file, QStringLiteral("older.xml"));
        TVtXmlNode *sell = SellElement(doc);
        QVERIFY(sell);
        sell->ClearChildren();
        if (picks != u"-")
            for (const QString &pick : picks.split(QLatin1Char(','))) {
                TVtXmlNode *c = sell->AddChild(QStringLiteral("SoldLot"));
                c->SetAttr(QStringLiteral("GuidID"), pick.section(QLatin1Char(':'), 0, 0));
                c->SetAttr(QStringLiteral("Quantity"), pick.section(QLatin1Char(':'), 1));
            }
        const QString file = m_dir.filePath(QStringLiteral("older.xml"));
        WriteBytes(file, doc.SaveToBytes());

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        SetVtGlobalObject(&t);
        vttest::TRecordingMessages messages;
        {
            TFileDialogScript script([&](QDialog &d) {
                auto &f = static_cast<TXmlImportForm &>(d);
                QTest::mouseClick(f.vclfilename->ComboButton(), Qt::LeftButton);
                QTest::mouseClick(f.btnOk, Qt::LeftButton);
                return int(f.result());
            }, file);
            ShowXmlImportDlg();
        }
        QCOMPARE(messages.messages.size(), 1);
        const QString message = messages.messages.first();
        QVERIFY2(message.contains(QStringLiteral("\n有1笔手选批次的卖出没有按所选批次导入")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("已按先进先出计算成本：2014-03-12 %1 股票。").arg(GetTranTypeName(ttSecuSell))),
                 qPrintable(message));
        QCOMPARE(Sells(t), QStringList{kFifo});
        QCOMPARE(Holding(t), kFifoHolding);

        ImportedAgain(t, doc.SaveToBytes(), QStringList{message.section(QLatin1Char('\n'), 1)});
    }

    // A buy of the same day entered after the sell matches the holding
    // again and leaves the sell its picks (they still fit); saved again as
    // the sell dialog saves it, the sell and the buy travel in that order,
    // and the receiving book ends with the picks too.
    void aLaterRecordOfTheSameDay()
    {
        const std::unique_ptr<vttest::TFixtureBook> own = OwnSource();
        TGlobalObject &s = *own->Global();
        const int sellId = NullToInt(s.SqlOneValue(QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T"
                                                                  " AND substr(TranDate,1,10)=:D"),
                                                   QVariantList{int(ttSecuSell), QString::fromLatin1(kSellDay)}));
        VtInTrans(s, QStringLiteral("test"), QStringLiteral("same day"), [&] {
            std::unique_ptr<TTransact> buy = Trade(*own, ttSecuBuy, TDateTime::Encode(2014, 3, 12), "10", "40", "405");
            QVERIFY2(buy->Add(), qPrintable(buy->RulesErrorMsg()));
        });
        QCOMPARE(Sells(s), QStringList{kPicked});
        // Picked again as the sell dialog saves it.
        const int lot = NullToInt(s.SqlOneValue(QStringLiteral("SELECT B.ID FROM TranBill B JOIN TranRecord R ON R.TranID=B.TranID"
                                                               " WHERE R.TranType=:T AND substr(R.TranDate,1,10)='2014-02-10'"
                                                               " AND B.Quantity>0"),
                                                QVariantList{int(ttSecuBuy)}));
        VtInTrans(s, QStringLiteral("test"), QStringLiteral("picked again"), [&] {
            std::unique_ptr<TTransact> sell = CreateTransact(ttSecuSell, &s);
            sell->LoadByID(sellId);
            sell->SetIParam(M("292"));
            sell->SetCategoryID(s.Code().InexSysID(110));
            auto &trade = static_cast<TInveSellBuyTransact &>(*sell);
            trade.RollBackSold(sellId);
            TInveSellBuyTransact::WriteSoldLots(s, sellId, sell->ObjeIDA(), {TSoldLot{lot, M("60")}});
            QVERIFY2(sell->Modify(), qPrintable(sell->RulesErrorMsg()));
        });
        QCOMPARE(Sells(s), QStringList{kPicked});

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        QCOMPARE(ImportRecords(t, ExportRecords(s), 0), QStringList());
        QCOMPARE(Sells(t), QStringList{kPicked});
        QCOMPARE(Holding(t), Holding(s));
        QCOMPARE(Lots(t), Lots(s));
    }

    // Replacing its own record from a file without picks, the book's sell
    // keeps the lots it picked while they still hold.
    void replacingKeepsTheBooksPicks()
    {
        const std::unique_ptr<vttest::TFixtureBook> own = OwnSource();
        TGlobalObject &s = *own->Global();
        TVtXmlDocument doc;
        doc.LoadFromBytes(ExportRecords(s), QStringLiteral("older.xml"));
        SellElement(doc)->ClearChildren();
        const QStringList lots = Lots(s);
        QCOMPARE(ImportRecords(s, doc.SaveToBytes(), 1), QStringList());
        QCOMPARE(Sells(s), QStringList{kPicked});
        QCOMPARE(Holding(s), kPickedHolding);
        QCOMPARE(Lots(s), lots);
    }
};

VT_TEST_CLASS(TestXmlPickedLots)
#include "tst_xmlpicks.moc"
