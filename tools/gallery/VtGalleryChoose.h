// Chooses an item of a page's combo box as the user does: by its caption,
// with the signal the page's handler waits for, so what the page shows
// beside it (a period's dates, the rows) follows from the choice and the
// picture never names a period its rows are not from.
#pragma once

#include <QComboBox>

inline bool VtChooseItem(QComboBox *ACombo, const QString &ACaption)
{
    const int index = ACombo->findText(ACaption);
    if (index < 0)
        return false;
    ACombo->setCurrentIndex(index);
    emit ACombo->activated(index);
    return true;
}
