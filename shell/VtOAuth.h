// Request signing for the cloud disk (OAuth 1.0 with HMAC-SHA1) and the
// reading of the pages of its sign-in: the form to fill and the code the
// check page shows.
#pragma once

#include "VtOAuthParam.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

// The encoding the signature is computed over: everything outside A-Z, a-z,
// 0-9 and "-._~" becomes "%" and two upper-case hex digits (of each UTF-8
// byte).
QString VtOAuthEncode(const QString &text);
// The encoding of remote paths: letters, digits and "!$'()*-.@_" stay, a
// blank becomes "+", every other byte "%" and two lower-case hex digits.
QString VtFormEncode(const QByteArray &bytes);

// The signing state of one run: keys, tokens and the verifier. None of it is
// stored or logged.
class TCustomMyOAuth
{
public:
    TCustomMyOAuth(const QString &AAppKey, const QString &AAppSecret);
    virtual ~TCustomMyOAuth() = default;

    // The signed query: AQuery's own parameters with the protocol's, sorted,
    // then "&oauth_signature=" and the encoded signature. The request goes
    // to AUrl + "?" + this text.
    QString AppendSignatureString(const QString &AUrl, const QString &AQuery, const QString &AMethod);
    // The text that was signed last, and the key it was signed with.
    const QString &LastBaseString() const { return FLastBaseString; }
    const QString &LastSigningKey() const { return FLastSigningKey; }

    // Where the time stamp and the nonce come from; by default the current
    // time in seconds and the MD5 of it with a random 64-bit number (two
    // requests in the same second still differ), upper-case hex.
    std::function<QString()> TimestampSource;
    std::function<QString(const QString &timestamp)> NonceSource;

    // The token fields of a JSON reply; false, with the reason, when it is
    // no JSON object or lacks the token or its secret.
    static bool ParseTokenReply(const QByteArray &reply, QString *token, QString *tokenSecret, QString *userId,
                                QString *error);

    QString FAppKey;
    QString FAppSecret;
    QString FToken;
    QString FTokenSecret;
    QString FOAuthVerifier;
    QString FOAuthUserID;
    QString FErrorMsg;
    bool FIsAuthorizeing = false;
    bool FIsAuthorizeSucc = false;

    static constexpr const char *FOAuthVersion = "1.0";
    static constexpr const char *FOAuthParameterPrefix = "oauth_";
    static constexpr const char *FOAuthSignatureMethodKey = "oauth_signature_method";
    static constexpr const char *FOAuthNonceKey = "oauth_nonce";
    static constexpr const char *FOAuthVersionKey = "oauth_version";
    static constexpr const char *FOAuthTokenSecretKey = "oauth_token_secret";
    static constexpr const char *FOAuthConsumerKeyKey = "oauth_consumer_key";
    static constexpr const char *FOAuthTimestampKey = "oauth_timestamp";
    static constexpr const char *FOAuthTokenKey = "oauth_token";
    static constexpr const char *FOAuthSignatureKey = "oauth_signature";
    static constexpr const char *FOAuthVerifierKey = "oauth_verifier";
    static constexpr const char *FOAuthCallbackKey = "oauth_callback";

private:
    QString FLastBaseString;
    QString FLastSigningKey;
};

// A form found in a page: where it goes and the fields it would send.
struct TVtHtmlForm
{
    bool Found = false;
    QString Action;
    QString Method;
    QList<QPair<QString, QString>> Fields;

    void SetField(const QString &name, const QString &value);
    QByteArray Encoded() const;
};

// The sign-in without a browser: the page's form is read by a small scanner
// (nothing in the page runs), filled and sent by the client itself.
class TMyOAuth : public TCustomMyOAuth
{
public:
    using TCustomMyOAuth::TCustomMyOAuth;

    // The form whose id or name is FormName, with its fields that a submit
    // sends (no buttons, no unchecked boxes).
    static TVtHtmlForm ScanForm(const QString &html, const QString &formName);
    // The text of the first "<strong ...>" element of the lower-cased page;
    // false when there is none.
    static bool ReadVerifier(const QString &html, QString *verifier);
};
