// The document of the book-exchange XML: a small element tree (names,
// attributes in their order, child elements) read from and written to the
// file form the exchange uses.
//
// A node takes 56 bytes (see TVtXmlNode); the file's bytes and text are let
// go as soon as the next form exists, so the shortest elements take about
// seventeen times the file in memory.
//
// Reading refuses, with the file and where known its line and column: data
// that is not well-formed or is cut short; any DOCTYPE (no entity is ever
// declared, expanded or fetched); nesting deeper than MaxDepth; bytes not
// valid in the declared encoding ("GB2312", "GBK" and "GB18030" are decoded
// as GB18030, their superset; none declared is UTF-8); data above the size
// limit of VtExchangeMaxBytes.
//
// Writing gives one line: the declaration version "1.0", encoding "GB2312",
// then the elements without indentation. Characters outside GB2312 are
// written as numeric character references, so every character survives.
//
// A document can also be written while it is built (NewStreamRoot): the
// objects of a list under the root are written out as the next one starts
// and their memory is taken back, so a list of any length takes the room
// of one object. The bytes are those the same tree gives when built whole.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct TVtXmlStream;

// A node is 56 bytes and allocates nothing of its own: the nodes of one
// tree live in blocks its root owns, names are kept once per tree, and each
// node's attributes lie side by side in the tree's attribute pool. A file of
// the shortest elements ("<a/>") so takes about seventeen times its size in
// memory, which the import size limit is set from.
class TVtXmlNode
{
public:
    // A root of a tree of its own; it owns every node added below it.
    explicit TVtXmlNode(const QString &name);
    ~TVtXmlNode();
    TVtXmlNode(const TVtXmlNode &) = delete;
    TVtXmlNode &operator=(const TVtXmlNode &) = delete;

    const QString &Name() const { return *FName; }
    TVtXmlNode *Parent() const { return FParent; }

    bool HasAttr(const QString &name) const;
    // The attribute's text, a null string when it is missing.
    QString Attr(const QString &name) const;
    // Sets the attribute, appended after the others when new.
    void SetAttr(const QString &name, const QString &value);
    // Name and text of every attribute in their order.
    QList<QPair<QString, QString>> Attrs() const;

    TVtXmlNode *AddChild(const QString &name);
    // The first child of that name (case-sensitive), or none.
    TVtXmlNode *FindChild(const QString &name) const;
    int ChildCount() const { return FChildCount; }
    // Walking the children in order costs one step each.
    TVtXmlNode *Child(int index) const;
    // Unlinks the children; their memory goes with the tree.
    void ClearChildren();

private:
    struct TStore;
    friend class TVtXmlDocument;
    friend struct TVtXmlStream;
    TVtXmlNode() = default;
    TStore *Store() const;
    TVtXmlNode *NewChild(TStore *store, const QString *name);

    const QString *FName = nullptr;
    TVtXmlNode *FParent = nullptr;
    TVtXmlNode *FFirst = nullptr;
    union {
        TVtXmlNode *FNext = nullptr; // below the root: the next sibling
        TStore *FStore;              // the root, which has none: its tree's store
    };
    // The child last reached by Child() or AddChild(), so walks in order
    // and appends are one step each.
    mutable TVtXmlNode *FCache = nullptr;
    int FChildCount = 0;
    mutable int FCacheIndex = -1;
    int FAttrBegin = 0;
    int FAttrCount = 0;
};

class TVtXmlDocument
{
public:
    static constexpr int MaxDepth = 64;

    TVtXmlDocument();
    TVtXmlDocument(const TVtXmlDocument &) = delete;
    TVtXmlDocument &operator=(const TVtXmlDocument &) = delete;

    // The root element, none while the document is empty.
    TVtXmlNode *Root() const { return FRoot.get(); }
    void Clear();
    // Clears the document and starts it with a root element of that name.
    TVtXmlNode *NewRoot(const QString &name);
    // Copies another document's tree.
    void Assign(const TVtXmlDocument &source);

    // Replace the content; raise (the document is then empty) on any of the
    // refusals above. SourceName names the file or stream in messages.
    void LoadFromBytes(const QByteArray &bytes, const QString &sourceName);
    void LoadFromFile(const QString &fileName);

    QByteArray SaveToBytes() const;
    // Through a temporary file renamed over the target.
    void SaveToFile(const QString &fileName) const;

    // The next bytes of a streamed document.
    using TWrite = std::function<void(const QByteArray &bytes)>;
    // Clears the document and starts it with a root element of that name
    // whose form is handed to Write as the tree grows. The root's
    // attributes are set before its first child. An element two levels
    // down (one object of a list) is written when its next sibling is
    // added, a child of the root when the root's next child is added: a
    // written element takes no further attribute or child, and the
    // children of a written object are gone from the tree.
    TVtXmlNode *NewStreamRoot(const QString &name, TWrite write);
    // Writes what is left of a streamed document; it is then empty. An
    // error thrown by Write leaves the document empty too.
    void EndStream();
    bool Streaming() const { return FStream != nullptr; }

    ~TVtXmlDocument();

private:
    void Parse(QString text, const QString &sourceName);

    // Declared before the root: the root's store points to it.
    std::unique_ptr<TVtXmlStream> FStream;
    std::unique_ptr<TVtXmlNode> FRoot;
};
