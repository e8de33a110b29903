// The note and flag of a transaction ("注释与标识"): a note, a coloured flag
// (four colours) and an optional reminder date. Confirming stores the note
// and flag; only "删除标识" removes them.
#pragma once

#include "ModalFrm.h"

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TVtDateEdit;

class TFollowUpForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TFollowUpForm(QWidget *parent = nullptr);
    ~TFollowUpForm() override;

    // Reads the transaction's follow-up: a stored one fills the controls,
    // shows "删除标识" and switches to asUpdate.
    void InitForm(int ATranID);
    TActionState AsMode() const { return FAsMode; }
    // The picture of a flag (0..3), optionally with the attachment mark.
    static QIcon FlagIcon(int AIcon, bool AAttached = false);

    // --- components (object names as the design names them)
    QGroupBox *grpnote = nullptr;
    QPlainTextEdit *MemoNotes = nullptr;
    QGroupBox *grpflag = nullptr;
    QCheckBox *chkfollowup = nullptr;
    QRadioButton *rb[4] = {};
    QCheckBox *chkalert = nullptr;
    TVtDateEdit *vclalertdate = nullptr;
    QPushButton *btnconfirm = nullptr;
    QPushButton *btncancel = nullptr;
    QPushButton *btndelflag = nullptr;

protected:
    void OkClicked() override;

private:
    void DeleteFlagClick();

    int FTranID = 0;
    TActionState FAsMode = asAdd;
};

// Shows the note and flag of a transaction: 0 when not confirmed, else 1
// when the transaction has a follow-up afterwards and 2 when it has none.
int ShowFollowUpDlg(int ATranID);
