// The institution picker: a free-text list picker of the financial
// institutions of the reference data (InfoCompany), either the rows of one
// flag ("银行机构", "证券公司", "保险公司", ...) or every row. The list is
// read once, on the first drop-down, with the names' pinyin initials as
// short texts; the text typed or picked is what callers store.
#pragma once

#include "VtListComboBox.h"

#include <QStringList>

// The institution names of that flag (every row for an empty flag), in the
// order the book holds them. Empty with no book open.
QStringList VtInstitutionNames(const QString &AFlag);

class TVtInstitutionCombo : public TVtListComboBox
{
    Q_OBJECT
public:
    explicit TVtInstitutionCombo(QWidget *parent = nullptr, const QString &AFlag = QString());
    QString Flag() const { return FFlag; }
    void SetFlag(const QString &AFlag) { FFlag = AFlag; }
    bool Filled() const { return FFilled; }

private:
    void FillOnce();
    QString FFlag;
    bool FFilled = false;
};
