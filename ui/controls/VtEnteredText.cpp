/*
 * Drops unwanted characters from text fields right after an edit, leaving the decision to
 * VtCleanEnteredText. VtCleanTypedTextIn walks a widget tree, picks a kind for each field and
 * passes it to the two functions that attach a handler to one field. A property set on the field
 * keeps a second call from attaching another handler.
 */
#include "VtEnteredText.h"

#include "VtTBXControlsEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const char *const kCleaned = "vtTextCleaned";

bool MarkCleaned(QObject *AObject)
{
    if (AObject->property(kCleaned).toBool())
        return false;
    AObject->setProperty(kCleaned, true);
    return true;
}

bool NamesAName(const QObject *AObject)
{
    return AObject && AObject->objectName().contains(QLatin1String("name"), Qt::CaseInsensitive);
}

} // namespace

void VtCleanTypedText(QLineEdit *AEdit, TVtTextKind AKind)
{
    if (!AEdit || !MarkCleaned(AEdit))
        return;
    // A line edit holds one line: a note's line breaks go with the rest.
    const TVtTextKind kind = AKind == TVtTextKind::Note ? TVtTextKind::Line : AKind;
    // textEdited stays silent on setText, so the correction below does not call this handler
    // again, and text set from code is left as it is.
    QObject::connect(AEdit, &QLineEdit::textEdited, AEdit, [AEdit, kind](const QString &text) {
        const QString clean = VtCleanEnteredText(text, kind);
        if (clean == text)
            return;
        // The caret lands after the cleaned part left of it: with one character dropped before
        // caret 5, it goes to 4.
        const int caret = int(VtCleanEnteredText(text.left(AEdit->cursorPosition()), kind).size());
        AEdit->setText(clean);
        AEdit->setCursorPosition(caret);
    });
}

void VtCleanTypedNote(QPlainTextEdit *AEdit)
{
    if (!AEdit || !MarkCleaned(AEdit))
        return;
    QTextDocument *doc = AEdit->document();
    QObject::connect(doc, &QTextDocument::contentsChange, AEdit, [doc](int from, int, int added) {
        if (added <= 0)
            return;
        // Each unwanted character goes on its own, from the end, so the
        // formats and the caret around it stay; the removals change the
        // document again but add nothing.
        const int end = std::min(from + added, doc->characterCount());
        for (int at = end - 1; at >= from; --at) {
            QString c(doc->characterAt(at));
            // Both halves of a surrogate pair are judged and removed together, since half a pair
            // is no character.
            if (c.at(0).isLowSurrogate() && at > from && doc->characterAt(at - 1).isHighSurrogate())
                c.prepend(doc->characterAt(--at));
            // Paragraph ends read as U+2029 and stay.
            if (c.at(0) == QChar::ParagraphSeparator || !VtCleanEnteredText(c, TVtTextKind::Note).isEmpty())
                continue;
            QTextCursor cursor(doc);
            cursor.setPosition(at);
            cursor.setPosition(at + int(c.size()), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    });
}

void VtCleanTypedTextIn(QWidget *ARoot)
{
    if (!ARoot)
        return;
    for (QLineEdit *edit : ARoot->findChildren<QLineEdit *>()) {
        if (edit->echoMode() != QLineEdit::Normal || qobject_cast<TVtTBXMaskEdit *>(edit))
            continue;
        // An editable combo box is the parent of its line edit, so its name counts as well.
        const bool name = NamesAName(edit) || (qobject_cast<QComboBox *>(edit->parent()) && NamesAName(edit->parent()));
        VtCleanTypedText(edit, name ? TVtTextKind::Name : TVtTextKind::Line);
    }
    for (QPlainTextEdit *note : ARoot->findChildren<QPlainTextEdit *>())
        if (!note->isReadOnly())
            VtCleanTypedNote(note);
}
