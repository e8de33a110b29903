// The tags (TranDetail.TranTag) and places (TranDetail.TranPlace, "商家")
// of the transactions. They have no table of their own: "管理标签与商家"
// lists the texts in use and renames or clears one in every transaction
// detail and every plan that keeps it, each in one database transaction.
// Renaming onto a text in use merges the two. A tag and a place of the same text are independent.
//
// The empty text (details without a tag) is listed but inert: renaming it
// would write the new text into every detail that has none.
#pragma once

#include "ModalFrm.h"
#include "VtTranLabels.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TLabelListPanel;

// What tells a tag from a place: the label, the list statement, the words.
// A rename or clear rewrites every stored copy of the text (VtRenameTranLabel).
struct TTranLabelKind
{
    QString Noun;       // "标签", "商家"
    QString ListSql;    // the texts in use
    TVtTranLabel Label; // tlTag, tlPlace
};
const TTranLabelKind &VtTranTagKind();
const TTranLabelKind &VtTranPlaceKind();

class TAdminTranTagForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAdminTranTagForm(QWidget *parent = nullptr);
    void InitForm();
    void LoadTranTagList();
    void LoadTranPlaceList();
    // True once a text was renamed or cleared.
    bool Changed() const { return FChanged; }

    // The tag tab's and the place tab's 修改 and 删除.
    void atupdateExecute();
    void atdeleteExecute();
    void atupdateplaceExecute();
    void atdeleteplaceExecute();

    QTabWidget *pctmain = nullptr;
    TLabelListPanel *pnltag = nullptr;
    TLabelListPanel *pnlplace = nullptr;

private:
    void Rename(TLabelListPanel *APanel, const TTranLabelKind &AKind);
    void Clear(TLabelListPanel *APanel, const TTranLabelKind &AKind);
    static void Load(TLabelListPanel *APanel, const TTranLabelKind &AKind);
    bool FChanged = false;
};

// "修改标签" and "修改商家": one name field; 确定 renames the old text in
// every transaction detail.
class TAddTranLabelForm : public TModalForm
{
    Q_OBJECT
public:
    TAddTranLabelForm(const TTranLabelKind &AKind, QWidget *parent = nullptr);
    // Keeps the old text and shows it in the name field.
    void InitForm(TActionState AActionState, const QString &AOldText);

    TActionState OppMode = asUpdate;
    QLineEdit *edtname = nullptr;

protected:
    void OkClicked() override;
    QString FOldText;

private:
    const TTranLabelKind &FKind;
};

class TAddTranTagForm : public TAddTranLabelForm
{
    Q_OBJECT
public:
    explicit TAddTranTagForm(QWidget *parent = nullptr) : TAddTranLabelForm(VtTranTagKind(), parent) {}
    QString TranTag() const { return FOldText; }
};

class TAddTranPlaceForm : public TAddTranLabelForm
{
    Q_OBJECT
public:
    explicit TAddTranPlaceForm(QWidget *parent = nullptr) : TAddTranLabelForm(VtTranPlaceKind(), parent) {}
    QString TranPlace() const { return FOldText; }
};

// The tag and place lists; true when something was renamed or cleared.
bool ExecuteAdminTranTagForm();
// Renames a tag or a place; true when it closed with OK.
bool ExecuteAddTranTagForm(TActionState AActionState, const QString &ATag);
bool ExecuteAddTranPlaceForm(TActionState AActionState, const QString &APlace);
