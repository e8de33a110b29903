// 网大账本: logs in by HTTP with the e-mail address and password, asks for
// the right to download with the password again, downloads the start's
// calendar year as a workbook and reads every sheet of it.
//
// The service's address is the setting "Syncora/NetBigServer" (empty by
// default: then nothing is sent). The workbook is saved as "netbig.xls" in a
// temporary folder of the form's own, which goes once it is read.
#pragma once

#include "SyncBaseFrm.h"

namespace syncora {

class TNetBigForm : public TBaseForm
{
    Q_OBJECT
public:
    static QString ServerSettingKey() { return QStringLiteral("Syncora/NetBigServer"); }

    explicit TNetBigForm(QWidget *parent = nullptr);
    ~TNetBigForm() override;

    bool Login() override;
    bool LoginVerify() override;
    bool Down() override;
    bool Parse() override;
    bool WriteXML(const QStringList &ARow) override;

    // The downloaded workbook ('' once it is gone).
    const QString &ExcelFile() const { return FExcelFile; }

    QLabel *Label1 = nullptr;

private:
    void DropDownload();

    QString FExcelFile;
};

} // namespace syncora
