// The list of the label management dialogs (registers, tags, places): a grid
// of the labels in use with a column of row buttons beside it. The keys are
// those of the list pages: Enter and a double click change the current row,
// Delete deletes it. Rows start at 1 (row 0 is the header); a grid without
// rows shows what to do instead.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QPushButton;
class TModalForm;
class QVBoxLayout;
class TVtQuery;
class VtGrid;

class TLabelListPanel : public QWidget
{
    Q_OBJECT
public:
    TLabelListPanel(QWidget *parent, const QString &AGridName, const QStringList &AHeaders,
                    const QString &AEmptyText);

    // A button of the column, in the order added (the Tab order too). A row
    // button is enabled only while a row with a key (column 0) is current.
    QPushButton *AddRowButton(const QString &AName, const QString &ACaption, std::function<void()> ARun,
                              bool ARowButton = true);
    // "修改" (btnupdate + ASuffix) and "删除" (btndelete + ASuffix); Enter
    // and a double click run AUpdate, Delete runs ADelete, on a data row.
    void AddChangeButtons(const QString &ASuffix, std::function<void()> AUpdate, std::function<void()> ADelete);
    // Replaces the rows with the query's first columns, one row per record.
    void LoadRows(TVtQuery &AQuery);
    // The current data row whose key (column 0) is not empty, 0 when none.
    int SelectedRow() const;
    QString Cell(int ACol, int ARow) const;

    VtGrid *Grid = nullptr;

private:
    void BindRowKeys(std::function<void()> AUpdate, std::function<void()> ADelete);
    void UpdateButtons();
    QVBoxLayout *FButtons = nullptr;
    QList<QPushButton *> FRowButtons;
};

// The list dialogs' bottom bar: "关闭" (btnclose, the default) alone.
void VtAddCloseBar(TModalForm &AForm);
// The edit dialogs' 取消 answers "no" (mrNo); Escape and the close box
// still cancel.
void VtCancelAnswersNo(TModalForm &AForm);
