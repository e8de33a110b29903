// mkpinyin READINGS.bz2 OUTPUT.cpp
//
// Builds the pinyin tables of the quick-search codes from the Unicode Han
// database (Unihan_Readings.txt, bzip2-compressed as Debian ships it):
//
//  * the syllable list: every toneless syllable that some GBK character reads,
//    in alphabetical order and numbered from 1 ("ü" is written "v");
//  * the character index: for every GBK double-byte code (lead 0x81..0xFE,
//    trail 0x40..0xFE) the number of its syllable, 0 when it has none.
//
// Each character gets one reading: its customary reading (kMandarin, the
// mainland one when two are given), else the first reading of the other
// dictionary fields, else that of its canonical equivalent. A few characters
// whose customary reading is not the one they take in the names people give
// banks, accounts and categories are set by hand below.
//
// The output is written beside OUTPUT first and renamed over it only when
// complete, so a failed run never leaves half a table for the compiler.
#include <QChar>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <bzlib.h>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <map>
#include <vector>

namespace {

// Characters read otherwise than their customary reading, for the words they
// are met in when a household names its banks, accounts, payees and
// categories.
struct TOverride
{
    char32_t code;
    const char *syllable;
};
const TOverride kOverrides[] = {
    {U'行', "hang"},  // 银行, 行长: every bank name
    {U'长', "chang"}, // 长期, 长城, 长沙, 长江
    {U'重', "chong"}, // 重庆
    {U'还', "huan"},  // 还款, 还贷
    {U'都', "du"},    // 成都, 首都
    {U'厦', "xia"},   // 厦门
    {U'差', "chai"},  // 差旅费, 出差
    {U'调', "tiao"},  // 调整, 空调
    {U'曾', "zeng"},  // the family name
};

// The dictionary fields that give readings, most customary first.
const char *const kFields[] = {"kMandarin", "kHanyuPinlu", "kTGHZ2013", "kXHC1983", "kHanyuPinyin"};
constexpr int kFieldCount = int(sizeof(kFields) / sizeof(kFields[0]));

bool ReadBz2(const char *path, std::string &out)
{
    FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "mkpinyin: cannot open %s\n", path);
        return false;
    }
    int bzError = BZ_OK;
    BZFILE *bz = BZ2_bzReadOpen(&bzError, file, 0, 0, nullptr, 0);
    if (bzError != BZ_OK) {
        std::fprintf(stderr, "mkpinyin: %s is not a bzip2 file\n", path);
        std::fclose(file);
        return false;
    }
    char buffer[65536];
    while (bzError == BZ_OK) {
        const int n = BZ2_bzRead(&bzError, bz, buffer, int(sizeof(buffer)));
        if (bzError == BZ_OK || bzError == BZ_STREAM_END)
            out.append(buffer, size_t(n));
    }
    const bool ok = bzError == BZ_STREAM_END;
    BZ2_bzReadClose(&bzError, bz);
    std::fclose(file);
    if (!ok)
        std::fprintf(stderr, "mkpinyin: %s is damaged\n", path);
    return ok;
}

// The first reading of a field value ("10019.020:tiàn,tiǎn", "dī(26) dǐ(4)",
// "zhōng zhòng"), as toneless lower-case letters with "ü" written "v"; empty
// when it is no pinyin.
QString FirstReading(const QString &value)
{
    QString token = value.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const int colon = int(token.indexOf(QLatin1Char(':')));
    if (colon >= 0)
        token = token.mid(colon + 1);
    token = token.section(QLatin1Char(','), 0, 0);
    const int paren = int(token.indexOf(QLatin1Char('(')));
    if (paren >= 0)
        token = token.left(paren);

    const QString decomposed = token.normalized(QString::NormalizationForm_D);
    QString letters;
    for (const QChar c : decomposed) {
        const char16_t u = c.unicode();
        if (u == 0x0308 && letters.endsWith(QLatin1Char('u'))) {
            letters[letters.size() - 1] = QLatin1Char('v');
        } else if (u >= 0x0300 && u <= 0x036F) {
            // tone mark
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
            letters += QChar(u).toLower();
        } else {
            return QString();
        }
    }
    return letters;
}

// The single Unicode character of a GBK double-byte code, 0 when the code
// is unassigned.
char32_t GbkToUnicode(iconv_t cd, unsigned char lead, unsigned char trail)
{
    char in[2] = {char(lead), char(trail)};
    char32_t out[4] = {};
    char *inPtr = in;
    size_t inLeft = 2;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
        return 0;
    if (sizeof(out) - outLeft != sizeof(char32_t))
        return 0;
    return out[0];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkpinyin READINGS.bz2 OUTPUT.cpp\n");
        return 2;
    }

    std::string text;
    if (!ReadBz2(argv[1], text))
        return 1;

    // code point -> reading, per field
    std::vector<std::map<char32_t, QString>> readings(kFieldCount);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const QString line = QString::fromUtf8(text.data() + pos, qsizetype(end - pos));
        pos = end + 1;
        if (!line.startsWith(QLatin1String("U+")))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 3)
            continue;
        for (int f = 0; f < kFieldCount; ++f) {
            if (parts[1] != QLatin1String(kFields[f]))
                continue;
            bool ok = false;
            const char32_t code = char32_t(parts[0].mid(2).toUInt(&ok, 16));
            const QString reading = FirstReading(parts[2]);
            if (ok && !reading.isEmpty())
                readings[size_t(f)][code] = reading;
        }
    }
    if (readings[0].empty()) {
        std::fprintf(stderr, "mkpinyin: no kMandarin readings in %s\n", argv[1]);
        return 1;
    }

    auto readingOf = [&](char32_t code) -> QString {
        for (const TOverride &o : kOverrides)
            if (o.code == code)
                return QString::fromLatin1(o.syllable);
        for (const auto &field : readings) {
            const auto it = field.find(code);
            if (it != field.end())
                return it->second;
        }
        return QString();
    };

    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    if (cd == iconv_t(-1)) {
        std::fprintf(stderr, "mkpinyin: the C library has no GBK converter\n");
        return 1;
    }

    constexpr int kRows = 0xFE - 0x81 + 1;
    constexpr int kCols = 0xFE - 0x40 + 1;
    std::vector<QString> cell(size_t(kRows * kCols));
    QSet<QString> syllableSet;
    int hanCount = 0, readCount = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char32_t code = GbkToUnicode(cd, (unsigned char)lead, (unsigned char)trail);
            if (code == 0 || !QChar::isPrint(code) || QChar::script(code) != QChar::Script_Han)
                continue;
            ++hanCount;
            QString reading = readingOf(code);
            if (reading.isEmpty()) {
                // A compatibility ideograph reads as the character it stands for.
                const QString nfc = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_C);
                const auto ucs4 = nfc.toUcs4();
                if (ucs4.size() == 1 && char32_t(ucs4[0]) != code)
                    reading = readingOf(char32_t(ucs4[0]));
            }
            if (reading.isEmpty() || reading.size() > 6)
                continue;
            ++readCount;
            cell[size_t((lead - 0x81) * kCols + (trail - 0x40))] = reading;
            syllableSet.insert(reading);
        }
    }
    iconv_close(cd);

    QStringList syllables(syllableSet.begin(), syllableSet.end());
    syllables.sort();
    QMap<QString, int> number;
    for (int i = 0; i < syllables.size(); ++i)
        number.insert(syllables[i], i + 1);

    QByteArray out;
    out += "// Generated by mkpinyin from the Unicode Han database. Do not edit.\n"
           "#include <cstdint>\n\n"
           "namespace vtpinyin {\n\n";
    out += "extern const int SyllableCount;\n"
           "extern const char *const Syllables[];\n"
           "extern const std::uint16_t Index[126][191];\n\n";
    out += "const int SyllableCount = " + QByteArray::number(syllables.size()) + ";\n\n";
    out += "// 0 is no syllable.\nconst char *const Syllables[] = {\n    \"\",";
    for (int i = 0; i < syllables.size(); ++i) {
        out += (i % 10 == 0) ? "\n    " : " ";
        out += '"' + syllables[i].toLatin1() + "\",";
    }
    out += "\n};\n\n";
    out += "// [lead - 0x81][trail - 0x40]\nconst std::uint16_t Index[126][191] = {\n";
    for (int r = 0; r < kRows; ++r) {
        out += "    {";
        for (int c = 0; c < kCols; ++c) {
            if (c % 24 == 0)
                out += "\n        ";
            const QString &s = cell[size_t(r * kCols + c)];
            out += QByteArray::number(s.isEmpty() ? 0 : number.value(s));
            out += ',';
        }
        out += "\n    },\n";
    }
    out += "};\n\n} // namespace vtpinyin\n";

    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString temp = target + QStringLiteral(".tmp");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        std::fprintf(stderr, "mkpinyin: cannot write %s\n", qPrintable(temp));
        return 1;
    }
    file.close();
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        std::fprintf(stderr, "mkpinyin: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("mkpinyin: %d syllables, %d of %d GBK ideographs read\n", int(syllables.size()), readCount,
                hanCount);
    return 0;
}
