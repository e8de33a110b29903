// "固定收支快捷方式定制": the home page's fixed income and expense shortcuts
// (InexFixFastLink) and their categories (InexFixFastItem). DataChanged tells
// the caller to reload the shortcut panel.
#pragma once

#include "ModalFrm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class VtGrid;

class THomeFixOptionForm : public TModalForm
{
    Q_OBJECT

public:
    explicit THomeFixOptionForm(QWidget *parent = nullptr);

    void LoadList();
    // The shortcut of a list row into the editor.
    void LoadLink(int ALinkID);
    void AddClick();
    void SaveClick();
    void DeleteClick();
    void CancelClick();
    // Rebuilds the "增加类别" menu: the income and expense categories not yet
    // chosen, children indented.
    void BuildCategoryMenu();
    // Shows a picture file and keeps its path for saving.
    void SetImgFile(const QString &AFile);

    int FLinkID = 0;
    int FSelectedRow = 0;
    TActionState FAction = asAdd;
    bool DataChanged = false;

    VtGrid *GridList = nullptr;
    QLineEdit *vcllinkname = nullptr;
    QLabel *vclimage = nullptr;
    QLabel *lblimgfile = nullptr;
    QListWidget *vclinexlist = nullptr;
    QToolButton *btnaddcategory = nullptr;
    QMenu *pmncategory = nullptr;
    QPushButton *btndelcategory = nullptr, *btnchange = nullptr;
    QPushButton *btnadd = nullptr, *btnsave = nullptr, *btndelete = nullptr, *btncancel = nullptr,
                *btnhelp = nullptr, *btnclose = nullptr;

private:
    void Add();
    void Modify();
    void ChangeImage();
    void AppendRow(int AID, const QString &AName, const QString &AImgFile);
    void WriteItems(int ALinkID);
    // The picture path being edited (the label shows it shortened).
    QString FImgFile;
    bool NameTaken(const QString &ASql, const QVariantList &AParams);
};

bool ShowHomeFixOptionDlg();
