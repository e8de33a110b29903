// The program options "选项设置": the preferences of "UserHabit.dat" on five
// tabs, and on the last one the book's fiscal first month, its base currency
// and the reset of the saved column widths.
#pragma once

#include "ModalFrm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TOptionForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TOptionForm(QWidget *parent = nullptr);

    // Shows the tab (0 常规, 1 备份, 2 通知栏, 3 在线服务, 4 高级设置); above 0
    // the tab row is hidden.
    void ShowTab(int index);
    // "确定": checks, stores what changed, saves the file and closes.
    void btnOKClick();
    void btnFiscalMonthClick();
    void btnBaseCurrClick();
    void btnResetGridClick();

    // How the program ends after a change that needs a restart (tests put
    // their own in place); by default the main window ends its session.
    static std::function<void()> &RestartExit();

    // --- components
    QTabWidget *pgcOption = nullptr;
    QComboBox *VclIMEName = nullptr;
    QCheckBox *cbxSoundStart = nullptr;
    QCheckBox *cbxSoundQuit = nullptr;
    QCheckBox *cbxSoundAlert = nullptr;
    QLineEdit *edtSoundStart = nullptr;
    QLineEdit *edtSoundQuit = nullptr;
    QLineEdit *edtSoundAlert = nullptr;
    QLineEdit *edtBackupPath = nullptr;
    QRadioButton *rbnQuitWay[3] = {};
    QSpinBox *spnKeepBackFile = nullptr;
    QCheckBox *cbxMiniInTaskBar = nullptr;
    QCheckBox *cbxAutoRun = nullptr;
    QCheckBox *cbxCheckNetBaseInfo = nullptr;
    QCheckBox *cbxCheckNewPlug = nullptr;
    QCheckBox *cbxCheckNewPrice = nullptr;
    QCheckBox *cbxShowNews = nullptr;
    QPushButton *btnFiscalMonth = nullptr;
    QLabel *lblFiscalMonth = nullptr;
    QPushButton *btnBaseCurr = nullptr;
    QLabel *lblBaseCurr = nullptr;
    QPushButton *btnResetGrid = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    QWidget *SoundRow(QWidget *parent, QCheckBox *&check, QLineEdit *&edit, const QString &caption,
                      const QString &name);
    void UpdateBookLabels();
    void EndForRestart(const QString &message);

protected:
    // The bar's default button stores the choice.
    void OkClicked() override { btnOKClick(); }
};

// Opens the options on a tab (see ShowTab).
void ExecuteOptionForm(int tabIndex);
