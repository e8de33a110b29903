/*
 * Reduces a downloaded HTML page to plain paragraphs with links and lays them out in a
 * QTextDocument on a worker thread. VtStartNewsLayout runs VtSimpleNewsPage there, which checks
 * the size, decodes the bytes and calls Flatten. Flatten scans the text once, skipping markup, and
 * feeds text runs and structural events to a TFlatWriter, which collects one line at a time and
 * writes it out at each block boundary. The writer escapes the text it is given, so the result
 * holds no markup but its own, and it stops at a character and a paragraph limit. The finished
 * document is moved to the caller's thread.
 */
#include "VtNewsPage.h"

#include "VtHttp.h"
#include "VtNet.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QTextDocument>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Elements whose content is never text to read: it is code, styling, a
// control or something the page would fetch.
bool SkipsContent(const QString &name)
{
    // Matched against lower-cased names. For each of these Flatten jumps to the matching end tag,
    // so an element that has no end tag must not be added: the rest of the page would vanish.
    static const QSet<QString> names{
        QStringLiteral("script"), QStringLiteral("style"),    QStringLiteral("title"),  QStringLiteral("noscript"),
        QStringLiteral("template"), QStringLiteral("textarea"), QStringLiteral("xmp"),  QStringLiteral("iframe"),
        QStringLiteral("object"),   QStringLiteral("svg"),      QStringLiteral("math"), QStringLiteral("select"),
        QStringLiteral("frameset"), QStringLiteral("noframes"), QStringLiteral("applet")};
    return names.contains(name);
}

// Elements that end the paragraph before them and start a new one after.
bool IsBlock(const QString &name)
{
    // The heading names must stay in this set, because Flatten tests IsHeading only inside its
    // block branch.
    static const QSet<QString> names{
        QStringLiteral("p"),       QStringLiteral("div"),     QStringLiteral("br"),         QStringLiteral("tr"),
        QStringLiteral("li"),      QStringLiteral("table"),   QStringLiteral("ul"),         QStringLiteral("ol"),
        QStringLiteral("dl"),      QStringLiteral("dt"),      QStringLiteral("dd"),         QStringLiteral("blockquote"),
        QStringLiteral("pre"),     QStringLiteral("section"), QStringLiteral("article"),    QStringLiteral("header"),
        QStringLiteral("footer"),  QStringLiteral("nav"),     QStringLiteral("aside"),      QStringLiteral("hr"),
        QStringLiteral("form"),    QStringLiteral("center"),  QStringLiteral("address"),    QStringLiteral("figure"),
        QStringLiteral("caption"), QStringLiteral("body"),    QStringLiteral("html"),       QStringLiteral("main"),
        QStringLiteral("h1"),      QStringLiteral("h2"),      QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),      QStringLiteral("figcaption"), QStringLiteral("fieldset"),
        QStringLiteral("legend"),  QStringLiteral("thead"),   QStringLiteral("tbody"),      QStringLiteral("tfoot")};
    return names.contains(name);
}

bool IsHeading(const QString &name)
{
    // The digit range keeps out "hr", which also has two letters and begins with "h".
    return name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1')
        && name.at(1) <= QLatin1Char('6');
}

// ASCII letters and digits only, so a tag name ends at a colon, a hyphen or a letter of another
// script.
bool IsNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The character references a page needs for its text; any other stays as
// written.
QString DecodeReferences(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const QList<QPair<QString, QString>> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("middot"), QStringLiteral("·")}, {QStringLiteral("copy"), QStringLiteral("©")},
        {QStringLiteral("ldquo"), QStringLiteral("“")}, {QStringLiteral("rdquo"), QStringLiteral("”")},
        {QStringLiteral("hellip"), QStringLiteral("…")}, {QStringLiteral("mdash"), QStringLiteral("—")}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const qsizetype end = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // Without a semicolon within ten places the "&" is ordinary text, as in "a=1&b=2". Ten is
        // enough for the longest numeric forms: in "&#x10FFFF;" the semicolon is nine places on.
        if (end < 0 || end - i > 10) {
            out += c;
            ++i;
            continue;
        }
        const QString ref = text.mid(i + 1, end - i - 1);
        QString decoded;
        if (ref.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "#x41" is read as hexadecimal from its third character, "#65" as decimal from its
            // second; both give "A". Digits that do not parse leave ok false and the reference
            // stays as written.
            const bool hex = ref.size() > 1 && (ref.at(1) == QLatin1Char('x') || ref.at(1) == QLatin1Char('X'));
            const uint code = hex ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            // Characters only: no NUL, no halves of a pair, nothing past Unicode.
            if (ok && code >= 0x20 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                decoded = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            // The names are compared with case, so "&LT;" is not recognised.
            for (const auto &entry : named) {
                if (entry.first == ref) {
                    decoded = entry.second;
                    break;
                }
            }
        }
        // An unknown reference costs just its "&"; scanning goes on right behind it, so a valid
        // reference that follows is still found.
        if (decoded.isEmpty()) {
            out += c;
            ++i;
            continue;
        }
        out += decoded;
        // The scan resumes after the semicolon, so decoded text is not decoded again: "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = end + 1;
    }
    return out;
}

// The value of one attribute of a start tag's text (after its name).
QString AttributeValue(QStringView attributes, const QString &wanted)
{
    // Walks the attributes in order and returns the first with the wanted name, which must be
    // given in lower case. For ' class=x href="a b"' and "href" the first round passes over class
    // and its value x, the second returns "a b". An attribute without a value gives an empty
    // string, like one that is missing.
    qsizetype i = 0;
    const qsizetype n = attributes.size();
    while (i < n) {
        while (i < n && (attributes.at(i).isSpace() || attributes.at(i) == QLatin1Char('/')))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !attributes.at(i).isSpace() && attributes.at(i) != QLatin1Char('=')
               && attributes.at(i) != QLatin1Char('/'))
            ++i;
        const QString name = attributes.mid(nameStart, i - nameStart).toString().toLower();
        while (i < n && attributes.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && attributes.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < n && attributes.at(i).isSpace())
                ++i;
            if (i < n && (attributes.at(i) == QLatin1Char('"') || attributes.at(i) == QLatin1Char('\''))) {
                const QChar quote = attributes.at(i++);
                const qsizetype start = i;
                while (i < n && attributes.at(i) != quote)
                    ++i;
                value = attributes.mid(start, i - start).toString();
                // Steps over the closing quote. When that quote is missing, i ends one past n,
                // which the loop conditions allow for.
                ++i;
            } else {
                const qsizetype start = i;
                while (i < n && !attributes.at(i).isSpace())
                    ++i;
                value = attributes.mid(start, i - start).toString();
            }
        }
        // Guarantees progress: a round that consumed nothing must still move on, or the loop would
        // not end.
        if (name.isEmpty() && i == nameStart)
            ++i;
        else if (name == wanted)
            return DecodeReferences(value);
    }
    return QString();
}

// The flat page, written paragraph by paragraph.
class TFlatWriter
{
public:
    // The base address is used to resolve relative links in LinkStart.
    explicit TFlatWriter(const QUrl &base) : FBase(base) {}

    bool Full() const { return FFull; }

    void Text(const QString &raw)
    {
        if (FFull)
            return;
        QString text = DecodeReferences(raw);
        text.replace(QChar(0xA0), QLatin1Char(' '));
        for (const QChar c : std::as_const(text)) {
            // White space is not written at once but remembered, so a run of it becomes one blank
            // and blanks at either end of a paragraph disappear.
            if (c.isSpace() || c.category() == QChar::Other_Control) {
                FPendingBlank = !FLine.isEmpty();
                continue;
            }
            // Tested when a further visible character arrives, so a page of exactly VtNewsMaxChars
            // is not marked as cut. Blanks and bullets are not counted.
            if (FChars >= VtNewsMaxChars) {
                Cut();
                return;
            }
            // The order here shapes the line: the blank goes before the link opens, so it is not
            // underlined, and the bullet stands outside the link as well.
            if (FPendingBlank) {
                FLine += QLatin1Char(' ');
                FPendingBlank = false;
            }
            if (FLine.isEmpty() && FBullet)
                FLine += QStringLiteral("• ");
            OpenLink();
            // Escaped after the references were decoded, so "&lt;b&gt;" on the page shows as "<b>"
            // and does not turn into a tag.
            FLine += QString(c).toHtmlEscaped();
            ++FChars;
            FLineHasText = true;
        }
    }

    // A cell's end: the next cell's text stands apart.
    void CellEnd() { FPendingBlank = FLineHasText; }

    void Break()
    {
        // The link is closed inside its paragraph, but FHref is kept: when the anchor spans
        // blocks, the next visible character opens it again in the new paragraph.
        CloseLink();
        // A line without visible text writes nothing, so nested or empty blocks leave no blank
        // paragraphs.
        if (FLineHasText) {
            // The limit strikes when one paragraph more would be written, so a page with exactly
            // VtNewsMaxParagraphs is complete.
            if (FParagraphs >= VtNewsMaxParagraphs) {
                Cut();
                return;
            }
            FOut += FHeading ? QStringLiteral("<p><b>") + FLine + QStringLiteral("</b></p>")
                             : QStringLiteral("<p>") + FLine + QStringLiteral("</p>");
            ++FParagraphs;
        }
        FLine.clear();
        FLineHasText = false;
        FPendingBlank = false;
        FBullet = false;
    }

    void SetHeading(bool on) { FHeading = on; }
    void SetBullet() { FBullet = true; }

    void LinkStart(const QString &href)
    {
        // An anchor that starts inside another ends the first, as links cannot be nested.
        CloseLink();
        FHref.clear();
        const QString target = href.trimmed();
        // Links within the page have no target in the flattened text; their words stay as plain
        // text.
        if (target.isEmpty() || target.startsWith(QLatin1Char('#')))
            return;
        const QUrl url = FBase.resolved(QUrl(target));
        // Targets that are not web addresses leave FHref empty, and the words appear without a
        // link.
        if (VtIsWebUrl(url))
            FHref = url.toString(QUrl::FullyEncoded);
    }
    void LinkEnd()
    {
        CloseLink();
        FHref.clear();
    }

    QString Finish()
    {
        // Writes the last line, which may itself hit the paragraph limit; FCut is therefore read
        // after it, and callers should ask WasCut after Finish.
        Break();
        if (FCut)
            FOut += QStringLiteral("<p><i>（此页内容过长，以下部分未显示。请在浏览器中访问。）</i></p>");
        return FOut;
    }
    bool WasCut() const { return FCut; }
    bool Empty() const { return FParagraphs == 0 && !FLineHasText; }

private:
    void OpenLink()
    {
        // Called for each visible character, so the tag is written before the first one only, and
        // an anchor without text leaves no trace.
        if (FHref.isEmpty() || FLinkOpen)
            return;
        FLine += QStringLiteral("<a href=\"") + FHref.toHtmlEscaped() + QStringLiteral("\">");
        FLinkOpen = true;
    }
    void CloseLink()
    {
        if (!FLinkOpen)
            return;
        FLine += QStringLiteral("</a>");
        FLinkOpen = false;
    }
    void Cut()
    {
        // FFull makes Text ignore further input and ends the loop in Flatten; FCut adds the
        // closing note in Finish.
        FCut = true;
        FFull = true;
    }

    QUrl FBase;
    QString FOut;
    QString FLine;
    QString FHref;
    qsizetype FChars = 0;
    int FParagraphs = 0;
    bool FLineHasText = false;
    bool FPendingBlank = false;
    bool FHeading = false;
    bool FBullet = false;
    bool FLinkOpen = false;
    bool FCut = false;
    bool FFull = false;
};

// Text is gathered by position: textStart marks where the unread run begins and i where the scan
// stands. When markup is met, flushText passes on the run and both move behind the markup. An
// unfinished comment, tag or skipped element takes the rest of the page with it.
QString Flatten(const QString &page, const QUrl &base, bool *cut)
{
    TFlatWriter out(base);
    const qsizetype n = page.size();
    qsizetype i = 0;
    qsizetype textStart = 0;
    // Counts open headings, so text stays bold until the outermost one is closed.
    int headings = 0;
    auto flushText = [&](qsizetype end) {
        if (end > textStart)
            out.Text(page.mid(textStart, end - textStart));
    };
    while (i < n && !out.Full()) {
        if (page.at(i) != QLatin1Char('<')) {
            ++i;
            continue;
        }
        // Comments, declarations and processing instructions say nothing.
        if (page.mid(i, 4) == QLatin1String("<!--")) {
            flushText(i);
            const qsizetype end = page.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            textStart = i;
            continue;
        }
        qsizetype j = i + 1;
        if (j < n && (page.at(j) == QLatin1Char('!') || page.at(j) == QLatin1Char('?'))) {
            flushText(i);
            const qsizetype end = page.indexOf(QLatin1Char('>'), j);
            i = end < 0 ? n : end + 1;
            textStart = i;
            continue;
        }
        const bool closing = j < n && page.at(j) == QLatin1Char('/');
        if (closing)
            ++j;
        qsizetype k = j;
        while (k < n && IsNameChar(page.at(k)))
            ++k;
        // Neither i's run nor textStart is broken here, so "a < b" and "<3" reach the writer
        // whole.
        if (k == j || !page.at(j).isLetter()) {
            // A "<" that starts no tag is text.
            ++i;
            continue;
        }
        flushText(i);
        const QString name = page.mid(j, k - j).toLower();
        // The tag ends at the first ">" outside quotes.
        qsizetype end = k;
        QChar quote;
        // Quotes matter because a value may hold ">": in '<a title="x>y" href="z">' the tag ends
        // at the last character, not after x.
        while (end < n) {
            const QChar c = page.at(end);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
            ++end;
        }
        const QStringView attributes = QStringView(page).mid(k, std::max<qsizetype>(0, end - k));
        i = end < n ? end + 1 : n;
        textStart = i;

        if (!closing && SkipsContent(name)) {
            // Up to the element's own end tag; nothing inside is read.
            const QString endTag = QStringLiteral("</") + name;
            qsizetype close = page.indexOf(endTag, i, Qt::CaseInsensitive);
            // The end tag must not merely begin a longer name: "</styles>" does not close "style".
            while (close >= 0 && close + endTag.size() < n && IsNameChar(page.at(close + endTag.size())))
                close = page.indexOf(endTag, close + 1, Qt::CaseInsensitive);
            if (close < 0) {
                i = n;
            } else {
                const qsizetype after = page.indexOf(QLatin1Char('>'), close);
                i = after < 0 ? n : after + 1;
            }
            textStart = i;
            continue;
        }
        if (name == QLatin1String("head") && !closing)
            continue;
        if (name == QLatin1String("a")) {
            if (closing)
                out.LinkEnd();
            else
                out.LinkStart(AttributeValue(attributes, QStringLiteral("href")));
            continue;
        }
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            // Cells do not break the line, so a table row becomes one paragraph with its cells set
            // apart by blanks.
            out.CellEnd();
            continue;
        }
        if (name == QLatin1String("img") && !closing) {
            // An image is represented by its alternative text, which joins the current line.
            out.Text(AttributeValue(attributes, QStringLiteral("alt")));
            continue;
        }
        if (IsBlock(name)) {
            // The break comes before the changes below. The finished line is written with the
            // heading state it was collected under, and Break clears the bullet flag, so SetBullet
            // has to follow it.
            out.Break();
            if (IsHeading(name)) {
                // A stray closing tag must not take the count below 0, or the next real heading
                // would not be bold.
                headings = closing ? std::max(0, headings - 1) : headings + 1;
                out.SetHeading(headings > 0);
            }
            if (name == QLatin1String("li") && !closing)
                out.SetBullet();
        }
    }
    // Text after the last tag is still unflushed here.
    if (!out.Full())
        flushText(n);
    const QString html = out.Finish();
    if (cut)
        *cut = out.WasCut();
    // Decided by the writer's paragraph count, so a page without visible text gives an empty
    // string, which the caller turns into a message.
    return out.Empty() ? QString() : html;
}

} // namespace

QString VtNewsTooLargeText()
{
    return QStringLiteral("理财资讯页面过大（超过%1 MB），无法在此显示，请在浏览器中访问。")
        .arg(VtNewsMaxBytes / (1024 * 1024));
}

TVtNewsPage VtSimpleNewsPage(const QByteArray &page, const QUrl &address)
{
    TVtNewsPage result;
    // Measured on the raw bytes, before the costly decoding and scanning.
    if (page.size() > VtNewsMaxBytes) {
        result.ErrorText = VtNewsTooLargeText();
        return result;
    }
    const QString text = HttpReplyText(page);
    // No text from a page that had bytes means the decoding failed. An empty page passes on and
    // ends with the "nothing to show" message below.
    if (text.isEmpty() && !page.isEmpty()) {
        result.ErrorText = QStringLiteral("理财资讯页面的文字无法识别，无法在此显示，请在浏览器中访问。");
        return result;
    }
    result.Html = Flatten(text, address, &result.Cut);
    if (result.Html.isEmpty())
        result.ErrorText = QStringLiteral("理财资讯页面没有可以显示的内容。");
    return result;
}

QFuture<TVtNewsLayout> VtStartNewsLayout(const QByteArray &page, const QUrl &address, const QFont &font, int width)
{
    // Taken before the work starts: inside the lambda currentThread() would be the worker, and the
    // document has to end up with the caller. The inputs are captured by value, as the caller's
    // own may be gone by then.
    QThread *target = QThread::currentThread();
    return QtConcurrent::run([page, address, font, width, target] {
        TVtNewsLayout layout;
        layout.Page = VtSimpleNewsPage(page, address);
        if (layout.Page.Html.isEmpty())
            return layout;
        // Unless a viewer took it over (its parent then), it is deleted in
        // the thread that owns it when the last holder lets go.
        auto *raw = new QTextDocument;
        // The deleter does not delete directly, since the last holder may let go in another
        // thread; deleteLater hands that to the document's own thread. The QPointer turns null if
        // a parent has already destroyed the document, so it is not touched again.
        std::shared_ptr<QTextDocument> document(raw, [guard = QPointer<QTextDocument>(raw)](QTextDocument *) {
            if (guard && !guard->parent())
                guard->deleteLater();
        });
        document->setDefaultFont(font);
        document->setHtml(layout.Page.Html);
        // A width of 0 or less leaves the text width unset. Otherwise it must be set before the
        // size is asked for below, because that request forces the whole layout to be computed
        // here and not later in the caller's thread.
        if (width > 0)
            document->setTextWidth(width);
        (void)document->documentLayout()->documentSize();
        // Qt lets an object be pushed only from the thread it lives in, so this must happen in the
        // worker, and after the last use of the document here.
        document->moveToThread(target);
        layout.Document = std::move(document);
        return layout;
    });
}
