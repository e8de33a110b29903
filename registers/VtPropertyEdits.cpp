/*
 * Watches the bound controls for focus-out and runs the ask, write or restore sequence for the one
 * that was left. Add installs the object as event filter, eventFilter finds the control's entry
 * and calls Check, and Check shows a box only when Current differs from Stored. FAsking stays set
 * while the box is open, so a focus-out raised by the box ends at the top of Check.
 */
#include "VtPropertyEdits.h"

#include "VtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

TVtPropertyEdits::TVtPropertyEdits(QObject *AParent, std::function<bool()> AActive)
    : QObject(AParent), FActive(std::move(AActive))
{
}

void TVtPropertyEdits::Add(const TVtPropertyEdit &AEdit)
{
    FEdits << AEdit;
    AEdit.Control->installEventFilter(this);
}

void TVtPropertyEdits::Check(QWidget *AControl)
{
    if (FAsking || (FActive && !FActive()))
        return;
    for (const TVtPropertyEdit &edit : FEdits) {
        if (edit.Control != AControl)
            continue;
        if (edit.Current() == edit.Stored())
            return;
        const QString refusal = edit.Refusal ? edit.Refusal() : QString();
        FAsking = true;
        const int answer = refusal.isEmpty() ? ShowMessageDlg(edit.Question, mtConfirmation, mbYes | mbNo)
                                             : ShowMessageDlg(refusal, mtWarning, mbOK);
        FAsking = false;
        // A refusal offers only OK, so it takes the restoring branches below just as No does.
        if (refusal.isEmpty() && answer == mrYes) {
            edit.Write();
            if (edit.After)
                edit.After();
        } else if (edit.Restore) {
            edit.Restore();
        } else if (auto *line = qobject_cast<QLineEdit *>(AControl)) {
            line->setText(edit.Stored());
        } else if (auto *combo = qobject_cast<QComboBox *>(AControl)) {
            VtSetComboText(combo, edit.Stored());
        }
        return;
    }
}

void VtSetComboText(QComboBox *ACombo, const QString &AText)
{
    if (ACombo->isEditable()) {
        ACombo->setEditText(AText);
        return;
    }
    int index = ACombo->findText(AText);
    if (index < 0) {
        // The row stays in the list, so the same text is found by findText the next time.
        ACombo->addItem(AText);
        index = ACombo->count() - 1;
    }
    ACombo->setCurrentIndex(index);
}

bool TVtPropertyEdits::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusOut) {
        for (const TVtPropertyEdit &edit : FEdits) {
            if (edit.Control != AWatched)
                continue;
            // The focus is already on its new widget: a move to the other
            // half of the same property is no leaving.
            QWidget *next = QApplication::focusWidget();
            // When no widget of the application has the focus, the edit is checked as well.
            if (!next || !edit.Partners.contains(next))
                Check(edit.Control);
            break;
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}
