// The transaction types offered for quick entry, per register (0 for the
// whole book).
#pragma once

#include "FastLinkOptionFrm.h"

class TFastEnterOptionForm : public TFastLinkOptionForm
{
    Q_OBJECT
public:
    explicit TFastEnterOptionForm(QWidget *parent = nullptr);

protected:
    TLinkSql LinkSql() const override;
};

// Chooses the quick-entry types of a register; true when saved.
bool ShowFastEnterOptionDlg(int ABookID);
