// The attachment dialog "附件": the files attached to a transaction or an
// account. An attachment is only a reference to a file path; the file itself
// is not copied into the book, which the dialog's notice tells the user.
//
// The list (no header, one row per file: the name with its file-type icon,
// the hidden attachment ID, the path) sits beside a preview of the selected
// file: the picture, the path with "打开这个文件", or "无法预览" for a file
// that is gone. Files open with their default program. The two kinds
// (TTranAttachForm, TAcctAttachForm) route the storage operations.
#pragma once

#include "ModalFrm.h"
#include "VtDB.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class VtGrid;

class TAttachForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TAttachForm(QWidget *parent = nullptr);
    ~TAttachForm() override;

    // The six storage operations, in slot order; empty in the base.
    virtual int AddAttach(int SenderID, const QString &FileName, const QString &FileType, const QString &Comment,
                          bool Encrpted, const QString &EncrptPass);
    virtual bool UpdateAttach(int ID, const QString &FileName, const QString &FileType, const QString &Comment,
                              bool Encrpted, const QString &EncrptPass);
    virtual void DeleteAttach(int ID, int SenderID);
    virtual TVtQueryPtr LoadAttach(int SenderID);
    // Stores the owner and loads the list.
    virtual void InitForm(int SenderID);
    virtual bool HasAttach(int SenderID);

    int SenderID() const { return FSenderID; }
    // The selected list entry from 0 (grid row SelectedRow() + 1).
    int SelectedRow() const { return FSelectedRow; }
    // The preview page shown: 0 picture, 1 document, 2 no preview.
    int PreviewPage() const;
    // The path the preview shows.
    QString PreviewPath() const { return FPreviewPath; }

    // Which preview page a path takes (the file's existence and extension).
    static int PreviewPageOf(const QString &APath);

    // "新增" with a file already chosen.
    void AddFile(const QString &APath);

    // --- components (object names as the design names them)
    VtGrid *Grid = nullptr;
    QPushButton *btnadd = nullptr;
    QPushButton *btndelete = nullptr;
    QPushButton *btnreturn = nullptr;
    QStackedWidget *pcpreview = nullptr;
    QLabel *imgpreview = nullptr;
    QLabel *lbldocpath = nullptr;
    QPushButton *btnopenfile = nullptr;
    QLabel *lblnopreviewpath = nullptr;
    QLabel *lblnopreview = nullptr;
    QLabel *lblnotice = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadList();
    // The first row whose column 1 holds no non-negative integer; a row is
    // appended when there is none.
    int NextFreeRow();
    void PutRow(int ARow, int AID, const QString &APath);
    void Preview(const QString &APath);
    void GridClick(int ARow);
    void AddClick();
    void DeleteClick();
    static void OpenWithDefaultProgram(const QString &APath);

    int FSenderID = 0;
    int FSelectedRow = 0;
    QString FPreviewPath;
};
