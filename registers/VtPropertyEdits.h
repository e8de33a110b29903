// Account properties edited in place: a control shows a stored value and,
// when the user leaves it with a different value, a Yes/No question decides
// whether the value is written (and what follows a write) or the stored
// value comes back. Several controls may share one property (a number and
// its unit): moving between them asks nothing, leaving the group asks once.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

// Shows a text in a combo: typed into an editable one; a combo that takes
// only a pick from its list gets the text as a row of its own when the list
// lacks it (a stored value always shows).
void VtSetComboText(QComboBox *ACombo, const QString &AText);

struct TVtPropertyEdit
{
    QWidget *Control = nullptr;
    QString Question;
    // The text the control shows for the stored value.
    std::function<QString()> Stored;
    // The control's value as the stored value would show it.
    std::function<QString()> Current;
    // Writes the control's value through the account item's setter.
    std::function<void()> Write;
    std::function<void()> After;
    // Shows the stored value again after No; without it a line edit or an
    // editable combo gets the Stored text back.
    std::function<void()> Restore;
    // The other controls of the same property.
    QList<QWidget *> Partners;
    // Why the control's text cannot be stored ('' when it can): such a text
    // is refused with that message and the stored value comes back, without
    // a question.
    std::function<QString()> Refusal;
};

class TVtPropertyEdits : public QObject
{
    Q_OBJECT

public:
    // AActive says whether there is an account to edit; nothing asks
    // without one.
    TVtPropertyEdits(QObject *AParent, std::function<bool()> AActive);

    // Binds a control; its focus-out asks.
    void Add(const TVtPropertyEdit &AEdit);
    // Runs the property edit of that control as its focus-out does.
    void Check(QWidget *AControl);
    // A question is on screen: the focus-out its box causes does not ask
    // again.
    bool Asking() const { return FAsking; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QList<TVtPropertyEdit> FEdits;
    std::function<bool()> FActive;
    bool FAsking = false;
};
