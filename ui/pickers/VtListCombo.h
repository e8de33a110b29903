// The list picker that the record pickers build on: an edit whose pick is
// an integer key held as text, with a drop-down list and, under the list,
// a "新建" button and a find box that takes the focus while the list is open.
//
// Value reads "0" as soon as the edit text differs from the text shown when
// the key was picked (VerifyText), although the key is kept; restoring the
// text brings it back.
#pragma once

#include "VtBaseCombo.h"
#include "VtListBox.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>

class TVtCollection;

enum class TSelectMode { smSingleClick, smDblClick };

// The name of a record ID in a collection; false when there is none or the
// lookup raises.
bool VtObjectName(TVtCollection *AObjeList, int AObjeID, QString &AName);

// The average width of a letter and the text height of a font.
QSize GetAveCharSize(const QFontMetrics &AMetrics);

class TVtListCombo : public TVtBaseComboBox
{
    Q_OBJECT

public:
    explicit TVtListCombo(QWidget *parent = nullptr);
    ~TVtListCombo() override;

    QString Value() const;
    void SetValue(const QString &AValue) { FValue = AValue; }
    int IntValue() const;
    QString VerifyText() const { return FVerifyText; }
    void SetVerifyText(const QString &AValue) { FVerifyText = AValue; }
    bool ValueMode() const { return FValueMode; }
    void SetValueMode(bool AValue) { FValueMode = AValue; }
    bool DirectInput() const { return FDirectInput; }
    void SetDirectInput(bool AValue) { FDirectInput = AValue; }
    TSelectMode SelectMode() const { return FSelectMode; }
    void SetSelectMode(TSelectMode AValue) { FSelectMode = AValue; }
    bool ShowNewButton() const { return FShowNewButton; }
    void SetShowNewButton(bool AValue) { FShowNewButton = AValue; }
    bool ShowFindEdit() const { return FShowFindEdit; }
    void SetShowFindEdit(bool AValue) { FShowFindEdit = AValue; }
    QString FindTextHint() const { return FFindTextHint; }
    void SetFindTextHint(const QString &AValue) { FFindTextHint = AValue; }

    // The list's context menu.
    QMenu *ListPopupMenu() const { return FListPopupMenu; }
    void SetListPopupMenu(QMenu *AMenu);

    void AssignValue(int AValue, const QString &AText);
    void AssignValue(const QString &AValue, const QString &AText);
    void ClearValue();
    virtual void AssignObject(TVtCollection *AObjeList, int AObjeID);

    virtual void DropDown();
    // Closes the list as a cancel.
    virtual void CloseUp() { CloseList(true); }
    void CloseList(bool Cancel);
    bool Dropped() const { return FDropped; }
    TVtDropList *DropList() const { return FDropList; }
    QLineEdit *FindEdit() const { return FFindEdit; }
    QPushButton *NewButton() const { return FNewButton; }
    // The text "新建" offers to add (typed into the find box and matching
    // nothing); empty when it offers nothing.
    QString OfferedName() const { return FOfferedName; }
    QLabel *FindLabel() const { return FFindLabel; }

    // (row, font): the font of a list row.
    std::function<void(int, QFont &)> OnSetListItemFont;
    // (value, accepted): veto of a pick.
    std::function<void(int, bool &)> OnAcceptSelect;
    // (added text, added verify text, added value): a typed text matches
    // nothing; the handler sets the last two.
    std::function<void(const QString &, QString &, QString &)> OnNewText;

signals:
    void Select(int value);
    void BeforeDropDown();
    void AfterDataChanged();

protected:
    // The find box's hint and placeholder are taken once, when the drop-down
    // window is built: pickers pass theirs here.
    TVtListCombo(QWidget *parent, const QString &AFindTextHint);
    virtual void FillData() {}
    // Takes a row's key and text as the pick, as a pick from the list does
    // (OnAcceptSelect may veto it, Select follows); false when vetoed.
    bool PickValue(const QString &AValue, const QString &AText);
    virtual void ListItemFont(int AIndex, QFont &AFont);
    virtual void FindEditKeyUp(QKeyEvent *event);
    virtual void NewButtonClick() {}
    // Before a typed text that is no pick becomes a new record (OnNewText):
    // whether it names a listed record (now the pick) or several (left to
    // be refused), so that it is not added.
    virtual bool TypedTextNamesRecord() { return false; }
    // The find box's text narrows the list to nothing: "新建" offers to add
    // it (the empty list says so; Enter in the find box presses "新建",
    // Down steps to it); an empty text takes the offer back.
    void OfferNewRecord(const QString &ATyped);
    void DropButtonDown() override;
    void BuildDropForm(TDropTreeForm *AForm) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PickRow();

    TVtDropList *FDropList = nullptr;
    QWidget *FBottom = nullptr;
    QPushButton *FNewButton = nullptr;
    QLabel *FFindLabel = nullptr;
    QLineEdit *FFindEdit = nullptr;
    QString FValue = QStringLiteral("0");
    QString FVerifyText;
    QString FTextBefore;
    bool FValueMode = true;
    bool FDirectInput = true;
    TSelectMode FSelectMode = TSelectMode::smSingleClick;
    bool FShowNewButton = true;
    bool FShowFindEdit = true;
    QString FFindTextHint;
    bool FDropped = false;
    bool FClosing = false;
    QPointer<QMenu> FListPopupMenu;
    QString FOfferedName;
};
