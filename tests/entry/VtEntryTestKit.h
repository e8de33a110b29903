// Shared pieces of the transaction-dialog tests: a book with the accounts a
// household enters against, a dialog runner that plays a script on the real
// dialog (typing into controls found by their names and pressing buttons),
// a current page that records what it heard and whether the database
// transaction was still open, and a message service that answers questions.
#pragma once

#include "VtTest.h"
#include "VtTransactTestKit.h"

#include "CommPageUnit.h"
#include "ModalFrm.h"
#include "TransactFrm.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtListCombo.h"
#include "VtListComboBox.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTBXControls.h"
#include "VtDialogs.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtHintballoon.h"
#include "VtTransactDlg.h"
#include "VtUiServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace entrytest {

using namespace trantest;

// What the program registers at start-up and the dialogs need: the
// ledger's lists and the dialog classes. Each test class calls it first.
inline void RegisterAll()
{
    VtRegisterLedger();
    RegisterEntryClasses();
}

// The fixture book: 现金, 工资卡, the multi-currency 外币卡 and a debt
// account (type 52), with the dollar as a second currency.
class EntryBook : public TranBook
{
public:
    EntryBook()
    {
        AddDollar(book, "7.1");
        foreign = Account(11, QStringLiteral("外币卡"));
        foreign->SetMultiCurr(true);
        foreign->Update();
        debt = Account(52, QStringLiteral("房贷"));
    }

    TAcctBasicItem *foreign = nullptr;
    TAcctBasicItem *debt = nullptr;
};

// Plays a script on every dialog of class Form VtExecModal would show, then
// gives the dialog's own modal result (or mrCancel when the script left it
// open).
template <class Form>
class FormRunner
{
public:
    using Script = std::function<void(Form &form)>;
    explicit FormRunner(Script script) : m_script(std::move(script))
    {
        m_previous = SetVtDialogRunner([this](QDialog &dialog) {
            ++runs;
            auto *form = qobject_cast<Form *>(&dialog);
            if (!form)
                return int(mrCancel);
            dialog.setResult(0);
            form->show();
            // Focus moves (leaving a picker) need the window active.
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form))
                qWarning("the dialog did not become active");
            m_script(*form);
            const int result = dialog.result() == 0 ? int(mrCancel) : dialog.result();
            form->hide();
            return result;
        });
    }
    ~FormRunner()
    {
        SetVtDialogRunner(m_previous);
        TVtHintBalloonControl::CloseHintBalloons();
    }
    FormRunner(const FormRunner &) = delete;
    FormRunner &operator=(const FormRunner &) = delete;

    int runs = 0;

private:
    Script m_script;
    TVtDialogRunner m_previous;
};

// The transaction dialogs.
using DialogRunner = FormRunner<TTransactForm>;

// Typing into and clicking the real controls.
template <class T = QWidget>
T *Find(QWidget &form, const char *name)
{
    T *w = form.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

// Types text key by key (press and release with the character's text),
// also characters outside ASCII, as an input method commits them.
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const Qt::Key key = ch.unicode() < 128 && ch.isLetterOrNumber()
                                ? Qt::Key(ch.toUpper().unicode())
                                : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

inline void TypeInto(QWidget &form, const char *name, const QString &text)
{
    auto *edit = Find<QLineEdit>(form, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Picks a row of a list picker through its list: drops it open, types the
// name into the find box and presses Enter.
inline void PickFromList(QWidget &form, const char *name, const QString &rowText)
{
    auto *combo = Find<TVtListCombo>(form, name);
    combo->setFocus();
    combo->DropDown();
    TypeText(combo->FindEdit(), rowText);
    QTest::keyClick(combo->FindEdit(), Qt::Key_Return);
}

// Opens a grid cell's in-place control with F2, types the text and commits
// it with Enter.
inline void EditGridCell(VtGrid *grid, int col, int row, const QString &text)
{
    grid->setFocus();
    grid->setCurrentCell(row - 1, col);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The text a grid cell is painted with: through the column's editor link to
// the look the column shows, else the cell's own text.
inline QString ShownCellText(VtGrid *grid, int col, int row)
{
    QAbstractItemDelegate *delegate = grid->itemDelegateForColumn(col);
    if (auto *link = qobject_cast<TVtGridEditLink *>(delegate))
        delegate = link->Shown();
    auto *themed = dynamic_cast<TVtItemDelegate *>(delegate);
    if (!themed)
        return grid->Cells(col, row);
    QStyleOptionViewItem option;
    themed->initStyleOption(&option, grid->model()->index(row - 1, col));
    return option.text;
}

inline void Press(QWidget &form, const char *name)
{
    auto *button = Find<QAbstractButton>(form, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The text of the balloon shown last by the form.
inline QString LastBalloonText(TModalForm &form)
{
    TVtHintBalloon *balloon = form.HintBalloon->LastBalloon();
    return balloon ? balloon->Settings().value(QStringLiteral("Text")) : QString();
}

// The current page of the main window: records each notice with whether the
// book's database transaction was open when it came.
class ProbePage : public TCommPage
{
public:
    ProbePage()
    {
        bool cancel = false;
        VtMainPageChanging(nullptr, this, cancel);
    }
    void RecordAdded(int tranId) override { notices << QStringLiteral("added %1 %2").arg(tranId).arg(InTrans()); }
    void RecordChanged(int tranId) override
    {
        notices << QStringLiteral("changed %1 %2").arg(tranId).arg(InTrans());
    }
    static QString InTrans() { return VtGlobalObject()->InTrans() ? QStringLiteral("open") : QStringLiteral("closed"); }

    QStringList notices;
};

// Records every message and answers questions with the next of the queued
// answers (Yes when none is queued).
class AnsweringMessages : public TVtMessageService
{
public:
    AnsweringMessages() { m_previous = SetVtMessageService(this); }
    ~AnsweringMessages() override { SetVtMessageService(m_previous); }
    AnsweringMessages(const AnsweringMessages &) = delete;
    AnsweringMessages &operator=(const AnsweringMessages &) = delete;

    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int, int, int,
                              const QString &) override
    {
        messages << message;
        types << type;
        if (!(buttons & mbYes))
            return mrOk;
        return answers.isEmpty() ? int(mrYes) : answers.takeFirst();
    }
    QStringList messages;
    QList<TMsgDlgType> types;
    QList<int> answers;

private:
    TVtMessageService *m_previous = nullptr;
};

// The stored record of a transaction: "type|acctA|debitA|creditA|category|CParam".
inline QString StoredRecord(EntryBook &b, int tranId)
{
    const QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT R.TranType,R.AcctIDA,R.DebitA,R.CreditA,D.CategoryID,R.CParam FROM TranRecord R"
                       " LEFT JOIN TranDetail D ON D.TranID=R.TranID WHERE R.TranID=:T"),
        QVariantList{tranId});
    if (rows.isEmpty())
        return QString();
    QStringList f = rows.first().split(QLatin1Char('|'));
    f[0] = VtEnumName(TTranType(f[0].toInt()));
    f[1] = b.Name(f[1].toInt());
    f[2] = NullToCurr(f[2]).ToString();
    f[3] = NullToCurr(f[3]).ToString();
    f[4] = b.Name(f[4].toInt());
    return f.join(QLatin1Char('|'));
}

} // namespace entrytest
