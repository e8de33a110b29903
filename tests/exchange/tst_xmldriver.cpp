#include "VtExchangeTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCategory.h"
#include "VtXML.h"

#include <QRegularExpression>

using namespace exchangetest;

namespace {

// The slot is the index in the driver's items, and it has to be the one InexCategoryXML() returns.
// Being lower than the scratch slot, it makes categories run first.
constexpr int kCategorySlot = 3;
constexpr int kScratchSlot = 17;

// Stands in for the category kind: a category is its name and type; a node
// brings the category of that name and type into the book.
class TTestCategoryXML : public TObjectXMLItem
{
public:
    // FindList looks the list up under this name, so it must agree with the element names in the
    // hand-written files below.
    QString ListName() const override { return QStringLiteral("InexCategoryList"); }
    QString ObjectName() const override { return QStringLiteral("InexCategory"); }
    QString KindCaption() const override { return QStringLiteral("收支分类"); }
    bool IsBuilt() const override { return true; }

    void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value) override
    {
        // The cast is unchecked: only category items may be passed in.
        const auto *c = static_cast<const TInexCategoryItem *>(value);
        SetAttrStr(node, QStringLiteral("Name"), c->Name());
        // The odd capital in CateGoryType is part of the format. The reader and the XML literals
        // in the tests use the same spelling.
        SetAttrInt(node, QStringLiteral("CateGoryType"), c->CateGoryType());
    }
    void NodeToObject(const TVtXmlNode *node) override
    {
        // Serves both ways in: XMLToObject calls it for each element of the category list, and the
        // driver calls it for the inner node that matches a reference.
        VtGlobalObject()->InexCategoryList()->FastNewItem(GetAttrStr(node, QStringLiteral("Name")),
                                                          GetAttrInt(node, QStringLiteral("CateGoryType")));
    }
    // The categories the scratch rows use.
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TVtXmlNode *list = AddList(doc, rootName);
        TInexCategory *categories = VtGlobalObject()->InexCategoryList();
        // DISTINCT gives a category used by several rows one node, and the order by id keeps the
        // output the same from run to run.
        auto q = VtGlobalObject()->OpenSql(QStringLiteral("SELECT DISTINCT CategoryID FROM XScratch ORDER BY 1"));
        // An id the category list does not hold yields no node rather than an empty one.
        for (q->First(); !q->Eof(); q->Next())
            if (const TVtCollectionItem *c = categories->FindItemID(NullToInt(q->Fields(0).Value())))
                ObjectToNode(list->AddChild(ObjectName()), c);
        VtGlobalObject()->CloseSql(q);
    }
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        // A file without the list is no error; the kind then brings in nothing.
        if (const TVtXmlNode *list = FindList(doc, rootName))
            for (int i = 0; i < list->ChildCount(); ++i)
                NodeToObject(list->Child(i));
    }
};

// A small kind over the scratch table XScratch: each row names its
// category, which goes to the inner section.
class TScratchXML : public TObjectXMLItem
{
public:
    QString ListName() const override { return QStringLiteral("ScratchList"); }
    QString ObjectName() const override { return QStringLiteral("Scratch"); }
    QString KindCaption() const override { return QStringLiteral("测试"); }
    bool IsBuilt() const override { return true; }

    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        // The list is added before the query, so an empty table still gives an empty ScratchList
        // element.
        TVtXmlNode *list = AddList(doc, rootName);
        TGlobalObject *global = VtGlobalObject();
        auto q = global->OpenSql(QStringLiteral("SELECT * FROM XScratch ORDER BY ID"));
        for (q->First(); !q->Eof(); q->Next()) {
            TVtXmlNode *node = list->AddChild(ObjectName());
            const int categoryId = NullToInt(q->Value(QStringLiteral("CategoryID")));
            SetAttrStr(node, QStringLiteral("Name"), NullToStr(q->Value(QStringLiteral("Name"))));
            SetAttrCurr(node, QStringLiteral("Amount"), NullToCurr(q->Value(QStringLiteral("Amount"))));
            SetAttrDate(node, QStringLiteral("Day"), NullToDateTime(q->Value(QStringLiteral("Day"))));
            SetAttrBool(node, QStringLiteral("Flag"), NullToBool(q->Value(QStringLiteral("Flag"))));
            // The name goes into the file, not the id, because the same category can have another
            // id in the book that imports it.
            SetAttrStr(node, QStringLiteral("Category"), global->InexCategoryList()->GetNameByID(categoryId));
            // Tells the driver that this category must travel along. Rows may report the same id
            // again, since the driver keeps each id once.
            ObjectXML()->AddInnerObject(categoryId, itInexCategory);
        }
        global->CloseSql(q);
    }
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        if (!list)
            return;
        TGlobalObject *global = VtGlobalObject();
        for (int i = 0; i < list->ChildCount(); ++i) {
            // Asked before every row, so a stop takes effect between rows, never in the middle of
            // one. Undoing the rows already in is left to the driver's run.
            if (!CanContinueImport())
                break;
            const TVtXmlNode *node = list->Child(i);
            const QString category = GetAttrStr(node, QStringLiteral("Category"));
            // Has to come before the lookup below: the category may exist only in the file's inner
            // section until this call brings it into the book.
            ObjectXML()->ImportInnerObject(category, itInexCategory);
            // Looks for type 1 only, the type FillSource gives its categories. When nothing
            // matches, c is null and the row is stored with category 0.
            const TInexCategoryItem *c = global->InexCategoryList()->FindItemByNameType(category, 1);
            // The file carries no ID, so each row takes the highest one plus 1; an empty table
            // starts at 1. A missing Day raises while the arguments are being built, so that row
            // is not inserted, yet its category is already in and needs the rollback.
            global->ExecSql(QStringLiteral("INSERT INTO XScratch (ID,Name,Amount,Day,Flag,CategoryID)"
                                           " VALUES (:ID,:Name,:Amount,:Day,:Flag,:Cat)"),
                            QVariantList{NullToInt(global->SqlOneValue(QStringLiteral("SELECT COALESCE(MAX(ID),0)+1 FROM XScratch"))),
                                         GetAttrStr(node, QStringLiteral("Name")),
                                         ToVariant(GetAttrCurr(node, QStringLiteral("Amount"))),
                                         ToVariant(GetAttrDate(node, QStringLiteral("Day"))),
                                         GetAttrBool(node, QStringLiteral("Flag")) ? 1 : 0, c ? c->ID() : 0});
        }
    }
    void NetUpdate(TVtXmlDocument &doc) override
    {
        // Only reports the names to the handler and writes nothing to the book. Without a handler
        // the items are passed over.
        if (const TVtXmlNode *list = FindList(doc, ListName()))
            for (int i = 0; i < list->ChildCount(); ++i)
                if (OnNetUpdateItem())
                    OnNetUpdateItem()(this, QStringLiteral("测试"), GetAttrStr(list->Child(i), QStringLiteral("Name")));
    }
};

// Stands in for the security kind: records the names of the nodes it is
// handed.
class TRecordingSecurityXML : public TObjectXMLItem
{
public:
    // The driver makes the item itself through the factory, so the names are kept in one static
    // list that the test can reach. It outlives the driver and must be cleared before use.
    static QStringList &Seen()
    {
        static QStringList seen;
        return seen;
    }
    QString KindCaption() const override { return QStringLiteral("股票"); }
    bool IsBuilt() const override { return true; }
    void NodeToObject(const TVtXmlNode *node) override { Seen() << GetAttrStr(node, QStringLiteral("Name")); }
};

void MakeScratch(TGlobalObject &global)
{
    // The table belongs to these tests alone, so each book that runs the scratch kind needs this
    // call first. IF NOT EXISTS makes a second call harmless.
    global.ExecSql(QStringLiteral("CREATE TABLE IF NOT EXISTS XScratch (ID INTEGER, Name TEXT, Amount REAL, Day TEXT,"
                                  " Flag INTEGER, CategoryID INTEGER)"));
}

QStringList ScratchRows(TGlobalObject &global)
{
    QStringList rows;
    // The LEFT JOIN keeps rows whose category is 0 or unknown; they end in an empty last field, as
    // in "a|0|2014-07-09 00:00:00|0|".
    auto q = global.OpenSql(QStringLiteral("SELECT s.Name,s.Amount,s.Day,s.Flag,c.CategoryName FROM XScratch s"
                                           " LEFT JOIN InexCategory c ON s.CategoryID=c.CategoryID ORDER BY s.ID"));
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList f;
        for (int i = 0; i < q->FieldCount(); ++i)
            f << NullToStr(q->Fields(i).Value());
        rows << f.join(QLatin1Char('|'));
    }
    global.CloseSql(q);
    return rows;
}

QStringList ChildNames(const TVtXmlNode *node)
{
    QStringList names;
    // A null node gives an empty list, so the result of FindChild can be passed in unchecked.
    for (int i = 0; node && i < node->ChildCount(); ++i)
        names << node->Child(i)->Name();
    return names;
}

// Both names hold a character beyond U+FFFF, which QString stores as two units. A writer that went
// unit by unit would break it in half instead of writing one character reference.
const QString kEmoji = QString::fromUtf8("餐饮😀");
const QString kRare = QString::fromUtf8("\xF0\xA0\x80\x80稀"); // U+20000

} // namespace

class TestXmlDriver : public QObject
{
    Q_OBJECT

private:
    // One directory for the whole class: tests that write the same file name replace the earlier
    // file, and the directory goes away with the test object.
    QTemporaryDir m_dir;

    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // A book with two new expense categories and three scratch rows using
    // them (the first twice).
    void FillSource(VtTestBook &book)
    {
        // The table has to be there before the rows, and the categories before the rows that store
        // their ids.
        MakeScratch(*book.Global());
        TInexCategory *categories = book->InexCategoryList();
        const int a = categories->FastNewItem(kEmoji, 1)->ID();
        const int b = categories->FastNewItem(kRare, 1)->ID();
        const QString sql = QStringLiteral("INSERT INTO XScratch VALUES (:ID,:Name,:Amount,:Day,:Flag,:Cat)");
        book->ExecSql(sql, QVariantList{1, QStringLiteral("一"), 1.5, QStringLiteral("2014-07-09 00:00:00"), 1, a});
        // Differs from the other two rows on purpose: a negative amount, a time of day, a false
        // flag and the second category.
        book->ExecSql(sql, QVariantList{2, kEmoji, -3.25, QStringLiteral("2021-12-31 10:05:00"), 0, b});
        book->ExecSql(sql, QVariantList{3, QStringLiteral("三"), 100, QStringLiteral("2000-01-01 00:00:00"), 1, a});
    }

    // Exports the scratch kind (and the category kind when asked) of a
    // source book to a file.
    QString ExportSource(bool withCategories)
    {
        // The source book closes when this function returns, leaving only the file. The caller
        // opens its target afterwards, so the target is the current book for the import.
        VtTestBook source;
        FillSource(source);
        TObjectXML driver;
        driver.SetNeedToXML<TScratchXML>(true);
        // With false the categories travel only in the inner section, so an import finds them
        // through references; with true they also form a list of their own.
        driver.SetNeedToXML<TTestCategoryXML>(withCategories);
        driver.SetFileName(Path(QStringLiteral("source.xml")));
        driver.ExportToFile();
        return driver.FileName();
    }

private slots:
    void initTestCase()
    {
        PrivateSettings();
        VtRegisterLedger();
        // Takes effect for drivers built from now on, since a driver creates its items in its
        // constructor.
        VtRegisterXMLKind(kCategorySlot, [] { return new TTestCategoryXML(); });
        VtRegisterXMLKind(kScratchSlot, [] { return new TScratchXML(); });
    }
    void cleanupTestCase()
    {
        VtRegisterXMLKind(kCategorySlot, nullptr);
        VtRegisterXMLKind(kScratchSlot, nullptr);
    }

    void driverHoldsTheKindsInKindOrder()
    {
        VtTestBook book;
        TObjectXML driver;
        QCOMPARE(driver.Count(), VtXMLKindCount);
        QStringList lists;
        for (int i = 0; i < driver.Count(); ++i)
            lists << driver.Items(i)->ListName();
        QCOMPARE(lists.first(), QStringLiteral("CurrencyList"));
        QCOMPARE(lists.at(4), QStringLiteral("AccountList"));
        QCOMPARE(lists.at(kScratchSlot), QStringLiteral("ScratchList"));
        QCOMPARE(lists.last(), QStringLiteral("TransactList"));
        // The named accessors must give the very item in the slot, not another one of the same
        // type.
        QVERIFY(driver.CurrencyXML() == driver.Items(0));
        QVERIFY(driver.InexCategoryXML() == driver.Items(kCategorySlot));
        QVERIFY(driver.OtherInveXML() == driver.Items(8));
        // Kinds reach their driver through this pointer, as TScratchXML does to report and fetch
        // its categories.
        for (int i = 0; i < driver.Count(); ++i)
            QVERIFY(driver.Items(i)->ObjectXML() == &driver);
        QCOMPARE(ObjeTypeToInnerType(otBankFinance), itBankFinance);
        // An inventory has no inner section, so its type maps to itNone, which AddInnerObject
        // ignores.
        QCOMPARE(ObjeTypeToInnerType(otInventory), itNone);
    }

    void emptyExportEqualsGolden()
    {
        VtTestBook book;
        TObjectXML driver;
        driver.SetFileName(Path(QStringLiteral("empty.xml")));
        driver.ExportToFile();
        // Latin-1 turns each byte into one character, so a stray non-ASCII byte would show up in
        // the comparison instead of being lost in decoding.
        QString text = QString::fromLatin1(ReadBytes(driver.FileName()));
        text.replace(QRegularExpression(QStringLiteral("SoftVesion=\"[^\"]*\"")), QStringLiteral("SoftVesion=\"*\""));
        // The time is optional because a date at exactly midnight is written without one.
        text.replace(QRegularExpression(QStringLiteral("ExportTime=\"\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?\"")),
                     QStringLiteral("ExportTime=\"*\""));
        // With no kind selected there are no lists, but the inner sections are all written, empty
        // and in this order, without a line break anywhere.
        QCOMPARE(text, QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"GB2312\"?><ROOT DataVesion=\"1.0\" SoftVesion=\"*\""
                           " SoftPlatform=\"PC\" ExportTime=\"*\"><InnerAccount/><InnerSecurity/><InnerOpenFund/>"
                           "<InnerBankFinance/><InnerBond/><InnerAsset/><InnerGold/><InnerInexCategory/>"
                           "<InnerCurrency/></ROOT>"));
    }

    void kindsFollowKindOrderAndInnerObjectsComeOnce()
    {
        VtTestBook book;
        FillSource(book);
        TObjectXML driver;
        // Selected in the other order: the file keeps kind order.
        driver.SetNeedToXML<TScratchXML>(true);
        driver.SetNeedToXML<TTestCategoryXML>(true);
        QList<std::pair<int, int>> progress;
        // The callback runs inside BuildExport, so progress holds the whole sequence by the time
        // it is compared.
        driver.OnProgressChange = [&](TObjectXML *, int total, int done) { progress.append({total, done}); };
        driver.BuildExport();
        const TVtXmlNode *root = driver.XMLDoc().Root();
        // The category list comes first although it was selected last, since slot 3 is before slot
        // 17. The inner sections follow the kinds' lists.
        QCOMPARE(ChildNames(root).mid(0, 3),
                 (QStringList{QStringLiteral("InexCategoryList"), QStringLiteral("ScratchList"),
                              QStringLiteral("InnerAccount")}));
        QCOMPARE(ChildNames(root).last(), QStringLiteral("InnerCurrency"));
        // The total counts the selected kinds, not all slots or the rows, and done goes up as each
        // kind is finished.
        QCOMPARE(progress, (QList<std::pair<int, int>>{{2, 1}, {2, 2}}));
        // Three rows, two categories: each category once.
        QCOMPARE(root->FindChild(QStringLiteral("InnerInexCategory"))->ChildCount(), 2);
        QCOMPARE(root->FindChild(QStringLiteral("ScratchList"))->ChildCount(), 3);
    }

    void innerListsAreTextOrderedWithoutDuplicates()
    {
        VtTestBook book;
        TObjectXML driver;
        driver.AddInnerObject(9, itCurrency);
        driver.AddInnerObject(10, itCurrency);
        driver.AddInnerObject(9, itCurrency);
        driver.AddInnerObject(100, itCurrency);
        driver.AddInnerObject(5, itNone);
        // The ids are kept as text, so they sort by character: "10" and "100" come before "9". The
        // repeated 9 appears once.
        QCOMPARE(driver.InnerList(itCurrency),
                 (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")}));
        QVERIFY(driver.InnerList(itNone).isEmpty());
    }

    void importResolvesReferencesByNameInAnotherBook()
    {
        // Without the category list, the inner section is the only place the target can get the
        // categories from.
        const QString file = ExportSource(false);
        const QByteArray bytes = ReadBytes(file);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"?><ROOT "));
        // GB2312 has neither character, so they are written as decimal references: U+1F600 is
        // 128512 and U+20000 is 131072.
        QVERIFY(bytes.contains("&#128512;")); // the emoji
        QVERIFY(bytes.contains("&#131072;")); // U+20000
        QVERIFY(!bytes.contains('\n'));

        VtTestBook target;
        MakeScratch(*target.Global());
        // Shows that the target starts without the category, so finding it after the import proves
        // the file brought it.
        QVERIFY(!target->InexCategoryList()->FindItemByNameType(kEmoji, 1));
        TObjectXML driver;
        driver.SetNeedFromXML<TScratchXML>(true);
        driver.SetFileName(file);
        // The result counts the kinds that ran, not the rows: one kind, though three rows arrive.
        QCOMPARE(driver.ImporFromFile(), 1);
        QVERIFY(!driver.Stopped());
        // The category names come through the join on the target's own ids, so they match only if
        // each row was tied to the category just imported.
        QCOMPARE(ScratchRows(*target.Global()),
                 (QStringList{QStringLiteral("一|1.5|2014-07-09 00:00:00|1|") + kEmoji,
                              kEmoji + QStringLiteral("|-3.25|2021-12-31 10:05:00|0|") + kRare,
                              QStringLiteral("三|100|2000-01-01 00:00:00|1|") + kEmoji}));
        QVERIFY(target->InexCategoryList()->FindItemByNameType(kRare, 1));
    }

    void innerReferenceNeedsTheExactName()
    {
        VtTestBook target;
        MakeScratch(*target.Global());
        TObjectXML driver;
        driver.SetNeedFromXML<TScratchXML>(true);
        // The reference says food and the inner category is called Food; they differ only in case,
        // which must be enough for no match.
        driver.ImportFromStream(
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?><ROOT><ScratchList>"
                              "<Scratch Name=\"a\" Day=\"2014-07-09\" Category=\"food\"/></ScratchList>"
                              "<InnerInexCategory><InexCategory Name=\"Food\" CateGoryType=\"1\"/>"
                              "</InnerInexCategory></ROOT>"));
        // Amount and Flag are absent and read as 0, the day gains midnight, and the category is 0,
        // which leaves the last field empty.
        QCOMPARE(ScratchRows(*target.Global()), QStringList{QStringLiteral("a|0|2014-07-09 00:00:00|0|")});
        // An inner object that no reference matches is not brought in either.
        QVERIFY(!target->InexCategoryList()->FindItemByNameType(QStringLiteral("Food"), 1));
    }

    void securityReferenceFoundByCode()
    {
        VtTestBook book;
        VtRegisterXMLKind(1, [] { return new TRecordingSecurityXML(); });
        TObjectXML driver;
        // The driver already holds its recording item, so the slot can be given back before the
        // test goes on.
        VtRegisterXMLKind(1, nullptr);
        // The tree is loaded directly and no import run is started, so only the lookup itself is
        // tested.
        driver.XMLDoc().LoadFromBytes(QByteArrayLiteral("<ROOT><InnerSecurity><Security Name=\"A\" StandardCode=\"600001\"/>"
                                                        "<Security Name=\"600001\" StandardCode=\"600002\"/>"
                                                        "</InnerSecurity></ROOT>"),
                                      QStringLiteral("test"));
        // The list is static and may still hold names from an earlier use.
        TRecordingSecurityXML::Seen().clear();
        // 600001 is the code of the first node and the name of the second. Had the code been tried
        // first, "A" would have been recorded.
        driver.ImportInnerObject(QStringLiteral("600001"), itSecurity); // the name wins
        driver.ImportInnerObject(QStringLiteral("600002"), itSecurity); // then the code
        driver.ImportInnerObject(QStringLiteral("600003"), itSecurity); // neither
        // The first call finds the second node by name and the next finds the same node by its
        // code 600002, so its name appears twice. 600003 adds nothing and raises nothing.
        QCOMPARE(TRecordingSecurityXML::Seen(), (QStringList{QStringLiteral("600001"), QStringLiteral("600001")}));
    }

    void missingListImportsNothing()
    {
        VtTestBook target;
        MakeScratch(*target.Global());
        const QByteArray before = BookDigest(*target.Global());
        TObjectXML driver;
        driver.SetNeedFromXML<TScratchXML>(true);
        driver.SetNeedFromXML<TTestCategoryXML>(true);
        // Both selected kinds count as run even though the file has a list for neither.
        QCOMPARE(driver.ImportFromStream(QByteArrayLiteral("<?xml version=\"1.0\"?><ROOT/>")), 2);
        QCOMPARE(BookDigest(*target.Global()), before);
    }

    void kindNotBuiltIsRefused()
    {
        VtTestBook book;
        TObjectXML driver;
        driver.SetNeedFromXML<TScheduleXML>(true);
        // The file does not exist, so getting the message about the kind shows that kinds are
        // checked before the file is opened.
        driver.SetFileName(Path(QStringLiteral("does-not-exist.xml")));
        QCOMPARE(ErrorOf([&] { driver.ImporFromFile(); }), QStringLiteral("暂不支持导入导出：计划"));
        // The schedule is still selected for import on this driver. The export names only the
        // goal, so each direction looks at its own selection.
        driver.SetNeedToXML<TGoalXML>(true);
        QVERIFY(ErrorOf([&] { driver.ExportToFile(); }).startsWith(QStringLiteral("暂不支持导入导出：目标")));
    }

    void netUpdateRelaysEachItem()
    {
        VtTestBook book;
        TObjectXML driver;
        driver.SetNeedFromXML<TScratchXML>(true);
        QStringList seen;
        driver.OnNetUpdateItem = [&](TObjectXMLItem *sender, const QString &type, const QString &hint) {
            // A failing QVERIFY returns from the lambda only, not from the test; the name is then
            // missing from seen and the last comparison fails as well.
            QVERIFY(dynamic_cast<TScratchXML *>(sender));
            seen << type + QLatin1Char(':') + hint;
        };
        driver.NetUpdateFromStream(QByteArrayLiteral("<ROOT><ScratchList><Scratch Name=\"a\"/><Scratch Name=\"b\"/>"
                                                     "</ScratchList></ROOT>"),
                                   true, false);
        QCOMPARE(seen, (QStringList{QStringLiteral("测试:a"), QStringLiteral("测试:b")}));
        // The two flags of the call reach the items as the security and the fund setting. Slot 0
        // was not selected, so unselected items receive them too.
        QVERIFY(driver.Items(0)->OnlyImportHoldSecu());
        QVERIFY(!driver.Items(0)->OnlyImportHoldFund());
    }

    void attributes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text"); // "<absent>" for no attribute
        QTest::addColumn<QString>("expected");
        QTest::newRow("bool 0") << "bool" << "0" << "false";
        // True is written as -1, so the reader has to accept it beside 1.
        QTest::newRow("bool -1") << "bool" << "-1" << "true";
        QTest::newRow("bool 1") << "bool" << "1" << "true";
        QTest::newRow("bool TRUE") << "bool" << "TRUE" << "true";
        QTest::newRow("bool False") << "bool" << "False" << "false";
        // Unknown text counts as false and does not raise, unlike money and dates.
        QTest::newRow("bool junk") << "bool" << "yes" << "false";
        QTest::newRow("bool absent") << "bool" << "<absent>" << "false";
        // Raw() counts ten-thousandths: 1.5 is 15000 and -3.25 is -32500.
        QTest::newRow("money one decimal") << "money" << "1.5" << "15000";
        QTest::newRow("money negative") << "money" << "-3.25" << "-32500";
        QTest::newRow("money absent") << "money" << "<absent>" << "0";
        // Empty text is read like a missing attribute, as zero, while text that is no number
        // raises.
        QTest::newRow("money empty") << "money" << "" << "0";
        QTest::newRow("money junk raises") << "money" << "abc" << "raises";
        QTest::newRow("money trailing text raises") << "money" << "12x" << "raises";
        QTest::newRow("money thousands raises") << "money" << "1,234" << "raises";
        // The largest amount accepted: 99999999999.9999 times 10000 is 999999999999999. One
        // ten-thousandth more is 100000000000, which is refused, and the same holds on the
        // negative side.
        QTest::newRow("money just below the limit") << "money" << "99999999999.9999" << "999999999999999";
        QTest::newRow("money at the limit raises") << "money" << "100000000000" << "raises";
        QTest::newRow("money negative limit raises") << "money" << "-100000000000" << "raises";
        QTest::newRow("int") << "int" << "-42" << "-42";
        // Digits followed by other text give 0, not 4, and no error.
        QTest::newRow("int junk") << "int" << "4x" << "0";
        QTest::newRow("date dashes") << "date" << "2014-07-09" << "2014-07-09 00:00:00";
        QTest::newRow("date slashes no zeros") << "date" << "2014/7/9" << "2014-07-09 00:00:00";
        QTest::newRow("date dots") << "date" << "2014.07.09" << "2014-07-09 00:00:00";
        QTest::newRow("date eight digits") << "date" << "20140709" << "2014-07-09 00:00:00";
        QTest::newRow("date with time") << "date" << "2014/7/9 10:05:00" << "2014-07-09 10:05:00";
        // A date has no default, so a missing or empty attribute raises where the other readers
        // fall back to false or 0.
        QTest::newRow("date missing raises") << "date" << "<absent>" << "raises";
        QTest::newRow("date leap day") << "date" << "2012-02-29" << "2012-02-29 00:00:00";
        // A day the calendar lacks is refused, never moved to the month's
        // end or to 2000-01-01.
        QTest::newRow("date no february 29 raises") << "date" << "2013-02-29" << "raises";
        QTest::newRow("date april 31 raises") << "date" << "2014-04-31" << "raises";
        QTest::newRow("date month 13 raises") << "date" << "2014-13-01" << "raises";
        QTest::newRow("date month first raises") << "date" << "11/13/2014" << "raises";
        // The first eight digits, 62220212, would pass for 12 February 6222. The length of the
        // whole text has to count, not just its beginning.
        QTest::newRow("date account number raises") << "date" << "6222021234567890" << "raises";
        QTest::newRow("date trailing text raises") << "date" << "2014-07-09x" << "raises";
        QTest::newRow("date hour 24 raises") << "date" << "2014-07-09 24:00:00" << "raises";
        QTest::newRow("date empty raises") << "date" << "" << "raises";
    }
    void attributes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TVtXmlNode node(QStringLiteral("X"));
        // The absent case leaves the node without the attribute, which differs from the rows that
        // set it to empty text.
        if (text != QLatin1String("<absent>"))
            node.SetAttr(QStringLiteral("A"), text);
        const QString a = QStringLiteral("A");
        QString got;
        try {
            // Every kind other than bool, money and int is read as a date, so a misspelt kind in
            // the table would run the date reader.
            if (kind == QLatin1String("bool"))
                got = GetAttrBool(&node, a) ? QStringLiteral("true") : QStringLiteral("false");
            else if (kind == QLatin1String("money"))
                got = QString::number(GetAttrCurr(&node, a).Raw());
            else if (kind == QLatin1String("int"))
                got = QString::number(GetAttrInt(&node, a));
            else
                got = GetAttrDate(&node, a).ToSqlText();
        } catch (const EVtError &) {
            // Only EVtError counts as the expected refusal; an exception of another type would
            // leave the test as a failure.
            got = QStringLiteral("raises");
        }
        QCOMPARE(got, expected);
    }

    // The tree keeps its nodes and attributes in pools of its own: edits in
    // any order, copies and reloads must still read back what was set.
    void treeEditsInAnyOrder()
    {
        TVtXmlDocument doc;
        TVtXmlNode *root = doc.NewRoot(QStringLiteral("R"));
        TVtXmlNode *a = root->AddChild(QStringLiteral("A"));
        TVtXmlNode *b = root->AddChild(QStringLiteral("B"));
        a->SetAttr(QStringLiteral("x"), QStringLiteral("1"));
        b->SetAttr(QStringLiteral("y"), QStringLiteral("2"));
        // a's attributes no longer end the pool: adding one moves them.
        a->SetAttr(QStringLiteral("z"), QStringLiteral("3"));
        // Setting an existing name replaces the value in place: the saved text below has x=4 still
        // ahead of z.
        a->SetAttr(QStringLiteral("x"), QStringLiteral("4"));
        TVtXmlNode *c = root->AddChild(QStringLiteral("A"));
        // The value holds an ampersand, an angle bracket and a quote, each of which must be
        // escaped to fit in an attribute.
        c->AddChild(QStringLiteral("D"))->SetAttr(QStringLiteral("w"), QStringLiteral("甲&<\""));
        QCOMPARE(root->ChildCount(), 3);
        // The pointers handed out by AddChild must stay valid as more nodes and attributes are
        // added, so they are compared by address.
        QCOMPARE(root->Child(2), c);
        QCOMPARE(root->Child(0), a);
        QCOMPARE(root->Child(1), b);
        QCOMPARE(root->Child(3), nullptr);
        // Two children are called A; the first one wins.
        QCOMPARE(root->FindChild(QStringLiteral("A")), a);
        QCOMPARE(b->Parent(), root);
        QCOMPARE(a->Attr(QStringLiteral("x")), QStringLiteral("4"));
        // y belongs to b. A lookup that ran past the end of a's attributes in the shared pool
        // would find it here.
        QVERIFY(a->Attr(QStringLiteral("y")).isNull());
        QCOMPARE(b->Attrs(), (QList<QPair<QString, QString>>{{"y", "2"}}));

        const QByteArray saved = doc.SaveToBytes();
        // The check stops before the value of w, so it does not tie the test to one way of
        // escaping it.
        QVERIFY2(saved.contains("<R><A x=\"4\" z=\"3\"/><B y=\"2\"/><A><D w=\""), saved.constData());
        TVtXmlDocument copy;
        copy.Assign(doc);
        copy.Root()->Child(0)->SetAttr(QStringLiteral("x"), QStringLiteral("9"));
        // The copy has nodes of its own: setting x to 9 there leaves the 4 in the first document.
        QCOMPARE(a->Attr(QStringLiteral("x")), QStringLiteral("4"));
        TVtXmlDocument reread;
        reread.LoadFromBytes(saved, QStringLiteral("t.xml"));
        // Loading and saving again must give the same bytes, so nothing is lost, reordered or
        // escaped twice.
        QCOMPARE(reread.SaveToBytes(), saved);
        QCOMPARE(reread.Root()->Child(2)->Child(0)->Attr(QStringLiteral("w")), QStringLiteral("甲&<\""));

        // From here on a, b and c no longer point to nodes of the tree and must not be used.
        root->ClearChildren();
        QCOMPARE(root->ChildCount(), 0);
        QCOMPARE(root->FindChild(QStringLiteral("A")), nullptr);
        root->AddChild(QStringLiteral("E"));
        QCOMPARE(root->ChildCount(), 1);
        // The tree must be usable after clearing, with the new node as child 0 and nothing of the
        // old ones behind it.
        QCOMPARE(root->Child(0)->Name(), QStringLiteral("E"));
    }

    void attributeWriters()
    {
        TVtXmlNode node(QStringLiteral("X"));
        SetAttrBool(&node, QStringLiteral("T"), true);
        SetAttrBool(&node, QStringLiteral("F"), false);
        // Parse gives a result that may be empty, and it is dereferenced unchecked, so only valid
        // literals may stand here. Trailing zeros go: 12.5000 is written as 12.5.
        SetAttrCurr(&node, QStringLiteral("M1"), *Money::Parse(QStringLiteral("12.5000")));
        // The constructor takes whole units: the text is 100, not 100 ten-thousandths.
        SetAttrCurr(&node, QStringLiteral("M2"), Money(100));
        SetAttrCurr(&node, QStringLiteral("M3"), *Money::Parse(QStringLiteral("-0.0001")));
        // Midnight is written as the date alone, while any other time adds hours, minutes and
        // seconds, as D2 shows.
        SetAttrDate(&node, QStringLiteral("D1"), TDateTime::Encode(2014, 7, 9));
        SetAttrDate(&node, QStringLiteral("D2"), TDateTime::Encode(2014, 7, 9, 10, 5));
        SetAttrInt(&node, QStringLiteral("I"), -7);
        QStringList texts;
        for (const auto &a : node.Attrs())
            texts << a.first + QLatin1Char('=') + a.second;
        QCOMPARE(texts, (QStringList{"T=-1", "F=0", "M1=12.5", "M2=100", "M3=-0.0001", "D1=2014-07-09",
                                     "D2=2014-07-09 10:05:00", "I=-7"}));
    }

    // A file's text arrives as typed text is kept: control characters XML
    // lets through (U+0085, tabs and line breaks written as references) and
    // non-characters dropped, and a name's invisible format characters too;
    // a note keeps its format characters, tabs and line breaks.
    void enteredTextIsCleaned_data()
    {
        QTest::addColumn<QByteArray>("attribute"); // as written in the file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        // 8203 is U+200B in decimal. The name loses it, the comment keeps it.
        QTest::newRow("a zero-width space") << QByteArray("Abc&#8203;") << QStringLiteral("Abc")
                                            << QStringLiteral("Abc\u200B");
        QTest::newRow("a byte-order mark and a direction mark") << QByteArray("&#65279;工&#8206;资")
                                                                << QStringLiteral("工资")
                                                                << QStringLiteral("\uFEFF工\u200E资");
        // 133 is U+0085, a control character and no format character, so even the comment loses
        // it.
        QTest::newRow("a C1 control") << QByteArray("控&#133;制") << QStringLiteral("控制") << QStringLiteral("控制");
        // Tab and line break are written as references because an XML parser turns literal ones in
        // an attribute into spaces.
        QTest::newRow("tab and line break") << QByteArray("一&#9;二&#10;三") << QStringLiteral("一二三")
                                            << QStringLiteral("一\t二\n三");
        // 131070 is U+1FFFE. It takes two units in a QString, so the check has to look at the
        // whole character rather than at single units.
        QTest::newRow("a non-character beyond the first plane") << QByteArray("零&#131070;食")
                                                                << QStringLiteral("零食") << QStringLiteral("零食");
    }
    void enteredTextIsCleaned()
    {
        QFETCH(QByteArray, attribute);
        QFETCH(QString, name);
        QFETCH(QString, comment);
        TVtXmlDocument doc;
        // The same raw text goes into all three attributes, so any difference afterwards comes
        // from the attribute's name alone. With no declaration, XML's default of UTF-8 applies to
        // the Chinese text.
        doc.LoadFromBytes("<ROOT><Category Name=\"" + attribute + "\" AcctName=\"" + attribute + "\" Comment=\""
                              + attribute + "\"/></ROOT>",
                          QStringLiteral("t.xml"));
        const TVtXmlNode *node = doc.Root()->Child(0);
        QCOMPARE(node->Attr(QStringLiteral("Name")), name);
        QCOMPARE(node->Attr(QStringLiteral("AcctName")), name);
        QCOMPARE(node->Attr(QStringLiteral("Comment")), comment);
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray head("<?xml version=\"1.0\" encoding=\"GB2312\"?>");
        QTest::newRow("truncated") << head + "<ROOT><ScratchList><Scratch Name=\"a\" Day=\"2014-07-09\""
                                   << "第 1 行";
        QTest::newRow("doctype with an internal entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY x \"aaaa\">]><ROOT a=\"&x;\"/>")
            << "DOCTYPE";
        QTest::newRow("doctype with an external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<ROOT a=\"&x;\"/>")
            << "DOCTYPE";
        QTest::newRow("undeclared entity") << head + "<ROOT a=\"&x;\"/>" << "第 1 行";
        // The elements are all properly closed, so the depth of 200 is the only thing left to
        // refuse.
        QTest::newRow("deep nesting") << head + QByteArray("<a>").repeated(200) + QByteArray("</a>").repeated(200)
                                      << "嵌套";
        // "中" in UTF-8 followed by a quote is no GB18030 text.
        QTest::newRow("UTF-8 declared GB2312") << head + "<ROOT a=\"\xE4\xB8\xAD\"/>" << "GB18030";
        QTest::newRow("invalid GB2312 bytes") << head + "<ROOT a=\"\xFF\xFF\"/>" << "GB18030";
        // 0xC3 opens a two-byte sequence, but a quote follows it.
        QTest::newRow("invalid UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT a=\"\xC3\"/>")
                                       << "UTF-8";
        QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"EBCDIC\"?><ROOT/>")
                                          << "不支持的编码";
        // The first row goes in and brings its category along before the second fails for want of
        // a Day, so there is something to undo in both the table and the list. 新类 is six UTF-8
        // bytes, which pair up as GB18030, so the file still loads; the name merely reads as other
        // characters, the same ones in each place.
        QTest::newRow("bad element mid-kind")
            << head + "<ROOT><ScratchList><Scratch Name=\"ok\" Day=\"2014-07-09\" Category=\"新类\"/>"
                      "<Scratch Name=\"no day\" Category=\"新类\"/></ScratchList><InnerInexCategory>"
                      "<InexCategory Name=\"新类\" CateGoryType=\"1\"/></InnerInexCategory></ROOT>"
            << "缺少日期属性“Day”";
    }
    void hostileFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        VtTestBook book;
        MakeScratch(*book.Global());
        TInexCategory *categories = book->InexCategoryList();
        const QString namesBefore = ListNames(categories);
        const QByteArray before = BookDigest(*book.Global());
        // Each data row overwrites the same file.
        const QString file = Path(QStringLiteral("hostile.xml"));
        WriteBytes(file, bytes);
        TObjectXML driver;
        driver.SetNeedFromXML<TScratchXML>(true);
        driver.SetFileName(file);
        const QString error = ErrorOf([&] { driver.ImporFromFile(); });
        QVERIFY2(error.contains(message), qPrintable(error));
        // While a file is being read, its path must be part of the message. The excepted row fails
        // later, inside a kind's import, where the path is not demanded.
        if (QTest::currentDataTag() != QByteArray("bad element mid-kind"))
            QVERIFY2(error.contains(file), qPrintable(error));
        QCOMPARE(BookDigest(*book.Global()), before);
        QCOMPARE(ListNames(categories), namesBefore);
        // The mark of a running exchange must be taken back after an error too, or every later run
        // would be refused.
        QVERIFY(!TExchangeRun::InProgress());
    }

    void fileOverTheLimitIsRefusedBeforeReading()
    {
        VtTestBook book;
        VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), 1);
        const QString file = Path(QStringLiteral("big.xml"));
        // 1100 KB is 1126400 bytes, just over the 1048576 of one megabyte. The XML is well formed,
        // so only its size can be the reason for the refusal.
        WriteBytes(file, "<ROOT a=\"" + QByteArray(1100 * 1024, 'x') + "\"/>");
        TObjectXML driver;
        driver.SetFileName(file);
        const QString error = ErrorOf([&] { driver.ImporFromFile(); });
        // A stream goes through the same limit, but has no path for its message to name.
        const QString streamError = ErrorOf([&] { driver.ImportFromStream(ReadBytes(file)); });
        // Cleared before the checks: a failing QVERIFY returns at once and would leave the small
        // limit in place for later tests.
        VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), QVariant());
        QVERIFY2(error.contains(QStringLiteral("超过导入上限")) && error.contains(file), qPrintable(error));
        QVERIFY2(streamError.contains(QStringLiteral("超过导入上限")), qPrintable(streamError));
    }

    void stopRollsTheRunBack()
    {
        // Both kinds are in the file, so the run has two steps: categories first, then the scratch
        // rows.
        const QString file = ExportSource(true);
        VtTestBook target;
        MakeScratch(*target.Global());
        const QString namesBefore = ListNames(target->InexCategoryList());
        const QByteArray before = BookDigest(*target.Global());
        TObjectXML driver;
        driver.SetNeedFromXML<TScratchXML>(true);
        driver.SetNeedFromXML<TTestCategoryXML>(true);
        driver.SetFileName(file);
        // The stop button pressed once the categories are in.
        driver.OnProgressChange = [&](TObjectXML *sender, int, int done) {
            // At this point the categories have been imported and no scratch row has. The scratch
            // kind then sees the stop before its first row.
            if (done == 1)
                sender->SetCanContinueImport(false);
        };
        // The count is 2 although the run was undone, so a caller must ask Stopped() to learn
        // whether anything was kept.
        QCOMPARE(driver.ImporFromFile(), 2);
        QVERIFY(driver.Stopped());
        QCOMPARE(BookDigest(*target.Global()), before);
        QCOMPARE(ListNames(target->InexCategoryList()), namesBefore);
    }

    void secondRunWhileOneRunsIsRefused()
    {
        const QString file = ExportSource(true);
        VtTestBook target;
        MakeScratch(*target.Global());
        TObjectXML driver;
        driver.SetNeedFromXML<TScratchXML>(true);
        driver.SetFileName(file);
        QString nested;
        // The handler is called in the middle of the outer run, just where a user's second click
        // would be handled.
        driver.OnPumpEvents = [&] {
            TObjectXML other;
            other.SetFileName(file);
            // The error is caught here, inside the handler, so it cannot end the outer run. No
            // kind is selected on the second driver, and it is refused all the same.
            nested = ErrorOf([&] { other.ImporFromFile(); });
        };
        driver.ImporFromFile();
        QCOMPARE(nested, QStringLiteral("已有导入或导出正在进行，请等它结束后再试"));
        // The outer run carries on after the refusal and brings in all three rows.
        QCOMPARE(ScratchRows(*target.Global()).size(), 3);
    }

    void failedExportKeepsTheOlderFile()
    {
        VtTestBook book;
        const QString file = Path(QStringLiteral("kept.xml"));
        // The old content is not even XML, so any write by the export would show in the
        // comparison.
        WriteBytes(file, "older");
        TObjectXML driver;
        driver.SetFileName(file);
        driver.SetNeedToXML<TGoldXML>(true);
        // Only some failure is asked for, not a certain message. What counts is that the target is
        // not touched before the export has succeeded.
        QVERIFY(!ErrorOf([&] { driver.ExportToFile(); }).isEmpty());
        QCOMPARE(ReadBytes(file), QByteArray("older"));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after it, which is why the
// line below closes the file.
VT_TEST_CLASS(TestXmlDriver)
#include "tst_xmldriver.moc"
