// Pinyin of Chinese texts, for quick search by Latin letters.
//
// Names of accounts, categories, payees and securities are Chinese; the
// program stores and matches their pinyin initials (quick-search codes) and,
// where wanted, their full pinyin. Both are table lookups on the GBK encoding
// of each character; every character has one reading (行 reads "hang", so
// 银行 gives "YH").
#pragma once

#include <QString>

class TVtSpell
{
public:
    // The upper-case initial of each Chinese character's syllable; ASCII
    // letters and digits upper-cased, full-width letters and digits as they
    // are, numbered symbols as their numbers, Greek letters transcribed; "?"
    // for a GBK character without a syllable; everything else dropped. At most
    // 255 characters.
    static QString PyHeadOfHz(const QString &text);
    // The same with each Chinese character's whole syllable, upper case, run
    // together; a character without a syllable gives nothing. At most 255
    // characters.
    static QString PyOfHz(const QString &text);
};
