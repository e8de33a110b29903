// The column formulas of the import wizard: a small expression language over
// the source row's cells, written in the formula editor and kept in import
// templates, so a formula may come from a file someone else wrote.
//
// A formula is parsed once into a tree. A column reference "[列n]" is a node
// bound to the row's n-th cell when the tree is evaluated: the cell is a
// number when it reads as one (IsNumericText, finite), else a string. Cell
// text is never put into the formula's text, so no cell can change what the
// formula computes.
//
// Syntax (precedence as in C, loosest first): or; and; = <>; < > <= >=;
// + -; * /; unary not, - and +; parentheses; function calls. Strings are in
// single or double quotes, the quote doubled inside; numbers may have
// leading zeros ("010" is ten) and an exponent; '' is an empty string, not
// zero. Keywords and function names ignore letter case. An unquoted word is
// a string when the options allow it (the wizard), an error otherwise (the
// editor's check).
//
// Functions: int (toward zero), frac (x - int(x)), abs, max, min, avg, sum,
// iff(e, x, y) (only the chosen branch is evaluated), isnumber, length (UTF-16
// units), trim, uppercase, lowercase, midstr(s, from, len) (1-based, clamped),
// pos(t, s) (1-based, case-sensitive, 0 when absent), concat, date(s), now
// (without parentheses), dayofweek (Sunday 1 .. Saturday 7), year, month,
// day, encodedate(y, m, d), formatdate(f, d) (yyyy, mm, dd, hh, nn, ss).
//
// True is a non-zero number or a non-empty string other than "0" and
// "false". Two numbers compare as numbers, anything else as strings with
// letter case ignored. Results: numbers in general form (no trailing zeros,
// at most 15 significant digits), true and false as "1" and "0", dates
// "yyyy-MM-dd" with " HH:mm:ss" when the time is not midnight.
//
// Any error while evaluating (a type that does not fit, division by zero, a
// date that does not read, a string longer than MaxStringChars) gives an
// empty result. A formula longer than MaxFormulaChars or nested deeper than
// MaxNesting does not parse.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TVtFormula
{
public:
    static constexpr int MaxFormulaChars = 4096;
    static constexpr int MaxNesting = 64;
    static constexpr int MaxStringChars = 65536;

    struct TNode;

    TVtFormula();
    ~TVtFormula();
    TVtFormula(TVtFormula &&) noexcept;
    TVtFormula &operator=(TVtFormula &&) noexcept;

    // Parses the text; false with ErrorText() set when it is not a formula.
    // Column references name columns from 1 to columnCount (any column when
    // columnCount is 0).
    bool Parse(const QString &text, bool unquotedStrings, int columnCount = 0);
    bool IsValid() const { return FRoot != nullptr; }
    const QString &ErrorText() const { return FErrorText; }
    // The value for one source row (cells[0] is column 1); "" when the
    // formula did not parse or the evaluation fails.
    QString Compute(const QStringList &cells) const;

    // The editor's and the wizard's check: the text parses and its column
    // references are recognised.
    static bool Test(const QString &text, bool unquotedStrings, int columnCount = 0);
    // Parse and Compute in one.
    static QString Evaluate(const QString &text, const QStringList &cells, bool unquotedStrings = true);

private:
    std::unique_ptr<TNode> FRoot;
    QString FErrorText;
};
