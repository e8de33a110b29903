/*
 * Turns an RTF byte string into plain text in a single forward pass. VtRtfToPlainText runs a
 * TRtfReader, whose loop walks braces, control words and characters while a stack of levels
 * remembers what each open group skips. ANSI bytes collect in FBytes and are decoded only at a
 * flush, so a double-byte character written as two escapes is decoded whole. Whatever goes
 * straight into FText passes through Append, which flushes first and so keeps the order.
 */
#include "VtRtfText.h"

#include <QList>
#include <QStringDecoder>

namespace {

// Destinations whose text is not the document's.
bool SkippedDestination(const QByteArray &AWord)
{
    // Matched exactly and without the backslash; one hit silences the rest of its group.
    static const QList<QByteArray> skipped{"fonttbl", "colortbl", "stylesheet", "info",     "pict",
                                           "header",  "footer",   "object",     "listtable", "listoverridetable",
                                           "themedata", "datastore", "generator", "xmlnstbl", "rsidtbl"};
    return skipped.contains(AWord);
}

class TRtfReader
{
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit TRtfReader(const QByteArray &AValue) : FIn(AValue) {}

    QString Read()
    {
        // The group nesting, each level with whether its text is skipped and
        // how many characters follow a \uN.
        struct TLevel
        {
            bool Skip = false;
            int UnicodeSkip = 1;
        };
        // The base level lies under the document's own group; an unmatched closing brace removes
        // it and ends the loop.
        QList<TLevel> levels{TLevel()};
        int pendingSkip = 0; // fallback characters after a \uN still to drop
        while (FPos < FIn.size() && !levels.isEmpty()) {
            const char c = FIn.at(FPos++);
            if (c == '{') {
                // A group starts as a copy of its parent, so skipping reaches nested groups and
                // ends with the group that set it.
                levels.append(levels.last());
                continue;
            }
            if (c == '}') {
                Flush();
                levels.removeLast();
                continue;
            }
            if (c == '\r' || c == '\n')
                continue;
            TLevel &level = levels.last();
            if (c != '\\') {
                if (pendingSkip > 0) {
                    --pendingSkip;
                    continue;
                }
                if (!level.Skip)
                    FBytes.append(c);
                continue;
            }
            if (FPos >= FIn.size())
                break;
            const char next = FIn.at(FPos);
            if (next == '\'') {
                ++FPos;
                // Two characters are consumed even when they are not hex; a cut-off escape moves
                // FPos past the end, which the loop test catches.
                const QByteArray hex = FIn.mid(FPos, 2);
                FPos += 2;
                bool ok = false;
                const int byte = hex.toInt(&ok, 16);
                if (pendingSkip > 0) {
                    --pendingSkip;
                    continue;
                }
                if (ok && !level.Skip)
                    FBytes.append(char(byte));
                continue;
            }
            if (next == '*') {
                ++FPos;
                level.Skip = true;
                continue;
            }
            if (!QChar::isLetter(uchar(next))) {
                ++FPos;
                if (!level.Skip && (next == '\\' || next == '{' || next == '}'))
                    FBytes.append(next);
                else if (!level.Skip && next == '~')
                    Append(QStringLiteral(" "));
                continue;
            }
            QByteArray word;
            while (FPos < FIn.size() && word.size() < 32 && QChar::isLetter(uchar(FIn.at(FPos))))
                word.append(FIn.at(FPos++));
            QByteArray number;
            if (FPos < FIn.size() && FIn.at(FPos) == '-')
                number.append(FIn.at(FPos++));
            // Eleven characters hold -2147483648; a number that overflows int leaves hasNumber
            // false, and the word is then treated as having none.
            while (FPos < FIn.size() && number.size() < 11 && QChar::isDigit(uchar(FIn.at(FPos))))
                number.append(FIn.at(FPos++));
            // One space belongs to the control word as its delimiter; a second one is text.
            if (FPos < FIn.size() && FIn.at(FPos) == ' ')
                ++FPos;
            bool hasNumber = false;
            const int value = number.toInt(&hasNumber);
            if (SkippedDestination(word)) {
                level.Skip = true;
            } else if (word == "ansicpg" && hasNumber) {
                FCodePage = value;
            } else if (word == "uc" && hasNumber) {
                level.UnicodeSkip = std::clamp(value, 0, 8);
            } else if (word == "u" && hasNumber) {
                if (!level.Skip) {
                    // Negative values are the upper half of 16 bits: -4096 becomes 61440.
                    const char32_t code = char32_t(value < 0 ? value + 65536 : value);
                    Append(QString::fromUcs4(&code, 1));
                }
                pendingSkip = level.UnicodeSkip;
            } else if (level.Skip) {
                continue;
            } else if (word == "par" || word == "line") {
                Append(QStringLiteral("\n"));
            } else if (word == "tab") {
                Append(QStringLiteral("\t"));
            }
        }
        Flush();
        return FText;
    }

private:
    void Append(const QString &AText)
    {
        Flush();
        FText += AText;
    }
    // The pending ANSI bytes, decoded in the document's code page.
    void Flush()
    {
        if (FBytes.isEmpty())
            return;
        const char *codec = FCodePage == 936 ? "GB18030" : "Windows-1252";
        QStringDecoder decoder(codec);
        // Where Qt offers no such codec, each byte becomes one Latin-1 character.
        FText += decoder.isValid() ? decoder.decode(FBytes) : QString::fromLatin1(FBytes);
        FBytes.clear();
    }

    const QByteArray &FIn;
    qsizetype FPos = 0;
    int FCodePage = 1252;
    QByteArray FBytes;
    QString FText;
};

} // namespace

bool VtIsRtf(const QByteArray &AValue)
{
    return AValue.startsWith("{\\rtf");
}

QString VtRtfToPlainText(const QByteArray &AValue)
{
    // VtIsRtf is not consulted here: bytes without RTF markup come out as text that has lost its
    // line breaks.
    QString text = TRtfReader(AValue).Read();
    // The last paragraph mark ends the text, it adds no empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
