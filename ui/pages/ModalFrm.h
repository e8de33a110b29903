// The base of every modal dialog, and the way dialogs are opened.
//
// A dialog derives from TModalForm and places its controls on TitleBar.
// Each dialog unit offers one creator function (Show...Dlg / Execute...Form)
// that builds the dialog without owner, runs it through VtExecModal and
// returns the modal result or a Boolean. VtExecModal hands the dialog to the
// registered dialog runner: exec() in the program, a script in tests, so a
// test drives a dialog without a blocking event loop.
//
// The frame is the base's: it owns the margins (16 px around the content),
// a minimum width of 360 px and, when the dialog asks for it with
// AddButtonBar, the bottom bar of right-aligned buttons with 确定 as the
// default and 取消. The bar's 确定 calls OkClicked, which a dialog overrides
// to check its fields before it accepts. Form labels come from the style:
// every QFormLayout aligns its labels right, and VtFormLabel gives a label
// text its closing "：".
//
// A failed check shows an error balloon at the field (HintError), marks the
// field and leaves the dialog open. Closing a dialog (Escape, the window's close button,
// reject()) gives mrCancel, accept() gives mrOk, done(mr...) any other
// modal result.
#pragma once

#include "VtHintballoon.h"
#include "VtUtils.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QDialogButtonBox;
class QFormLayout;
class QFrame;
class QPushButton;
class VtGrid;

class TModalForm : public QDialog
{
    Q_OBJECT
public:
    explicit TModalForm(QWidget *parent = nullptr);
    ~TModalForm() override;

    // Sets the dialog's caption.
    void SetFormTitle(const QString &AStr);
    // Refuses a field: marks it (VtThemeProperty::Error), gives it the focus
    // and opens an error balloon "错误" below it. The mark and the balloon go
    // with the next key typed into the field.
    void HintError(QWidget *AControl, const QString &AHintStr);
    // Refuses a grid at one of its cells: the cell becomes current, its row
    // is scrolled into view and the grid is refused with HintError.
    void HintGridError(VtGrid *AGrid, int ACol, int ARow, const QString &AHintStr);
    // Asks every shown, enabled field to take its typed text (a record
    // picker its typed name, a number or date edit its text); the first that
    // cannot is refused with HintError and the answer is false. The bar's
    // 确定 runs it before OkClicked; dialogs with buttons of their own run
    // it before they save.
    bool CheckTypedFields();
    // A money cell of a grid whose text reads as no amount
    // (VtGrid::CellAmount): the cell becomes current and the grid is refused
    // with "第2行：" and the reason. True for a blank cell or an amount.
    bool CheckGridAmount(VtGrid *AGrid, int ACol, int ARow);
    // The field HintError marked last, until the mark goes.
    QWidget *ErrorField() const { return FErrorField; }
    TVtHintBalloon *ErrorBalloon() const { return FErrorBalloon; }
    void ClearErrorMark();
    // An information balloon "提示" below the control.
    void HintInfo(QWidget *AControl, const QString &AHintStr);
    // The bottom button bar: 确定 (btnOK, the default) and 取消 (btnCancel)
    // unless ACancel is false. Calling it again returns the same bar, so a
    // dialog may add buttons of its own (QDialogButtonBox::addButton).
    QDialogButtonBox *AddButtonBar(bool ACancel = true);
    QDialogButtonBox *ButtonBar() const { return FButtonBar; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;
    // A form layout on TitleBar (labels right-aligned, fields growing).
    QFormLayout *NewFormLayout();
    // After the content grew or shrank while the dialog is shown (a fold
    // opened or shut, rows shown or hidden): the fit of the first show
    // again. The dialog takes the height its content asks for; past the
    // screen's free height the content scrolls above the button bar, and the
    // frame is moved back onto the screen, so the buttons stay in reach.
    // Nothing while the dialog is hidden: its first show fits it.
    void FitToScreen();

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
    // The bar's 确定: accepts; a dialog overrides it to check its fields first.
    virtual void OkClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Gives word-wrapped texts the height they need at the dialog's width.
    void showEvent(QShowEvent *event) override;

private:
    QDialogButtonBox *FButtonBar = nullptr;
    QPointer<QWidget> FErrorField;
    QPointer<TVtHintBalloon> FErrorBalloon;
};

// A form label's text ending in the full-width colon "：" ("名称" gives
// "名称：", "名称：" stays).
QString VtFormLabel(const QString &AText);

// Shows a dialog modally and returns its modal result.
using TVtDialogRunner = std::function<int(QDialog &dialog)>;
// Installs the runner (an empty one restores exec()); returns the previous.
TVtDialogRunner SetVtDialogRunner(TVtDialogRunner runner);
// The creator functions run their dialog through here.
int VtExecModal(QDialog &dialog);

// A row shown or hidden reaches the layouts above it only on the event
// loop's next turns, one level at a time: brings every layout of AWindow
// up to date now, the innermost first, so its size hints are those of the
// content as it is.
void VtSettleLayouts(QWidget *AWindow);

// Grows a shown window whose content came to need ALack more (a host that
// does not pass its form's size up: the account wizards); never past its
// screen's free room, and with its frame moved back onto the screen, so a
// bottom row of buttons stays whole.
void VtGrowWindow(QWidget *AWindow, const QSize &ALack);

// The first shown, enabled field under AParent whose typed text it cannot
// take (a record picker's typed name, a number or date edit's text), with
// the reason; none when every one can. Forms that are no TModalForm (the
// wizards) ask it before they move on.
QWidget *VtFirstRefusedField(QWidget *AParent, QString *AError);

// Refuses a field's typed text: the dialog's HintError when the field sits
// on one, a free error balloon at the field elsewhere (a grid cell, a page).
void VtRefuseTypedText(QWidget *AField, const QString &AError);
