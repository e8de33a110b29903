// The notice shown at start-up (or when a book is opened) for a book file
// that cannot be opened: why it failed, the advice to restore it from a
// backup, and the button "恢复" that leads to the main window's restore
// command. It stays on top, does not block the program, and frees itself when
// closed.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class TDBdamageForm : public QWidget
{
    Q_OBJECT
public:
    // The reason comes from the preferences (DBdamgeReason).
    explicit TDBdamageForm(QWidget *parent = nullptr);
    // Clears the notice global.
    ~TDBdamageForm() override;

    // "恢复": closes the notice and runs the main window's restore command.
    void btnRestoreClick();

    // --- components
    QLabel *lblError = nullptr;
    QLabel *lblAdvice = nullptr;
    QPushButton *btnRestore = nullptr;
};

// The notice on show; null when none is.
TDBdamageForm *DBdamageForm();
// Creates the notice and shows it without waiting; a notice already on show
// is closed first.
void ShowDBdamageForm();
