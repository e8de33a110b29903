// A downloaded or saved web page read as data, never shown: the plug-ins
// take the records of a service's or a bank's page from one of its tables,
// and the sheet reader a statement page saved as a workbook, without giving
// the page's scripts a place to run.
//
// The page is parsed the way a browser builds its document (HTML5 rules,
// through libgumbo): missing "tbody", "tr" and end tags are implied as a
// browser implies them. A cell's text is what the browser's innerText gives
// for it: runs of white space are one blank, "<br>" is a line break and so is
// the edge of a block ("div", "p", "li", ...), "script", "style" and
// "template" give nothing, "&nbsp;" is a blank; the text is trimmed.
//
// The bytes are decoded by their byte-order mark, else as UTF-8 when valid,
// else as GB18030 (pages saved on Chinese systems). Input larger than
// MaxInputBytes is refused before it is parsed, as the plug-ins' HTTP
// replies are, and so is a page whose tags nest deeper than MaxNesting.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TVtHtmlDocument
{
public:
    static constexpr qint64 MaxInputBytes = 16 * 1024 * 1024;
    // Pages whose elements may nest deeper are refused (a browser flattens
    // anything below this depth; real pages stay far above it).
    static constexpr int MaxNesting = 512;

    TVtHtmlDocument();
    ~TVtHtmlDocument();
    TVtHtmlDocument(const TVtHtmlDocument &) = delete;
    TVtHtmlDocument &operator=(const TVtHtmlDocument &) = delete;

    // Parses the page; false with ErrorText() for input too large or not
    // decodable. A page without any table still loads.
    bool Load(const QByteArray &html);
    // The same over a file, which is read and nothing else: never renamed,
    // moved or written.
    bool LoadFile(const QString &fileName);
    const QString &ErrorText() const { return FErrorText; }

    // The innerText of the body (of the whole document when there is none).
    QString BodyText() const;
    // The cell texts, row by row, of the page's first "table" or, with an
    // id, of the element with that id; empty when there is no such table.
    // Rows come in the order of the table's rows collection: the head's,
    // then the bodies' and bare rows in page order, then the foot's.
    std::optional<QList<QStringList>> TableRows(const QString &id = QString()) const;
    // Every table of the page in page order (a table inside another's cell
    // after it), each as TableRows gives it.
    QList<QList<QStringList>> Tables() const;

private:
    static QList<QStringList> RowsOf(const void *table);
    struct TParsed;
    bool Fail(const QString &error);

    std::unique_ptr<TParsed> FParsed;
    QString FErrorText;
};
