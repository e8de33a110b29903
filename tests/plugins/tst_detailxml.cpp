// The detail XML: what the plug-ins write, and what the host accepts.
#include "VtDetailXml.h"
#include "VtSyncPlugInHost.h"
#include "VtTest.h"

#include <QXmlStreamReader>

// Covers both sides of the plug-in boundary. TDetailXmlWriter turns TDetailTran records into text,
// which is compared character by character and then passed to VtCheckDetailXml, the check the host
// applies, so writer and check are held to agree. The remaining tests feed that check with
// hand-made documents and exercise the copying of UTF-16 buffers, where a null pointer and a
// length limit have to be handled.
class TestDetailXml : public QObject
{
    Q_OBJECT
private slots:
    // Without a list of children the writer emits the full set of 17 for each record, empty ones
    // included, in one fixed order. The two records fill different fields to show that order and
    // the empty elements.
    void serviceDocument()
    {
        // The start has a time of day and is written as "2024-02-29 14:05:09"; the end has none
        // and is written as the date alone.
        TDetailXmlWriter writer(dskService, QStringLiteral("随手记"), TDateTime::Encode(2024, 2, 29, 14, 5, 9),
                                TDateTime::Encode(2024, 3, 31));
        TDetailTran expense;
        expense.TranType = QStringLiteral("支出");
        expense.TypeID = dtiExpense;
        expense.TranDate = QStringLiteral("2024-03-01");
        expense.TranTime = QStringLiteral("10:05:00");
        expense.Category = QStringLiteral("餐饮");
        expense.SubCategory = QStringLiteral("午餐");
        expense.CateType = dctExpense;
        expense.AcctA = QStringLiteral("现金");
        expense.CreditA = QStringLiteral("12.5");
        // Holds the characters that XML reserves, to be escaped in the text and come back
        // unchanged from the reader below.
        expense.Payee = QStringLiteral("A&B <店>");
        writer.AddTran(expense);
        TDetailTran transfer;
        // The type's text is the record's own, not derived from TypeID: "资金划转" is written although
        // VtDetailTypeText gives "转账" for the same id.
        transfer.TranType = QStringLiteral("资金划转");
        transfer.TypeID = dtiTransfer;
        // Dates are passed through as given, so the slashes here and the dashes in the first
        // record both survive.
        transfer.TranDate = QStringLiteral("2024/03/02");
        // No category is set on this record, so its Category element appears without the
        // SubCategory and CateType attributes.
        transfer.AcctA = QStringLiteral("现金");
        transfer.CreditA = QStringLiteral("100");
        transfer.AcctB = QStringLiteral("活期");
        transfer.DebitB = QStringLiteral("100");
        writer.AddTran(transfer);

        // The match is exact, including indentation and the final line break, so a change in the
        // writer's formatting has to be made here too.
        const QString expected = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
            "<ROOT>\n"
            "  <Vendor VendorType=\"网账\">随手记</Vendor>\n"
            "  <FromDate>2024-02-29 14:05:09</FromDate>\n"
            "  <EndDate>2024-03-31</EndDate>\n"
            "  <TranList>\n"
            "    <Tran>\n"
            "      <TranType TypeID=\"3\">支出</TranType>\n"
            "      <TranDate>2024-03-01</TranDate>\n"
            "      <TranTime>10:05:00</TranTime>\n"
            "      <Category SubCategory=\"午餐\" CateType=\"1\">餐饮</Category>\n"
            "      <AcctA>现金</AcctA>\n"
            "      <DebitA></DebitA>\n"
            "      <CreditA>12.5</CreditA>\n"
            "      <AcctB></AcctB>\n"
            "      <DebitB></DebitB>\n"
            "      <CreditB></CreditB>\n"
            "      <Payee>A&amp;B &lt;店&gt;</Payee>\n"
            "      <TranPlace></TranPlace>\n"
            "      <Institution></Institution>\n"
            "      <TranTag></TranTag>\n"
            "      <Comment></Comment>\n"
            "      <TranBalance></TranBalance>\n"
            "      <TranNum></TranNum>\n"
            "    </Tran>\n"
            "    <Tran>\n"
            "      <TranType TypeID=\"5\">资金划转</TranType>\n"
            "      <TranDate>2024/03/02</TranDate>\n"
            "      <TranTime></TranTime>\n"
            "      <Category></Category>\n"
            "      <AcctA>现金</AcctA>\n"
            "      <DebitA></DebitA>\n"
            "      <CreditA>100</CreditA>\n"
            "      <AcctB>活期</AcctB>\n"
            "      <DebitB>100</DebitB>\n"
            "      <CreditB></CreditB>\n"
            "      <Payee></Payee>\n"
            "      <TranPlace></TranPlace>\n"
            "      <Institution></Institution>\n"
            "      <TranTag></TranTag>\n"
            "      <Comment></Comment>\n"
            "      <TranBalance></TranBalance>\n"
            "      <TranNum></TranNum>\n"
            "    </Tran>\n"
            "  </TranList>\n"
            "</ROOT>\n");
        const QString text = writer.ToText();
        QCOMPARE(text, expected);
        QVERIFY(VtCheckDetailXml(text));

        // The host reads the UTF-16 text as it is, whatever the declaration
        // names.
        QXmlStreamReader reader(text);
        QStringList payees;
        // readElementText() moves the reader on to the element's end tag, so the loop continues
        // cleanly with the next sibling.
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Payee"))
                payees << reader.readElementText();
        }
        // atEnd() also turns true on a parse error, so without this check a document broken midway
        // could look fully read.
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The transfer's empty Payee still gives an entry; QString() compares equal to an empty
        // string.
        QCOMPARE(payees, QStringList({QStringLiteral("A&B <店>"), QString()}));
    }

    // A bank writes "Bank" and the subset of children its records have, in
    // the fixed order whatever order it names them in.
    void bankSubsetAndEmptyList()
    {
        // TranNum is named first here but must come out last, which shows that this list selects
        // children and does not order them.
        const QStringList subset{QStringLiteral("TranNum"), QStringLiteral("TranType"), QStringLiteral("TranDate"),
                                 QStringLiteral("DebitA"), QStringLiteral("TranBalance")};
        TDetailXmlWriter writer(dskBank, QStringLiteral("中国银行"), TDateTime::Encode(2024, 3, 1),
                                TDateTime::Encode(2024, 3, 31, 23, 59, 59), subset);
        // With no record added, TranList is a single empty tag. The end date shows its time
        // because 23:59:59 is not midnight.
        QCOMPARE(writer.ToText(),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ROOT>\n  <Bank>中国银行</Bank>\n"
                                "  <FromDate>2024-03-01</FromDate>\n  <EndDate>2024-03-31 23:59:59</EndDate>\n"
                                "  <TranList/>\n</ROOT>\n"));
        QVERIFY(VtCheckDetailXml(writer.ToText()));

        TDetailTran income;
        income.TranType = VtDetailTypeText(dtiIncome);
        income.TypeID = dtiIncome;
        income.TranDate = QStringLiteral("20240305");
        income.DebitA = QStringLiteral("3000.00");
        income.TranBalance = QStringLiteral("5000.00");
        income.TranNum = QStringLiteral("N01");
        // Filled in although the subset lacks Payee, to prove that the subset decides and not
        // whether a field has a value.
        income.Payee = QStringLiteral("not written");
        writer.AddTran(income);
        const QString text = writer.ToText();
        QVERIFY(text.contains(QStringLiteral(
            "    <Tran>\n      <TranType TypeID=\"2\">收入</TranType>\n      <TranDate>20240305</TranDate>\n"
            "      <DebitA>3000.00</DebitA>\n      <TranBalance>5000.00</TranBalance>\n      <TranNum>N01</TranNum>\n"
            "    </Tran>\n")));
        QVERIFY(!text.contains(QStringLiteral("Payee")));

        // A record with its own list writes exactly those children in its
        // order, the writer's subset notwithstanding; an unknown name is
        // left out.
        TDetailTran transfer;
        transfer.TypeID = dtiTransfer;
        transfer.TranType = VtDetailTypeText(dtiTransfer);
        transfer.TranDate = QStringLiteral("20240306");
        transfer.CreditA = QStringLiteral("200.00");
        transfer.AcctB = QStringLiteral("我的现金");
        // CreditA and AcctB are outside the writer's subset, and TranType comes last instead of
        // first, so the result can only match if this list replaces both the subset and the fixed
        // order.
        transfer.Elements = QStringList{QStringLiteral("TranDate"), QStringLiteral("CreditA"),
                                        QStringLiteral("Bogus"), QStringLiteral("AcctB"),
                                        QStringLiteral("TranType")};
        writer.AddTran(transfer);
        const QString both = writer.ToText();
        // "Bogus" stood between CreditA and AcctB; it leaves no empty element or gap there.
        QVERIFY(both.contains(QStringLiteral(
            "    <Tran>\n      <TranDate>20240306</TranDate>\n      <CreditA>200.00</CreditA>\n"
            "      <AcctB>我的现金</AcctB>\n      <TranType TypeID=\"5\">转账</TranType>\n    </Tran>\n")));
        QVERIFY(!both.contains(QStringLiteral("Bogus")));
        QVERIFY(VtCheckDetailXml(both));
    }

    // The ids are plain numbers instead of the dti constants, so renumbering a constant cannot
    // change what this table expects of the documents.
    void typeTexts_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("text");
        QTest::newRow("adjust") << 1 << QStringLiteral("余额调整");
        QTest::newRow("income") << 2 << QStringLiteral("收入");
        QTest::newRow("expense") << 3 << QStringLiteral("支出");
        QTest::newRow("transfer") << 5 << QStringLiteral("转账");
        QTest::newRow("lend") << 43 << QStringLiteral("借出");
        QTest::newRow("borrow") << 44 << QStringLiteral("借入");
        QTest::newRow("gather") << 45 << QStringLiteral("收债");
        QTest::newRow("pay") << 46 << QStringLiteral("还债");
        QTest::newRow("pay for another") << 51 << QStringLiteral("垫付");
        // Id 4 gives an empty text, so a caller cannot count on a type text for every id.
        QTest::newRow("split is not written") << 4 << QString();
    }
    void typeTexts()
    {
        QFETCH(int, typeId);
        QFETCH(QString, text);
        QCOMPARE(VtDetailTypeText(typeId), text);
    }

    void check_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("reason");
        // Builds a document of the given depth with ROOT counted as the first level, hence the
        // loop from 1: depth 3 gives ROOT holding two nested "a" elements.
        auto nest = [](int depth) {
            QString open, close;
            for (int i = 1; i < depth; ++i) {
                open += QStringLiteral("<a>");
                close += QStringLiteral("</a>");
            }
            return QStringLiteral("<ROOT>") + open + close + QStringLiteral("</ROOT>");
        };
        QTest::newRow("empty list") << QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?><ROOT><TranList/></ROOT>")
                                    << true << QString();
        QTest::newRow("at the nesting limit") << nest(VtDetailXmlDepthLimit) << true << QString();
        // Together with the row above this pins the limit as inclusive: VtDetailXmlDepthLimit
        // levels pass, one more is refused.
        QTest::newRow("one deeper") << nest(VtDetailXmlDepthLimit + 1) << false << QStringLiteral("nest deeper");
        // The entity is declared and the document well-formed, so the refusal is due to the
        // DOCTYPE itself, as the reason must say.
        QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE ROOT [<!ENTITY a \"x\">]><ROOT>&a;</ROOT>") << false
                                 << QStringLiteral("DOCTYPE");
        // An empty reason matches any message, since every string contains the empty one. Such
        // rows ask for a refusal with some explanation, without fixing its wording.
        QTest::newRow("undeclared entity") << QStringLiteral("<ROOT>&a;</ROOT>") << false << QStringLiteral("");
        QTest::newRow("not closed") << QStringLiteral("<ROOT><Vendor>x</ROOT>") << false
                                    << QStringLiteral("not well-formed");
        // The root's name is compared with case: "Root" is not ROOT.
        QTest::newRow("other root") << QStringLiteral("<Root><TranList/></Root>") << false << QStringLiteral("not ROOT");
        QTest::newRow("text only") << QStringLiteral("随手记") << false << QStringLiteral("");
        QTest::newRow("two roots") << QStringLiteral("<ROOT/><ROOT/>") << false << QStringLiteral("");
    }
    void check()
    {
        QFETCH(QString, xml);
        QFETCH(bool, accepted);
        QFETCH(QString, reason);
        QString why;
        QCOMPARE(VtCheckDetailXml(xml, &why), accepted);
        // The reason is empty exactly when the document is accepted, so a refusal without an
        // explanation fails here even for rows whose expected reason is empty.
        QCOMPARE(why.isEmpty(), accepted);
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    void copy_data()
    {
        // A QString column cannot stand for a null pointer apart from an empty text, so the marker
        // keeps the two cases separate.
        QTest::addColumn<QString>("text"); // "<null>" for a null pointer
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QStringLiteral("<null>") << 10 << true << QString();
        QTest::newRow("empty") << QString() << 10 << true << QString();
        QTest::newRow("inside") << QStringLiteral("记账") << 10 << true << QStringLiteral("记账");
        QTest::newRow("exactly the limit") << QStringLiteral("0123456789") << 10 << true << QStringLiteral("0123456789");
        // Eleven characters against a limit of 10: the text is refused as a whole and not cut to
        // its first ten.
        QTest::newRow("one over") << QStringLiteral("0123456789A") << 10 << false << QString();
    }
    void copy()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(bool, copied);
        QFETCH(QString, expected);
        // Copies the text into a terminated char16_t buffer, the form in which VtCopyPlugInText
        // takes it. The buffer has to outlive p, which points into it.
        const std::u16string buffer(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
        const char16_t *p = text == QLatin1String("<null>") ? nullptr : buffer.c_str();
        // Starts with a value so the test can see it replaced: after a refusal or a null pointer
        // the output must be empty, not "old".
        QString out = QStringLiteral("old");
        QCOMPARE(VtCopyPlugInText(p, limit, out), copied);
        QCOMPARE(out, expected);
    }

    // A vendor name that is too long is shortened, unlike the texts above, which are refused. With
    // 50 characters over, exactly VtPlugInVendorLimit remain; a short name is kept as it is and a
    // null pointer gives an empty string.
    void vendorIsCut()
    {
        const std::u16string longName(VtPlugInVendorLimit + 50, u'银');
        QCOMPARE(VtCopyPlugInVendor(longName.c_str()).size(), VtPlugInVendorLimit);
        QCOMPARE(VtCopyPlugInVendor(u"中国银行"), QStringLiteral("中国银行"));
        QCOMPARE(VtCopyPlugInVendor(nullptr), QString());
    }
};

VT_TEST_CLASS(TestDetailXml)
#include "tst_detailxml.moc"
