// A check list whose rows carry two more texts each: SecondItems and
// ParamItem run parallel to the rows (a record ID and one more value, for
// example). The forms fill and read them row by row alongside the rows.
#pragma once

#include <QListWidget>
#include <QStringList>

class TVtCheckListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TVtCheckListBox(QWidget *parent = nullptr);

    // Appends an unchecked row; returns its index.
    int AddItem(const QString &AText);
    QString Items(int AIndex) const;
    bool Checked(int AIndex) const;
    void SetChecked(int AIndex, bool AValue);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int AValue) { setCurrentRow(AValue); }

    QStringList &SecondItems() { return FSecondItems; }
    const QStringList &SecondItems() const { return FSecondItems; }
    QStringList &ParamItem() { return FParamItem; }
    const QStringList &ParamItem() const { return FParamItem; }

signals:
    void ClickCheck(int AIndex, bool AChecked);

private:
    QStringList FSecondItems;
    QStringList FParamItem;
};
