// The security settings of the open book and the window: the book password,
// the window protection (password after the tray, idle minimising) and the
// data protection of old transactions (up to a date, or older than a number
// of days).
#pragma once

#include "ModalFrm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TVtBook;

class TPassSetForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TPassSetForm(TVtBook &book, QWidget *parent = nullptr);

    // The three buttons.
    void atsavepassExecute();
    void atformprotectExecute();
    void atTRANPROTECTExecute();

    // --- components
    QGroupBox *gbxPassWord = nullptr;
    QLineEdit *vclold = nullptr;
    QLineEdit *vclnew = nullptr;
    QLineEdit *vclconfirmnew = nullptr;
    QLineEdit *vclpasshint = nullptr;
    QPushButton *btnsavepass = nullptr;
    QLabel *lblNote = nullptr;

    QGroupBox *gbxFormProtect = nullptr;
    QCheckBox *VclPassForTray = nullptr;
    QLabel *lblIdle = nullptr;
    QSpinBox *vclidleminutes = nullptr;
    QLabel *lblIdleUnit = nullptr;
    QPushButton *btnformprotect = nullptr;

    QGroupBox *gbxTranProtect = nullptr;
    QCheckBox *cbxtranprotect = nullptr;
    QRadioButton *rbnprotectdate = nullptr;
    QDateEdit *vclTRANPROTECT = nullptr;
    QRadioButton *rbnprotectdays = nullptr;
    QSpinBox *setprotectdays = nullptr;
    QLabel *lblprotectdays = nullptr;
    QPushButton *btnTRANPROTECT = nullptr;

    // The fewest days the rolling protection keeps: the book reads a smaller
    // number back as protection up to a fixed date.
    static constexpr int MinProtectDays = 30;

private:
    // The old-password edit is usable only while the book has a password.
    void UpdateOldPassword();
    void cbxtranprotectClick(bool checked);

    TVtBook &FBook;
};

// Opens the security settings of the book's open book.
void ExecutePassSetForm(TVtBook &book);
