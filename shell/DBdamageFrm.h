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
    // The reason comes from the preferences (DBdamgeReason), the file is the
    // book object's active book file.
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

// Why a book file did not open, as the user reads it: a missing file and a
// file that is no book (or whose key does not fit) are said plainly, with the
// technical reason on a second line; a damaged book keeps the damage text
// "<file>打开失败。错误原因：<reason>".
QString VtBookFailureText(const QString &fileName, const QString &reason);
// Whether the reason says the file is damaged (rather than missing or no book).
bool VtBookDamaged(const QString &fileName, const QString &reason);

// The notice on show; null when none is.
TDBdamageForm *DBdamageForm();
// Creates the notice and shows it without waiting; a notice already on show
// is closed first.
void ShowDBdamageForm();
