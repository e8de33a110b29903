// Deleting one account group; its accounts stay and belong to no group.
#pragma once

#include "ConfirmDeleteFrm.h"

class TDelGroupForm : public TConfirmDeleteForm
{
    Q_OBJECT
public:
    explicit TDelGroupForm(QWidget *parent = nullptr);
    // Takes the group; the name shows empty when the list lacks it.
    void InitForm(int AGroupID);

    int FID = 0;

protected:
    bool DeleteItem() override;
};

// True when the group was deleted.
bool ShowDelGroupDlg(int AGroupID, QWidget *AParent = nullptr);
