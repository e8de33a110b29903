// The edit dialog of the financial-information pages: adds, updates or
// deletes one row of a reference table through the page's row object, in a
// database transaction, and puts the result straight into the page's grid
// (by column name, see VtFinanceColumns), so the page never reloads.
//
// A member dialog declares its fields with the Add...Field helpers, each
// bound to a member of its row class: the base resets, shows and reads them
// (InitVcl, ObjectToVcl, VclToObject). "确认并新增" (add only) keeps the
// dialog open for the next record; a delete shows the record read-only.
#pragma once

#include "ModalFrm.h"
#include "VtMoney.h"
#include "VtDateValue.h"

#include <QList>
#include <QStringList>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TFinanceInfoBase;
class TVtCalcEdit;
class TVtDateEdit;
class TVtInstitutionCombo;
class VtGrid;

class TCommFinanceDialogForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TCommFinanceDialogForm(QWidget *parent = nullptr);
    ~TCommFinanceDialogForm() override;

    void InitForm(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);

    // Virtual operations, in slot order.
    virtual void InitVcl();
    virtual void ObjectToVcl();
    virtual void VclToObject();
    // Writes the record into the grid: removes its row after a delete, else
    // fills row FSenderRow (an add takes the first row without an ID, or a
    // new last row).
    virtual void ObjectToGrid();
    virtual bool Add();
    virtual bool Modify();
    virtual bool Delete();
    // Empties the row object for the next record of "确认并新增"; a dialog
    // whose table the page narrows (an institution kind) keeps that part,
    // so every record made in one run lands on the page it was made on.
    virtual void ClearForNextRecord();

    // "确认": the action in one transaction; true when written (the dialog
    // then closes). A database error rolls back and raises with this unit's
    // lines.
    bool Confirm();
    // "确认并新增": adds in one transaction and starts the next record.
    bool ConfirmAndAdd();

    TActionState ActionState() const { return FActionState; }
    int SenderRow() const { return FSenderRow; }

    // --- components (object names as the design names them)
    QWidget *pnlmain = nullptr;
    QLabel *lblitemname = nullptr;
    QLineEdit *vclitemname = nullptr;
    QPushButton *vclconfirm = nullptr;
    QPushButton *vclcontinueadd = nullptr;
    QPushButton *vclcancel = nullptr;

protected:
    void OkClicked() override;
    // A name the dialog shows but never changes (a rate's item, a fee's
    // kind of security): relabelled, read-only and out of the Tab order, so
    // the dialog opens on the first field to type into.
    void SetItemNameReadOnly(const QString &ALabel);

    // A field bound to a member of the row class Obj.
    template <class Obj>
    QLineEdit *AddTextField(const char *AName, const QString &ALabel, QString Obj::*AMember)
    {
        QLineEdit *edit = NewLineEdit(AName, ALabel);
        Bind([edit] { ClearText(edit); }, [this, edit, AMember] { SetText(edit, Row<Obj>()->*AMember); },
             [this, edit, AMember] { Row<Obj>()->*AMember = Text(edit); });
        return edit;
    }
    template <class Obj>
    QPlainTextEdit *AddMemoField(const char *AName, const QString &ALabel, QString Obj::*AMember)
    {
        QPlainTextEdit *edit = NewMemo(AName, ALabel);
        Bind([edit] { SetMemo(edit, QString()); }, [this, edit, AMember] { SetMemo(edit, Row<Obj>()->*AMember); },
             [this, edit, AMember] { Row<Obj>()->*AMember = Memo(edit); });
        return edit;
    }
    // A whole number.
    template <class Obj>
    QSpinBox *AddIntField(const char *AName, const QString &ALabel, int Obj::*AMember)
    {
        QSpinBox *spin = NewSpin(AName, ALabel);
        Bind([spin] { SetSpin(spin, 0); }, [this, spin, AMember] { SetSpin(spin, Row<Obj>()->*AMember); },
             [this, spin, AMember] { Row<Obj>()->*AMember = Spin(spin); });
        return spin;
    }
    // How a number field shows and keeps its value: an amount with two
    // decimals ("1,234.50"); a rate, price or ratio with up to four ("0.03");
    // a whole count ("1,000,000", its integer part kept).
    enum TNumberKind { nkAmount, nkRate, nkWholeUnits };
    template <class Obj>
    TVtCalcEdit *AddMoneyField(const char *AName, const QString &ALabel, Money Obj::*AMember,
                               TNumberKind AKind = nkRate)
    {
        TVtCalcEdit *edit = NewCalc(AName, ALabel, AKind);
        const bool whole = AKind == nkWholeUnits;
        Bind([edit] { SetCalc(edit, Money()); }, [this, edit, AMember] { SetCalc(edit, Row<Obj>()->*AMember); },
             [this, edit, AMember, whole] { Row<Obj>()->*AMember = Calc(edit, whole); });
        return edit;
    }
    // An amount the book keeps in whole yuan: shown as money ("4,500.00"),
    // typed without decimals, so nothing typed is dropped on saving.
    template <class Obj>
    TVtCalcEdit *AddWholeAmountField(const char *AName, const QString &ALabel, int Obj::*AMember)
    {
        TVtCalcEdit *edit = NewWholeAmount(AName, ALabel);
        Bind([edit] { SetWholeAmount(edit, 0); }, [this, edit, AMember] { SetWholeAmount(edit, Row<Obj>()->*AMember); },
             [this, edit, AMember] { Row<Obj>()->*AMember = WholeAmount(edit); });
        return edit;
    }
    // An amount the table keeps as text: shown as money ("3,500.00") when it
    // reads as a number, stored back as the plain number ("3500"); any other
    // text stays as typed.
    template <class Obj>
    QLineEdit *AddTextAmountField(const char *AName, const QString &ALabel, QString Obj::*AMember)
    {
        QLineEdit *edit = NewTextAmount(AName, ALabel);
        Bind([edit] { ClearText(edit); }, [this, edit, AMember] { SetTextAmount(edit, Row<Obj>()->*AMember); },
             [this, edit, AMember] { Row<Obj>()->*AMember = TextAmount(edit); });
        return edit;
    }
    // A date; today for a new record.
    template <class Obj>
    TVtDateEdit *AddDateField(const char *AName, const QString &ALabel, TDateTime Obj::*AMember)
    {
        TVtDateEdit *edit = NewDate(AName, ALabel);
        Bind([edit] { SetDate(edit, TDateTime::Today()); },
             [this, edit, AMember] { SetDate(edit, Row<Obj>()->*AMember); },
             [this, edit, AMember] { Row<Obj>()->*AMember = Date(edit); });
        return edit;
    }
    // A drop-down of fixed choices, or of the values a statement lists
    // (AItemsSql, a constant), that also takes a typed text.
    template <class Obj>
    QComboBox *AddChoiceField(const char *AName, const QString &ALabel, QString Obj::*AMember,
                              const QStringList &AItems, const QString &AItemsSql = QString())
    {
        QComboBox *combo = NewChoice(AName, ALabel);
        Bind([combo, AItems, AItemsSql] { FillChoice(combo, AItems, AItemsSql); },
             [this, combo, AMember] { SetChoice(combo, Row<Obj>()->*AMember); },
             [this, combo, AMember] { Row<Obj>()->*AMember = Choice(combo); });
        return combo;
    }
    // The institutions of one kind ("银行机构", "保险公司", ...).
    template <class Obj>
    TVtInstitutionCombo *AddInstitutionField(const char *AName, const QString &ALabel, QString Obj::*AMember,
                                            const QString &AFlag)
    {
        TVtInstitutionCombo *combo = NewInstitution(AName, ALabel, AFlag);
        Bind([combo] { SetInstitution(combo, QString()); },
             [this, combo, AMember] { SetInstitution(combo, Row<Obj>()->*AMember); },
             [this, combo, AMember] { Row<Obj>()->*AMember = Institution(combo); });
        return combo;
    }

    template <class Obj>
    Obj *Row() const
    {
        return static_cast<Obj *>(FIObject);
    }

    TFinanceInfoBase *FIObject = nullptr;
    TActionState FActionState = asAdd;
    VtGrid *FGrid = nullptr;
    int FSenderRow = 0;

private:
    struct TBinding
    {
        std::function<void()> Reset;
        std::function<void()> Load;
        std::function<void()> Store;
    };
    void Bind(std::function<void()> AReset, std::function<void()> ALoad, std::function<void()> AStore);
    void AddRow(const QString &ALabel, QWidget *AField);
    QLineEdit *NewLineEdit(const char *AName, const QString &ALabel);
    QPlainTextEdit *NewMemo(const char *AName, const QString &ALabel);
    QSpinBox *NewSpin(const char *AName, const QString &ALabel);
    TVtCalcEdit *NewCalc(const char *AName, const QString &ALabel, TNumberKind AKind);
    TVtCalcEdit *NewWholeAmount(const char *AName, const QString &ALabel);
    static void SetWholeAmount(TVtCalcEdit *AEdit, int AValue);
    QLineEdit *NewTextAmount(const char *AName, const QString &ALabel);
    static void SetTextAmount(QLineEdit *AEdit, const QString &AText);
    static QString TextAmount(QLineEdit *AEdit);
    static int WholeAmount(TVtCalcEdit *AEdit);
    TVtDateEdit *NewDate(const char *AName, const QString &ALabel);
    QComboBox *NewChoice(const char *AName, const QString &ALabel);
    TVtInstitutionCombo *NewInstitution(const char *AName, const QString &ALabel, const QString &AFlag);
    static void ClearText(QLineEdit *AEdit);
    static void SetText(QLineEdit *AEdit, const QString &AText);
    static QString Text(QLineEdit *AEdit);
    static void SetMemo(QPlainTextEdit *AEdit, const QString &AText);
    static QString Memo(QPlainTextEdit *AEdit);
    static void SetSpin(QSpinBox *ASpin, int AValue);
    static int Spin(QSpinBox *ASpin);
    static void SetCalc(TVtCalcEdit *AEdit, Money AValue);
    static Money Calc(TVtCalcEdit *AEdit, bool AWholeUnits);
    static void SetDate(TVtDateEdit *AEdit, const TDateTime &AValue);
    static TDateTime Date(TVtDateEdit *AEdit);
    static void FillChoice(QComboBox *ACombo, const QStringList &AItems, const QString &AItemsSql);
    static void SetChoice(QComboBox *ACombo, const QString &AText);
    static QString Choice(QComboBox *ACombo);
    static void SetInstitution(TVtInstitutionCombo *ACombo, const QString &AText);
    static QString Institution(TVtInstitutionCombo *ACombo);

    bool TakeFields(bool (TFinanceInfoBase::*AUnique)(), const QString &ADuplicate);
    // One action in its own transaction, with this unit's error lines.
    bool RunInTrans(const std::function<bool()> &AAction);
    int FindFreeGridRow() const;

    QFormLayout *FForm = nullptr;
    QWidget *FLastField = nullptr;
    QList<TBinding> FBindings;
};
