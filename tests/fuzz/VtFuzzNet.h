// One input of the online-reply harness: the feed document and the stock and
// fund quote replies, through the reply decoder as the network layer uses it,
// and the reference-data archive reader over the raw bytes.
#pragma once

#include "DmUnit.h"
#include "VtInfoArchive.h"
#include "VtNet.h"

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
    QList<TVtArchiveEntry> entries;
    (void)VtReadInfoArchive(bytes, GetInfoUpdatePassword(), 1 << 20, 1 << 22, entries, error);
}

} // namespace vtfuzz
