#include "VtXMLDoc.h"

#include "VtError.h"
#include "VtExchange.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

bool TVtXmlNode::HasAttr(const QString &name) const
{
    for (const auto &a : FAttrs)
        if (a.first == name)
            return true;
    return false;
}

QString TVtXmlNode::Attr(const QString &name) const
{
    for (const auto &a : FAttrs)
        if (a.first == name)
            return a.second;
    return QString();
}

void TVtXmlNode::SetAttr(const QString &name, const QString &value)
{
    for (auto &a : FAttrs)
        if (a.first == name) {
            a.second = value;
            return;
        }
    FAttrs.append({name, value});
}

TVtXmlNode *TVtXmlNode::AddChild(const QString &name)
{
    FChildren.push_back(std::make_unique<TVtXmlNode>(name, this));
    return FChildren.back().get();
}

TVtXmlNode *TVtXmlNode::FindChild(const QString &name) const
{
    for (const auto &c : FChildren)
        if (c->FName == name)
            return c.get();
    return nullptr;
}

namespace {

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

void AppendEscaped(QString &out, const QString &value)
{
    for (QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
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

void WriteNode(QString &out, const TVtXmlNode &node)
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
    if (node.ChildCount() == 0) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (int i = 0; i < node.ChildCount(); ++i)
        WriteNode(out, *node.Child(i));
    out += QLatin1String("</");
    out += node.Name();
    out += QLatin1Char('>');
}

} // namespace

TVtXmlNode *TVtXmlDocument::NewRoot(const QString &name)
{
    FRoot = std::make_unique<TVtXmlNode>(name);
    return FRoot.get();
}

void TVtXmlDocument::Assign(const TVtXmlDocument &source)
{
    if (&source == this)
        return;
    FRoot.reset();
    if (source.FRoot)
        CopyTree(*source.FRoot, *NewRoot(source.FRoot->Name()));
}

void TVtXmlDocument::LoadFromBytes(const QByteArray &bytes, const QString &sourceName)
{
    FRoot.reset();
    VtCheckExchangeSize(bytes.size(), sourceName);
    const QString text = DecodeDocument(bytes, sourceName);
    // Refused before parsing: a document type may declare entities, whose
    // expansion or fetching an exchange file never needs.
    if (text.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        Refuse(sourceName, QStringLiteral("文件含有 DOCTYPE 或实体声明"));

    QXmlStreamReader reader(text);
    std::unique_ptr<TVtXmlNode> root;
    TVtXmlNode *current = nullptr;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > MaxDepth)
                Refuse(sourceName, QStringLiteral("第 %1 行第 %2 列：元素嵌套超过 %3 层")
                                       .arg(reader.lineNumber())
                                       .arg(reader.columnNumber())
                                       .arg(MaxDepth));
            const QString name = reader.name().toString();
            TVtXmlNode *node = nullptr;
            if (!current) {
                root = std::make_unique<TVtXmlNode>(name);
                node = root.get();
            } else {
                node = current->AddChild(name);
            }
            for (const QXmlStreamAttribute &a : reader.attributes())
                node->SetAttr(a.qualifiedName().toString(), a.value().toString());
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
    FRoot = std::move(root);
}

void TVtXmlDocument::LoadFromFile(const QString &fileName)
{
    LoadFromBytes(VtReadExchangeFile(fileName), fileName);
}

QByteArray TVtXmlDocument::SaveToBytes() const
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>");
    if (FRoot)
        WriteNode(text, *FRoot);
    // Characters GB2312 lacks go as references, so they survive any reader.
    QString plain;
    plain.reserve(text.size());
    for (char32_t ch : text.toUcs4()) {
        if (VtIsGB2312Char(ch))
            plain += QString::fromUcs4(&ch, 1);
        else
            plain += QStringLiteral("&#%1;").arg(uint(ch));
    }
    return VtEncodeGB18030(plain);
}

void TVtXmlDocument::SaveToFile(const QString &fileName) const
{
    VtWriteFileAtomically(fileName, SaveToBytes());
}
