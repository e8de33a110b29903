#include "VtIMCode.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

// The tables generated at build time from the Unicode Han database
// (tools/mkpinyin).
namespace vtpinyin {
extern const int SyllableCount;
extern const char *const Syllables[];
extern const std::uint16_t Index[126][191];
} // namespace vtpinyin

namespace {

Q_LOGGING_CATEGORY(lcSpell, "vantrel.spell")

// GBK row 0xA2, trail bytes 0xA1..0xFE: the numbers of the numbered symbols
// (small roman numerals, numbers with a full stop, in parentheses, in circles,
// parenthesised ideographs, roman numerals); '' where the row has a gap.
const char *const kNumberedSymbols[94] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",                   // A1..AA
    "", "", "", "", "", "",                                              // AB..B0
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",                   // B1..BA
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",          // BB..C4
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",                   // C5..CE
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",          // CF..D8
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",                   // D9..E2
    "", "",                                                              // E3..E4
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",                   // E5..EE
    "", "",                                                              // EF..F0
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",       // F1..FC
    "", "",                                                              // FD..FE
};

// GBK row 0xA6: the Latin transcription of the 24 Greek letters, upper case
// at trail bytes 0xA1..0xB8 and lower case at 0xC1..0xD8.
const char *const kGreek[24] = {"a", "b", "g",  "d", "e", "z", "e",  "th", "i",  "k",  "l",  "m",
                                "n", "x", "o",  "p", "r", "s", "t",  "u",  "ph", "kh", "ps", "o"};

constexpr int kMaxLength = 255;

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// The text in GBK; a character that GBK lacks becomes "?".
QByteArray ToGbk(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    if (utf8.isEmpty())
        return out;

    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1)) {
        qCWarning(lcSpell) << "the C library has no GBK converter";
        return out;
    }
    out.resize(utf8.size() * 2 + 4); // a GBK character never takes more bytes than its UTF-8 form
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break; // E2BIG cannot happen with the room reserved above
        // Not in GBK (or not UTF-8 at all): one "?" for the character.
        const size_t skip = std::min(size_t(Utf8SequenceLength((unsigned char)*in)), inLeft);
        in += skip;
        inLeft -= skip;
        *outPtr++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    out.resize(qsizetype(outPtr - out.data()));
    return out;
}

QString Spell(const QString &text, bool initialsOnly)
{
    const QByteArray gbk = ToGbk(text);
    const auto *bytes = reinterpret_cast<const unsigned char *>(gbk.constData());
    const int size = int(gbk.size());
    QString result;
    int i = 0;
    while (i < size && result.size() < kMaxLength) {
        const unsigned char lead = bytes[i];
        if (lead < 0x81 || i + 1 >= size || bytes[i + 1] < 0x40) {
            if (IsAsciiAlnum(lead))
                result += QChar(lead).toUpper();
            ++i;
            continue;
        }
        const unsigned char trail = bytes[i + 1];
        i += 2;
        if (lead == 0xA2) {
            if (trail >= 0xA1)
                result += QLatin1String(kNumberedSymbols[trail - 0xA1]);
            else if (initialsOnly)
                result += QLatin1Char('?');
        } else if (lead == 0xA3) {
            const unsigned char ascii = (unsigned char)(trail - 0x80);
            if (IsAsciiAlnum(ascii))
                result += QLatin1Char(char(ascii));
        } else if (lead == 0xA6) {
            const char *greek = nullptr;
            if (trail >= 0xA1 && trail <= 0xB8)
                greek = kGreek[trail - 0xA1];
            else if (trail >= 0xC1 && trail <= 0xD8)
                greek = kGreek[trail - 0xC1];
            if (greek)
                result += QString::fromLatin1(greek).toUpper();
        } else {
            const int number = trail <= 0xFE ? vtpinyin::Index[lead - 0x81][trail - 0x40] : 0;
            if (number > 0 && number <= vtpinyin::SyllableCount) {
                const QString syllable = QString::fromLatin1(vtpinyin::Syllables[number]).toUpper();
                result += initialsOnly ? syllable.left(1) : syllable;
            } else if (initialsOnly) {
                result += QLatin1Char('?');
            }
        }
    }
    return result.left(kMaxLength);
}

} // namespace

QString TVtSpell::PyHeadOfHz(const QString &text)
{
    return Spell(text, true);
}

QString TVtSpell::PyOfHz(const QString &text)
{
    return Spell(text, false);
}
