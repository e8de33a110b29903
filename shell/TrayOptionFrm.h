// The question on minimising: to the tray or to the task bar, and whether
// to ask again. Left alone, it confirms the preselected choice by itself.
#pragma once

#include "ModalFrm.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimer;

class TTrayOptionForm : public TModalForm
{
    Q_OBJECT
public:
    // MiniOption: 0 to the tray, 1 to the task bar; AlertTray: ask again.
    TTrayOptionForm(int miniOption, bool alertTray, QWidget *parent = nullptr);

    int MiniOption() const { return FMiniOption; }
    bool AlertTray() const { return FAlertTray; }

    // Takes the choice (the button "确认" and the timer): stores what changed
    // in the preferences and closes the dialog.
    void Confirm();

    void done(int result) override;

    // --- components
    QGroupBox *rgMiniOption = nullptr;
    QRadioButton *rbnTray = nullptr;
    QRadioButton *rbnTaskBar = nullptr;
    QButtonGroup *MiniOptionGroup = nullptr;
    QCheckBox *cbxNoAlert = nullptr;
    QPushButton *btnOK = nullptr;
    // Confirms after AutoConfirmInterval; running from creation on.
    QTimer *tmrAutoConfirm = nullptr;

    static constexpr int AutoConfirmInterval = 5000;

private:
    int FMiniOption = 0;
    bool FAlertTray = true;
};

// Asks how to minimise; both values come back as the user left them.
void ExecuteTrayOptionForm(int &MiniOption, bool &AlertTray);
