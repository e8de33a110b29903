/*
 * Checks how TVtSpell turns text into pinyin, once as initials and once as full syllables. Two
 * table-driven tests pass each row's text to both functions: one goes through the kinds of
 * character, the other through the limit of 255 characters on the result. A last test builds the
 * common Chinese characters from their GBK codes with iconv and looks for any that has no reading.
 */
#include "VtIMCode.h"
#include "VtTest.h"

#include <iconv.h>

class TestIMCode : public QObject
{
    Q_OBJECT
private slots:
    void spell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("full");

        QTest::newRow("bank name") << "中国人民银行" << "ZGRMYH" << "ZHONGGUORENMINYINHANG";
        QTest::newRow("two characters") << "中国" << "ZG" << "ZHONGGUO";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("letters and digits upper-cased") << "工商ABc12" << "GSABC12" << "GONGSHANGABC12";
        QTest::newRow("blanks and punctuation dropped") << " a b-c,d.1!\t" << "ABCD1" << "ABCD1";
        QTest::newRow("latin and chinese") << "Visa信用卡" << "VISAXYK" << "VISAXINYONGKA";
        QTest::newRow("traditional characters") << "銀行帳戶" << "YHZH" << "YINHANGZHANGHU";
        // This character has the lowest two-byte GBK code, 0x8140, so a table index that is off by
        // one shows here.
        QTest::newRow("first cell of the index") << "丂" << "K" << "KAO";
        // The syllables are LV and NV: V takes the place of the umlaut because the result uses
        // plain Latin letters.
        QTest::newRow("u with umlaut written v") << "绿女" << "LN" << "LVNV";

        // One reading per character, the one names use.
        QTest::newRow("bank") << "银行" << "YH" << "YINHANG";
        // The first character can also be read ZHONG, which would give ZQ.
        QTest::newRow("Chongqing") << "重庆" << "CQ" << "CHONGQING";
        // The first character is also read ZHANG, as in growing, but place names use CHANG.
        QTest::newRow("Great Wall") << "长城" << "CC" << "CHANGCHENG";
        // HUAN is the reading for paying back; the same character meaning "still" is HAI.
        QTest::newRow("repayment") << "还款" << "HK" << "HUANKUAN";
        QTest::newRow("Chengdu") << "成都" << "CD" << "CHENGDU";
        QTest::newRow("Xiamen") << "厦门" << "XM" << "XIAMEN";
        // The first character has CHA among its other readings; CHAI is the one for business
        // trips.
        QTest::newRow("travel expenses") << "差旅费" << "CLF" << "CHAILVFEI";

        // Full-width ASCII: letters and digits keep their case.
        QTest::newRow("full-width small a") << "ａ" << "a" << "a";
        QTest::newRow("full-width letters and digits") << "Ａｂ１２" << "Ab12" << "Ab12";
        QTest::newRow("full-width punctuation dropped") << "，！（）" << "" << "";

        // Numbered symbols give their numbers.
        QTest::newRow("circled one") << "①" << "1" << "1";
        // A number of two digits adds both of them to the initials too, so one character of text
        // can give more than one initial.
        QTest::newRow("circled ten") << "⑩" << "10" << "10";
        QTest::newRow("twenty with full stop") << "⒛" << "20" << "20";
        QTest::newRow("parenthesised one") << "⑴" << "1" << "1";
        QTest::newRow("small roman four") << "ⅳ" << "4" << "4";
        QTest::newRow("roman twelve") << "Ⅻ" << "12" << "12";
        QTest::newRow("parenthesised ideograph three") << "㈢" << "3" << "3";
        QTest::newRow("numbered list item") << "第⑵项" << "D2X" << "DI2XIANG";

        // Greek letters are transcribed, upper case, whole in both forms.
        QTest::newRow("greek upper") << "ΑΒΓΘΦΧΨΩ" << "ABGTHPHKHPSO" << "ABGTHPHKHPSO";
        // Theta becomes the two letters TH, and both epsilon and eta become E, so eight letters of
        // text give nine.
        QTest::newRow("greek lower") << "αβγδεζηθ" << "ABGDEZETH" << "ABGDEZETH";
        QTest::newRow("greek in a name") << "β系数" << "BXS" << "BXISHU";

        // A GBK character without a syllable: "?" among the initials only.
        QTest::newRow("chinese full stop") << "中。国" << "Z?G" << "ZHONGGUO";
        QTest::newRow("ideographic comma") << "、" << "?" << "";
        QTest::newRow("kana") << "あア" << "??" << "";
        QTest::newRow("box drawing") << "┌" << "?" << "";

        // Characters GBK lacks are dropped altogether.
        QTest::newRow("hangul") << "中한国" << "ZG" << "ZHONGGUO";
        // Each emoji takes two UTF-16 units, and neither half may leave a "?" behind.
        QTest::newRow("emoji") << "😀银行😀" << "YH" << "YINHANG";
    }
    void spell()
    {
        QFETCH(QString, text);
        QTEST(TVtSpell::PyHeadOfHz(text), "initials");
        QTEST(TVtSpell::PyOfHz(text), "full");
    }

    // The limit applies to each result by itself and not to the text. In the row cut inside a
    // syllable the 200 initials stay whole, while the 800 letters of the full form are cut: 31
    // times the 8 letters of ZHONGGUO make 248, and 7 more reach 255.
    void cutAt255_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("full");

        // ZHONG has five letters, so 51 syllables fill the 255 exactly and the cut falls between
        // two of them.
        QTest::newRow("300 characters") << QString(300, QChar(0x4E2D)) // 中
                                        << QString(255, QLatin1Char('Z'))
                                        << QStringLiteral("ZHONG").repeated(51);
        // The cut falls inside a syllable.
        QTest::newRow("cut inside a syllable") << QStringLiteral("中国").repeated(100)
                                               << QStringLiteral("ZG").repeated(100)
                                               << QStringLiteral("ZHONGGUO").repeated(31) + QStringLiteral("ZHONGGU");
        QTest::newRow("ascii") << QString(400, QLatin1Char('a')) << QString(255, QLatin1Char('A'))
                               << QString(255, QLatin1Char('A'));
        // The marks stand among the initials only, so the full form is empty however long the text
        // is.
        QTest::newRow("unknown marks count") << QString(300, QChar(0x3002)) // 。
                                             << QString(255, QLatin1Char('?')) << QString();
        // A result of exactly the permitted length must lose nothing.
        QTest::newRow("exactly 255") << QString(255, QLatin1Char('b')) << QString(255, QLatin1Char('B'))
                                     << QString(255, QLatin1Char('B'));
    }
    void cutAt255()
    {
        QFETCH(QString, text);
        QTEST(TVtSpell::PyHeadOfHz(text), "initials");
        QTEST(TVtSpell::PyOfHz(text), "full");
    }

    // Every GBK ideograph has a reading: the tables cover the whole set.
    void everyCommonCharacterHasAReading()
    {
        // The level-1 characters of GB2312 (rows 0xB0..0xD7), read through the
        // same GBK walk as any text.
        int missing = 0;
        QStringList examples;
        // 40 rows of 94 codes make 3760; the last row ends five codes early, which leaves 3755
        // characters.
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                if (lead == 0xD7 && trail > 0xF9)
                    break; // the row ends at 0xD7F9
                const char bytes[2] = {char(lead), char(trail)};
                const QString character = GbkCharacter(QByteArray(bytes, 2));
                if (character.isEmpty())
                    continue;
                // The initials are asked because they mark a character without a syllable with
                // "?", whereas the full form would just be empty.
                if (TVtSpell::PyHeadOfHz(character) == QLatin1String("?")) {
                    ++missing;
                    examples << character;
                }
            }
        }
        // Failures are collected over the whole walk, so one message lists every character
        // concerned.
        QVERIFY2(missing == 0, qPrintable(examples.join(QLatin1Char(' '))));
    }

private:
    // The character of one GBK code, through the C library's converter.
    static QString GbkCharacter(const QByteArray &gbk);
};

QString TestIMCode::GbkCharacter(const QByteArray &gbk)
{
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == iconv_t(-1))
        return QString();
    // iconv takes pointers to non-const text and moves them forward, so it works on a copy and on
    // pointers separate from the buffers.
    char in[2] = {gbk[0], gbk[1]};
    // Room to spare: a character of the Basic Multilingual Plane needs at most three bytes in
    // UTF-8.
    char out[8] = {};
    char *inPtr = in;
    char *outPtr = out;
    size_t inLeft = 2, outLeft = sizeof(out);
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
    iconv_close(cd);
    // outPtr now stands behind the last byte written, so its distance from the start is the
    // length: code 0xD6D0 gives the three bytes E4 B8 AD. A code that cannot be converted gives an
    // empty string, which the caller skips.
    return ok ? QString::fromUtf8(out, qsizetype(outPtr - out)) : QString();
}

VT_TEST_CLASS(TestIMCode)
#include "tst_imcode.moc"
