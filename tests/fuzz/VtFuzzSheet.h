// One input of the sheet-reader and column-formula harnesses: the CSV, .xls
// and .xlsx readers over the bytes, and the formula parser and evaluator
// over a formula line followed by tab-separated cells, and the wizard's
// conversion steps over rows, rules and sources taken from the input.
// (The import harness reads its input as the conversion harness does.)
#pragma once

#include "VtCommImport.h"
#include "VtFormula.h"
#include "VtSheetFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstdlib>

namespace vtfuzz {

// Reads every cell of the first rows and columns, so a bad stored cell shows.
inline void WalkSheets(const TVtSheetFile &file)
{
    for (int s = 0; s < file.SheetCount(); ++s) {
        (void)file.SheetName(s);
        const int rows = qMin(file.RowCount(s), 200);
        const int cols = qMin(file.ColCount(s), 64);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                (void)file.Cell(s, r, c).size();
    }
    (void)file.ErrorText();
}

inline void RunCsv(const QByteArray &bytes)
{
    TVtSheetFile file;
    file.LoadCsv(bytes, QStringLiteral("fuzz.csv"));
    WalkSheets(file);
}

inline void RunXlsx(const QByteArray &bytes)
{
    TVtSheetFile file;
    file.LoadXlsx(bytes, QStringLiteral("fuzz.xlsx"));
    WalkSheets(file);
}

// The .xls library reads from a file, so each input is written to one.
inline void RunXls(const QByteArray &bytes)
{
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX.xls"));
    if (!temp.open())
        return;
    temp.write(bytes);
    temp.flush();
    TVtSheetFile file;
    file.LoadXlsFile(temp.fileName());
    WalkSheets(file);
}

inline void RunFormula(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const qsizetype eol = text.indexOf(QLatin1Char('\n'));
    const QString formula = eol < 0 ? text : text.left(eol);
    const QStringList cells = eol < 0 ? QStringList() : text.mid(eol + 1).split(QLatin1Char('\t'));
    for (bool unquoted : {false, true}) {
        TVtFormula f;
        if (f.Parse(formula, unquoted, 0))
            (void)f.Compute(cells);
    }
}

// The conversion steps that need no book. Line 1 holds rules
// ("source|condition|keyword|result", ";" between them), used as every
// kind of rule; line 2 the match ("target=source", ";" between them); the
// lines after it the rows, tab-separated, the first of them the header.
struct TConvertInput
{
    TCommRules Rules;
    QList<TCommMatch> Match;
    TCommPreview Preview;
    qsizetype Columns = 0;
};

inline TConvertInput ReadConvertInput(const QByteArray &bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    TConvertInput in;
    TCommRules &rules = in.Rules;
    for (const QString &text : lines.value(0).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = text.split(QLatin1Char('|'));
        const TCommRule rule{f.value(0), f.value(1), f.value(2), f.value(3)};
        rules.TranType << rule;
        rules.Category << rule;
        rules.Account << rule;
        rules.Replace << rule;
    }
    for (const QString &pair : lines.value(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        in.Match << TCommMatch{pair.left(eq), eq < 0 ? QString() : pair.mid(eq + 1)};
    }
    TCommPreview &preview = in.Preview;
    qsizetype &columns = in.Columns;
    for (qsizetype i = 2; i < lines.size() && i < 2 + 200; ++i) {
        preview.Rows << lines.at(i).split(QLatin1Char('\t'));
        columns = qMax(columns, preview.Rows.last().size());
    }
    QStringList titles;
    for (qsizetype c = 1; c <= qMin<qsizetype>(columns, 64); ++c)
        titles << QStringLiteral("列%1").arg(c);
    preview.Rows.prepend(titles);
    preview.HeaderRow = preview.Rows.size() > 1 ? 1 : 0;
    preview.DataFromRow = 2;
    preview.DataEndRow = int(preview.Rows.size()) - 1;
    return in;
}

inline void RunConvert(const QByteArray &bytes)
{
    const TConvertInput in = ReadConvertInput(bytes);
    const TCommRules &rules = in.Rules;
    const QList<TCommMatch> &match = in.Match;
    const TCommPreview &preview = in.Preview;
    const qsizetype columns = in.Columns;
    for (bool securities : {false, true}) {
        TCommOptions options;
        options.Securities = securities;
        options.DefaultAccount = QStringLiteral("现金");
        TCommConfirm confirm = VtCommBuildConfirm(preview, match, rules, options);
        if (!confirm.Rows.isEmpty())
            VtCommBatchReplace(confirm, 1, confirm.Rows.first().value(1), QStringLiteral("x"));
    }
    // What the match step proposes for each column taken as the amount, and
    // the confirm table built from the proposal.
    const QStringList names = preview.HeaderRow > 0 ? preview.Rows.at(preview.HeaderRow) : QStringList();
    for (int amount = -1; amount < int(qMin<qsizetype>(columns, 8)); ++amount) {
        const TCommAmountProposal proposal = VtCommProposeAmounts(preview, names, amount);
        if (proposal.Note.isEmpty() || (proposal.LeftToUser && !proposal.Income.isEmpty()))
            std::abort();
        QList<TCommMatch> proposed{{QStringLiteral("日期"), names.value(0)},
                                   {QStringLiteral("收入"), proposal.Income},
                                   {QStringLiteral("支出"), proposal.Expense}};
        (void)VtCommBuildConfirm(preview, proposed, TCommRules(), TCommOptions());
    }
}

} // namespace vtfuzz
