// A book moved to a new one through the exchange file. The fixture with one
// of each thing the ledger keeps beside a record's own row - a warrant
// exercise (two legs and their link), a security whose price follows its
// trades, a loan's first pay date, a fund split's units before it, a fund
// conversion's target fund, the rate table's own dates - arrives table by
// table as it left, the rows' own IDs aside and every reference by name. A
// second import of one file leaves the use counts; a text the file cannot
// hold leaves the file readable.
#include "VtExchangeTestKit.h"
#include "VtFinanceInfo.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

void Post(TTransact &t)
{
    if (!t.Add())
        QFAIL(qPrintable(GetTranTypeName(t.TranType()) + QStringLiteral("：") + t.RulesErrorMsg()));
}

int NewSecurity(TGlobalObject &g, const char *code, const char *name, const char *price)
{
    auto *item = g.SecurityList()->Add<TSecurityItem>();
    item->SetStandardCode(QString::fromUtf8(code));
    item->SetName(QString::fromUtf8(name));
    item->SetCurrName(QStringLiteral("人民币"));
    item->SetPrice(M(price));
    item->SetPriceDate(Day(2014, 5, 2));
    // Without a quote the price follows the trades.
    if (M(price).IsZero())
        item->SetUnpriced();
    item->Add();
    return item->ID();
}

// A buy of a security on 股票 paid from 证券资金.
void Buy(vttest::TFixtureBook &f, int obje, const TDateTime &date, const char *quantity, const char *price)
{
    TGlobalObject &g = *f.Global();
    TSecuBuyTransact t(&g);
    const Money cost = M(quantity) * M(price);
    t.SetTranDate(date);
    t.SetAcctIDA(f.AcctID(QStringLiteral("股票")));
    t.SetAcctIDB(f.AcctID(QStringLiteral("证券资金")));
    t.SetObjeIDA(obje);
    t.SetQuantity(M(quantity));
    t.SetPrice(M(price));
    t.SetDebitA(cost);
    t.SetCreditB(cost);
    Post(t);
}

// What the fixture lacks of the things a move must carry.
void AddMoveItems(vttest::TFixtureBook &f)
{
    TGlobalObject &g = *f.Global();
    VtInTrans(g, QStringLiteral("test"), QStringLiteral("move items"), [&] {
        // 1000 warrants exercised at 0.5 a warrant, 4.00 a unit and a fee of
        // 10: 500 units of 600001 more for 2010.00 and the warrants' cost.
        const int warrant = NewSecurity(g, "580001", "华夏认购权证", "0.3");
        Buy(f, warrant, Day(2014, 5, 2), "1000", "0.3");
        TSecuRightTransact exercise(&g);
        exercise.SetTranDate(Day(2014, 5, 12));
        exercise.SetAcctIDA(f.AcctID(QStringLiteral("股票")));
        exercise.SetObjeIDA(warrant);
        exercise.SetObjeIDB(f.ObjeID(QStringLiteral("600001")));
        exercise.SetAcctIDB(f.AcctID(QStringLiteral("证券资金")));
        exercise.SetQuantity(M("1000"));
        exercise.SetIParam(M("0.5"));
        exercise.SetPrice(M("4"));
        exercise.SetFee(M("10"));
        exercise.SetCParam(0);
        exercise.SetComment(QStringLiteral("行权"));
        Post(exercise);

        // A security without quotes: its price is its last trade's, 20.
        const int follows = NewSecurity(g, "600003", "南方航空", "0");
        Buy(f, follows, Day(2014, 6, 3), "100", "15");
        Buy(f, follows, Day(2014, 8, 4), "100", "20");

        // 000011 split 1.5 for 1 on the 800 units held.
        TFundSplitTransact split(&g);
        split.SetTranDate(Day(2014, 11, 11));
        split.SetAcctIDA(f.AcctID(QStringLiteral("基金")));
        split.SetObjeIDA(f.ObjeID(QStringLiteral("000011")));
        split.SetWParam(QStringLiteral("1.5"));
        split.SetLParam(QStringLiteral("800"));
        split.SetQuantity(M("400"));
        Post(split);

        // A conversion of 000009 into 000011 as an older book stored it.
        std::unique_ptr<TTransact> conversion = CreateTransact(ttFundTransfer, &g);
        conversion->SetTranDate(Day(2014, 12, 1));
        conversion->SetAcctIDA(f.AcctID(QStringLiteral("基金")));
        conversion->SetObjeIDA(f.ObjeID(QStringLiteral("000009")));
        conversion->SetObjeIDB(f.ObjeID(QStringLiteral("000011")));
        Post(*conversion);

        // A rate of the user's own, dated.
        TFIBankRate rate;
        rate.Clear();
        rate.StandardCode = QStringLiteral("U01");
        rate.ItemName = QStringLiteral("自定利率");
        rate.YearRate = M("3.3");
        rate.CalcMonth = 12;
        rate.BrFlag = QStringLiteral("存款");
        rate.BrType = QStringLiteral("整存整取");
        rate.UpdateDate = Day(2014, 3, 3);
        rate.Add();
    });
}

QByteArray ExportAll(TGlobalObject &g)
{
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    for (int i = 0; i < driver.Count(); ++i)
        driver.Items(i)->SetNeedToXML(true);
    BuildExportStreamedToo(driver);
    return driver.XMLDoc().SaveToBytes();
}

QStringList ImportAll(TGlobalObject &g, const QByteArray &file, int way = 1)
{
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    for (int i = 0; i < driver.Count(); ++i)
        driver.Items(i)->SetNeedFromXML(true);
    driver.SetDuplicateWay(way);
    driver.ImportFromStream(file);
    return driver.Refusals();
}

// The tables that hold what a move must carry.
const QStringList kTables{QStringLiteral("TranRecord"), QStringLiteral("TranDetail"),  QStringLiteral("TranBill"),
                          QStringLiteral("TranRight"),  QStringLiteral("AcctBalance"), QStringLiteral("AcctRightDebt"),
                          QStringLiteral("ObjeList"),   QStringLiteral("ObjeTradePrice"), QStringLiteral("InfoBankRate")};

// Columns naming a row of the table itself or of another record table: each
// book numbers its own. (A loan's asset is an account ID the file does not
// carry.)
bool OwnID(const QString &column)
{
    static const QStringList ids{QStringLiteral("ID"),          QStringLiteral("TranID"),   QStringLiteral("DetailID"),
                                 QStringLiteral("BillID"),      QStringLiteral("RightID"),  QStringLiteral("RightObjeID"),
                                 QStringLiteral("PlanID"),      QStringLiteral("SyncID"),   QStringLiteral("SoldRowID"),
                                 QStringLiteral("LoanAssetID")};
    return ids.contains(column, Qt::CaseInsensitive);
}

// Columns naming an account, a category or an object: compared by name.
bool NamesARow(const QString &column)
{
    static const QStringList refs{QStringLiteral("AcctID"),  QStringLiteral("AcctIDA"), QStringLiteral("AcctIDB"),
                                  QStringLiteral("RelateAcct"), QStringLiteral("CategoryID"), QStringLiteral("ObjeID"),
                                  QStringLiteral("ObjeIDA"), QStringLiteral("ObjeIDB"), QStringLiteral("CurrID"),
                                  QStringLiteral("CurrIDA"), QStringLiteral("CurrIDB")};
    return refs.contains(column, Qt::CaseInsensitive);
}

// Every row of each table as "column=value" joined, IDs aside and references
// by name, the rows sorted.
QMap<QString, QStringList> Tables(TGlobalObject &g)
{
    QHash<qint64, QString> names;
    auto name = [&](const QString &sql, const QString &prefix) {
        auto q = g.OpenSql(sql);
        for (q->First(); !q->Eof(); q->Next())
            names.insert(q->Fields(0).Value().toLongLong(), prefix + NullToStr(q->Fields(1).Value()));
        g.CloseSql(q);
    };
    name(QStringLiteral("SELECT AcctID,AcctName FROM AcctBasic"), QStringLiteral("acct:"));
    name(QStringLiteral("SELECT CategoryID,CategoryName||'/'||CategoryType FROM InexCategory"), QStringLiteral("category:"));
    name(QStringLiteral("SELECT ObjeID,ObjeName||'/'||ObjeType FROM ObjeList"), QStringLiteral("object:"));
    // A settled advance names the TranID of its reimbursement: by its GUID.
    QHash<qint64, QString> guids;
    {
        auto q = g.OpenSql(QStringLiteral("SELECT TranID,GuidID FROM TranRecord"));
        for (q->First(); !q->Eof(); q->Next())
            guids.insert(q->Fields(0).Value().toLongLong(), NullToStr(q->Fields(1).Value()));
        g.CloseSql(q);
    }
    QMap<QString, QStringList> out;
    for (const QString &table : kTables) {
        QStringList rows;
        auto q = g.OpenSql(QStringLiteral("SELECT * FROM ") + table);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList fields;
            for (int i = 0; i < q->FieldCount(); ++i) {
                const QString column = q->Fields(i).FieldName();
                if (OwnID(column))
                    continue;
                const QVariant v = q->Fields(i).Value();
                QString text = NullToStr(v);
                if (NamesARow(column) && !v.isNull())
                    text = names.value(v.toLongLong(), text);
                if (table == u"TranRecord" && column == u"CParam"
                    && NullToInt(q->Value(QStringLiteral("TranType"))) == int(ttPayForRepaid))
                    text = guids.value(v.toLongLong(), text);
                fields << column + QLatin1Char('=') + text;
            }
            rows << fields.join(QLatin1Char(' '));
        }
        g.CloseSql(q);
        rows.sort();
        out.insert(table, rows);
    }
    return out;
}

void CompareTables(TGlobalObject &source, TGlobalObject &target, const QStringList &tables = kTables)
{
    const QMap<QString, QStringList> sent = Tables(source);
    const QMap<QString, QStringList> came = Tables(target);
    for (const QString &table : tables) {
        const QStringList &a = sent.value(table);
        const QStringList &b = came.value(table);
        QStringList onlySent, onlyCame;
        for (const QString &row : a)
            if (!b.contains(row))
                onlySent << row;
        for (const QString &row : b)
            if (!a.contains(row))
                onlyCame << row;
        QVERIFY2(onlySent.isEmpty() && onlyCame.isEmpty() && a.size() == b.size(),
                 qPrintable(QStringLiteral("%1 (%2 rows sent, %3 arrived)\nsent only:\n%4\narrived only:\n%5")
                                .arg(table)
                                .arg(a.size())
                                .arg(b.size())
                                .arg(onlySent.join(QLatin1Char('\n')), onlyCame.join(QLatin1Char('\n')))));
    }
}

// Use counts of accounts and categories by name.
QStringList UseCounts(TGlobalObject &g)
{
    QStringList out;
    g.FillNameTOList(out, QStringLiteral("SELECT AcctName||' '||UseCount FROM AcctBasic UNION ALL"
                                         " SELECT CategoryName||'/'||CategoryType||' '||UseCount FROM InexCategory ORDER BY 1"));
    return out;
}

} // namespace

class TestXmlBookMove : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { StartKindTests(); }

    void bookArrivesTableByTable()
    {
        vttest::TFixtureBook fixture(m_dir.filePath(QStringLiteral("move.vtb")));
        TGlobalObject &s = *fixture.Global();
        AddMoveItems(fixture);
        QVERIFY(TTranObject::FollowsTrades(&s, s.SecurityList()->GetIDByStandardCode(QStringLiteral("600003"))));
        const QByteArray file = ExportAll(s);

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        QCOMPARE(ImportAll(t, file), QStringList());
        CompareTables(s, t);
        // The same file again over it, replacing: the exercise is met whole
        // by its GUIDs and modified whole; money, holdings and links stay.
        QCOMPARE(ImportAll(t, file, 1), QStringList());
        CompareTables(s, t, {QStringLiteral("TranBill"), QStringLiteral("TranRight"), QStringLiteral("AcctBalance"),
                             QStringLiteral("ObjeTradePrice")});
        QCOMPARE(NullToInt(t.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))),
                 NullToInt(s.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))));

        // A file of an older writer has no first pay date: the loan's first
        // instalment falls a period after it was opened, as it did here.
        QString older = QString::fromLatin1(file);
        older.remove(QRegularExpression(QStringLiteral(" FirstPayDate=\"[^\"]*\"")));
        QVERIFY(older.size() < file.size());
        VtTestBook olderTarget;
        QCOMPARE(ImportAll(*olderTarget.Global(), older.toLatin1()), QStringList());
        QCOMPARE(NullToDate(olderTarget.Global()->SqlOneValue(
                     QStringLiteral("SELECT d.FirstPayDate FROM AcctRightDebt d JOIN AcctBasic a ON a.AcctID=d.AcctID"
                                    " WHERE a.AcctName='房贷'"))),
                 Day(2013, 6, 10));
        SetVtGlobalObject(&s);
    }

    // The same file imported again by a rule that changes no record leaves
    // the accounts and categories in the order their use gave them.
    void secondImportLeavesUseCounts_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("用导入记录覆盖") << 1;
        QTest::newRow("不导入") << 0;
    }
    void secondImportLeavesUseCounts()
    {
        QFETCH(int, way);
        vttest::TFixtureBook fixture(m_dir.filePath(QStringLiteral("counts%1.vtb").arg(way)));
        const QByteArray file = ExportAll(*fixture.Global());
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        QCOMPARE(ImportAll(t, file), QStringList());
        const QStringList once = UseCounts(t);
        QVERIFY(once.contains(QStringLiteral("信用卡 %1").arg(NullToInt(fixture.Global()->SqlOneValue(
                    QStringLiteral("SELECT UseCount FROM AcctBasic WHERE AcctName='信用卡'"))))));
        QCOMPARE(ImportAll(t, file, way), QStringList());
        QCOMPARE(UseCounts(t), once);
        SetVtGlobalObject(fixture.Global());
    }

    // A note holding what XML 1.0 cannot: the file still reads back whole,
    // without those characters; what it can hold arrives unchanged.
    void textTheFileCannotHold_data()
    {
        QTest::addColumn<bool>("category"); // the record's category's name, else its note
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("arrives");
        QTest::newRow("U+FFFE") << false << QStringLiteral("房租") + QChar(0xFFFE) + QStringLiteral("押金")
                                << QStringLiteral("房租押金");
        QTest::newRow("U+FFFF") << false << QStringLiteral("房租") + QChar(0xFFFF) << QStringLiteral("房租");
        QTest::newRow("control character") << false << QStringLiteral("控") + QChar(0x01) + QStringLiteral("制")
                                           << QStringLiteral("控制");
        QTest::newRow("tab, line breaks, a pair beyond U+FFFF")
            << false << QStringLiteral("a\tb\r\nc") + QString::fromUcs4(U"\U0001F600")
            << QStringLiteral("a\tb\r\nc") + QString::fromUcs4(U"\U0001F600");
        QTest::newRow("category name with a control character")
            << true << QStringLiteral("控") + QChar(0x01) + QStringLiteral("制") << QStringLiteral("控制");
        QTest::newRow("category name with U+FFFE")
            << true << QStringLiteral("房租") + QChar(0xFFFE) << QStringLiteral("房租");
    }
    void textTheFileCannotHold()
    {
        QFETCH(bool, category);
        QFETCH(QString, note);
        QFETCH(QString, arrives);
        vttest::TFixtureBook fixture(
            m_dir.filePath(QStringLiteral("text-%1.vtb").arg(QString::number(qHash(QByteArray(QTest::currentDataTag()))))));
        TGlobalObject &s = *fixture.Global();
        const QString guid = NullToStr(s.SqlOneValue(QStringLiteral("SELECT GuidID FROM TranRecord r JOIN TranDetail d"
                                                                    " ON d.DetailID=r.DetailID WHERE d.CategoryID>0"
                                                                    " ORDER BY r.TranID LIMIT 1")));
        const QString detail = QStringLiteral("(SELECT DetailID FROM TranRecord WHERE GuidID=:G)");
        if (category) {
            // Stored as an older book may hold it; the list reads it again.
            s.ExecSql(QStringLiteral("UPDATE InexCategory SET CategoryName=:C WHERE CategoryID=(SELECT CategoryID"
                                     " FROM TranDetail WHERE DetailID=")
                          + detail + QLatin1Char(')'),
                      QVariantList{note, guid});
            s.InexCategoryList()->LoadFromDB();
        } else {
            s.ExecSql(QStringLiteral("UPDATE TranDetail SET Comment=:C WHERE DetailID=") + detail, QVariantList{note, guid});
        }
        const int records = NullToInt(s.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        const QByteArray file = ExportRecords(s, [](TObjectXML &d) {
            d.SetFromDate(Day(1949, 10, 1));
            d.SetEndDate(Day(2999, 12, 31));
        });
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        QCOMPARE(ImportRecords(t, file, 1), QStringList());
        QCOMPARE(NullToInt(t.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), records);
        QCOMPARE(NullToStr(t.SqlOneValue(category ? QStringLiteral("SELECT c.CategoryName FROM TranRecord r JOIN TranDetail d"
                                                                   " ON d.DetailID=r.DetailID JOIN InexCategory c"
                                                                   " ON c.CategoryID=d.CategoryID WHERE r.GuidID=:G")
                                                  : QStringLiteral("SELECT d.Comment FROM TranRecord r JOIN TranDetail d"
                                                                   " ON d.DetailID=r.DetailID WHERE r.GuidID=:G"),
                                         QVariantList{guid})),
                 arrives);
        SetVtGlobalObject(&s);
    }
};

VT_TEST_CLASS(TestXmlBookMove)
#include "tst_xmlbookmove.moc"
