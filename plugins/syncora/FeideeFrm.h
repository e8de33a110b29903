// 随手记: logs in with the e-mail address and password, downloads the
// export of all records as a workbook and reads it into detail records.
//
// The service's address is the setting "Syncora/FeideeServer" (empty by
// default: then nothing is sent). The export is saved as "feidee.xls" in a
// temporary folder of the form's own (0700), which goes once it is read.
#pragma once

#include "SyncBaseFrm.h"

#include <QStringList>

#include <memory>

namespace syncora {

class TFeideeSheet;

class TFeideeForm : public TBaseForm
{
    Q_OBJECT
public:
    static QString ServerSettingKey() { return QStringLiteral("Syncora/FeideeServer"); }

    explicit TFeideeForm(QWidget *parent = nullptr);
    ~TFeideeForm() override;

    bool Login() override;
    bool LoginVerify() override;
    bool Down() override;
    bool Parse() override;
    void NewXML() override;
    bool WriteXML(const QStringList &ARow) override;

    bool WriteInExXML(const QStringList &ARow);
    bool WriteAdjustXML(const QStringList &ARow);
    bool WriteTransferXML(const QStringList &ARow);

    // The account kinds of the last Parse ("name=code", sorted).
    const QStringList &AcctList() const { return FAcctList; }
    // The downloaded workbook ('' once it is gone).
    const QString &ExcelFile() const { return FExcelFile; }

    QLabel *Label1 = nullptr;

private:
    // The sheet reader of the run; made on first use with the document.
    TFeideeSheet &Sheet();
    void DropDownload();

    QString FExcelFile;
    QStringList FAcctList;
    std::unique_ptr<TFeideeSheet> FSheet;
};

} // namespace syncora
