#include "VtWordWrap.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace {

// The word finder of this thread: made once, as making one reads the
// dictionary's index.
icu::BreakIterator *WordFinder()
{
    thread_local std::unique_ptr<icu::BreakIterator> finder = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return finder.get();
}

char32_t CodePointAt(const QString &AText, int AIndex)
{
    const QChar c = AText.at(AIndex);
    if (c.isHighSurrogate() && AIndex + 1 < AText.size() && AText.at(AIndex + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, AText.at(AIndex + 1));
    return c.unicode();
}

bool IsHan(char32_t ACode)
{
    return QChar::script(ACode) == QChar::Script_Han;
}

struct TWord
{
    int Start = 0;
    int End = 0; // one past the last code unit
};

bool HasHan(const QString &AText, const TWord &AWord)
{
    for (int i = AWord.Start; i < AWord.End; ++i)
        if (IsHan(CodePointAt(AText, i)))
            return true;
    return false;
}

bool IsNumber(const QString &AText, const TWord &AWord)
{
    return AWord.End > AWord.Start && AText.at(AWord.Start).isDigit();
}

// One Chinese character after a number: its unit ("月", "元", "岁").
bool IsUnit(const QString &AText, const TWord &AWord)
{
    const char32_t code = CodePointAt(AText, AWord.Start);
    return IsHan(code) && AWord.End - AWord.Start == (code > 0xFFFF ? 2 : 1);
}

bool IsOneOf(const QString &AText, const TWord &AWord, const char16_t *AUnits)
{
    if (AWord.End - AWord.Start != 1)
        return false;
    for (const char16_t *u = AUnits; *u; ++u)
        if (AText.at(AWord.Start).unicode() == *u)
            return true;
    return false;
}

} // namespace

QString VtKeepWordsWhole(const QString &AText)
{
    // The text without joiners, and where it had them: Join[i] holds
    // character i to character i + 1.
    QString plain;
    plain.reserve(AText.size());
    std::vector<bool> join;
    join.reserve(AText.size());
    for (const QChar c : AText) {
        if (c.unicode() == VtWordJoiner) {
            if (!join.empty())
                join.back() = true;
            continue;
        }
        plain += c;
        join.push_back(false);
    }
    icu::BreakIterator *finder = WordFinder();
    if (plain.size() < 2 || !finder)
        return AText;

    const icu::UnicodeString alias(false, reinterpret_cast<const UChar *>(plain.utf16()), int32_t(plain.size()));
    finder->setText(alias);
    std::vector<TWord> words;
    for (int32_t start = finder->first(), end = finder->next(); end != icu::BreakIterator::DONE;
         start = end, end = finder->next())
        words.push_back(TWord{int(start), int(end)});
    finder->setText(icu::UnicodeString()); // the alias dies with this call

    // Inside a Chinese word, between its characters (never inside one
    // character's surrogate pair).
    const auto holdInside = [&](const TWord &AWord) {
        for (int i = AWord.Start; i + 1 < AWord.End; ++i)
            if (!plain.at(i + 1).isLowSurrogate())
                join[size_t(i)] = true;
    };
    for (const TWord &word : words)
        if (word.End - word.Start > 1 && HasHan(plain, word))
            holdInside(word);
    for (size_t w = 0; w + 1 < words.size(); ++w) {
        const TWord &left = words[w];
        const TWord &right = words[w + 1];
        // A number and its unit.
        if (IsNumber(plain, left) && IsUnit(plain, right))
            join[size_t(left.End - 1)] = true;
        // A negation and the word it denies ("不加密", "未完成").
        if (IsOneOf(plain, left, u"不未") && IsHan(CodePointAt(plain, right.Start)))
            join[size_t(left.End - 1)] = true;
        // The parts of a date: "2015年" to "1月", "1月" to "15日".
        if (w + 2 < words.size() && IsOneOf(plain, left, u"年月") && IsNumber(plain, right)
            && IsOneOf(plain, words[w + 2], u"月日号") && w > 0 && IsNumber(plain, words[w - 1]))
            join[size_t(left.End - 1)] = true;
    }

    QString kept;
    kept.reserve(plain.size() * 2);
    for (int i = 0; i < plain.size(); ++i) {
        if (i > 0 && join[size_t(i - 1)])
            kept += QChar(VtWordJoiner);
        kept += plain.at(i);
    }
    return kept;
}

QString VtKeepWhole(const QString &AText)
{
    const QString plain = VtWithoutJoiners(AText);
    QString kept;
    kept.reserve(plain.size() * 2);
    for (int i = 0; i < plain.size(); ++i) {
        if (i > 0 && !plain.at(i).isLowSurrogate())
            kept += QChar(VtWordJoiner);
        kept += plain.at(i);
    }
    return kept;
}

QString VtWithoutJoiners(const QString &AText)
{
    QString plain = AText;
    plain.remove(QChar(VtWordJoiner));
    return plain;
}
