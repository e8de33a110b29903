// The welcome dialog, shown at start-up when no book can be found: the user
// starts a new book or opens an existing one.
#pragma once

#include "ModalFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TFirstForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TFirstForm(QWidget *parent = nullptr);

    // 0 new book, 1 open an existing one.
    int Result() const { return FResult; }
    // The new book's file name; '' when the user is to choose it in a save
    // dialog.
    const QString &BookFile() const { return FBookFile; }

    // --- components
    QStackedWidget *pcFirst = nullptr;
    QWidget *tsWelcome = nullptr;
    QPushButton *btnNewBook = nullptr;
    QPushButton *btnOpenBook = nullptr;
    QWidget *tsBookName = nullptr;
    QLabel *lblHeading = nullptr;
    QLabel *lblAbout = nullptr;
    QLabel *lblBookName = nullptr;
    QLineEdit *edtBookName = nullptr;
    QLabel *lblPortable = nullptr;
    QPushButton *btnOK = nullptr;

private slots:
    void btnNewBookClick();
    void btnOpenBookClick();
    void btnOKClick();

private:
    int FResult = 0;
    QString FBookFile;
};

// Runs the welcome dialog: its result (0 new book, 1 open an existing one,
// -1 closed by Escape or the close box), and the new book's name in BookFile.
int ExecuteFirstForm(QString &bookFile);
