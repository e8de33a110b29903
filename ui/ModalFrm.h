// The base of every modal dialog, and the way dialogs are opened.
//
// A dialog derives from TModalForm and places its controls on TitleBar.
// Each dialog unit offers one creator function (Show...Dlg / Execute...Form)
// that builds the dialog without owner, runs it through VtExecModal and
// returns the modal result or a Boolean. VtExecModal hands the dialog to the
// registered dialog runner: exec() in the program, a script in tests, so a
// test drives a dialog without a blocking event loop.
//
// A failed check shows an error balloon at the field (HintError) and leaves
// the dialog open. Closing a dialog (Escape, the window's close button,
// reject()) gives mrCancel, accept() gives mrOk, done(mr...) any other
// modal result.
#pragma once

#include "VtUtils.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QFrame;
class TVtHintBalloonControl;

class TModalForm : public QDialog
{
    Q_OBJECT
public:
    explicit TModalForm(QWidget *parent = nullptr);
    ~TModalForm() override;

    // Sets the dialog's caption.
    void SetFormTitle(const QString &AStr);
    // An error balloon "错误" pointing at the control's top-left corner (or
    // on the next side of it that has room).
    void HintError(QWidget *AControl, const QString &AHintStr);
    // The same as an information balloon "提示".
    void HintInfo(QWidget *AControl, const QString &AHintStr);
    // Opens the help at the dialog's TopicID.
    void ShowHelpTopic();
    // Opens a page of the main window from the dialog.
    void ShowPage(TPageTag AFormTag, int ABusinessTag = 0, const QString &AParamTag = QString(),
                  const QString &ALongParam = QString());

    void reject() override;
    void accept() override;

    // The dialog's help topic, set by the descendant.
    QString TopicID;

    // --- components
    QFrame *FrmBackGround = nullptr;
    // Descendants place their controls here.
    QWidget *TitleBar = nullptr;
    // Help (F1).
    QAction *athelp = nullptr;
    TVtHintBalloonControl *HintBalloon = nullptr;

protected slots:
    void athelpExecute();
};

// Shows a dialog modally and returns its modal result.
using TVtDialogRunner = std::function<int(QDialog &dialog)>;
// Installs the runner (an empty one restores exec()); returns the previous.
TVtDialogRunner SetVtDialogRunner(TVtDialogRunner runner);
// The creator functions run their dialog through here.
int VtExecModal(QDialog &dialog);
