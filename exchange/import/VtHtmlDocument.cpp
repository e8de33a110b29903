/*
 * Turns the bytes of a web page into a libgumbo tree and reads the page's text and table cells out
 * of it. Load checks the size, decodes the bytes to UTF-8, estimates the nesting and only then
 * parses; the tree is kept in FParsed, which BodyText, TableRows and Tables walk. FParsed is null
 * before a successful Load and after a failed one, and these readers then return nothing. Body and
 * cell text go through InnerText, which feeds a TInnerText. The walks keep their stack on the
 * heap, so a deep page does not use up the call stack.
 */
#include "VtHtmlDocument.h"

#include "VtExchange.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <gumbo.h>
#include <vector>

namespace {

// The parser's own error list is not kept: it copies the stack of open
// elements into each entry, which a page of many unclosed tags turns into
// memory and time that grow with the square of its size.
const GumboOptions &ParseOptions()
{
    // Built once, on first use. Parsing and gumbo_destroy_output must get the same options, since
    // the tree is freed through the deallocator they name.
    static const GumboOptions options = [] {
        GumboOptions o = kGumboDefaultOptions;
        o.max_errors = 0;
        return o;
    }();
    return options;
}

// Elements that never stay open: void ones, and those the next sibling or
// the parent's end closes (cells, rows, paragraphs, list items, ...).
bool NeverNests(const QByteArray &name)
{
    // The names are in lower case, so the caller has to lower-case the tag's name first, as
    // NestingBound does.
    static const QSet<QByteArray> names{
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track",
        "wbr", "keygen", "td", "th", "tr", "tbody", "thead", "tfoot", "colgroup", "caption", "p", "li", "dt", "dd",
        "option", "optgroup", "rb", "rt", "rp", "rtc", "html", "head", "body"};
    return names.contains(name);
}

// The deepest nesting the page's tags can reach: each start tag of an element
// that may stay open counts one, its end tag takes one off. The parser checks
// the whole stack of open elements at each tag, so its time grows with the
// square of the depth; real pages stay far below the limit.
int NestingBound(const QByteArray &html)
{
    // One pass over the bytes, without building a tree. For a div holding a b, depth runs 1, 2, 1,
    // 0 and the result is 2.
    int depth = 0;
    int deepest = 0;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (html.at(i) != '<')
            continue;
        if (html.mid(i, 4) == "<!--") {
            // Tags inside a comment do not count. i is left on the closing '>' and the loop steps
            // past it; a comment that never ends covers the rest of the page, so the count stops
            // there.
            const qsizetype end = html.indexOf("-->", i + 4);
            if (end < 0)
                break;
            i = end + 2;
            continue;
        }
        qsizetype j = i + 1;
        const bool closing = j < n && html.at(j) == '/';
        if (closing)
            ++j;
        qsizetype k = j;
        while (k < n && (std::isalnum(uchar(html.at(k))) != 0))
            ++k;
        // A '<' with no letter right after it or after its slash, as in "a < 3" or a doctype,
        // opens no tag.
        if (k == j || !std::isalpha(uchar(html.at(j))))
            continue;
        const QByteArray name = html.mid(j, k - j).toLower();
        if (!closing && (name == "script" || name == "style" || name == "textarea" || name == "title"
                         || name == "xmp")) {
            // Raw text: no tags inside up to the element's end.
            qsizetype end = html.indexOf("</", k);
            // The end tag is matched without regard to letter case, and a "</" followed by another
            // name, such as one in a script's string, is passed over.
            while (end >= 0 && qstrnicmp(html.constData() + end + 2, name.constData(), size_t(name.size())) != 0)
                end = html.indexOf("</", end + 2);
            if (end < 0)
                break;
            // Leaves i on the slash of the end tag, so the loop does not meet its '<': neither the
            // start nor the end of a raw text element is counted.
            i = end + 1;
            continue;
        }
        if (NeverNests(name))
            continue;
        depth += closing ? -1 : 1;
        // A stray end tag must not take the depth below zero, or it would hide a level opened
        // later: two stray ends and one start give 1, not -1.
        if (depth < 0)
            depth = 0;
        deepest = std::max(deepest, depth);
        i = k - 1;
    }
    return deepest;
}

} // namespace

struct TVtHtmlDocument::TParsed
{
    QByteArray Utf8; // gumbo's nodes point into it
    GumboOutput *Output = nullptr;

    // The destructor's body runs before the members go, so Utf8 is still there while the tree is
    // freed. Output is null when Load gave up before the parse or the parse gave nothing.
    ~TParsed()
    {
        if (Output)
            gumbo_destroy_output(&ParseOptions(), Output);
    }
};

namespace {

// Elements whose edges are line breaks in innerText, and how many.
int BlockBreaks(GumboTag tag)
{
    // Two breaks leave an empty line between paragraphs, one break just starts a new line. Cells
    // are not listed, as InnerText sets them apart with a blank.
    switch (tag) {
    case GUMBO_TAG_P:
        return 2;
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
        return 1;
    default:
        return 0;
    }
}

// InnerText asks this for the nodes below its root only, so the root itself is read whatever its
// tag.
bool Skipped(GumboTag tag)
{
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE
        || tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_NOSCRIPT;
}

// innerText, built as a browser lays the text out: white space collapses,
// breaks asked for by block edges merge and appear only between text.
class TInnerText
{
public:
    // White space is only remembered in FSpace and written when a visible character follows, so
    // blanks at the start, at the end or beside a break leave no trace. The state lasts between
    // calls, so a run of blanks spread over several nodes still becomes one.
    void Text(const char *utf8)
    {
        const QString text = QString::fromUtf8(utf8);
        for (const QChar ch : text) {
            if (ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f') {
                FSpace = true;
                continue;
            }
            if (!FOut.isEmpty()) {
                // Breaks already written count towards those asked for. After "a", a br, the end
                // of a div and the start of a p, FBreaks is 2 and one break is there, so one more
                // is added.
                if (FBreaks > 0)
                    FOut += QString(FBreaks - TrailingBreaks(), u'\n');
                else if (FSpace && !FOut.endsWith(u'\n'))
                    FOut += u' ';
            }
            FBreaks = 0;
            FSpace = false;
            // A no-break space is a visible character here, so a run of them keeps its length
            // inside the text; those at either end go in Result.
            FOut += ch == QChar(0x00A0) ? QChar(u' ') : ch;
        }
    }
    // A br is written at once, so two in a row give two breaks, while a blank waiting before it is
    // dropped.
    void LineBreak()
    {
        FOut += u'\n';
        FBreaks = 0;
        FSpace = false;
    }
    // Adjoining edges do not add up, the larger request wins: the end of a div followed by the
    // start of a p asks for 2, not 3.
    void Block(int breaks)
    {
        if (breaks > FBreaks)
            FBreaks = breaks;
    }
    QString Result() const { return FOut.trimmed(); }

private:
    // Counting stops at FBreaks, so the difference taken in Text cannot be negative.
    int TrailingBreaks() const
    {
        int n = 0;
        for (qsizetype i = FOut.size() - 1; i >= 0 && FOut.at(i) == u'\n' && n < FBreaks; --i)
            ++n;
        return n;
    }

    QString FOut;
    // Breaks asked for by block edges but not yet written.
    int FBreaks = 0;
    bool FSpace = false;
};

// Walks without recursion: a page may nest as deep as its size allows.
QString InnerText(const GumboNode *root)
{
    // An element's frame stays on the stack while its children are walked, with Next naming the
    // child to visit next. The frame is thus met before the first child, between children and
    // after the last one.
    TInnerText text;
    struct TFrame
    {
        const GumboNode *Node;
        unsigned Next;
    };
    std::vector<TFrame> stack{{root, 0}};
    while (!stack.empty()) {
        TFrame &frame = stack.back();
        const GumboNode *node = frame.Node;
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) {
            if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA)
                text.Text(node->v.text.text);
            stack.pop_back();
            continue;
        }
        const GumboVector &children = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                        : node->v.element.children;
        const GumboTag tag = node->type == GUMBO_NODE_ELEMENT ? node->v.element.tag : GUMBO_TAG_UNKNOWN;
        // Next is 0 only at the first visit, so the opening edge is asked for once.
        if (frame.Next == 0) {
            if (node != root && Skipped(tag)) {
                stack.pop_back();
                continue;
            }
            if (tag == GUMBO_TAG_BR) {
                text.LineBreak();
                stack.pop_back();
                continue;
            }
            if (node != root)
                text.Block(BlockBreaks(tag));
        }
        if (frame.Next < children.length) {
            // Next moves on before push_back, which may move the frames in memory and leave the
            // reference dangling; frame must not be used after the push.
            const auto *child = static_cast<const GumboNode *>(children.data[frame.Next++]);
            stack.push_back({child, 0});
            continue;
        }
        if (node != root) {
            text.Block(BlockBreaks(tag));
            // A nested cell ends in a blank, as its neighbours stand apart.
            if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH)
                text.Text(" ");
        }
        stack.pop_back();
    }
    return text.Result();
}

// Gives null for a node that has no children to walk, such as text.
const GumboVector *Children(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    // A template's content is not part of the document.
    if (node->type == GUMBO_NODE_ELEMENT)
        return &node->v.element.children;
    return nullptr;
}

// The first element in page order that the test accepts.
template <typename Test>
const GumboNode *FindElement(const GumboNode *root, Test test)
{
    // Children are pushed last to first, so the first one is taken next and the walk keeps page
    // order. The test is called for elements only and may read v.element unchecked.
    std::vector<const GumboNode *> stack{root};
    while (!stack.empty()) {
        const GumboNode *node = stack.back();
        stack.pop_back();
        if (node->type == GUMBO_NODE_ELEMENT && test(node))
            return node;
        if (const GumboVector *children = Children(node)) {
            for (unsigned i = children->length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
        }
    }
    return nullptr;
}

bool IsElement(const GumboNode *node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// Looks at direct children only: the cells of a table inside a cell are not cells of this row,
// though their text is part of that cell's text. An empty cell gives an empty string, which keeps
// later columns in place.
QStringList RowCells(const GumboNode *row)
{
    QStringList cells;
    const GumboVector &children = row->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *cell = static_cast<const GumboNode *>(children.data[i]);
        if (IsElement(cell, GUMBO_TAG_TD) || IsElement(cell, GUMBO_TAG_TH))
            cells << InnerText(cell);
    }
    return cells;
}

// A row without cells is added as an empty list, so the rows after it keep their numbers.
void AddSectionRows(const GumboNode *section, QList<QStringList> &rows)
{
    const GumboVector &children = section->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *row = static_cast<const GumboNode *>(children.data[i]);
        if (IsElement(row, GUMBO_TAG_TR))
            rows << RowCells(row);
    }
}

} // namespace

TVtHtmlDocument::TVtHtmlDocument() = default;
TVtHtmlDocument::~TVtHtmlDocument() = default;

// Drops the tree as well, so a failed load leaves no earlier page to read. The result is false so
// that a caller can return the call itself.
bool TVtHtmlDocument::Fail(const QString &error)
{
    FParsed.reset();
    FErrorText = error;
    return false;
}

bool TVtHtmlDocument::Load(const QByteArray &html)
{
    FParsed.reset();
    FErrorText.clear();
    if (html.size() > MaxInputBytes)
        return Fail(QStringLiteral("网页超过%1MB，不予读取").arg(MaxInputBytes / (1024 * 1024)));
    QString reason;
    const std::optional<QString> text = VtDecodeText(html, &reason);
    if (!text)
        return Fail(QStringLiteral("网页的文字编码无法识别：") + reason);
    // The tree is built aside and moved into FParsed once it is complete. Only the pointer moves,
    // so Utf8 stays where the nodes expect it.
    auto parsed = std::make_unique<TParsed>();
    parsed->Utf8 = text->toUtf8();
    // Measured on the decoded bytes, the ones the parser gets: in a UTF-16 page the raw bytes of a
    // tag would not stand side by side.
    if (NestingBound(parsed->Utf8) > MaxNesting)
        return Fail(QStringLiteral("网页的元素嵌套超过%1层，不予读取").arg(MaxNesting));
    parsed->Output = gumbo_parse_with_options(&ParseOptions(), parsed->Utf8.constData(),
                                              size_t(parsed->Utf8.size()));
    if (!parsed->Output)
        return Fail(QStringLiteral("网页无法解析"));
    FParsed = std::move(parsed);
    return true;
}

bool TVtHtmlDocument::LoadFile(const QString &fileName)
{
    FParsed.reset();
    const QFileInfo info(fileName);
    // A missing file has size 0 here and passes; the open below reports it.
    if (info.size() > MaxInputBytes)
        return Fail(QStringLiteral("网页超过%1MB，不予读取").arg(MaxInputBytes / (1024 * 1024)));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("不能打开文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // Read one byte past the limit, so a file that grew meanwhile is refused too.
    return Load(file.read(MaxInputBytes + 1));
}

QString TVtHtmlDocument::BodyText() const
{
    if (!FParsed)
        return QString();
    const GumboNode *root = FParsed->Output->document;
    // Without a body element the text is taken from the document node, and InnerText leaves out
    // the head on the way.
    const GumboNode *body = FindElement(root, [](const GumboNode *n) { return n->v.element.tag == GUMBO_TAG_BODY; });
    return InnerText(body ? body : root);
}

// An id must match exactly, and only the first element that carries it counts: when that is not a
// table the result is nullopt. A table without rows gives an empty list instead.
std::optional<QList<QStringList>> TVtHtmlDocument::TableRows(const QString &id) const
{
    if (!FParsed)
        return std::nullopt;
    const GumboNode *root = FParsed->Output->document;
    const QByteArray wanted = id.toUtf8();
    const GumboNode *table = FindElement(root, [&](const GumboNode *n) {
        if (id.isEmpty())
            return n->v.element.tag == GUMBO_TAG_TABLE;
        const GumboAttribute *attribute = gumbo_get_attribute(&n->v.element.attributes, "id");
        return attribute && wanted == attribute->value;
    });
    if (!table || table->v.element.tag != GUMBO_TAG_TABLE)
        return std::nullopt;
    return RowsOf(table);
}

// The walk goes on into a table it has just read, so a nested table is listed by itself besides
// being text in the outer table's cell.
QList<QList<QStringList>> TVtHtmlDocument::Tables() const
{
    QList<QList<QStringList>> tables;
    if (!FParsed)
        return tables;
    std::vector<const GumboNode *> stack{FParsed->Output->document};
    while (!stack.empty()) {
        const GumboNode *node = stack.back();
        stack.pop_back();
        if (IsElement(node, GUMBO_TAG_TABLE))
            tables << RowsOf(node);
        if (const GumboVector *children = Children(node)) {
            for (unsigned i = children->length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
        }
    }
    return tables;
}

// The pointer is untyped because the class declaration names no gumbo type; it must be a table
// element. The first thead is read first and the first tfoot last, wherever they stand; a further
// one is read at its own place like a tbody.
QList<QStringList> TVtHtmlDocument::RowsOf(const void *element)
{
    const auto *table = static_cast<const GumboNode *>(element);
    const GumboVector &children = table->v.element.children;
    const GumboNode *head = nullptr;
    const GumboNode *foot = nullptr;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (!head && IsElement(child, GUMBO_TAG_THEAD))
            head = child;
        if (!foot && IsElement(child, GUMBO_TAG_TFOOT))
            foot = child;
    }
    QList<QStringList> rows;
    if (head)
        AddSectionRows(head, rows);
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child == head || child == foot)
            continue;
        if (IsElement(child, GUMBO_TAG_TR))
            rows << RowCells(child);
        else if (IsElement(child, GUMBO_TAG_TBODY) || IsElement(child, GUMBO_TAG_THEAD) || IsElement(child, GUMBO_TAG_TFOOT))
            AddSectionRows(child, rows);
    }
    if (foot)
        AddSectionRows(foot, rows);
    return rows;
}
