// A plain list picker: an edit with a button whose list is a top-most
// window of its own that the form fills in BeforeDropDown. It has no find
// box: a typed text is matched against the rows when the focus leaves
// (whole text, ignoring case: short texts first, then the shown texts, then
// the second texts). Its key for "none" is "-1"; headings carry "-999".
//
// TVtTBXComboBox is a QComboBox with a parallel list of second texts.
#pragma once

#include "VtListBox.h"
#include "VtTBXControlsEdit.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

class TVtCollection;

// The list of a TVtListComboBox: a frameless top-most window drawing second
// texts; a disabled row gets the key "-999".
class TVtLcListBox : public TVtListBox
{
    Q_OBJECT

public:
    explicit TVtLcListBox(QWidget *owner);
    void DisableItem(int AIndex) override;
    bool MouseInside() const { return FMouseInside; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool FMouseInside = false;
};

// The row of a list whose short, shown or second text equals text (trimmed,
// ignoring case), in that order of preference; -1 when none.
int VtLcFindRow(const TVtListBox &AList, const QString &AText);

class TVtListComboBox : public TVtComboEdit
{
    Q_OBJECT

public:
    explicit TVtListComboBox(QWidget *parent = nullptr);
    ~TVtListComboBox() override;

    // "-1" for none: a negative or non-numeric key, or a text typed over the
    // pick.
    virtual QString Value() const;
    void SetValue(const QString &AValue) { FValue = AValue; }
    int IntValue() const;
    QString VerifyText() const { return FVerifyText; }
    void SetVerifyText(const QString &AValue) { FVerifyText = AValue; }
    // When false, a typed text must match a row when the focus leaves.
    bool DirectInput() const { return FMatchFree; }
    void SetDirectInput(bool AValue) { FMatchFree = AValue; }
    int ListBoxHeight() const { return FListBoxHeight; }
    void SetListBoxHeight(int AValue) { FListBoxHeight = AValue; }
    int MinListBoxWidth() const { return FMinListBoxWidth; }
    void SetMinListBoxWidth(int AValue) { FMinListBoxWidth = AValue; }
    int Version() const { return FVersion; }
    void SetVersion(int AValue) { FVersion = AValue; }
    TVtLcListBox *ListBox() const { return FListBox; }
    bool DropDowned() const { return FDropDowned; }

    void AssignValue(const QString &AValue, const QString &AText);
    void AssignValue(int AValue, const QString &AText) { AssignValue(QString::number(AValue), AText); }
    void ClearValue();
    virtual void AssignObject(TVtCollection *AObjeList, int AObjeID);

    // Opens the list, or closes it when it is open.
    virtual void DropDown();
    virtual void CloseUp();
    // Picks the list's current row as a mouse release on it does.
    void PickCurrentRow();
    // Without direct input or a new-text handler, a typed text must be a
    // row's whole short, shown or second text; anything else is refused.
    QString CommitTypedText() override;

    // (key, accepted): veto of a pick.
    std::function<void(int, bool &)> OnAcceptSelect;
    // (text, verify text, value): a typed text matches no row; the handler
    // sets all three.
    std::function<void(QString &, QString &, QString &)> OnNewText;

signals:
    void Select(int value);
    void Beforeselect(int value);
    void BeforeDropDown();
    void AfterDataChanged();

protected:
    void ButtonPressed() override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MatchTypedText();
    // The row a typed text names (an enabled row with a key), else -1.
    int TypedRow();

    TVtLcListBox *FListBox;
    QString FValue = QStringLiteral("-1");
    QString FVerifyText;
    bool FMatchFree = false;
    int FListBoxHeight = 240;
    int FMinListBoxWidth = 216;
    int FVersion = -1;
    bool FDropDowned = false;
};

// A fixed drop-down list of choices with a second text for each.
class TVtTBXComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TVtTBXComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}
    QStringList SecondItems;
};
