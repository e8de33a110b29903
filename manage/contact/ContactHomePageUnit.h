// The family members' page: every contact of the type "家庭成员" that has a
// card, with the date of the newest transaction that names the member as
// payee ("最近收支日期", blank when none).
//
// Columns: 0 contact ID (hidden, the row key), 1 name, 2 birthday as stored,
// 3 newest transaction date, 4 hidden mark, 5 comment.
#pragma once

#include "ContactPageUnit.h"

class TContactHomePage : public TContactPage
{
    Q_OBJECT

public:
    enum Col : int { colID, colName, colBirthday, colLastDate, colHidden, colComment, colCount };

    explicit TContactHomePage(QWidget *parent = nullptr);

protected:
    void LoadData() override;
    bool BelongsHere(const TContactItem &AItem) const override;
    void WriteContactRow(int ARow, const TContactItem &AItem) override;
};
