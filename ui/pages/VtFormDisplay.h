// The page host of the main window and its bookkeeping.
//
// TVtFormList is a table of pages (tag, class name, module name, title,
// comment); one instance is the page table, another mirrors the history.
// TVtFormDisplay is a panel that hosts forms as child widgets: either one
// stand-alone form, or a list of forms of which one is active.
// TVtPageDisplay is the host of the main window: every navigation of the
// program ends in its AddFormEx, which creates a NEW page object of the class
// the page table names (also when the same page is shown already) and keeps a
// back/forward history of at most KeepCount pages. Pages that are not active
// stay alive, hidden, with their state; back and forward re-activate them.
#pragma once

#include "VtClassRegistry.h"
#include "VtUtils.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QScrollBar;

// ---------------------------------------------------------------------------
// Page table

class TVtFormList
{
public:
    // Appends a row; returns its index.
    int AddForm(int Tag, const QString &FuncName, const QString &DllName, const QString &Title,
                const QString &Comment);
    // Deletes row Index; false for an index out of range.
    bool RemoveForm(int Index);
    // The first row of that tag: fills the four texts and returns the row;
    // -1 with the texts unchanged when there is none.
    int FindForm(int Tag, QString &FuncName, QString &DllName, QString &Title, QString &Comment) const;
    // The first row of that module name (case-insensitive), or -1.
    int FindDll(const QString &DllName) const;
    // Column 0 tag text, 1 class name, 2 module name, 3 title; empty for any
    // other column or a row out of range.
    QString FormList(int Row, int Col) const;
    int Count() const { return int(FTagList.size()); }
    void Clear();

private:
    QStringList FTagList;
    QStringList FFuncNameList;
    QStringList FDllNameList;
    QStringList FTitleList;
    QStringList FCommentList;
};

// The module name of every page of this program: all pages live in the
// program's own libraries and register at start-up.
inline QString VtPageModuleNone()
{
    return QStringLiteral("NONE");
}

// Fills the page table with the program's pages (the main window does this
// once while it is created).
void VtFillPageTable(TVtFormList &list);

// ---------------------------------------------------------------------------
// Hosting panel

enum TVTFormDisplayPosition : int {
    fdpTopLeft,
    fdpTopCenter,
    fdpTopRight,
    fdpCenterLeft,
    fdpCenter,
    fdpCenterRight,
    fdpBottomLeft,
    fdpBottomCenter,
    fdpBottomRight,
    fdpClient
};

// Runs before a hosted form becomes active; setting cancel keeps the old one.
using TVTFormDisplayChangeEvent = std::function<void(QObject *Sender, QWidget *NewForm, bool &Cancel)>;
// Runs when a form has been added, before it is activated.
using TVTFormDisplayAfterAddFormEvent = std::function<void(QObject *Sender, QWidget *NewForm)>;
using TVtNotifyEvent = std::function<void(QObject *Sender)>;

// Where a form that does not fill the panel goes: rows top/centre/bottom and
// columns left/centre/right of the host rectangle (integer halves truncate,
// so a form larger than the host gets a negative offset).
QRect CalcFormBounds(TVTFormDisplayPosition position, const QSize &form, const QRect &host);

class TVtFormDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit TVtFormDisplay(QWidget *parent = nullptr);
    ~TVtFormDisplay() override;

    // --- list mode
    // Adds a form (the panel becomes its parent); activates it when Display.
    int AddForm(QWidget *aValue, bool Display);
    // Creates a form of the class with the panel as owner, then AddForm.
    int AddFormClass(const TVtFormClass &aValue, bool Display);
    // Hides aValue only if it is the active form.
    void HideForm(QWidget *aValue);
    void MoveForm(QWidget *aValue, int NewIndex);
    void RemoveForm(QWidget *aValue, bool FreeForm);
    void DeleteForm(int index, bool FreeForm);
    // The nearest living form after (GoForward) or before CurForm that is
    // not gone (FormGone); null when CurForm is null, not hosted or at that
    // end.
    QWidget *FindNextForm(QWidget *CurForm, bool GoForward) const;
    // Back (false) and forward (true); nothing when there is no such form.
    void SelectNextForm(bool GoForward);

    QWidget *Forms(int index) const;
    int FormIndex(QWidget *form) const;
    int FormCount() const { return int(FList.size()); }
    int ActiveFormIndex() const { return FActiveIndex; }
    void SetActiveFormIndex(int value);
    QWidget *ActiveForm() const;
    void SetActiveForm(QWidget *value);

    TVTFormDisplayPosition Position() const { return FPosition; }
    void SetPosition(TVTFormDisplayPosition value);

    // --- stand-alone mode
    // Shows aForm alone, filling the panel; raises for null, false when it is
    // shown already. The previous stand-alone form is freed.
    bool Execute(QWidget *aForm);
    // Creates a form of the class owned by the panel and executes it.
    QWidget *ExecuteEnh(const TVtFormClass &aForm);
    // Takes the stand-alone form out without freeing it.
    void Hide();
    // Frees the stand-alone form.
    void UnLoad();
    QWidget *Form() const { return FForm; }
    void SetForm(QWidget *value) { Execute(value); }
    QString FormName() const { return FFormName; }
    // A blank name unloads the stand-alone form; another name executes the
    // first top-level window of that object name.
    void SetFormName(const QString &value);

    // The muted line shown while no form is shown (empty: nothing).
    QString EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString &value);

    TVTFormDisplayChangeEvent OnChanging;
    TVtNotifyEvent OnChange;
    TVTFormDisplayAfterAddFormEvent AfterAddForm;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // Places the active form: filling the panel (fdpClient), or at its own
    // size where Position says. A form whose least size (its layout's) is
    // larger than the panel keeps that size, and the panel's scroll bars
    // show the rest: the safety net of a page that would else squeeze.
    void AlignActiveForm();
    // Frees a form; the active one (a caller may be running inside it) only
    // once control is back in the event loop.
    void FreeHostedForm(QWidget *form);
    // A hosted form whose subject no longer exists, which back and forward
    // pass over; none in the base.
    virtual bool FormGone(QWidget *AForm) const;

private:
    // The panel's room beside the scroll bars that show.
    QSize FormRoom() const;
    // Scrolls a control of the active form that took the focus into sight.
    void ShowFocused(QWidget *AWidget);

    QScrollBar *FAcross = nullptr;
    QScrollBar *FDown = nullptr;
    bool FAligning = false;
    QPointer<QWidget> FForm;
    QString FFormName;
    QString FEmptyText;
    QList<QPointer<QWidget>> FList;
    int FActiveIndex = -1;
    TVTFormDisplayPosition FPosition = fdpClient;
    bool FDestroying = false;
};

// ---------------------------------------------------------------------------
// Page host of the main window

class TVtPageDisplay : public TVtFormDisplay
{
    Q_OBJECT
public:
    explicit TVtPageDisplay(QWidget *parent = nullptr);

    // Navigates to the page of AFormTag: creates a new page of the class the
    // page table names and makes it active. A page whose class cannot be
    // found leaves the history as it was, tells the user "此功能尚未完成"
    // (the class name goes to the log only), and gives false.
    bool AddFormEx(int AFormTag, int ABusinessTag, const QString &AParamTag, const QString &ALongParam);

    TVtFormList &ALLFormList() { return FALLFormList; }
    const TVtFormList &UseFormList() const { return FUseFormList; }
    int KeepCount() const { return FKeepCount; }
    void SetKeepCount(int value) { FKeepCount = value; }

    int AddedPageTag() const { return FAddedPageTag; }
    int AddedBusinessTag() const { return FAddedBusinessTag; }
    QString AddedParamTag() const { return FAddedParamTag; }
    QString AddedLongParam() const { return FAddedLongParam; }

protected:
    // Frees hosted page Index and its history row.
    void DeletePage(int Index);
    // A page whose subject is gone (TCommPage::SubjectGone: the account of
    // a register deleted since) is never shown again.
    bool FormGone(QWidget *AForm) const override;

private:
    TVtFormList FALLFormList;
    TVtFormList FUseFormList;
    int FKeepCount = 15;
    int FAddedPageTag = 0;
    int FAddedBusinessTag = 0;
    QString FAddedParamTag;
    QString FAddedLongParam;
};
