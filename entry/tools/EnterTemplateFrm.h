// Batch entry with templates: named sets of income and expense rows
// (account, category, amount, payee, note) that a household enters every
// month. The first tab enters the ticked rows of a template in one go, the
// second keeps the templates.
#pragma once

#include "ModalFrm.h"
#include "VtMoney.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TVtGridEditLink;
class TVtListComboBox;
class VtGrid;

class TEnterTemplateForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TEnterTemplateForm(QWidget *parent = nullptr);

    // Opens on the entering tab with the default template loaded.
    void InitForm(int ABook);
    // The template's rows into the grid of one tab, with its total.
    void LoadTemplate(VtGrid *AGrid, const QString &AName);
    // The total of the grid's rows as they stand, by category ID range.
    void ShowTemplateTotal(VtGrid *AGrid);

    // The commands.
    void atsaveenterExecute();
    void ataddtempExecute();
    void atmodtempExecute();
    void atdeltempExecute();
    void atsavetempExecute();
    void atcanceltempExecute();
    void SetDefaultTemplate();
    // Removes the grid's selected row ("删除此行").
    void DeleteGridRow(VtGrid *AGrid);

    // Whether the managing tab is editing a template.
    bool Editing() const { return FEditing; }

    int FBookID = 0;
    int CurrentAdminRow = 0;
    int CurrentEnterRow = 0;

    QTabWidget *pgcmain = nullptr;
    TVtListComboBox *vclentertempname = nullptr;
    QPushButton *atsaveenter = nullptr;
    VtGrid *GridEnter = nullptr;
    QLabel *lblentersum = nullptr;
    // Shown on the entering tab while the book has no template.
    QLabel *lblnotemplate = nullptr;
    TVtListComboBox *vcladmintempname = nullptr;
    QPushButton *ataddtemp = nullptr;
    QPushButton *atmodtemp = nullptr;
    QPushButton *atdeltemp = nullptr;
    QPushButton *atsavetemp = nullptr;
    QPushButton *atcanceltemp = nullptr;
    QCheckBox *cbxdefaulttemp = nullptr;
    VtGrid *GridAdmin = nullptr;
    QLabel *lbladminsum = nullptr;

private:
    VtGrid *NewGrid(QWidget *AParent, const char *AName, bool AEntering);
    void FillNames(TVtListComboBox *ACombo);
    // Empties the data rows and gives the grid back its standard size.
    void ClearGrid(VtGrid *AGrid);
    // Makes the grid hold at least ARows data rows.
    void EnsureRows(VtGrid *AGrid, int ARows);
    // Gives an entering row its tick box while it holds an entry (an
    // account, category or amount) and takes it from an empty one.
    void KeepTickBox(VtGrid *AGrid, int ARow);
    void SetEditState(bool AEditing);
    void SaveTemplateRows(int ATemplateID);
    QLabel *SumLabel(VtGrid *AGrid) const;
    void ShowNoTemplateNotice();

    bool FEditing = false;
};

// Opens the batch entry for the named transaction book (0: none); always
// true.
bool ShowEnterTemplateDlg(int ABook);
