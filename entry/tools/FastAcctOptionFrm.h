// The accounts offered for quick access, per page (0 for the home page).
#pragma once

#include "FastLinkOptionFrm.h"

class TFastAcctOptionForm : public TFastLinkOptionForm
{
    Q_OBJECT
public:
    explicit TFastAcctOptionForm(QWidget *parent = nullptr);

protected:
    TLinkSql LinkSql() const override;
};

// Chooses the quick-access accounts of a page; true when saved.
bool ShowFastAcctOptionDlg(int APageID);
