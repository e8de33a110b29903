// Whole-buffer conversions between text encodings through the C library's
// iconv, strict: the first byte sequence not valid in the source encoding
// stops the conversion and is reported by its offset, never replaced.
#pragma once

#include <QByteArray>

// Converts the bytes; false at the first invalid or incomplete sequence,
// with its byte offset in badOffset (-1 when the input ends inside a
// character). Raises EVtError when the C library lacks the conversion.
bool VtIconvAll(const char *to, const char *from, const QByteArray &in, QByteArray &out, qint64 &badOffset);
