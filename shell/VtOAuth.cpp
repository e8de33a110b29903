/*
 * Signs requests and reads the replies and pages of the sign-in. Signing collects the query's
 * parameters with the protocol's, sorts them, and runs an HMAC over method, address and
 * parameters, using whatever token, secret and verifier stand in the object at that moment. The
 * reply and page readers are static and only hand back what they read, so the caller has to store
 * it in the object before the next signature can use it. For a page form the path is ScanForm,
 * then SetField for the values to fill in, then Encoded for the body.
 */
#include "VtOAuth.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// Plain ranges keep the answer independent of the locale, and bytes from 0x80 up fail whether char
// is signed or not.
bool IsAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Lower-cases ASCII letters only, so that positions stay those of the text.
QString AsciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return lower;
}

// A server may send an id as a number or as text, so 12345 and "12345" both give "12345". Every
// other kind, including a missing field, gives an empty string, which ParseTokenReply treats as
// absent for the token and its secret.
QString JsonText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return QString();
}

QString DecodeEntities(QString text)
{
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // Has to come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand first
    // would turn it into "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// One tag of a page: its name and attributes (names lower-cased).
struct THtmlTag
{
    QString Name;
    QList<QPair<QString, QString>> Attributes;
    QString Attribute(const QString &name) const
    {
        // The first of several attributes with the same name wins. Keys were lower-cased on
        // reading, so the name asked for must be lower case.
        for (const auto &[key, value] : Attributes)
            if (key == name)
                return value;
        return QString();
    }
    // Needed for attributes without a value, such as "checked": Attribute gives an empty string
    // for them just as for missing ones.
    bool Has(const QString &name) const
    {
        for (const auto &attribute : Attributes)
            if (attribute.first == name)
                return true;
        return false;
    }
};

bool IsSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// Reads the tag opening at From ('<'); Next is where reading goes on. A tag
// that never closes ends the page.
THtmlTag ReadTag(const QString &html, qsizetype from, qsizetype *next)
{
    THtmlTag tag;
    qsizetype i = from + 1;
    const qsizetype n = html.size();
    // The slash is taken into the name here because the loop below stops at one; a closing form
    // tag is thus named "/form", while "<br/>" is named "br".
    if (i < n && html[i] == QLatin1Char('/'))
        tag.Name += html[i++]; // a closing tag
    while (i < n && !IsSpace(html[i]) && html[i] != QLatin1Char('>') && html[i] != QLatin1Char('/'))
        tag.Name += html[i++].toLower();
    while (i < n && html[i] != QLatin1Char('>')) {
        if (IsSpace(html[i]) || html[i] == QLatin1Char('/')) {
            ++i;
            continue;
        }
        QString name;
        while (i < n && !IsSpace(html[i]) && html[i] != QLatin1Char('=') && html[i] != QLatin1Char('>'))
            name += html[i++].toLower();
        while (i < n && IsSpace(html[i]))
            ++i;
        QString value;
        if (i < n && html[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && IsSpace(html[i]))
                ++i;
            if (i < n && (html[i] == QLatin1Char('"') || html[i] == QLatin1Char('\''))) {
                // Inside quotes a ">" or a blank belongs to the value, so reading runs to the same
                // quote mark. Without one, the value takes the rest of the page.
                const QChar quote = html[i++];
                const qsizetype end = html.indexOf(quote, i);
                const qsizetype stop = end < 0 ? n : end;
                value = html.mid(i, stop - i);
                i = end < 0 ? n : end + 1;
            } else {
                while (i < n && !IsSpace(html[i]) && html[i] != QLatin1Char('>'))
                    value += html[i++];
            }
        }
        // A stray "=x" has an empty name and is dropped, but its characters were consumed, so the
        // loop still moves on.
        if (!name.isEmpty())
            tag.Attributes.append({name, DecodeEntities(value)});
    }
    *next = i < n ? i + 1 : n;
    return tag;
}

// "%" and the byte's two hex digits from Digits.
void AppendEscape(QString &text, char c, const char *digits)
{
    // Made unsigned first, since a negative char would give a negative index. Byte 0xE4 gives
    // digits 14 and 4, so "%E4" or "%e4" depending on the table.
    const auto byte = static_cast<unsigned char>(c);
    text += QLatin1Char('%');
    text += QLatin1Char(digits[byte >> 4]);
    text += QLatin1Char(digits[byte & 15]);
}

} // namespace

QString VtOAuthEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    // Works on UTF-8 bytes, so one character may give several escapes: "é" becomes "%C3%A9", and a
    // blank "%20".
    for (const char c : text.toUtf8()) {
        if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += QLatin1Char(c);
        else
            AppendEscape(encoded, c, hex);
    }
    return encoded;
}

QString VtFormEncode(const QByteArray &bytes)
{
    static const char hex[] = "0123456789abcdef";
    static const QByteArray safe("!$'()*-.@_");
    QString encoded;
    for (const char c : bytes) {
        if (IsAsciiAlnum(c) || safe.contains(c)) {
            encoded += QLatin1Char(c);
        } else if (c == ' ') {
            // No clash with a real plus sign, which is not in the kept set and becomes "%2b".
            encoded += QLatin1Char('+');
        } else {
            AppendEscape(encoded, c, hex);
        }
    }
    return encoded;
}

TCustomMyOAuth::TCustomMyOAuth(const QString &AAppKey, const QString &AAppSecret)
    : FAppKey(AAppKey), FAppSecret(AAppSecret)
{
    TimestampSource = [] { return QString::number(QDateTime::currentSecsSinceEpoch()); };
    // Takes the time stamp as an argument so that the nonce is built from the very stamp that is
    // sent with it.
    NonceSource = [](const QString &timestamp) {
        const QByteArray seed = timestamp.toLatin1() + QByteArray::number(QRandomGenerator::system()->generate64());
        return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex().toUpper());
    };
}

QString TCustomMyOAuth::AppendSignatureString(const QString &AUrl, const QString &AQuery, const QString &AMethod)
{
    const QString timestamp = TimestampSource();
    const QString nonce = NonceSource(timestamp);
    const QString method = AMethod.toUpper();

    TQueryParameters parameters;
    for (const QString &item : AQuery.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" splits, so "a=b=c" gives the name "a" and the value "b=c". An item
        // without one gets an empty value.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            parameters.AddQueryParameter(item, QString());
        else
            parameters.AddQueryParameter(item.left(equals), item.mid(equals + 1));
    }
    parameters.AddQueryParameter(QLatin1String(FOAuthVersionKey), QLatin1String(FOAuthVersion));
    parameters.AddQueryParameter(QLatin1String(FOAuthNonceKey), nonce);
    parameters.AddQueryParameter(QLatin1String(FOAuthTimestampKey), timestamp);
    parameters.AddQueryParameter(QLatin1String(FOAuthSignatureMethodKey), QStringLiteral("HMAC-SHA1"));
    parameters.AddQueryParameter(QLatin1String(FOAuthConsumerKeyKey), FAppKey);
    if (!FToken.isEmpty())
        parameters.AddQueryParameter(QLatin1String(FOAuthTokenKey), FToken);
    // The verifier goes only with GET requests; the method was upper-cased above, so "get" counts
    // too.
    if (!FOAuthVerifier.isEmpty() && method == QLatin1String("GET"))
        parameters.AddQueryParameter(QLatin1String(FOAuthVerifierKey), FOAuthVerifier);
    // Sorting must come before the text is taken: the same string is signed and returned, so what
    // is sent matches what was signed.
    parameters.Sort();
    const QString normalised = parameters.GetQueryParamsStr();

    // The parameter text is encoded as a whole, so its own separators cannot be mistaken for the
    // two joining the parts: "a=1&b=2" goes in as "a%3D1%26b%3D2".
    FLastBaseString = method + QLatin1Char('&') + VtOAuthEncode(AUrl) + QLatin1Char('&') + VtOAuthEncode(normalised);
    // The "&" stays even without a token secret, as OAuth 1.0 requires; the key then ends in it.
    FLastSigningKey = VtOAuthEncode(FAppSecret) + QLatin1Char('&')
        + (FTokenSecret.isEmpty() ? QString() : VtOAuthEncode(FTokenSecret));
    const QByteArray signature = QMessageAuthenticationCode::hash(FLastBaseString.toUtf8(), FLastSigningKey.toUtf8(),
                                                                  QCryptographicHash::Sha1)
                                     .toBase64();
    // The signature is added after signing and is not part of the signed text. Base64 can hold
    // "+", "/" and "=", hence the encoding.
    return normalised + QLatin1Char('&') + QLatin1String(FOAuthSignatureKey) + QLatin1Char('=')
        + VtOAuthEncode(QString::fromLatin1(signature));
}

bool TCustomMyOAuth::ParseTokenReply(const QByteArray &reply, QString *token, QString *tokenSecret, QString *userId,
                                     QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("回复格式错误");
        return false;
    }
    const QJsonObject object = document.object();
    const QString newToken = JsonText(object.value(QLatin1String(FOAuthTokenKey)));
    const QString newSecret = JsonText(object.value(QLatin1String(FOAuthTokenSecretKey)));
    // Both are checked before anything is stored, so on failure the caller's token, secret and
    // user id keep their old values and only the error text is set.
    if (newToken.isEmpty() || newSecret.isEmpty()) {
        *error = QStringLiteral("回复中没有密钥");
        return false;
    }
    *token = newToken;
    *tokenSecret = newSecret;
    // The user id is optional: the pointer may be null, and a reply without the field gives an
    // empty text but still succeeds.
    if (userId)
        *userId = JsonText(object.value(QLatin1String("user_id")));
    return true;
}

void TVtHtmlForm::SetField(const QString &name, const QString &value)
{
    // Replaces the first field of that name in its place, keeping the page's order; a name the
    // form lacks is added at the end.
    for (auto &field : Fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    Fields.append({name, value});
}

QByteArray TVtHtmlForm::Encoded() const
{
    QByteArray body;
    for (const auto &[name, value] : Fields) {
        // Even a field with empty name and value adds "=", so an empty body reliably means the
        // first field.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

TVtHtmlForm TMyOAuth::ScanForm(const QString &html, const QString &formName)
{
    TVtHtmlForm form;
    // Same length as the page, so an index found in one holds in the other: markers are sought
    // here, while ReadTag gets the original to keep the case of values.
    const QString lower = AsciiLower(html);
    bool inside = false;
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), i);
        if (open < 0)
            break;
        // Comments and scripts are jumped over whole, since a form or input written inside them is
        // not part of the page. One that never ends takes the rest of the page.
        if (lower.mid(open, 4) == QLatin1String("<!--")) {
            const qsizetype end = lower.indexOf(QLatin1String("-->"), open + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (lower.mid(open, 7) == QLatin1String("<script")) {
            const qsizetype end = lower.indexOf(QLatin1String("</script"), open + 7);
            // Stops right behind "</script"; the ">" left over is passed by the next search for
            // "<".
            i = end < 0 ? html.size() : end + 8;
            continue;
        }
        qsizetype next = open + 1;
        const THtmlTag tag = ReadTag(html, open, &next);
        i = next;
        // Until the wanted form opens, all other tags are passed over. Leaving at its closing tag
        // means only the first matching form is read.
        if (!inside) {
            if (tag.Name == QLatin1String("form")
                && (tag.Attribute(QStringLiteral("id")).compare(formName, Qt::CaseInsensitive) == 0
                    || tag.Attribute(QStringLiteral("name")).compare(formName, Qt::CaseInsensitive) == 0)) {
                inside = true;
                form.Found = true;
                form.Action = tag.Attribute(QStringLiteral("action")).trimmed();
                form.Method = tag.Attribute(QStringLiteral("method")).trimmed().toUpper();
                if (form.Method.isEmpty())
                    form.Method = QStringLiteral("GET");
            }
            continue;
        }
        if (tag.Name == QLatin1String("/form"))
            break;
        if (tag.Name != QLatin1String("input"))
            continue;
        const QString name = tag.Attribute(QStringLiteral("name"));
        const QString type = tag.Attribute(QStringLiteral("type")).toLower();
        if (name.isEmpty() || type == QLatin1String("submit") || type == QLatin1String("button")
            || type == QLatin1String("image") || type == QLatin1String("reset") || type == QLatin1String("file"))
            continue;
        // Browsers send a box or radio button only when it is ticked, and one without a value as
        // "on".
        if ((type == QLatin1String("checkbox") || type == QLatin1String("radio")) && !tag.Has(QStringLiteral("checked")))
            continue;
        QString value = tag.Attribute(QStringLiteral("value"));
        if (value.isEmpty() && (type == QLatin1String("checkbox") || type == QLatin1String("radio")))
            value = QStringLiteral("on");
        // Appended rather than set, because a form may send several fields of the same name.
        form.Fields.append({name, value});
    }
    return form;
}

bool TMyOAuth::ReadVerifier(const QString &html, QString *verifier)
{
    // All positions and the result come from this one lowered copy, so they agree even if lowering
    // changed the length.
    const QString lower = html.toLower();
    const qsizetype strong = lower.indexOf(QLatin1String("<strong"));
    if (strong < 0)
        return false;
    const qsizetype close = lower.indexOf(QLatin1Char('>'), strong);
    if (close < 0)
        return false;
    // For "<strong>ab12</strong>" close is 7 and end is 12, so 4 characters from index 8 are
    // taken: "ab12". The verifier is written only once all three marks are found.
    const qsizetype end = lower.indexOf(QLatin1String("</strong>"), close);
    if (end < 0)
        return false;
    *verifier = lower.mid(close + 1, end - close - 1);
    return true;
}
