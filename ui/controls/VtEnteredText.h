// Typed and pasted text kept clean as it is entered: what the cleaning of
// VtCleanEnteredText drops never reaches a field, so what the user sees is
// what is stored and compared.
#pragma once

#include "VtOutsideText.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Cleans every user edit of the line edit (typing, paste, drop) as kind;
// the caret stays after what was typed.
void VtCleanTypedText(QLineEdit *AEdit, TVtTextKind AKind);
// Cleans what is typed or pasted into the note as a note (tabs and line
// breaks stay), character formats kept.
void VtCleanTypedNote(QPlainTextEdit *AEdit);
// Both, for every text field under ARoot that is not yet cleaned: a line
// edit whose object name (or its combo box's) holds "name" as a name, any
// other as a line of a note; a plain text edit as a note. Password fields
// and the number and date edits (their own acceptance rule) are left alone.
void VtCleanTypedTextIn(QWidget *ARoot);
