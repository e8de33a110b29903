/*
 * Runs the modal dialog that edits a transaction's note, coloured flag and reminder date.
 * ShowFollowUpDlg builds the form and calls InitForm before showing it, because InitForm stores
 * the transaction ID and picks asAdd or asUpdate, which OkClicked later uses to choose between
 * inserting and updating. Confirming and deleting both close the form through accept(), so the
 * caller queries TFollowUp again to tell the two outcomes apart.
 */
#include "TranFollowUpFrm.h"

#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTheme.h"
#include "VtTranAttach.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFollowUpForm::TFollowUpForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("FollowUpForm"));
    SetFormTitle(QStringLiteral("注释与标识"));
    auto *layout = new QVBoxLayout(TitleBar);

    grpnote = new QGroupBox(QStringLiteral("交易注释"), TitleBar);
    grpnote->setObjectName(QStringLiteral("grpnote"));
    auto *noteLayout = new QVBoxLayout(grpnote);
    MemoNotes = new QPlainTextEdit(grpnote);
    MemoNotes->setObjectName(QStringLiteral("MemoNotes"));
    // Tab moves on to the next control instead of putting a tab character into the note.
    MemoNotes->setTabChangesFocus(true);
    noteLayout->addWidget(MemoNotes);
    layout->addWidget(grpnote, 1);

    grpflag = new QGroupBox(QStringLiteral("交易标识"), TitleBar);
    grpflag->setObjectName(QStringLiteral("grpflag"));
    auto *flagLayout = new QGridLayout(grpflag);
    chkfollowup = new QCheckBox(QStringLiteral("标识此交易"), grpflag);
    chkfollowup->setObjectName(QStringLiteral("chkfollowup"));
    flagLayout->addWidget(chkfollowup, 0, 0, 1, 4);
    // The index i is also the icon number that OkClicked stores. The four buttons share one
    // parent, so Qt keeps them mutually exclusive.
    for (int i = 0; i < 4; ++i) {
        rb[i] = new QRadioButton(grpflag);
        rb[i]->setObjectName(QStringLiteral("rb%1").arg(i));
        rb[i]->setIcon(FlagIcon(i));
        rb[i]->setIconSize(QSize(16, 16));
        flagLayout->addWidget(rb[i], 1, i);
    }
    rb[0]->setChecked(true);
    chkalert = new QCheckBox(QStringLiteral("提示此交易"), grpflag);
    chkalert->setObjectName(QStringLiteral("chkalert"));
    vclalertdate = new TVtDateEdit(grpflag);
    vclalertdate->setObjectName(QStringLiteral("vclalertdate"));
    flagLayout->addWidget(chkalert, 2, 0, 1, 2);
    flagLayout->addWidget(vclalertdate, 2, 2, 1, 2);
    layout->addWidget(grpflag);

    AddButtonBar();
    btnconfirm = OkButton();
    btnconfirm->setText(QStringLiteral("确认"));
    btncancel = CancelButton();
    btndelflag = ButtonBar()->addButton(QStringLiteral("删除标识"), QDialogButtonBox::ResetRole);
    btndelflag->setObjectName(QStringLiteral("btndelflag"));
    // Stays hidden until InitForm finds a stored follow-up to delete.
    btndelflag->setVisible(false);
    connect(btndelflag, &QPushButton::clicked, this, &TFollowUpForm::DeleteFlagClick);

    vclalertdate->SetDate(TDateTime::Today());
}

TFollowUpForm::~TFollowUpForm() = default;

// A number outside 0..3 falls back to flag 0: (2, true) gives "flag2attach", (7, false) gives
// "flag0".
QIcon TFollowUpForm::FlagIcon(int AIcon, bool AAttached)
{
    const int icon = AIcon >= 0 && AIcon <= 3 ? AIcon : 0;
    return VtIcon(QStringLiteral("flag%1%2").arg(icon).arg(AAttached ? QStringLiteral("attach") : QString()));
}

void TFollowUpForm::InitForm(int ATranID)
{
    FTranID = ATranID;
    TVtQueryPtr q = TFollowUp::LoadFollowUp(ATranID);
    // No query or no row leaves the constructor's defaults in place: empty note, flag 0, today's
    // date.
    if (!q || q->Eof()) {
        FAsMode = asAdd;
        return;
    }
    FAsMode = asUpdate;
    MemoNotes->setPlainText(NullToStr(q->Value(QStringLiteral("Notes"))));
    chkfollowup->setChecked(NullToBool(q->Value(QStringLiteral("FollowUp"))));
    if (chkfollowup->isChecked()) {
        // Text that is no number converts to 0, the first flag; a number such as 5 is skipped and
        // leaves rb[0] checked.
        const int icon = NullToStr(q->Value(QStringLiteral("TranIcon"))).trimmed().toInt();
        if (icon >= 0 && icon <= 3)
            rb[icon]->setChecked(true);
    }
    chkalert->setChecked(NullToBool(q->Value(QStringLiteral("AlertFollowUp"))));
    if (chkalert->isChecked())
        vclalertdate->SetDate(NullToDate(q->Value(QStringLiteral("AlertDate"))));
    btndelflag->setVisible(true);
}

void TFollowUpForm::OkClicked()
{
    int icon = 0;
    for (int i = 0; i < 4; ++i)
        if (rb[i]->isChecked())
            icon = i;
    // The reminder is a whole day, so any time of day is dropped.
    const TDateTime alertDate = vclalertdate->Date().DateOnly();
    const QString notes = MemoNotes->toPlainText();
    // accept() follows the write, so an exception leaving VtInTrans would skip it and not close
    // the dialog.
    VtInTrans(VtRequireGlobal(), QStringLiteral("TranFollowUpFrm"), QStringLiteral("TFollowUpForm.btnconfirmClick"),
              [&]() {
                  if (FAsMode == asUpdate)
                      TFollowUp::Update(FTranID, chkalert->isChecked(), alertDate, notes, icon);
                  else
                      TFollowUp::Add(FTranID, chkalert->isChecked(), alertDate, notes, icon);
              });
    accept();
}

void TFollowUpForm::DeleteFlagClick()
{
    VtInTrans(VtRequireGlobal(), QStringLiteral("TranFollowUpFrm"), QStringLiteral("TFollowUpForm.btndelflagClick"),
              [&]() { TFollowUp::Delete(FTranID); });
    accept();
}

int ShowFollowUpDlg(int ATranID)
{
    TFollowUpForm form;
    form.InitForm(ATranID);
    if (VtExecModal(form) != mrOk)
        return 0;
    // After "删除标识" the row is gone and this gives 2; after a stored note or flag it gives 1.
    return TFollowUp::HasFollowUp(ATranID) ? 1 : 2;
}
