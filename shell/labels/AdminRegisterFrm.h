// The registers (登记簿): named books a transaction can be assigned to
// (TranRecord.BookID; table AcctRegister). "管理登记簿" lists them and adds,
// renames and deletes; "增加登记簿" edits one.
//
// Deleting a register keeps its transactions: they lose the register
// (BookID 0) and its quick-entry links (TypeTranFastLink) go, all three
// statements in one database transaction. Adding does not check the name
// (two registers may share one); renaming refuses a name another register
// has. Only an empty name is refused: blanks are a name.
#pragma once

#include "ModalFrm.h"

class QLineEdit;
class QPushButton;
class TLabelListPanel;

class TAdminRegisterForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAdminRegisterForm(QWidget *parent = nullptr);
    void InitForm() { LoadRegisterList(); }
    // "SELECT * FROM AcctRegister" into the grid: ID (hidden), name, comment.
    void LoadRegisterList();
    // The register ID of the current row, 0 when none.
    int SelectedID() const;
    // True once a register was added, changed or deleted.
    bool Changed() const { return FChanged; }

    void ataddExecute();
    void atupdateExecute();
    // Asks, then deletes the register in one database transaction; an error
    // is rolled back and raised again.
    void atdeleteExecute();

    TLabelListPanel *pnlregister = nullptr;
    QPushButton *btnadd = nullptr;
    QPushButton *btnupdate = nullptr;
    QPushButton *btndelete = nullptr;

private:
    bool FChanged = false;
};

class TAddRegisterForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAddRegisterForm(QWidget *parent = nullptr);
    // asUpdate reads the register's name and comment into the fields.
    void InitForm(TActionState AActionState, int ARegisterID);

    TActionState OppMode = asAdd;
    int RegisterID = 0;

    QLineEdit *edtname = nullptr;
    QLineEdit *edtcomment = nullptr;

protected:
    void OkClicked() override;
};

// The register list; true when a register was added, changed or deleted.
bool ExecuteAdminRegisterForm();
// Adds (asAdd) or changes (asUpdate) a register; true when it closed with OK.
bool ExecuteAddRegisterForm(TActionState AActionState, int ARegisterID);
