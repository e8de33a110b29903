// Where a wrapped Chinese text may break. Qt's line breaking lets a line end
// between any two Chinese characters, so a word ("加密", "恢复", "即可") or a
// date ("1月15日") can be cut in two at a line's end. The one rule of the
// program: a line ends only between words. The words are found with the
// Chinese word dictionary of ICU; a number keeps its unit ("15日",
// "4,000.00元", "32岁"), a date its parts ("2015年1月15日") and a negation
// the word it denies ("不加密"). Every
// character of a word is held to the next by a WORD JOINER (U+2060), which is
// drawn as nothing and which Qt never breaks beside.
//
// The theme applies the rule to every word-wrapped label of the program;
// what measures a text before a label shows it (a balloon, a message)
// applies it itself, so the measure and the label agree.
#pragma once

#include <QString>

// The word joiner.
constexpr char16_t VtWordJoiner = 0x2060;

// The text with a joiner between the characters of each word. Joiners the
// text has already stay (a caller may hold a longer run together), so the
// rule may run again over its own result and change nothing.
QString VtKeepWordsWhole(const QString &AText);
// The text with every character held to the next: a clause that must stay
// on one line (it breaks only where the text around it allows).
QString VtKeepWhole(const QString &AText);
// The text without its joiners: what a user typed or a program reads back.
QString VtWithoutJoiners(const QString &AText);
