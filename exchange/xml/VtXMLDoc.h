// The document of the book-exchange XML: a small element tree (names,
// attributes in their order, child elements) read from and written to the
// file form the exchange uses.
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
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

class TVtXmlNode
{
public:
    explicit TVtXmlNode(QString name, TVtXmlNode *parent = nullptr) : FName(std::move(name)), FParent(parent) {}

    const QString &Name() const { return FName; }
    TVtXmlNode *Parent() const { return FParent; }

    bool HasAttr(const QString &name) const;
    // The attribute's text, a null string when it is missing.
    QString Attr(const QString &name) const;
    // Sets the attribute, appended after the others when new.
    void SetAttr(const QString &name, const QString &value);
    const QList<QPair<QString, QString>> &Attrs() const { return FAttrs; }

    TVtXmlNode *AddChild(const QString &name);
    // The first child of that name (case-sensitive), or none.
    TVtXmlNode *FindChild(const QString &name) const;
    int ChildCount() const { return int(FChildren.size()); }
    TVtXmlNode *Child(int index) const { return FChildren.at(size_t(index)).get(); }
    void ClearChildren() { FChildren.clear(); }

private:
    QString FName;
    TVtXmlNode *FParent;
    QList<QPair<QString, QString>> FAttrs;
    std::vector<std::unique_ptr<TVtXmlNode>> FChildren;
};

class TVtXmlDocument
{
public:
    static constexpr int MaxDepth = 64;

    TVtXmlDocument() = default;
    TVtXmlDocument(const TVtXmlDocument &) = delete;
    TVtXmlDocument &operator=(const TVtXmlDocument &) = delete;

    // The root element, none while the document is empty.
    TVtXmlNode *Root() const { return FRoot.get(); }
    void Clear() { FRoot.reset(); }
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

private:
    std::unique_ptr<TVtXmlNode> FRoot;
};
