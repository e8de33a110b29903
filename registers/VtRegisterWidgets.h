// Pieces the holdings, account-list and kind register pages build alike: a
// second grid with its summary, buttons and print/export menu; the overview
// chart; a check box that writes an account property; an institution list
// filled on its first drop-down.
#pragma once

#include "VtMoney.h"

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QWidget;
class TBaseEnterPage;
class TBaseGridPage;
class TVtInstitutionCombo;
class VtGrid;

// A panel holding a grid and under it a row of its summary label and the
// page's controls (Buttons: the row itself, after the label; it wraps
// rather than squeeze them), with the grid's pop-up menu of print and
// export.
struct TVtSideGrid
{
    QFrame *Panel = nullptr;
    VtGrid *Grid = nullptr;
    QLabel *Sum = nullptr;
    QHBoxLayout *Buttons = nullptr;
    QMenu *Menu = nullptr;
    QAction *Print = nullptr;
    QAction *Export = nullptr;
};

struct TVtSideGridNames
{
    const char *Panel, *Grid, *Sum, *Menu, *Print, *Export;
    QString SumText, PrintCaption, ExportCaption;
};

// The grid prints and exports through the page's grid functions.
TVtSideGrid VtNewSideGrid(TBaseGridPage *APage, const TVtSideGridNames &ANames);

// The chart of the overview panel "分析图表", named chtacct.
QChartView *VtNewAcctChart(TBaseEnterPage *APage);
struct TVtPieSlice; // VtRegisterData.h
// The chart cleared and drawn as a pie of the slices, every label shown and
// the legend on the right.
void VtDrawPie(TBaseEnterPage *APage, QChartView *AView, const QList<TVtPieSlice> &ASlices);
// A check box of "基本情况" that writes one account property: a click (or
// Space) asks the question; Yes writes through AWrite and runs AAfter, No
// puts the stored state back.
void VtBindCheckEdit(TBaseEnterPage *APage, QCheckBox *ABox, const QString &AQuestion,
                     std::function<bool()> AStored, std::function<void(bool)> AWrite,
                     std::function<void()> AAfter = {});

// The shared institution picker (the wizards' own: InfoCompany rows of that
// flag, read on the first drop-down, typed text kept) under a register's
// object name.
TVtInstitutionCombo *VtNewInstitutionCombo(QWidget *AParent, const char *AName, const QString &AFlag);

// Runs AWork on APage once the current event has been handled (a focus-out
// handler must return before the page is rebuilt); nothing once the page
// is gone.
void VtAfterEvent(QWidget *APage, std::function<void()> AWork);

class QLineEdit;
class TAcctBasicItem;
class TVtAcctCombo;

// An account picker of "基本情况" that links the shown account to an
// account of one type: only that type is offered; a pick of another account
// asks Question (with the picked account's name); Yes writes through Write
// and runs After, No refuses the pick, so the stored link stays on screen.
struct TVtAcctLink
{
    int AcctType = 0;
    // Whether there is an account to link; nothing is asked without one.
    std::function<bool()> Active;
    std::function<int()> Stored;
    std::function<QString(const QString &)> Question;
    std::function<bool(int)> Write;
    std::function<void()> After;
};
TVtAcctCombo *VtNewAcctLinkCombo(QWidget *AParent, const char *AName, const TVtAcctLink &ALink);
// The linked account in the picker, or none for an ID the book lacks.
void VtShowAcctLink(TVtAcctCombo *ACombo, int AAcctID);

// A line edit of "基本情况" (added as a labelled row) that writes one text
// property of the page's account when the user leaves it.
QLineEdit *VtAddTextEdit(TBaseEnterPage *APage, const char *AName, const QString &ALabel, const QString &AQuestion,
                         std::function<QString(const TAcctBasicItem &)> AStored,
                         std::function<void(TAcctBasicItem &, const QString &)> AWrite,
                         std::function<void()> AAfter = {});

// A line edit of "基本情况" for an amount (or, with AExact, a percentage):
// text that does not read as an amount is refused with the amount message
// and the stored value comes back; an amount is shown as money and written
// rounded to cents, a percentage shown as VtFormatPercent writes it and
// written as typed.
QLineEdit *VtAddAmountEdit(TBaseEnterPage *APage, const char *AName, const QString &ALabel, const QString &AQuestion,
                           std::function<Money(const TAcctBasicItem &)> AStored,
                           std::function<void(TAcctBasicItem &, Money)> AWrite, std::function<void()> AAfter = {},
                           bool AExact = false);

// A labelled row of "基本情况"; returns its label (none for an empty
// caption: the field spans the row).
QLabel *VtAddDetailRow(TBaseEnterPage *APage, const QString &ALabel, QWidget *AField);
// Binds a line edit or an editable combo as VtAddTextEdit does.
void VtBindTextEdit(TBaseEnterPage *APage, QWidget *AControl, const QString &AQuestion,
                    std::function<QString(const TAcctBasicItem &)> AStored,
                    std::function<void(TAcctBasicItem &, const QString &)> AWrite, std::function<void()> AAfter = {});

// The six bank fields of a money account, in the order and with the
// questions of the card and foreign-exchange registers.
struct TVtBankEdits
{
    TVtInstitutionCombo *Institution = nullptr;
    QLineEdit *AcctNo = nullptr;
    QLineEdit *ClientNo = nullptr;
    QLineEdit *CardNo = nullptr;
    QLineEdit *ContactWay = nullptr;
    QLineEdit *FinanceComment = nullptr;
    // The account's stored values into the fields.
    void Show(const TAcctBasicItem &AAcct) const;
};
TVtBankEdits VtAddBankEdits(TBaseEnterPage *APage);

class TDetailGridPage;
class TVtQuery;

// An amount into a cell, the cell left empty for zero.
void VtSetAmountCell(VtGrid *AGrid, int ACol, int ARow, Money AValue);
// A value summed forward from 0 at the top: for every row holding a TranID
// (column 0), value + AUpCol - ADownCol is written to ABalanceCol, empty
// for zero.
void VtSumValueForward(VtGrid *AGrid, int AUpCol, int ADownCol, int ABalanceCol);

// A register grid cleared, with its headers, the ID and type columns
// hidden, a narrow icon column, the amount columns money columns of two
// places and the price, rate and quantity columns of four.
void VtPrepareRegister(VtGrid *AGrid, const QStringList &AHeaders, std::initializer_list<int> AAmountCols,
                       std::initializer_list<int> AFourPlaceCols = {});
// The head of a register row from the query's current record: TranID,
// TranType and the status icon in columns 0 to 2, the date in ADateCol.
void VtRegisterRowHead(TDetailGridPage *APage, int ARow, const TVtQuery &AQuery, int ADateCol = 3);
// The money account of a loan or valuables record (AcctName), followed by
// "等账户" when the record moved money with more than one (CashCount).
QString VtCashAcctText(const TVtQuery &AQuery);
// ARecordCount when it is not negative, else the last row holding a
// transaction ID (0 when none does).
int VtLastTranRow(const VtGrid *AGrid, int ARecordCount);
