// The owner-drawn list of the pickers: four parallel texts a row (the shown
// text, the key, a second text drawn right-aligned, a short text such as the
// pinyin initials), a cache of all rows from which a filtered list is
// rebuilt, and rows that can be disabled (drawn bold and not pickable).
#pragma once

#include <QFont>
#include <QListWidget>
#include <QStringList>
#include <functional>

class TVtListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TVtListBox(QWidget *parent = nullptr);

    const QStringList &Items() const { return FItems; }
    const QStringList &ValueItems() const { return FValueItems; }
    const QStringList &SecondItems() const { return FSecondItems; }
    const QStringList &ShortItems() const { return FShortItems; }
    const QStringList &ItemsCache() const { return FItemsCache; }
    const QStringList &ValueCache() const { return FValueCache; }
    const QStringList &SecondCache() const { return FSecondCache; }
    const QStringList &ShortCache() const { return FShortCache; }
    // Row indexes (as text) that DisableAll and EnableAll act on.
    QStringList DisableItems;

    void AddItems(const QString &AText, const QString &AValue, const QString &ASecond, const QString &AShort);
    void AddCache(const QString &AText, const QString &AValue, const QString &ASecond, const QString &AShort);
    void AddItemsAndCache(const QString &AText, const QString &AValue, const QString &ASecond, const QString &AShort);
    void DeleteItems(int AIndex);
    void DeleteCache(int AIndex);
    void ClearItems();
    void ClearCache();
    void ClearAll();
    // The visible rows rebuilt from the cache, whole, its headings disabled
    // again: a narrowing undone.
    void ShowAllCached();
    // The key or short text of the selected row; empty for none or the
    // first row.
    QString SelectedValue() const;
    QString SelectedShort() const;

    virtual void DisableItem(int AIndex);
    void EnableItem(int AIndex);
    virtual void DisableAll();
    void EnableAll();
    bool IsDisable(int AIndex) const;

    bool DrawSecond() const { return FDrawSecond; }
    void SetDrawSecond(bool AValue) { FDrawSecond = AValue; viewport()->update(); }
    // (row, font): may change the font of a row.
    std::function<void(int, QFont &)> OnSetFontStyle;
    // What an empty list says in its middle; empty for nothing.
    QString EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString &AText);

protected:
    void paintEvent(QPaintEvent *event) override;
    void SetValueItem(int AIndex, const QString &AValue);

private:
    QStringList FItems, FValueItems, FSecondItems, FShortItems;
    QStringList FItemsCache, FValueCache, FSecondCache, FShortCache;
    QString FDisabledMarks;
    QString FEmptyText;
    bool FDrawSecond = false;
};

// The list of a list combo: a disabled row (a heading) gets the key "-999".
class TVtDropList : public TVtListBox
{
    Q_OBJECT

public:
    using TVtListBox::TVtListBox;
    void DisableItem(int AIndex) override;
};
