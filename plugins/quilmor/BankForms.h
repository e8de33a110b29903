// Quilmor's bank forms that read a detail file the bank's web banking
// exports, and the table that names them by bank. 中国农业银行 reads an
// .xls workbook; 中国工商银行 ("^" fields), 交通银行 (comma fields) and
// 中国银行 (tab fields) read text files. 中国农业银行's form also serves
// any bank name without a form of its own. 中国建设银行's form, which also
// captures the bank's web banking, is in CcbFrm.h and named here too.
#pragma once

#include "QuilmorBaseFrm.h"

namespace quilmor {

class TAbcForm : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAbcForm(QWidget *owner);
    // The first worksheet's rows from 4 to the first empty column A;
    // "不能打开Excel文件，请重新下载" for a file that is no workbook.
    bool ParseExcel() override;
    bool WriteXML(const QStringList &ARow) override;
};

// The three text files: read and decoded whole, split into record lines by
// the bank's rule.
class TBankTextForm : public TBaseForm
{
    Q_OBJECT
public:
    bool ParseExcel() override;
    // Filter and dispatch of one record line; true when written.
    bool WriteLocalXML(const QStringList &ARow);

protected:
    using TLineParser = bool (*)(const QStringList &, const TBankRowSink &);
    TBankTextForm(QWidget *owner, const TBankFormTexts &texts, const TBankRules &rules, TLineParser parser);

private:
    const TBankRules &FRules;
    TLineParser FParser;
};

class TIcbcForm : public TBankTextForm
{
    Q_OBJECT
public:
    explicit TIcbcForm(QWidget *owner);
};

class TBankCommForm : public TBankTextForm
{
    Q_OBJECT
public:
    explicit TBankCommForm(QWidget *owner);
};

class TBocForm : public TBankTextForm
{
    Q_OBJECT
public:
    explicit TBocForm(QWidget *owner);
};

} // namespace quilmor

// Fills Quilmor's vendor table with its bank forms.
void VtRegisterQuilmorForms();
