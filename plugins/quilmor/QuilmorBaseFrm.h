// The base of Quilmor's bank forms, the pages inside its sync dialog: the
// status line, the range of the records, and for every bank the file box,
// the import button and the step sequence that reads the bank's detail file
// into a detail document and hands it to the dialog.
//
// Import button: an empty file box is refused first ("请选择要导入的数据文件！",
// before the dates are looked at); then VerifyInput; FindFile; NewXML and
// ParseExcel; SaveXML and ReturnToMain. Each step shows its status, and a
// failed one shows FErrorMsg and leaves the form as it was, so the user may
// correct the input and press again (a fresh document each time). The
// button is disabled while a run goes.
#pragma once

#include "VtBankRecord.h"
#include "VtDetailFormKit.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TVtComboEdit;
class TVtDateEdit;

namespace quilmor {

// What a bank form shows before any work: its caption, first status text,
// the file box's label and the file dialog's filter.
struct TBankFormTexts
{
    QString Caption;
    QString Status;
    QString FileLabel;
    QString FileFilter;
};

class TBaseForm : public QWidget, public TDetailFormKit
{
    Q_OBJECT
public:
    explicit TBaseForm(QWidget *owner);
    ~TBaseForm() override;

    // The virtual operations, in their order.
    // The two pickers into the range; a start after the end (calendar days)
    // shows "请正确选择日期！" and gives false.
    virtual bool VerifyInput();
    virtual bool Login();
    // FInFile := the file box's text; "要导入的文件不存在" when there is no
    // such file.
    virtual bool FindFile();
    virtual bool ParseHtml();
    virtual bool ParseExcel();
    void NewXML() override;
    void SaveXML() override;
    virtual bool WriteXML(const QStringList &ARow);

    // A result completed outside the import button: SaveXML, the status
    // "状态：已完成明细下载。", ReturnToMain.
    void FinishDetail();
    // The import button's sequence.
    void btnimportClick();
    // The file box's button: the file dialog with the bank's filter; a
    // chosen file goes into the box.
    void FileButtonClick();

    void SetStatus(const QString &text);

    const QString &AcctName() const { return FAcctName; }
    const QString &InFile() const { return FInFile; }

    // --- controls
    QFrame *pnlbasetop = nullptr;
    QLabel *lblstatushint = nullptr;
    QGroupBox *gbxdate = nullptr;
    QLabel *lbldatefrom = nullptr;
    TVtDateEdit *dtpdatefrom = nullptr;
    QLabel *lbldateto = nullptr;
    TVtDateEdit *dtpdateto = nullptr;
    // The file box button's normal and highlighted image.
    QList<QPixmap> ImageList1;
    // Every bank form's file group.
    QGroupBox *GroupBox1 = nullptr;
    QLabel *lblfilename = nullptr;
    TVtComboEdit *vclfilename = nullptr;
    QPushButton *btnimport = nullptr;

protected:
    // The bank form's part of its creation: caption, first status, the file
    // group with its label, and the filter.
    void CreateBankControls(const TBankFormTexts &texts);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // ParseExcel's frame: the bank's record writer over the fresh document
    // for the length of the parse; any error of the parse gives false with
    // "解析数据时发生错误：" and its message.
    bool RunBankParse(const TBankRules &rules, const std::function<bool()> &parse);
    // One row through the bank record rules (inside RunBankParse).
    bool WriteBankRow(const QStringList &row);

    QString FAcctName;
    QString FInFile;
    QString FFileFilter;

private:
    void FormCreate();
    bool FRunning = false;
    std::unique_ptr<TBankRecordWriter> FRecords;
};

} // namespace quilmor
