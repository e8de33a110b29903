/*
 * Builds and wires the controls that register pages share, and fills their grids. An account field
 * is created on the page's detail panel, placed in its form by VtAddDetailRow and passed to
 * AddPropertyEdit with callbacks that fetch AcctObject() when they run, so one control serves
 * whichever account the page then shows. Register grids depend on a fixed layout:
 * VtPrepareRegister hides columns 0 and 1, VtRegisterRowHead stores the transaction ID and type
 * there, and VtLastTranRow and VtSumValueForward recognise a record row by the ID in column 0.
 */
#include "VtRegisterWidgets.h"

#include "VtChart.h"

#include "VtPropertyEdits.h"

#include "BaseEnterUnit.h"
#include "VtInstitutionCombo.h"
#include "VtDB.h"
#include "ModalFrm.h"
#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPageBar.h"
#include "VtOjectCombo.h"
#include "VtRegisterData.h"
#include "VtTheme.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPointer>
#include <QTimer>

TVtSideGrid VtNewSideGrid(TBaseGridPage *APage, const TVtSideGridNames &ANames)
{
    TVtSideGrid side;
    side.Panel = new QFrame(APage);
    side.Panel->setObjectName(QString::fromLatin1(ANames.Panel));
    side.Panel->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(side.Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    side.Grid = new VtGrid(side.Panel);
    side.Grid->setObjectName(QString::fromLatin1(ANames.Grid));
    side.Grid->setFrameShape(QFrame::NoFrame);
    // The stretch of 1 gives the grid all spare height, while the row below keeps the height it
    // needs.
    layout->addWidget(side.Grid, 1);
    // The sum and the page's controls after it share one row, which wraps
    // rather than squeeze them.
    auto *bottom = new TVtWrapRow();
    side.Sum = new QLabel(ANames.SumText, side.Panel);
    side.Sum->setObjectName(QString::fromLatin1(ANames.Sum));
    bottom->addWidget(side.Sum, 1);
    side.Buttons = bottom;
    // The panel's layout takes ownership of the row here, so side.Buttons is only a borrowed
    // pointer through which the page appends its controls.
    layout->addLayout(bottom);

    side.Menu = new QMenu(side.Panel);
    side.Menu->setObjectName(QString::fromLatin1(ANames.Menu));
    side.Print = side.Menu->addAction(VtIcon(QStringLiteral("print")), ANames.PrintCaption);
    side.Print->setObjectName(QString::fromLatin1(ANames.Print));
    side.Export = side.Menu->addAction(ANames.ExportCaption);
    side.Export->setObjectName(QString::fromLatin1(ANames.Export));
    // The connections outlive this function, so they copy the plain grid and menu pointers; a
    // reference to the local side would dangle after the return.
    VtGrid *grid = side.Grid;
    QObject::connect(side.Print, &QAction::triggered, APage, [APage, grid] { APage->PrintGrid(grid); });
    QObject::connect(side.Export, &QAction::triggered, APage, [APage, grid] { APage->ExportGridToFile(grid); });
    QMenu *menu = side.Menu;
    // popup() returns at once instead of waiting for a choice as exec() does; the chosen action
    // then arrives through the two connections above.
    QObject::connect(grid, &VtGrid::RightClickCell, menu, [menu](int, int) { menu->popup(QCursor::pos()); });
    // Other kinds of grid page give a null cast and skip this step.
    if (auto *enter = qobject_cast<TBaseEnterPage *>(APage))
        enter->FitSplitTopTo(grid);
    return side;
}

QChartView *VtNewAcctChart(TBaseEnterPage *APage)
{
    // The chart is created without a parent because the QChartView built from it takes ownership.
    auto *chart = new QChart();
    APage->ResetChart(chart);
    auto *view = new QChartView(chart, APage->pnlacctchart);
    view->setObjectName(QStringLiteral("chtacct"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(240);
    APage->AddOverviewChart(view);
    return view;
}

void VtDrawPie(TBaseEnterPage *APage, QChartView *AView, const QList<TVtPieSlice> &ASlices)
{
    QChart *chart = AView->chart();
    // The view keeps one chart for its whole life, so it is reset before each drawing; otherwise
    // the slices of the previous account would remain beside the new ones.
    APage->ResetChart(chart);
    auto *pie = new QPieSeries(chart);
    for (const TVtPieSlice &s : ASlices) {
        pie->append(s.Label, s.Value);
    }
    // The chart takes ownership of the series. An empty slice list still adds a series, just one
    // without slices.
    chart->addSeries(pie);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    VtFinishChart(chart);
}

void VtBindCheckEdit(TBaseEnterPage *APage, QCheckBox *ABox, const QString &AQuestion,
                     std::function<bool()> AStored, std::function<void(bool)> AWrite, std::function<void()> AAfter)
{
    // clicked is emitted for user actions only, not for setChecked(), so neither loading an
    // account into the box nor the restore below asks the question. The callbacks are captured by
    // value because they run long after this function has returned.
    QObject::connect(ABox, &QCheckBox::clicked, APage, [=](bool checked) {
        if (!APage->AcctObject() || checked == AStored())
            return;
        if (ShowMessageDlg(AQuestion, mtConfirmation, mbYes | mbNo) == mrYes) {
            AWrite(checked);
            if (AAfter)
                AAfter();
        } else {
            // The click has already changed the box, so a refusal must set it back, and the state
            // is read afresh from the account.
            ABox->setChecked(AStored());
        }
    });
}

TVtInstitutionCombo *VtNewInstitutionCombo(QWidget *AParent, const char *AName, const QString &AFlag)
{
    auto *combo = new TVtInstitutionCombo(AParent, AFlag);
    combo->setObjectName(QString::fromLatin1(AName));
    return combo;
}

void VtAfterEvent(QWidget *APage, std::function<void()> AWork)
{
    QPointer<QWidget> page(APage);
    // A zero timeout runs the work when control returns to the event loop. APage as the context
    // object cancels the call if the page is destroyed first, and the QPointer checks the same
    // thing again just before the work.
    QTimer::singleShot(0, APage, [page, AWork] {
        if (page)
            AWork();
    });
}

QLineEdit *VtAddTextEdit(TBaseEnterPage *APage, const char *AName, const QString &ALabel, const QString &AQuestion,
                         std::function<QString(const TAcctBasicItem &)> AStored,
                         std::function<void(TAcctBasicItem &, const QString &)> AWrite, std::function<void()> AAfter)
{
    auto *edit = new QLineEdit(APage->pnlacctdetail);
    edit->setObjectName(QString::fromLatin1(AName));
    VtAddDetailRow(APage, ALabel, edit);
    VtBindTextEdit(APage, edit, AQuestion, std::move(AStored), std::move(AWrite), std::move(AAfter));
    return edit;
}

QLineEdit *VtAddAmountEdit(TBaseEnterPage *APage, const char *AName, const QString &ALabel, const QString &AQuestion,
                           std::function<Money(const TAcctBasicItem &)> AStored,
                           std::function<void(TAcctBasicItem &, Money)> AWrite, std::function<void()> AAfter, bool AExact)
{
    auto *edit = new QLineEdit(APage->pnlacctdetail);
    edit->setObjectName(QString::fromLatin1(AName));
    VtAddDetailRow(APage, ALabel, edit);
    // Takes copies of AStored and AExact because the edit keeps using it after this function ends.
    // Its text is what the page has as the stored value, so it must be formatted the same way as
    // the field's display.
    const auto shown = [AStored, AExact](const TAcctBasicItem &a) {
        return AExact ? VtFormatPercent(AStored(a)) : VtFormatMoney(AStored(a));
    };
    // The entries go by position: control, question, stored text, current text, write, follow-up,
    // two left empty, and last a check whose empty result means the text is accepted.
    APage->AddPropertyEdit(
        {edit, AQuestion, [APage, shown] { return APage->AcctObject() ? shown(*APage->AcctObject()) : QString(); },
         [edit] { return edit->text(); },
         [APage, AWrite, edit, AExact] {
             // A cleared field is 0.
             const Money value = VtAmountFromText(edit->text()).value_or(Money());
             // With AExact false, 12.348 is written as 12.35; with AExact true it stays 12.348.
             // Unreadable text would also become 0 above, so this write depends on the check below
             // having refused it.
             AWrite(*APage->AcctObject(), AExact ? value : RoundToCents(value));
         },
         AAfter, {}, {},
         [edit] {
             // Blank text passes without being parsed, since the write turns it into 0. For other
             // text the parser's own message is preferred, and the general one is used when it
             // gives none.
             QString error;
             if (edit->text().trimmed().isEmpty() || VtAmountFromText(edit->text(), &error))
                 return QString();
             return error.isEmpty() ? VtAmountTextError() : error;
         }});
    return edit;
}

void VtBindTextEdit(TBaseEnterPage *APage, QWidget *AControl, const QString &AQuestion,
                    std::function<QString(const TAcctBasicItem &)> AStored,
                    std::function<void(TAcctBasicItem &, const QString &)> AWrite, std::function<void()> AAfter)
{
    // Only line edits and combo boxes are read; currentText() of an editable combo includes typed
    // text. Any other widget reads as empty, so a new kind of control needs a branch here before
    // it is bound.
    const auto text = [AControl] {
        if (auto *line = qobject_cast<QLineEdit *>(AControl))
            return line->text();
        if (auto *combo = qobject_cast<QComboBox *>(AControl))
            return combo->currentText();
        return QString();
    };
    APage->AddPropertyEdit({AControl, AQuestion,
                            [APage, AStored] { return APage->AcctObject() ? AStored(*APage->AcctObject()) : QString(); },
                            text, [APage, AWrite, text] { AWrite(*APage->AcctObject(), text()); }, AAfter});
}

// The six pointers start as null, so this may run only on a struct that VtAddBankEdits has filled.
void TVtBankEdits::Show(const TAcctBasicItem &AAcct) const
{
    Institution->setText(AAcct.Institution());
    AcctNo->setText(AAcct.AcctNo());
    ClientNo->setText(AAcct.ClientNo());
    CardNo->setText(AAcct.CardNo());
    ContactWay->setText(AAcct.ContactWay());
    FinanceComment->setText(AAcct.FinanceComment());
}

TVtBankEdits VtAddBankEdits(TBaseEnterPage *APage)
{
    TVtBankEdits edits;
    // The institution is a combo, so it goes through the steps of VtAddTextEdit one by one:
    // create, add the row, bind. Rows are appended, so the order of the calls in this function is
    // the order on screen.
    edits.Institution = VtNewInstitutionCombo(APage->pnlacctdetail, "vclacctinstitution", QStringLiteral("银行机构"));
    VtAddDetailRow(APage, QStringLiteral("金融机构"), edits.Institution);
    VtBindTextEdit(APage, edits.Institution, QStringLiteral("确实要修改金融机构吗？"),
                   [](const TAcctBasicItem &a) { return a.Institution(); },
                   [](TAcctBasicItem &a, const QString &v) { a.SetInstitution(v); });
    edits.AcctNo = VtAddTextEdit(APage, "vclacctacctno", QStringLiteral("银行账号"), QStringLiteral("确实要修改账号吗？"),
                                 [](const TAcctBasicItem &a) { return a.AcctNo(); },
                                 [](TAcctBasicItem &a, const QString &v) { a.SetAcctNo(v); });
    edits.ClientNo = VtAddTextEdit(APage, "vclacctclientno", QStringLiteral("客户号"),
                                   QStringLiteral("确实要修改客户号吗？"),
                                   [](const TAcctBasicItem &a) { return a.ClientNo(); },
                                   [](TAcctBasicItem &a, const QString &v) { a.SetClientNo(v); });
    edits.CardNo = VtAddTextEdit(APage, "vclacctcardno", QStringLiteral("卡号"), QStringLiteral("确实要修改卡号吗？"),
                                 [](const TAcctBasicItem &a) { return a.CardNo(); },
                                 [](TAcctBasicItem &a, const QString &v) { a.SetCardNo(v); });
    edits.ContactWay = VtAddTextEdit(APage, "vclacctcontactway", QStringLiteral("联系方式"),
                                     QStringLiteral("确实要修改联系方式吗？"),
                                     [](const TAcctBasicItem &a) { return a.ContactWay(); },
                                     [](TAcctBasicItem &a, const QString &v) { a.SetContactWay(v); });
    edits.FinanceComment = VtAddTextEdit(APage, "vclacctfinancecomment", QStringLiteral("银行备注"),
                                         QStringLiteral("确实要修改银行备注吗？"),
                                         [](const TAcctBasicItem &a) { return a.FinanceComment(); },
                                         [](TAcctBasicItem &a, const QString &v) { a.SetFinanceComment(v); });
    return edits;
}

QLabel *VtAddDetailRow(TBaseEnterPage *APage, const QString &ALabel, QWidget *AField)
{
    // The form is found through the name field, so vclacctname must sit directly in a widget whose
    // layout is a QFormLayout. With another layout the cast gives null and no row can be added.
    auto *form = qobject_cast<QFormLayout *>(APage->vclacctname->parentWidget()->layout());
    if (ALabel.isEmpty()) {
        // A check box carries its own caption.
        form->addRow(AField);
        return nullptr;
    }
    auto *label = new QLabel(VtFormLabel(ALabel), AField->parentWidget());
    form->addRow(label, AField);
    return label;
}

void VtPrepareRegister(VtGrid *AGrid, const QStringList &AHeaders, std::initializer_list<int> AAmountCols,
                       std::initializer_list<int> AFourPlaceCols)
{
    AGrid->ClearRows();
    // The column count has to be set before the loop below, which runs up to ColCount().
    AGrid->SetColCount(int(AHeaders.size()));
    AGrid->SetHeaders(AHeaders);
    // Width 0 hides the ID and type columns, but their cells stay readable, and other functions
    // here look up the ID in column 0.
    AGrid->SetColWidths(0, 0);
    AGrid->SetColWidths(1, 0);
    AGrid->SetColWidths(TDetailGridPage::IconCol, 24);
    // Each column is first reset, because a grid used again with other headers would keep its old
    // money columns. The four-place list is applied last, so a column named in both lists ends
    // with four places.
    for (int c = 0; c < AGrid->ColCount(); ++c)
        AGrid->SetMoneyColumn(c, -1);
    for (int c : AAmountCols)
        AGrid->SetMoneyColumn(c);
    for (int c : AFourPlaceCols)
        AGrid->SetMoneyColumn(c, 4);
}

void VtRegisterRowHead(TDetailGridPage *APage, int ARow, const TVtQuery &AQuery, int ADateCol)
{
    VtGrid *grid = APage->GridMaster;
    // Reads the query's current record, so the caller must have moved to it. Writing the ID here
    // is what makes the row count as a record when balances are summed.
    grid->SetCells(0, ARow, NullToStr(AQuery.Value(QStringLiteral("TranID"))));
    grid->SetCells(1, ARow, NullToStr(AQuery.Value(QStringLiteral("TranType"))));
    APage->SetTranIcon(TDetailGridPage::IconCol, ARow, NullToStr(AQuery.Value(QStringLiteral("TranIcon"))),
                       NullToBool(AQuery.Value(QStringLiteral("Attached"))),
                       NullToBool(AQuery.Value(QStringLiteral("FollowUp"))));
    grid->SetCells(ADateCol, ARow, VarToDateStr(AQuery.Value(QStringLiteral("TranDate"))));
}

QString VtCashAcctText(const TVtQuery &AQuery)
{
    QString cash = NullToStr(AQuery.Value(QStringLiteral("AcctName")));
    // A CashCount of 1 leaves the account name alone; from 2 on the suffix is added.
    if (NullToInt(AQuery.Value(QStringLiteral("CashCount"))) > 1)
        cash += QStringLiteral("等账户");
    return cash;
}

int VtLastTranRow(const VtGrid *AGrid, int ARecordCount)
{
    // A count serves as a row number because row 0 is the header: 12 records end at row 12. Zero
    // is a valid count and returns 0 without a search; only a negative one starts the scan.
    if (ARecordCount >= 0)
        return ARecordCount;
    // Scans upwards, so trailing rows without an ID are passed over: with IDs in rows 1 to 5 and a
    // total in row 6, the result is 5.
    for (int r = AGrid->RowCount() - 1; r >= 1; --r)
        if (!AGrid->Cells(0, r).trimmed().isEmpty())
            return r;
    return 0;
}

void VtSetAmountCell(VtGrid *AGrid, int ACol, int ARow, Money AValue)
{
    // An empty cell reads back as zero in VtSumValueForward, so blanking it does not disturb the
    // running value.
    if (AValue.IsZero())
        AGrid->SetCells(ACol, ARow, QString());
    else
        AGrid->SetMoneyCell(ACol, ARow, AValue);
}

void VtSumValueForward(VtGrid *AGrid, int AUpCol, int ADownCol, int ABalanceCol)
{
    // The sum works from the cell texts, so the up and down columns must be filled beforehand.
    // Empty or unreadable text counts as 0, and each amount is rounded to cents before it is
    // added.
    const auto cell = [AGrid](int col, int row) {
        return RoundToCents(VtAmountFromText(AGrid->Cells(col, row)).value_or(Money()));
    };
    Money value;
    for (int r = 1; r < AGrid->RowCount(); ++r) {
        if (AGrid->Cells(0, r).isEmpty())
            continue;
        // Up 100, then down 30, then up 5 gives balances of 100, 70 and 75. A row without an ID is
        // skipped and the value carries on past it.
        value = value + cell(AUpCol, r) - cell(ADownCol, r);
        VtSetAmountCell(AGrid, ABalanceCol, r, value);
    }
}

TVtAcctCombo *VtNewAcctLinkCombo(QWidget *AParent, const char *AName, const TVtAcctLink &ALink)
{
    auto *combo = new TVtAcctCombo(AParent);
    combo->setObjectName(QString::fromLatin1(AName));
    combo->SetValueMode(true);
    combo->SetShowNewButton(false);
    const int type = ALink.AcctType;
    combo->OnFilterAccount = [type](TAcctBasicItem *a, bool &allow) { allow = a && a->AcctType() == type; };
    combo->OnAcceptSelect = [ALink, combo](int id, bool &accept) {
        // Refusal is the starting answer, so every path that does not reach the successful write
        // leaves the pick rejected.
        accept = false;
        if (ALink.Active && !ALink.Active())
            return;
        const int stored = ALink.Stored();
        TGlobalObject *global = VtGlobalObject();
        // The stored link is read at the moment of the pick. Choosing the account already linked
        // leaves item null, so with 7 stored a pick of 7 asks nothing and simply shows 7 again.
        TAcctBasicItem *item = global && id != stored ? AcctList(*global)->FindItemID(id) : nullptr;
        // The order matters: the type is tested before the question is asked, and Write runs only
        // after Yes. A Write that returns false counts as a refusal, and After is then not run.
        if (item && item->AcctType() == ALink.AcctType &&
            ShowMessageDlg(ALink.Question(item->Name()), mtConfirmation, mbYes | mbNo) == mrYes && ALink.Write(id)) {
            accept = true;
            if (ALink.After)
                ALink.After();
            return;
        }
        // The list put the row's name into the edit while it was chosen: a
        // refused pick shows the stored link again.
        VtShowAcctLink(combo, stored);
    };
    return combo;
}

void VtShowAcctLink(TVtAcctCombo *ACombo, int AAcctID)
{
    TGlobalObject *global = VtGlobalObject();
    // An ID of 0 or below means no link and is not looked up. That case, a missing global object
    // and an ID not found all clear the picker.
    TAcctBasicItem *item = global && AAcctID > 0 ? AcctList(*global)->FindItemID(AAcctID) : nullptr;
    if (item)
        ACombo->AssignValue(AAcctID, item->Name());
    else
        ACombo->ClearValue();
}
