// The plain text of a rich-text (RTF) value: what a diary entry written by
// an RTF editor holds. Control words and groups are dropped; \par and \line
// give a line break, \tab a tab; \'hh bytes are read in the document's ANSI
// code page (\ansicpgN; GBK for 936, else Windows-1252) and \uN as the
// character N. Anything malformed ends the text where it stops making sense;
// nothing raises.
#pragma once

#include <QByteArray>
#include <QString>

// True when the bytes begin with "{\rtf".
bool VtIsRtf(const QByteArray &AValue);
QString VtRtfToPlainText(const QByteArray &AValue);
