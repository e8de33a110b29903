/*
 * Keeps XML as a tree of elements and attributes and turns it into bytes and back; nodes, names
 * and attributes live in one store owned by the root. Loading decodes the bytes to text, refuses
 * document types, then builds the tree from the stream reader's tokens, cleaning attribute values
 * on the way. Saving walks the tree into escaped text and encodes it. In a streamed document
 * AddChild also drives a writer hung on the store, which passes finished elements to the caller's
 * callback and rewinds the store. Elements must then be added in document order, and EndStream
 * must be called to get the last ones out.
 */
#include "VtXMLDoc.h"

#include "DmUnit.h"
#include "VtError.h"
#include "VtExchange.h"

#include <QRegularExpression>
#include <deque>
#include <unordered_set>
#include <QXmlStreamReader>

#include "VtOutsideText.h"

namespace {

// Stored QStrings and looked-up views are hashed through the same view overload, so equal text
// gives equal hashes; is_transparent lets find take a view without building a QString.
struct TViewHash
{
    using is_transparent = void;
    size_t operator()(QStringView v) const { return qHash(v); }
};

struct TViewEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
};

struct TAttr
{
    // Points into the store's Names, so it is valid only as long as the tree.
    const QString *Name;
    QString Value;
};

} // namespace

// Holds all of one tree except the root node itself, which owns it. Nodes are freed with their
// block, never one by one.
struct TVtXmlNode::TStore
{
    static constexpr int kBlock = 2048;
    std::vector<std::unique_ptr<TVtXmlNode[]>> Blocks;
    // Starts as if a block were full, so the first NewNode allocates one without a separate test
    // for empty Blocks.
    int Used = kBlock;
    // The writer of a streamed document, told before and after each child.
    TVtXmlStream *Stream = nullptr;
    // Node-based, so a name keeps its address while others are added.
    std::unordered_set<QString, TViewHash, TViewEqual> Names;
    // Chunked, so growing never copies the pool.
    std::deque<TAttr> Attrs;

    const QString *Intern(QStringView name)
    {
        auto it = Names.find(name);
        if (it == Names.end())
            it = Names.insert(name.toString()).first;
        return &*it;
    }
    // FName and FParent are not reset here: the caller must set both.
    TVtXmlNode *NewNode()
    {
        if (Used == kBlock) {
            Blocks.emplace_back(new TVtXmlNode[kBlock]);
            Used = 0;
        }
        // A slot given back by a streamed document is used again.
        TVtXmlNode *node = &Blocks.back()[Used++];
        node->FFirst = nullptr;
        node->FNext = nullptr;
        node->FCache = nullptr;
        node->FChildCount = 0;
        node->FCacheIndex = -1;
        node->FAttrBegin = 0;
        node->FAttrCount = 0;
        return node;
    }

    // Where the nodes and attributes end, to give back what comes after.
    struct TMark
    {
        size_t Blocks;
        int Used;
        size_t Attrs;
    };
    TMark Mark() const { return {Blocks.size(), Used, Attrs.size()}; }
    // Pointers to nodes made after the mark must not be used once this has run. Interned names
    // stay, so later nodes with the same names find them again.
    void Rewind(const TMark &mark)
    {
        Blocks.resize(mark.Blocks);
        Used = mark.Used;
        Attrs.resize(mark.Attrs);
    }
};

TVtXmlNode::TVtXmlNode(const QString &name)
{
    FStore = new TStore;
    FName = FStore->Intern(name);
}

// The root alone has a name and no parent. Nodes in the blocks have a parent or, in slots never
// used, no name, so their destructors, run while the store is being deleted, do not delete it
// again.
TVtXmlNode::~TVtXmlNode()
{
    if (!FParent && FName)
        delete FStore;
}

// Only the root's union holds FStore; in other nodes the same memory is FNext, so the walk must
// reach the top before reading it.
TVtXmlNode::TStore *TVtXmlNode::Store() const
{
    const TVtXmlNode *root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FStore;
}

// Appends a node without telling the stream writer; AddChild does that. The name must come from
// this store's Intern, because the node keeps the pointer.
TVtXmlNode *TVtXmlNode::NewChild(TStore *store, const QString *name)
{
    TVtXmlNode *node = store->NewNode();
    node->FName = name;
    node->FParent = this;
    if (FChildCount == 0) {
        FFirst = node;
    } else {
        TVtXmlNode *last = Child(FChildCount - 1);
        last->FNext = node;
    }
    FCache = node;
    FCacheIndex = FChildCount++;
    return node;
}

// Though const, this moves the cache, so two threads must not walk the children of one node at the
// same time.
TVtXmlNode *TVtXmlNode::Child(int index) const
{
    if (index < 0 || index >= FChildCount)
        return nullptr;
    TVtXmlNode *node = FFirst;
    int at = 0;
    // Siblings link forward only: with the cache at 5, index 7 takes two steps, while index 3 is
    // walked from the first child.
    if (FCache && FCacheIndex <= index) {
        node = FCache;
        at = FCacheIndex;
    }
    for (; at < index; ++at)
        node = node->FNext;
    FCache = node;
    FCacheIndex = index;
    return node;
}

TVtXmlNode *TVtXmlNode::FindChild(const QString &name) const
{
    for (TVtXmlNode *c = FChildCount ? FFirst : nullptr; c; c = c->FNext)
        if (*c->FName == name)
            return c;
    return nullptr;
}

void TVtXmlNode::ClearChildren()
{
    FFirst = nullptr;
    FCache = nullptr;
    FCacheIndex = -1;
    FChildCount = 0;
}

bool TVtXmlNode::HasAttr(const QString &name) const
{
    const TStore *store = FAttrCount ? Store() : nullptr;
    for (int i = 0; i < FAttrCount; ++i)
        if (*store->Attrs[size_t(FAttrBegin + i)].Name == name)
            return true;
    return false;
}

QString TVtXmlNode::Attr(const QString &name) const
{
    const TStore *store = FAttrCount ? Store() : nullptr;
    for (int i = 0; i < FAttrCount; ++i) {
        const TAttr &a = store->Attrs[size_t(FAttrBegin + i)];
        if (*a.Name == name)
            return a.Value;
    }
    return QString();
}

QList<QPair<QString, QString>> TVtXmlNode::Attrs() const
{
    QList<QPair<QString, QString>> out;
    const TStore *store = FAttrCount ? Store() : nullptr;
    out.reserve(FAttrCount);
    for (int i = 0; i < FAttrCount; ++i) {
        const TAttr &a = store->Attrs[size_t(FAttrBegin + i)];
        out.append({*a.Name, a.Value});
    }
    return out;
}

void TVtXmlNode::SetAttr(const QString &name, const QString &value)
{
    TStore *store = Store();
    for (int i = 0; i < FAttrCount; ++i) {
        TAttr &a = store->Attrs[size_t(FAttrBegin + i)];
        if (*a.Name == name) {
            a.Value = value;
            return;
        }
    }
    // A node's attributes lie side by side: unless they end the pool, they
    // move to its end first (rare: readers add all of an element's at once).
    if (FAttrCount > 0 && size_t(FAttrBegin + FAttrCount) != store->Attrs.size()) {
        // With attributes at 3 and 4 in a pool of 9, copies go to 9 and 10, FAttrBegin becomes 9
        // and the new one lands at 11. The old slots stay unused. A deque keeps references valid
        // during push_back, so copying from the pool into itself works.
        const int begin = int(store->Attrs.size());
        for (int i = 0; i < FAttrCount; ++i)
            store->Attrs.push_back(store->Attrs[size_t(FAttrBegin + i)]);
        FAttrBegin = begin;
    }
    if (FAttrCount == 0)
        FAttrBegin = int(store->Attrs.size());
    store->Attrs.push_back({store->Intern(name), value});
    ++FAttrCount;
}

namespace {

// Attributes are set before children are added, while they still end the pool, so SetAttr never
// has to move them.
void CopyTree(const TVtXmlNode &from, TVtXmlNode &to)
{
    for (const auto &a : from.Attrs())
        to.SetAttr(a.first, a.second);
    for (int i = 0; i < from.ChildCount(); ++i)
        CopyTree(*from.Child(i), *to.AddChild(from.Child(i)->Name()));
}

[[noreturn]] void Refuse(const QString &sourceName, const QString &why)
{
    throw EVtError(QStringLiteral("“%1”不是可以导入的 XML 文件：%2").arg(sourceName, why));
}

// A UTF-8 byte order mark wins over a declared encoding. Without one, the declaration is looked
// for in the first 256 bytes only, and its encoding is compared trimmed and in upper case.
QString DecodeDocument(const QByteArray &bytes, const QString &sourceName)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    QString error;
    std::optional<QString> text;
    if (bytes.startsWith(utf8Bom)) {
        text = VtDecodeUtf8(bytes.mid(3), &error);
    } else {
        static const QRegularExpression decl(
            QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        // Latin-1 gives every byte a character, so the search works before the real encoding is
        // known.
        const QRegularExpressionMatch m = decl.match(QString::fromLatin1(bytes.left(256)));
        const QString encoding = m.hasMatch() ? m.captured(1).trimmed().toUpper() : QString();
        if (encoding == QLatin1String("GB2312") || encoding == QLatin1String("GBK")
            || encoding == QLatin1String("GB18030") || encoding == QLatin1String("CP936"))
            text = VtDecodeGB18030(bytes, &error);
        else if (encoding.isEmpty() || encoding == QLatin1String("UTF-8") || encoding == QLatin1String("UTF8"))
            text = VtDecodeUtf8(bytes, &error);
        else
            Refuse(sourceName, QStringLiteral("不支持的编码“%1”").arg(m.captured(1)));
    }
    if (!text)
        Refuse(sourceName, error);
    return *text;
}

// XML 1.0 holds tab, the line breaks and the characters from U+0020 on,
// but for the surrogates and U+FFFE and U+FFFF; a character from U+10000 on
// is a whole surrogate pair. What it cannot hold is left out, so the file
// always reads back.
void AppendEscaped(QString &out, const QString &value)
{
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = value.at(i);
        // A pair is copied whole, with i moved past its second half; a lone half is dropped.
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < size && value.at(i + 1).isLowSurrogate()) {
                out += c;
                out += value.at(++i);
            }
            continue;
        }
        switch (c.unicode()) {
        case 0xFFFE:
        case 0xFFFF: break;
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        // Tab and line breaks go as references because an XML reader turns literal ones in an
        // attribute value into spaces.
        case '\t': out += QLatin1String("&#9;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default:
            // Other control characters cannot appear in XML 1.0 at all.
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
}

// "<name" and the attributes: the start tag without its end.
void WriteStart(QString &out, const TVtXmlNode &node)
{
    out += QLatin1Char('<');
    out += node.Name();
    for (const auto &a : node.Attrs()) {
        out += QLatin1Char(' ');
        out += a.first;
        out += QLatin1String("=\"");
        AppendEscaped(out, a.second);
        out += QLatin1Char('"');
    }
}

void WriteEnd(QString &out, const TVtXmlNode &node)
{
    out += QLatin1String("</");
    out += node.Name();
    out += QLatin1Char('>');
}

// A childless element closes itself. CloseList and Finish make the same choice, which keeps
// streamed bytes equal to these.
void WriteNode(QString &out, const TVtXmlNode &node)
{
    WriteStart(out, node);
    if (node.ChildCount() == 0) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (int i = 0; i < node.ChildCount(); ++i)
        WriteNode(out, *node.Child(i));
    WriteEnd(out, node);
}

const QLatin1String kDeclaration("<?xml version=\"1.0\" encoding=\"GB2312\"?>");

// The file's bytes of a text: characters GB2312 lacks go as references, so
// they survive any reader.
QByteArray EncodeText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    // Works on whole code points, so a surrogate pair gives one reference: U+1F600 becomes
    // "&#128512;".
    for (char32_t ch : text.toUcs4()) {
        if (ch < 0x80)
            plain += QChar(char16_t(ch));
        else if (VtIsGB2312Char(ch))
            plain += QString::fromUcs4(&ch, 1);
        else
            plain += QStringLiteral("&#%1;").arg(uint(ch));
    }
    // Only ASCII and GB2312 characters are left here, and GB18030 encodes those with the same
    // bytes as GB2312, so the declaration holds.
    return VtEncodeGB18030(plain);
}

} // namespace

// The writer of a streamed document: what the tree gives up is written as
// text, handed on as bytes in pieces of about kPiece characters. A piece
// ends after a whole element, so no character is ever split.
struct TVtXmlStream
{
    static constexpr qsizetype kPiece = 1 << 16;

    TVtXmlDocument::TWrite Write;
    TVtXmlNode *Root = nullptr;
    // The root's child being written, whether its start tag is out, and
    // where the store stood before its first object.
    TVtXmlNode *List = nullptr;
    bool RootOpen = false;
    bool ListOpen = false;
    bool Marked = false;
    TVtXmlNode::TStore::TMark Mark{};
    QString Text;

    // Must run before the new node is made, since it may rewind the store. A new child of the root
    // closes the previous list; a new object in the open list writes the one before it. Deeper
    // parents need nothing, as their object is written whole later.
    void BeforeChild(TVtXmlNode *parent)
    {
        if (parent == Root) {
            CloseList();
            if (!RootOpen) {
                WriteStart(Text, *Root);
                Text += QLatin1Char('>');
                RootOpen = true;
            }
        } else if (parent == List) {
            WriteObjects();
            if (!Marked) {
                // Taken once per list, after the list's own node and attributes, so each rewind
                // keeps those and drops only the objects.
                Mark = Root->FStore->Mark();
                Marked = true;
            }
        }
    }

    // Makes a new child of the root the open list. Its start tag waits for the first write, so
    // attributes can still be set on it.
    void AfterChild(TVtXmlNode *parent, TVtXmlNode *node)
    {
        if (parent != Root)
            return;
        List = node;
        ListOpen = false;
        Marked = false;
    }

    // The objects of the list so far, written and given back.
    void WriteObjects()
    {
        if (!List || List->ChildCount() == 0)
            return;
        if (!ListOpen) {
            WriteStart(Text, *List);
            Text += QLatin1Char('>');
            ListOpen = true;
        }
        for (TVtXmlNode *c = List->FFirst; c; c = c->FNext)
            WriteNode(Text, *c);
        // The text must be complete by now: writing reads the nodes and attributes that Rewind
        // gives back. Clearing the links lets the next object become the first child again.
        List->ClearChildren();
        Root->FStore->Rewind(Mark);
        Flush(false);
    }

    void CloseList()
    {
        if (!List)
            return;
        WriteObjects();
        if (ListOpen) {
            WriteEnd(Text, *List);
        } else {
            WriteStart(Text, *List);
            Text += QLatin1String("/>");
        }
        List = nullptr;
    }

    // A root that never got a child has no start tag out yet and is written as a self-closing
    // element.
    void Finish()
    {
        CloseList();
        if (RootOpen) {
            WriteEnd(Text, *Root);
        } else {
            WriteStart(Text, *Root);
            Text += QLatin1String("/>");
        }
        Flush(true);
    }

    void Flush(bool all)
    {
        if (Text.isEmpty() || (!all && Text.size() < kPiece))
            return;
        const QByteArray bytes = EncodeText(Text);
        // Emptied before the call, so a piece whose Write throws is not handed over a second time.
        Text.clear();
        Write(bytes);
    }
};

// In a streamed document, the pointer to an object of a list dies when its next sibling is added.
// If the list is slot 0 of a block, its first object takes slot 1; adding the second rewinds Used
// to 1, and it takes slot 1 too.
TVtXmlNode *TVtXmlNode::AddChild(const QString &name)
{
    TStore *store = Store();
    if (!store->Stream)
        return NewChild(store, store->Intern(name));
    store->Stream->BeforeChild(this);
    TVtXmlNode *node = NewChild(store, store->Intern(name));
    store->Stream->AfterChild(this, node);
    return node;
}

TVtXmlDocument::TVtXmlDocument() = default;

TVtXmlDocument::~TVtXmlDocument()
{
    Clear();
}

void TVtXmlDocument::Clear()
{
    FRoot.reset();
    FStream.reset();
}

TVtXmlNode *TVtXmlDocument::NewRoot(const QString &name)
{
    Clear();
    FRoot = std::make_unique<TVtXmlNode>(name);
    return FRoot.get();
}

TVtXmlNode *TVtXmlDocument::NewStreamRoot(const QString &name, TWrite write)
{
    // Comes first because it clears the document, which would also drop a stream made earlier.
    NewRoot(name);
    FStream = std::make_unique<TVtXmlStream>();
    FStream->Write = std::move(write);
    FStream->Root = FRoot.get();
    FStream->Text = kDeclaration;
    FRoot->FStore->Stream = FStream.get();
    return FRoot.get();
}

// Does nothing on a document that is not streamed, so its tree stays.
void TVtXmlDocument::EndStream()
{
    if (!FStream)
        return;
    try {
        FStream->Finish();
    } catch (...) {
        Clear();
        throw;
    }
    Clear();
}

void TVtXmlDocument::Assign(const TVtXmlDocument &source)
{
    // Without this, Clear would destroy the tree about to be copied.
    if (&source == this)
        return;
    Clear();
    if (source.FRoot)
        CopyTree(*source.FRoot, *NewRoot(source.FRoot->Name()));
}

void TVtXmlDocument::LoadFromBytes(const QByteArray &bytes, const QString &sourceName)
{
    Clear();
    // Checked before decoding, so no text is made of data above the limit.
    VtCheckExchangeSize(bytes.size(), sourceName);
    Parse(DecodeDocument(bytes, sourceName), sourceName);
}

namespace {

// A value brought into the book as typed text is: names ("Name",
// "AcctName", ...) cleaned as names, the rest as notes.
QString EnteredValue(const QXmlStreamAttribute &a)
{
    // The match is case-sensitive: "AcctName" is cleaned as a name, while "Username" and
    // "FileName" are treated as notes.
    const QStringView name = a.qualifiedName();
    const bool isName = name.endsWith(QLatin1String("Name")) && name != QLatin1String("FileName");
    return VtCleanEnteredText(a.value().toString(), isName ? TVtTextKind::Name : TVtTextKind::Note);
}

} // namespace

void TVtXmlDocument::Parse(QString text, const QString &sourceName)
{
    // Refused before parsing: a document type may declare entities, whose
    // expansion or fetching an exchange file never needs.
    if (text.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        Refuse(sourceName, QStringLiteral("文件含有 DOCTYPE 或实体声明"));

    QXmlStreamReader reader(text);
    // The reader keeps its own copy of the text; ours need not stay.
    text = QString();
    std::unique_ptr<TVtXmlNode> root;
    TVtXmlNode::TStore *store = nullptr;
    TVtXmlNode *current = nullptr;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The root counts as level 1, so level 64 is accepted and level 65 refused. This also
            // bounds the recursion of WriteNode and CopyTree on loaded trees.
            if (++depth > MaxDepth)
                Refuse(sourceName, QStringLiteral("第 %1 行第 %2 列：元素嵌套超过 %3 层")
                                       .arg(reader.lineNumber())
                                       .arg(reader.columnNumber())
                                       .arg(MaxDepth));
            TVtXmlNode *node = nullptr;
            if (!current) {
                // Elements are kept by local name, without a namespace prefix, while attributes
                // below keep their qualified name.
                root = std::make_unique<TVtXmlNode>(reader.name().toString());
                store = root->FStore;
                node = root.get();
            } else {
                node = current->NewChild(store, store->Intern(reader.name()));
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            if (!attributes.isEmpty()) {
                // No other node is added until this element's attributes are all in, so they lie
                // side by side without going through SetAttr.
                node->FAttrBegin = int(store->Attrs.size());
                for (const QXmlStreamAttribute &a : attributes) {
                    // A repeated name is not well-formed: the reader refuses it.
                    store->Attrs.push_back({store->Intern(a.qualifiedName()), EnteredValue(a)});
                    ++node->FAttrCount;
                }
            }
            // Character data, comments and processing instructions match no branch here, so they
            // do not reach the tree.
            current = node;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            current = current ? current->Parent() : nullptr;
        } else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            Refuse(sourceName, QStringLiteral("文件含有 DOCTYPE 或实体声明"));
        }
    }
    if (reader.hasError())
        Refuse(sourceName, QStringLiteral("第 %1 行第 %2 列：%3")
                               .arg(reader.lineNumber())
                               .arg(reader.columnNumber())
                               .arg(reader.errorString()));
    if (!root)
        Refuse(sourceName, QStringLiteral("文件没有根元素"));
    // The tree is handed over only when complete; on a refusal the local pointer frees the partial
    // one.
    FRoot = std::move(root);
}

void TVtXmlDocument::LoadFromFile(const QString &fileName)
{
    Clear();
    // The bytes go before parsing: only the text is needed from here on.
    QString text = DecodeDocument(VtReadExchangeFile(fileName), fileName);
    Parse(std::move(text), fileName);
}

QByteArray TVtXmlDocument::SaveToBytes() const
{
    // An empty document gives the declaration alone, which loading refuses. During streaming,
    // objects already written are missing from this result.
    QString text = kDeclaration;
    if (FRoot)
        WriteNode(text, *FRoot);
    return EncodeText(text);
}

void TVtXmlDocument::SaveToFile(const QString &fileName) const
{
    VtWritePrivateFile(fileName, SaveToBytes());
}
