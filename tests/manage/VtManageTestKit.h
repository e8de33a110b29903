// Shared pieces of the management tests: the layer's start-up registrations,
// a dialog runner that shows a dialog and hands it to a script, and small
// steps that drive a wizard through its real controls.
#pragma once

#include "AccountDlgFrm.h"
#include "AcctWizBaseFrm.h"
#include "ModalFrm.h"
#include "VtAcctDisplay.h"
#include "VtCalcEdit.h"
#include "VtClassRegistry.h"
#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtListBox.h"
#include "VtListCombo.h"
#include "VtInstitutionCombo.h"
#include "VtListComboBox.h"
#include "VtManage.h"
#include "VtTBXTabs.h"
#include "VtTestKit.h"
#include "VtTreeCombo.h"
#include "VtWizard.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <functional>

namespace vtmanagetest {

inline void RegisterAll()
{
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterManageClasses();
}

// Answers every question with the given button and records the texts.
class TAnswering : public TVtMessageService
{
public:
    explicit TAnswering(int answer) : m_answer(answer) { m_previous = SetVtMessageService(this); }
    ~TAnswering() override { SetVtMessageService(m_previous); }
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType, TMsgDlgButtons, int, int, int,
                              const QString &) override
    {
        messages << message;
        return m_answer;
    }
    QStringList messages;

private:
    int m_answer;
    TVtMessageService *m_previous = nullptr;
};

// Runs every modal dialog through the script: the dialog is shown (so its
// wizards see their show event), then scripted; the script's dialogs close
// themselves or stay open, and the runner reports Cancel.
class TDialogScript
{
public:
    // With AReportResult, a dialog the script closed reports its own result
    // (accept() gives mrOk) instead.
    explicit TDialogScript(std::function<void(QDialog &)> script, bool AReportResult = false)
    {
        m_previous = SetVtDialogRunner([script, AReportResult](QDialog &dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            script(dialog);
            const bool closed = !dialog.isVisible();
            dialog.hide();
            return AReportResult && closed ? dialog.result() : int(mrCancel);
        });
    }
    ~TDialogScript() { SetVtDialogRunner(m_previous); }

private:
    TVtDialogRunner m_previous;
};

inline TAcctWizBaseForm *Wizard(QDialog &dialog)
{
    if (auto *accounts = qobject_cast<TAccountDlgForm *>(&dialog))
        return qobject_cast<TAcctWizBaseForm *>(accounts->FormDsp->ActiveForm());
    return dialog.findChild<TAcctWizBaseForm *>();
}

inline QString Page(TAcctWizBaseForm *wizard)
{
    return wizard->pclwizard->currentWidget()->objectName();
}

// Types text as a user does: Latin keys one by one, Chinese through the
// input method's commit.
inline void Keys(QWidget *edit, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(edit, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &commit);
        }
    }
}

inline void Type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Keys(edit, text);
}

// Types a number into a spin box as a user does.
inline void TypeSpin(QSpinBox *spin, int value)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, QString::number(value));
}

// One number a statement gives.
inline int Count(TGlobalObject *g, const QString &sql, const QVariantList &params = {})
{
    return NullToInt(g->SqlOneValue(sql, params));
}

// A cash account made through the model, to pay from.
inline TAcctBasicItem *AddCash(TGlobalObject *g, const QString &name)
{
    TAcctBasicItem *acct = AcctList(*g)->Add<TAcctCashItem>();
    acct->SetName(name);
    acct->SetCurrID(g->Code().SC_BASECURR());
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("AddCash"), [&] { acct->Add(); });
    return acct;
}

inline void Next(TAcctWizBaseForm *wizard)
{
    wizard->btnnext->click();
}

inline void Back(TAcctWizBaseForm *wizard)
{
    wizard->btnback->click();
}

// Walks a cash wizard from its type page to its summary: the name and
// opening balance typed, no pay account picked.
inline void CashToSummary(TAcctWizBaseForm *wizard, const QString &name, const QString &balance)
{
    Next(wizard);
    Type(wizard->edtname, name);
    Next(wizard);
    Type(wizard->cetopenbalance, balance);
    Next(wizard);
    Next(wizard); // no pay account
}

// Picks the node of that record ID in a tree picker as a click in its
// drop-down does.
inline void PickNode(TVtTreeCombo *combo, int id)
{
    combo->DropDown();
    for (QTreeWidgetItemIterator it(combo->Tree()); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == id) {
            combo->Tree()->setCurrentItem(*it);
            (*it)->setSelected(true);
        }
    }
    combo->CloseUp(false);
}

// Picks the row of that account in a list picker as a click on it does.
inline bool PickAccount(TVtListComboBox *combo, int acctId)
{
    combo->DropDown();
    const int row = int(combo->ListBox()->ValueItems().indexOf(QString::number(acctId)));
    if (row >= 0) {
        combo->ListBox()->setCurrentRow(row);
        combo->PickCurrentRow();
    } else {
        combo->CloseUp();
    }
    return row >= 0;
}

// Picks a record in a record picker as the keyboard does: drop down, move
// to its row, Enter.
inline bool PickRecord(TVtListCombo *combo, int id)
{
    combo->DropDown();
    const int row = int(combo->DropList()->ValueItems().indexOf(QString::number(id)));
    if (row < 0) {
        combo->CloseUp();
        return false;
    }
    combo->DropList()->setCurrentRow(row);
    QTest::keyClick(combo->DropList(), Qt::Key_Return);
    return combo->IntValue() == id;
}

// The rows a picker offers now.
inline QStringList Offered(TVtListCombo *combo)
{
    combo->DropDown();
    const QStringList rows = combo->DropList()->Items();
    combo->CloseUp();
    return rows;
}

inline QStringList Offered(TVtListComboBox *combo)
{
    combo->DropDown();
    const QStringList rows = combo->ListBox()->Items();
    combo->CloseUp();
    return rows;
}

} // namespace vtmanagetest
