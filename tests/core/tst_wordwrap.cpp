// The wrapping rule: a line ends only between words, a number keeps its
// unit and a date its parts.
#include "VtTest.h"
#include "VtWordWrap.h"

#include <QTextBoundaryFinder>

namespace {

// The places a line may end, as offsets into the text without joiners (a
// line ending at offset n holds the characters before n).
QList<int> LineEnds(const QString &AKept)
{
    QList<int> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, AKept);
    int joiners = 0;
    int counted = 0;
    while (finder.toNextBoundary() > 0) {
        const int at = int(finder.position());
        for (; counted < at; ++counted)
            if (AKept.at(counted).unicode() == VtWordJoiner)
                ++joiners;
        if (at < AKept.size())
            ends << at - joiners;
    }
    return ends;
}

} // namespace

class TestWordWrap : public QObject
{
    Q_OBJECT
private slots:
    // Each sentence keeps the words named whole and may still end a line
    // between its other words.
    void wordsStayWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("backup note") << QStringLiteral("输入备份密码后将自动为备份文件加密，增强安全性。不输入不加密。")
                                     << QStringList{"不加密", "备份", "密码", "加密", "输入"};
        QTest::newRow("password note") << QStringLiteral("如果您需要取消密码，只要将新设密码与确认新密码设为空即可。")
                                       << QStringList{"即可", "密码", "取消", "确认"};
        QTest::newRow("restore hint") << QStringLiteral("请选择相应的备份文件，点击恢复按钮恢复")
                                      << QStringList{"恢复", "备份", "文件", "按钮"};
        QTest::newRow("dates") << QStringLiteral("收支流水只导出2014年10月15日至2015年1月15日的记录")
                               << QStringList{"2014年10月15日", "2015年1月15日", "记录"};
        QTest::newRow("an amount and its unit") << QStringLiteral("本月实际：10,000.00，还差2,000.00元")
                                                << QStringList{"2,000.00元", "10,000.00", "实际"};
        QTest::newRow("export note") << QStringLiteral("账簿交换文件不含投资的成本分摊、汇率和证券基金的历史价格及账户分组。")
                                     << QStringList{"账户", "分组", "账簿", "汇率"};
        QTest::newRow("ages and years") << QStringLiteral("今年32岁，距退休28年")
                                        << QStringList{"32岁", "28年", "退休"};
    }
    void wordsStayWhole()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const QString kept = VtKeepWordsWhole(text);
        QCOMPARE(VtWithoutJoiners(kept), text);
        QCOMPARE(VtKeepWordsWhole(kept), kept); // the rule over its own result changes nothing
        const QList<int> ends = LineEnds(kept);
        for (const QString &word : words) {
            const int start = int(text.indexOf(word));
            QVERIFY2(start >= 0, qPrintable(word));
            for (int end : ends)
                QVERIFY2(end <= start || end >= start + word.size(),
                         qPrintable(QStringLiteral("%1 cut after %2 characters").arg(word).arg(end - start)));
        }
        // Still a text that wraps: it may end a line somewhere inside.
        QVERIFY2(ends.size() >= 2, qPrintable(QString::number(ends.size())));
    }

    // A run a caller held together stays together; a clause held whole
    // still breaks where the text around it allows.
    void joinersGivenStay()
    {
        const QString clause = VtKeepWhole(QStringLiteral("还差4,000.00元"));
        const QString kept = VtKeepWordsWhole(QStringLiteral("本月实际：0.00，") + clause);
        QVERIFY(kept.endsWith(clause));
        const QList<int> ends = LineEnds(kept);
        const int clauseStart = int(QStringLiteral("本月实际：0.00，").size());
        QVERIFY(ends.contains(clauseStart));
        for (int end : ends)
            QVERIFY(end <= clauseStart);
    }

    // Texts with nothing to hold, and characters outside the basic plane,
    // whose halves are never parted by a joiner.
    void edgeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one character") << QStringLiteral("账");
        QTest::newRow("latin") << QStringLiteral("Export to C:/data/book.vtb");
        QTest::newRow("beyond the basic plane") << QStringLiteral("𠮷野家的菜单很好吃𠀀𠀁");
    }
    void edgeTexts()
    {
        QFETCH(QString, text);
        const QString kept = VtKeepWordsWhole(text);
        QCOMPARE(VtWithoutJoiners(kept), text);
        for (int i = 0; i + 1 < kept.size(); ++i)
            QVERIFY(!(kept.at(i).unicode() == VtWordJoiner && kept.at(i + 1).isLowSurrogate()));
        const QString whole = VtKeepWhole(text);
        QCOMPARE(VtWithoutJoiners(whole), text);
        for (int i = 0; i + 1 < whole.size(); ++i)
            QVERIFY(!(whole.at(i).unicode() == VtWordJoiner && whole.at(i + 1).isLowSurrogate()));
    }
};

VT_TEST_CLASS(TestWordWrap)
#include "tst_wordwrap.moc"
