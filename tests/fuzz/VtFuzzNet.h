// One input of the online-reply harness: the feed document and the stock and
// fund quote replies, through the reply decoder as the network layer uses it;
// the cloud disk's JSON replies and its sign-in pages; the news page as the
// online centre flattens it; the reference-data archive reader over the raw
// bytes.
#pragma once

#include "DmUnit.h"
#include "VtInfoArchive.h"
#include "VtNet.h"
#include "VtNetDisk.h"
#include "VtNewsPage.h"
#include "VtOAuth.h"

#include <QByteArray>

namespace vtfuzz {

inline void RunNet(const QByteArray &bytes)
{
    const QString text = HttpReplyText(bytes);
    (void)IsValidFeedText(text);
    QString error;
    (void)ParseFeedText(text, &error);
    (void)SplitQuoteFields(text);
    Money price;
    TDateTime date;
    (void)ParseStockQuote(text, price, date);
    (void)ParseFundQuote(text, price, date);

    QString token, secret, user, url, verifier;
    (void)TCustomMyOAuth::ParseTokenReply(bytes, &token, &secret, &user, &error);
    qint64 total = 0, used = 0;
    (void)VtParseQuaiPanQuota(bytes, &total, &used, &error);
    QList<TQuaiPanFile> files;
    if (VtParseQuaiPanFiles(bytes, &files, &error))
        (void)VtQuaiPanUploadName(files);
    (void)VtParseQuaiPanUploadUrl(bytes, &url, &error);
    const QString page = QString::fromUtf8(bytes);
    (void)TMyOAuth::ScanForm(page, QStringLiteral("authoriseform")).Encoded();
    (void)TMyOAuth::ReadVerifier(page, &verifier);
    (void)VtSimpleNewsPage(bytes, QUrl(QStringLiteral("https://www.vantrel.example/pushnews/")));
    QList<TVtArchiveEntry> entries;
    (void)VtReadInfoArchive(bytes, GetInfoUpdatePassword(), 1 << 20, 1 << 22, entries, error);
}

} // namespace vtfuzz
