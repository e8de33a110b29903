/*
 * Searches the book for transaction lines booked on income and expense categories, lists them in a
 * grid, and changes or deletes them singly or in batches. The chosen filter becomes a statement
 * kept in SqlStr, which FillGrid runs and can run again after a change. Grid cells, two zero-width
 * columns and the objects attached to cells hold what the commands need later; TickedRows turns
 * them back into TInexFindRow values. The batch functions group those rows by transaction, so a
 * record with several listed lines is handled once. DataChanged collects whether anything was
 * saved and becomes the dialog's answer.
 */
#include "InexFindDetailFrm.h"
#include "VtLedger.h"
#include "VtRegisterData.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtOjectCombo.h"
#include "VtQuestionDefault.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranProtect.h"
#include "VtTransact.h"
#include "VtTranQuestion.h"
#include "VtTransactDlg.h"
#include "VtTransactParts.h"
#include "TranDetailFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QHash>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcReports)

QString VtInexFindDetailBaseSql()
{
    // Joining A.AcctID to B.CategoryID keeps just the bill lines that stand on a category; the
    // account on the other side comes from RelateAcct. These are inner joins, so a line lacking
    // its detail, currency, account or record row is not listed. The %s follows a complete
    // condition, so the text put there must continue the WHERE clause or be empty.
    return QStringLiteral(
        "SELECT A.TranID,A.TranType,B.CategoryType,B.CategoryName,A.TranDate,A.Debit,A.Credit,"
        "C.Price*A.Debit  AS RMBDebit,C.Price*A.Credit AS RMBCredit,C.ObjeName,D.Payee,D.Comment,E.AcctName,"
        "D.TranTag,D.TranPlace,F.CreateTime,A.DetailID FROM TranBill A,InexCategory B,ObjeList C,TranDetail D,AcctBasic E,"
        "TranRecord F WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND A.TranID=F.TranID AND "
        "A.DetailID=D.DetailID AND A.AcctID>0  AND A.RelateAcct=E.AcctID  %s Order  by A.TranDate");
}

// The column names passed here use the table aliases of the base statement, so an alias renamed
// there has to be renamed here as well.
TReportSql VtInexFindDetailConditions(const TReportFilter &AOption)
{
    TReportSql s;
    s += AOption.GenBasicDateStr(QStringLiteral("A.TranDate"));
    s += AOption.GenEnterDateStr(QStringLiteral("F.CreateTime"));
    // The two sides are added so that one amount range covers income and expense alike: a line
    // with debit 0 and credit 50 is tested as 50, and so is one with debit 50 and credit 0.
    s += AOption.GenBasicAmountStr(QStringLiteral("(A.Debit+A.Credit)"));
    s += AOption.GenBasicTagStr(QStringLiteral("D.TranTag"));
    s += AOption.GenBasicCommentStr(QStringLiteral("D.Comment"));
    s += AOption.GenAcctStr(QStringLiteral("E.AcctID"));
    s += AOption.GenCateStr(QStringLiteral("B.CategoryID"));
    s += AOption.GenCurrStr(QStringLiteral("A.CurrID"));
    s += AOption.GenSecuStr(QStringLiteral("A.ObjeID"));
    s += AOption.GenPayeeStr(QStringLiteral("D.Payee"));
    s += AOption.GenBasicPlaceStr(QStringLiteral("D.TranPlace"));
    return s;
}

TReportSql VtInexFindDetailSql(const TReportFilter &AOption)
{
    // A TReportSql carries bound values beside its text, and FillGrid hands both to OpenSql. Plain
    // string formatting would insert the conditions but lose their values.
    return VtSqlReplace(TReportSql(VtInexFindDetailBaseSql()), QStringLiteral("%s"),
                        VtInexFindDetailConditions(AOption));
}

TVtSummary VtInexFindDetailSummary(Money AIncome, Money AExpense, const QString &ABaseCurrName)
{
    // The difference is income less expense, so 1200 against 1500 gives -300. The base currency's
    // name follows it in brackets, and the brackets are left out when the name is empty.
    return TVtSummary()
        .Amount(QStringLiteral("收入合计"), AIncome)
        .Amount(QStringLiteral("支出合计"), AExpense)
        .Amount(QStringLiteral("差额"), AIncome - AExpense, TVtSummary::ShowZero, 2,
                ABaseCurrName.isEmpty() ? QString() : QStringLiteral("（") + ABaseCurrName + QStringLiteral("）"));
}

void TInexBatchOutcome::Skip(const QString &AReason)
{
    // The pair is bound by reference so that the increment reaches the stored count. New reasons
    // go to the end, which keeps them in the order they first occurred: reasons X, Y, X end as X
    // with 2 and Y with 1.
    for (auto &[reason, count] : Skipped)
        if (reason == AReason) {
            ++count;
            return;
        }
    Skipped.append({AReason, 1});
}

namespace {

// The rows of each transaction together, the transactions in the order
// their first row comes.
QList<QList<TInexFindRow>> RowsByTransaction(const QList<TInexFindRow> &ARows)
{
    QList<QList<TInexFindRow>> groups;
    // Maps a transaction to its index in groups. An index stays valid when the list grows, where a
    // pointer to an element might not. Rows of transactions 7, 9, 7 give two groups, the first
    // with both rows of 7.
    QHash<int, qsizetype> at;
    for (const TInexFindRow &row : ARows) {
        const auto found = at.constFind(row.TranID);
        if (found != at.cend()) {
            groups[*found] << row;
        } else {
            // The size is read before the append, so it is the index the new group is about to
            // take.
            at.insert(row.TranID, groups.size());
            groups.append({row});
        }
    }
    return groups;
}

// Runs AChange once on each transaction of the rows, with the rows listed
// of it, each in a database transaction of its own; counts those that went
// through and says why the others did not. A row whose transaction is no
// longer stored (deleted through another of its lines) is passed over.
// AChange answers 1 done, 0 refused by the rules, -1 left alone (skip then
// holds why, or nothing to say).
template <class Change>
TInexBatchOutcome ForEachTransaction(const QList<TInexFindRow> &ARows, Change &&AChange)
{
    TGlobalObject *g = VtGlobalObject();
    TInexBatchOutcome outcome;
    for (const QList<TInexFindRow> &rows : RowsByTransaction(ARows)) {
        // The first row stands for the whole group: its ID and type decide what is checked,
        // created and loaded.
        const TInexFindRow &row = rows.first();
        // The type is a plain number read from a grid cell, so its range is tested before it is
        // cast to the enum below. A row outside the range is counted neither as done nor as
        // skipped.
        if (row.TranType < 0 || row.TranType >= VtEnumCount<TTranType>())
            continue;
        if (!VtTranStored(row.TranID, g))
            continue;
        int ticket = 0;
        // Each outcome below has to close this ticket before the loop goes on: a commit for 1, a
        // rollback for 0, for -1 and for a caught std::exception. One failing record therefore
        // does not undo those committed before it.
        g->BeginTrans(ticket);
        try {
            // The object is created for the stored type first, since that decides which class
            // loads the record and whether the split handling of the callers applies.
            std::unique_ptr<TTransact> t = CreateTransact(TTranType(row.TranType), g);
            t->LoadByID(row.TranID);
            // A split's lines and an instalment purchase's terms are part of
            // what Modify writes back.
            VtLoadOwnParts(*t);
            QString skip;
            const int result = AChange(*t, rows, skip);
            if (result < 0) {
                g->RollBackTrans(ticket);
                // Without a reason the record is left out of the message altogether.
                if (!skip.isEmpty())
                    outcome.Skip(skip);
                continue;
            }
            if (result == 0) {
                // The rule message is read from the transaction object, so this has to happen
                // while t is still alive; when the message is empty a general phrase takes its
                // place.
                qCDebug(lcReports) << "batch change refused for" << row.TranID << t->RulesErrorMsg();
                g->RollBackTrans(ticket);
                outcome.Skip(QStringLiteral("因") + (t->RulesErrorMsg().isEmpty() ? QStringLiteral("保存被拒绝")
                                                                                : t->RulesErrorMsg()));
                continue;
            }
            g->CommitTrans(ticket);
            // Counts transactions and not lines: three ticked lines of one split add 1.
            ++outcome.Done;
        } catch (const std::exception &e) {
            // The exception's own text goes to the log, while the user's message gets a fixed
            // phrase. Failures with different texts are thus added up under one reason.
            qCDebug(lcReports) << "batch change failed for" << row.TranID << e.what();
            g->RollBackTrans(ticket);
            outcome.Skip(QStringLiteral("因保存出错"));
        }
    }
    return outcome;
}

// Where on a split the rows' lines are (indexes into its lists); empty for
// any other record, or rows that name none of its lines.
QList<int> SplitLinesOf(const TTransact &t, const QList<TInexFindRow> &ARows)
{
    QList<int> lines;
    const auto *split = dynamic_cast<const TSplitTransact *>(&t);
    if (!split)
        return lines;
    for (const TInexFindRow &row : ARows) {
        // The position is -1 when the split has no line with this ID. Testing DetailID > 0 as well
        // keeps a row that carries no ID from matching a line whose ID is 0. With line IDs 31, 32,
        // 33, rows naming 33, 99 and 33 again give the single index 2.
        const int index = split->LineDetailIDs().indexOf(row.DetailID);
        if (row.DetailID > 0 && index >= 0 && !lines.contains(index))
            lines << index;
    }
    return lines;
}

} // namespace

int VtInexBatchReplace(const QList<TInexFindRow> &ARows, TInexReplaceKind AKind, const QVariant &AValue,
                       TInexBatchOutcome *AOutcome)
{
    TGlobalObject *g = VtGlobalObject();
    int categoryType = -1;
    // The new value is checked before any transaction is opened. A category must lie within the
    // inclusive ID range and be found in the list; otherwise 0 is returned and AOutcome stays as
    // the caller passed it.
    if (AKind == irkCategory) {
        const int id = AValue.toInt();
        if (id < g->Code().SC_InExLow() || id > g->Code().SC_InExTop())
            return 0;
        auto *category = static_cast<TInexCategoryItem *>(g->InexCategoryList()->FindItemID(id));
        if (!category)
            return 0;
        // Kept for the comparison inside the change below, which lets a line move only between
        // categories of the same type.
        categoryType = category->CateGoryType();
    } else if (AValue.toString().isEmpty()) {
        // An empty text is turned away, so a batch can overwrite a field but not blank it.
        return 0;
    }
    const QString text = AValue.toString();
    const TInexBatchOutcome outcome =
        ForEachTransaction(ARows, [&](TTransact &t, const QList<TInexFindRow> &rows, QString &skip) -> int {
            const TInexFindRow &row = rows.first();
            auto *split = dynamic_cast<TSplitTransact *>(&t);
            // Only the comment case uses these positions; the other fields are set without regard
            // to which lines were ticked.
            const QList<int> lines = SplitLinesOf(t, rows);
            switch (AKind) {
            case irkCategory:
                // Both category tests read the first row of the group. They come before any setter
                // is called, so a record left alone has not been altered in memory either.
                if (row.TranType != ttIncome && row.TranType != ttExpense) {
                    skip = QStringLiteral("因不是日常收支");
                    return -1;
                }
                if (row.CategoryType != categoryType) {
                    skip = QStringLiteral("因收支类别不符");
                    return -1;
                }
                t.SetCategoryID(AValue.toInt());
                break;
            case irkPayee:
                // A split keeps contacts per line besides the one on the record. The loop takes
                // each entry by reference and sets them all, including those of lines that were
                // not ticked.
                t.SetPayee(text);
                if (split)
                    for (QString &payee : split->ContactList())
                        payee = text;
                break;
            case irkTranTag:
                t.SetTranTag(text);
                break;
            case irkComment:
                // For a split with recognised lines the text goes to those lines alone, and the
                // record's own comment is kept. For any other record, or when no line was
                // recognised, it goes to the record.
                if (lines.isEmpty())
                    t.SetComment(text);
                // A non-empty list means that SplitLinesOf found a split, so the pointer needs no
                // test here. The index was found in LineDetailIDs, a different list from
                // CommentList, hence the bounds check before writing.
                for (int i : lines)
                    if (i < split->CommentList().size())
                        split->CommentList()[i] = text;
                break;
            case irkTranPlace:
                t.SetTranPlace(text);
                break;
            }
            // Stamped before Modify so that the new time belongs to the state being saved.
            t.SetUpdateTime(TDateTime::Now());
            // A refusal becomes 0, which makes ForEachTransaction roll back and take the reason
            // from RulesErrorMsg.
            return t.Modify() ? 1 : 0;
        });
    // The outcome is optional; a caller that needs no reasons passes null and uses the returned
    // count.
    if (AOutcome)
        *AOutcome = outcome;
    return outcome.Done;
}

int VtInexBatchDelete(const QList<TInexFindRow> &ARows)
{
    // Grouping matters here: a record ticked on three lines is deleted by one call, not tried
    // three times. Refused and failed deletes are missing from the count, and their reasons are
    // not passed on.
    return ForEachTransaction(ARows, [](TTransact &t, const QList<TInexFindRow> &, QString &) -> int {
               return t.Delete() ? 1 : 0;
           }).Done;
}

QString VtInexBatchMessage(int ACount, bool ADelete)
{
    return QStringLiteral("共有") + QString::number(ACount)
           + (ADelete ? QStringLiteral("条记录被成功删除！") : QStringLiteral("条记录被成功替换！"));
}

QString VtInexBatchMessage(const TInexBatchOutcome &AOutcome, bool ADelete)
{
    // With nothing skipped the short wording with its exclamation mark is used.
    if (AOutcome.Skipped.isEmpty())
        return VtInexBatchMessage(AOutcome.Done, ADelete);
    QString text = QStringLiteral("共有") + QString::number(AOutcome.Done)
                   + (ADelete ? QStringLiteral("条记录被成功删除") : QStringLiteral("条记录被成功替换"));
    // Each reason is a phrase that has to read well between the number and the closing words.
    // Three records done and two skipped as 因不是日常收支 give 共有3条记录被成功替换，2条因不是日常收支未替换.
    for (const auto &[reason, count] : AOutcome.Skipped)
        text += QStringLiteral("，") + QString::number(count) + QStringLiteral("条") + reason
                + (ADelete ? QStringLiteral("未删除") : QStringLiteral("未替换"));
    return text;
}

QStringList VtInexWholeRecordsBeyond(const QList<TInexFindRow> &ARows)
{
    TGlobalObject &g = *VtGlobalObject();
    QStringList records;
    for (const QList<TInexFindRow> &rows : RowsByTransaction(ARows)) {
        // The count uses the same category join as the search, so lines the grid could not show do
        // not make a record look partly ticked.
        const int tranId = rows.first().TranID;
        // The lines the search lists of a record: those on a category.
        const int lines = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranBill A,InexCategory B"
                                                                 " WHERE A.AcctID=B.CategoryID AND A.TranID=:T"),
                                                  QVariantList{tranId}));
        // With 4 category lines and 2 rows passed in, 4 exceeds 2 and the record is named in the
        // result; with all 4 passed in it is passed over, since nothing unticked would be lost.
        if (lines <= rows.size())
            continue;
        TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT TranDate,AcctIDA,TranType FROM TranRecord WHERE TranID=:T"),
                                  QVariantList{tranId});
        // A record without a stored header row adds no entry. An account that is not in the list
        // leaves out its name but keeps the date, type and line count.
        if (!q->Eof()) {
            const TAcctBasicItem *account = AcctList(g)->FindItemID(NullToInt(q->Fields(1).Value()));
            records << NullToDateTime(q->Fields(0).Value()).ToDateText() + QLatin1Char(' ')
                           + (account ? account->Name() + QLatin1Char(' ') : QString())
                           + GetTranTypeName(TTranType(NullToInt(q->Fields(2).Value()))) + QStringLiteral("（共")
                           + QString::number(lines) + QStringLiteral("行明细）");
        }
        g.CloseSql(q);
    }
    return records;
}

// ---------------------------------------------------------------------------
// the dialog

namespace {

const QString kUnit = QStringLiteral("InexFindDetailFrm");

// The values are the grid's column indexes. The headers, the widths and the cell lists built in
// FillGrid and WriteTransaction follow this order, so a column added or moved here must be moved
// in all four. Three columns also carry an object besides their text: fcTranID the detail ID,
// fcIncome and fcExpense the amount in base currency.
enum TFindColumn : int {
    fcTranID,
    fcType,
    fcCheck,
    fcDate,
    fcCategory,
    fcAccount,
    fcCurrency,
    fcIncome,
    fcExpense,
    fcPayee,
    fcComment,
    fcTag,
    fcPlace,
    fcCategoryType,
    fcCount
};

// An editable drop-down whose list is read from the book on its first
// drop-down.
class TFirstDropCombo : public QComboBox
{
public:
    TFirstDropCombo(const QString &ASql, QWidget *AParent) : QComboBox(AParent), FSql(ASql) { setEditable(true); }

    void showPopup() override
    {
        if (!FFilled) {
            // Set before the query runs, so the list is read at most once, even if the query
            // throws.
            FFilled = true;
            // Adding the first item to an empty QComboBox selects it and puts its text into the
            // edit field. What the user had typed is saved here and put back after the list is
            // filled.
            const QString typed = currentText();
            TGlobalObject &global = *VtGlobalObject();
            TVtQueryPtr q = global.OpenSql(FSql);
            for (q->First(); !q->Eof(); q->Next()) {
                const QString value = NullToStr(q->Fields(0).Value());
                if (!value.isEmpty())
                    addItem(value);
            }
            global.CloseSql(q);
            setEditText(typed);
        }
        // The base opens the list last, when the items are already there to be shown.
        QComboBox::showPopup();
    }

private:
    QString FSql;
    bool FFilled = false;
};

QPushButton *Button(const QString &AText, const QString &AName, QWidget *AParent)
{
    auto *button = new QPushButton(AText, AParent);
    button->setObjectName(AName);
    // A QDialog lets Enter press an auto-default button. Switching that off keeps Enter in an
    // input field from starting a replacement or a deletion.
    button->setAutoDefault(false);
    return button;
}

QToolButton *Link(const QString &AText, const QString &AName, QWidget *AParent)
{
    // A tool button is used for the link look because it still takes keyboard focus, which the tab
    // order set in the constructor relies on.
    auto *link = new QToolButton(AParent);
    link->setObjectName(AName);
    link->setText(AText);
    link->setAutoRaise(true);
    link->setToolButtonStyle(Qt::ToolButtonTextOnly);
    VtSetTextRole(link, QStringLiteral("link"));
    return link;
}

} // namespace

TInexFindDetailForm::TInexFindDetailForm(QWidget *parent)
    : TGridDlgForm(parent)
{
    setObjectName(QStringLiteral("InexFindDetailForm"));
    SetFormTitle(QStringLiteral("明细查询与分析"));
    // The cast relies on the base form having given this sheet a vertical box layout; position 0
    // below then means above the grid.
    auto *sheet = static_cast<QVBoxLayout *>(tstdetail->layout());

    // above the grid: the search range and the way to the options
    auto *head = new QHBoxLayout;
    lblfw = Link(QStringLiteral("重设查询范围"), QStringLiteral("lblfw"), tstdetail);
    lblmore = Link(QStringLiteral("更多选项"), QStringLiteral("lblmore"), tstdetail);
    head->addWidget(lblfw);
    head->addStretch(1);
    head->addWidget(lblmore);
    sheet->insertLayout(0, head);

    lblsum = new QLabel(pnlgridbottom);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    pnlgridbottom->layout()->addWidget(lblsum);
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addStretch(1);

    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    btnnew = Button(QStringLiteral("新增"), QStringLiteral("btnnew"), pnlbutton);
    btnupdate = Button(QStringLiteral("修改"), QStringLiteral("btnupdate"), pnlbutton);
    btndelete = Button(QStringLiteral("删除"), QStringLiteral("btndelete"), pnlbutton);
    // Inserting at positions 0 to 2 puts these three ahead of whatever buttons the base already
    // placed in the panel.
    buttons->insertWidget(0, btnnew);
    buttons->insertWidget(1, btnupdate);
    buttons->insertWidget(2, btndelete);

    // the options: one change for every ticked line
    tstoption = new QWidget(pctmain);
    tstoption->setObjectName(QStringLiteral("tstoption"));
    auto *options = new QVBoxLayout(tstoption);
    options->setContentsMargins(0, 0, 0, 0);
    tabreplace = new QTabWidget(tstoption);
    tabreplace->setObjectName(QStringLiteral("tabreplace"));
    options->addWidget(tabreplace);
    options->addStretch(1);
    pctmain->addTab(tstoption, QStringLiteral("选项"));

    // Builds one replacement sheet. AButton is a reference to the member pointer, so the call
    // itself fills members such as btnreplacepayee; the connections further down need these calls
    // to have run.
    auto page = [this](const QString &ACaption, const QString &AInstruction, QWidget *AInput,
                       QPushButton *&AButton, const QString &AButtonName, const QString &ANote = QString()) {
        auto *w = new QWidget(tabreplace);
        auto *layout = new QVBoxLayout(w);
        layout->addWidget(new QLabel(AInstruction, w));
        auto *row = new QHBoxLayout;
        // The input was created as a child of tstoption and moves to its own sheet here.
        AInput->setParent(w);
        row->addWidget(AInput, 1);
        AButton = Button(QStringLiteral("执行替换"), AButtonName, w);
        row->addWidget(AButton);
        layout->addLayout(row);
        if (!ANote.isEmpty()) {
            auto *note = new QLabel(ANote, w);
            VtSetTextRole(note, QStringLiteral("secondary"));
            layout->addWidget(note);
        }
        layout->addStretch(1);
        tabreplace->addTab(w, ACaption);
        // Focus given to the sheet goes on to its input, so the user can type at once.
        w->setFocusProxy(AInput);
    };
    cbcategory = new TVtInexCategoryCombo(tstoption);
    cbcategory->setObjectName(QStringLiteral("cbcategory"));
    cbcategory->setPlaceholderText(QStringLiteral("输入拼音首字母"));
    page(QStringLiteral("收支替换"), QStringLiteral("将上表已选择明细的收支分类替换成"), cbcategory, btnreplacecategory,
         QStringLiteral("btnreplacecategory"), QStringLiteral("（仅适用日常收支类型交易）"));
    cbpayee = new TVtContactCombo(tstoption);
    cbpayee->setObjectName(QStringLiteral("cbpayee"));
    page(QStringLiteral("人员替换"), QStringLiteral("将上表已选择明细的人员替换成"), cbpayee, btnreplacepayee,
         QStringLiteral("btnreplacepayee"));
    cbtrantag = new TFirstDropCombo(QStringLiteral("SELECT DISTINCT TranTag FROM TranDetail"), tstoption);
    cbtrantag->setObjectName(QStringLiteral("cbtrantag"));
    page(QStringLiteral("标签替换"), QStringLiteral("将上表已选择明细的标签替换成"), cbtrantag, btnreplacetag,
         QStringLiteral("btnreplacetag"));
    edtcomment = new QLineEdit(tstoption);
    edtcomment->setObjectName(QStringLiteral("edtcomment"));
    page(QStringLiteral("说明替换"), QStringLiteral("将上表已选择明细的说明替换成"), edtcomment, btnreplacecomment,
         QStringLiteral("btnreplacecomment"));
    edttranplace = new TFirstDropCombo(VtTranPlaceListSql(), tstoption);
    edttranplace->setObjectName(QStringLiteral("edttranplace"));
    page(QStringLiteral("商家替换"), QStringLiteral("将上表已选择明细的商家替换成"), edttranplace, btnreplaceplace,
         QStringLiteral("btnreplaceplace"));
    {
        // The delete sheet is built by hand, because it has a check box to confirm with instead of
        // an input and a replace button.
        auto *w = new QWidget(tabreplace);
        auto *layout = new QVBoxLayout(w);
        chkconfirmdelete =
            new QCheckBox(QStringLiteral("确认删除表格中已选择的记录。（删除后将无法恢复，请谨慎操作）"), w);
        chkconfirmdelete->setObjectName(QStringLiteral("chkconfirmdelete"));
        layout->addWidget(chkconfirmdelete);
        auto *row = new QHBoxLayout;
        btnbatchdelete = Button(QStringLiteral("批量删除"), QStringLiteral("btnbatchdelete"), w);
        row->addWidget(btnbatchdelete);
        row->addStretch(1);
        layout->addLayout(row);
        layout->addStretch(1);
        tabreplace->addTab(w, QStringLiteral("批量删除"));
        w->setFocusProxy(chkconfirmdelete);
    }

    // the grid's menu: the record commands, the base's items, the ticks
    atnew = new QAction(QStringLiteral("新增"), this);
    atnew->setObjectName(QStringLiteral("atnew"));
    atupdate = new QAction(QStringLiteral("修改"), this);
    atupdate->setObjectName(QStringLiteral("atupdate"));
    atdelete = new QAction(QStringLiteral("删除"), this);
    atdelete->setObjectName(QStringLiteral("atdelete"));
    atselectall = new QAction(QStringLiteral("全选"), this);
    atselectall->setObjectName(QStringLiteral("atselectall"));
    atunselectall = new QAction(QStringLiteral("全不选"), this);
    atunselectall->setObjectName(QStringLiteral("atunselectall"));
    atprint->setText(QStringLiteral("打印当前表格"));
    // value(0) gives null when the menu is empty, and Qt then appends instead of inserting, so the
    // record commands come first in either case.
    QAction *first = pmugridmain->actions().value(0);
    pmugridmain->insertActions(first, {atnew, atupdate, atdelete});
    pmugridmain->insertSeparator(first);
    pmugridmain->addSeparator();
    pmugridmain->addAction(atselectall);
    pmugridmain->addAction(atunselectall);

    gridmain->SetColCount(fcCount);
    gridmain->SetHeaders({QStringLiteral("交易流水号"), QStringLiteral("类型代码"), QStringLiteral("选择"),
                          QStringLiteral("日期"), QStringLiteral("收支活动"), QStringLiteral("账户"),
                          QStringLiteral("币种"), QStringLiteral("收入"), QStringLiteral("支出"), QStringLiteral("人员"),
                          QStringLiteral("备注"), QStringLiteral("标签"), QStringLiteral("商家"), QString()});
    // Width 0 hides the transaction type and the category type. Both columns must stay filled,
    // because the batch commands read their codes back from the cells.
    static const int widths[fcCount] = {80, 0, 44, 90, 96, 80, 60, 86, 86, 70, 110, 70, 70, 0};
    for (int col = 0; col < fcCount; ++col)
        gridmain->SetColWidths(col, widths[col]);
    gridmain->SetColumnAlignment(fcIncome, Qt::AlignRight | Qt::AlignVCenter);
    gridmain->SetColumnAlignment(fcExpense, Qt::AlignRight | Qt::AlignVCenter);
    VtOpenRowOnEnter(*this, [this] { DoAfterDblClick(); });

    // LoadDataToGrid does not wrap itself in Guarded as the record commands do, so the call is
    // wrapped here. Its answer is not needed: a cancelled search leaves the grid alone.
    connect(lblfw, &QToolButton::clicked, this, [this] { Guarded([this] { LoadDataToGrid(); }); });
    connect(lblmore, &QToolButton::clicked, this, [this] { pctmain->setCurrentWidget(tstoption); });
    connect(btnnew, &QPushButton::clicked, this, [this] { AddRecord(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { UpdateRecord(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(atnew, &QAction::triggered, this, [this] { AddRecord(); });
    connect(atupdate, &QAction::triggered, this, [this] { UpdateRecord(); });
    connect(atdelete, &QAction::triggered, this, [this] { DeleteRecord(); });
    connect(atselectall, &QAction::triggered, this, [this] { TickAll(true); });
    connect(atunselectall, &QAction::triggered, this, [this] { TickAll(false); });
    connect(btnreplacecategory, &QPushButton::clicked, this, [this] { Replace(irkCategory); });
    connect(btnreplacepayee, &QPushButton::clicked, this, [this] { Replace(irkPayee); });
    connect(btnreplacetag, &QPushButton::clicked, this, [this] { Replace(irkTranTag); });
    connect(btnreplacecomment, &QPushButton::clicked, this, [this] { Replace(irkComment); });
    connect(btnreplaceplace, &QPushButton::clicked, this, [this] { Replace(irkTranPlace); });
    connect(btnbatchdelete, &QPushButton::clicked, this, [this] { BatchDelete(); });
    // the sheets, the range, the grid (Tab leaves it; the arrows move in
    // it), the commands, then close
    gridmain->setTabKeyNavigation(false);
    if (auto *tabs = pctmain->findChild<QTabBar *>())
        setTabOrder(tabs, lblfw);
    // Each call places its second widget right after its first, so the pairs have to be chained in
    // this order to give one path from the sheets to the close button.
    setTabOrder(lblfw, lblmore);
    setTabOrder(lblmore, gridmain);
    setTabOrder(gridmain, btnnew);
    setTabOrder(btnnew, btnupdate);
    setTabOrder(btnupdate, btndelete);
    setTabOrder(btndelete, btnclose);
    UpdateButton();
    resize(1060, 580);
}

TInexFindDetailForm::~TInexFindDetailForm() = default;

bool TInexFindDetailForm::LoadDataToGrid()
{
    TReportFilter option;
    option.InitParam();
    // Cancelling the very first search stores the base statement with no conditions. FillGrid may
    // still be needed later, for instance after a record was added and then deleted, and it must
    // have a complete statement to run.
    if (!ShowReportOptionDlg(option)) {
        // A search already listed stays what the grid shows.
        if (SqlStr.IsEmpty())
            SqlStr = VtSqlReplace(TReportSql(VtInexFindDetailBaseSql()), QStringLiteral("%s"), TReportSql());
        return false;
    }
    // Kept in the member so that later refreshes repeat this search without asking again.
    SqlStr = VtInexFindDetailSql(option);
    FillGrid();
    return true;
}

void TInexFindDetailForm::FillGrid()
{
    TGlobalObject &global = *VtGlobalObject();
    TVtQueryPtr q = global.OpenSql(SqlStr.Text, SqlStr.Values);
    gridmain->ClearRows();
    // Row 0 holds the headers, hence one row more than there are records; the data starts at row
    // 1.
    gridmain->SetRowCount(q->RecordCount() + 1);
    int row = 1;
    for (q->First(); !q->Eof(); q->Next(), ++row) {
        // Seen from the category line, a credit is income and a debit is expense. WriteTransaction
        // reads a transaction from the account's side, where the two are the other way round.
        const Money income = NullToCurr(q->Value(QStringLiteral("Credit")));
        const Money expense = NullToCurr(q->Value(QStringLiteral("Debit")));
        // The rows show each line's own currency; the totals add the lines
        // converted to the base currency.
        const Money baseIncome = NullToCurr(q->Value(QStringLiteral("RMBCredit")));
        const Money baseExpense = NullToCurr(q->Value(QStringLiteral("RMBDebit")));
        // One entry per column in TFindColumn order, with an empty one where the tick box goes.
        // The loop below indexes it up to fcCount - 1, so it must not be shorter.
        const QStringList cells{NullToStr(q->Value(QStringLiteral("TranID"))),
                                NullToStr(q->Value(QStringLiteral("TranType"))),
                                QString(),
                                NullToDateTime(q->Value(QStringLiteral("TranDate"))).ToDateText(),
                                NullToStr(q->Value(QStringLiteral("CategoryName"))),
                                NullToStr(q->Value(QStringLiteral("AcctName"))),
                                NullToStr(q->Value(QStringLiteral("ObjeName"))),
                                VtDetailAmountText(income),
                                VtDetailAmountText(expense),
                                NullToStr(q->Value(QStringLiteral("Payee"))),
                                NullToStr(q->Value(QStringLiteral("Comment"))),
                                NullToStr(q->Value(QStringLiteral("TranTag"))),
                                NullToStr(q->Value(QStringLiteral("TranPlace"))),
                                NullToStr(q->Value(QStringLiteral("CategoryType")))};
        for (int col = 0; col < fcCount; ++col)
            gridmain->SetCells(col, row, cells.at(col));
        // Stored as the raw integer of Money, so RefreshSum can add exact amounts without parsing
        // cell text. For 100 in a currency priced at 7 the cell shows 100 while 700 goes into the
        // total.
        gridmain->SetObjects(fcIncome, row, qlonglong(baseIncome.Raw()));
        gridmain->SetObjects(fcExpense, row, qlonglong(baseExpense.Raw()));
        // The detail ID tells the lines of one split apart, which the transaction number cannot
        // do. It has no column of its own and rides on the number's cell.
        gridmain->SetObjects(fcTranID, row, NullToInt(q->Value(QStringLiteral("DetailID"))));
        // Lines start ticked, so a batch command applies to everything found unless the user
        // clears some.
        gridmain->AddCheckBox(fcCheck, row, true);
    }
    global.CloseSql(q);
    // 0 means that no data row is selected, which is the case after a search without results.
    SetSelectedRow(gridmain->RowCount() > 1 ? 1 : 0);
    if (SelectedRow() > 0)
        gridmain->SelectRow(1);
    RefreshSum();
    UpdateButton();
}

void TInexFindDetailForm::RefreshSum()
{
    Money income, expense;
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        // A row without a transaction number is an unused one and has no amounts to add.
        if (gridmain->Cells(fcTranID, row).isEmpty())
            continue;
        income = income + Money::FromRaw(gridmain->Objects(fcIncome, row).toLongLong());
        expense = expense + Money::FromRaw(gridmain->Objects(fcExpense, row).toLongLong());
    }
    VtInexFindDetailSummary(income, expense, VtBaseCurrName(*VtGlobalObject())).ShowIn(lblsum);
}

QList<TInexFindRow> TInexFindDetailForm::TickedRows() const
{
    QList<TInexFindRow> rows;
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        bool ticked = false;
        // A row is passed over both when it has no tick box and when the box is cleared.
        if (!gridmain->GetCheckBoxState(fcCheck, row, ticked) || !ticked)
            continue;
        bool ok = false;
        const int id = gridmain->Cells(fcTranID, row).toInt(&ok);
        if (!ok || id <= 0)
            continue;
        const QString type = gridmain->Cells(fcCategoryType, row);
        // An empty category type becomes -1, since toInt would turn it into 0 and it could then
        // pass for a stored code. The detail ID comes from the object FillGrid attached to the
        // number's cell.
        rows << TInexFindRow{id, gridmain->Cells(fcType, row).toInt(), type.isEmpty() ? -1 : type.toInt(),
                             gridmain->Objects(fcTranID, row).toInt()};
    }
    return rows;
}

void TInexFindDetailForm::ReloadKeepingTicks()
{
    // FillGrid ticks every line again, so it is the cleared ones that must be remembered. They are
    // noted by transaction number because row positions shift after a deletion; one cleared line
    // therefore clears all listed lines of its transaction.
    QSet<int> cleared;
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        bool ticked = true;
        if (gridmain->GetCheckBoxState(fcCheck, row, ticked) && !ticked)
            cleared.insert(gridmain->Cells(fcTranID, row).toInt());
    }
    FillGrid();
    for (int row = 1; row < gridmain->RowCount(); ++row)
        if (gridmain->HasCheckBox(fcCheck, row) && cleared.contains(gridmain->Cells(fcTranID, row).toInt()))
            gridmain->SetCheckBoxState(fcCheck, row, false);
}

void TInexFindDetailForm::TickAll(bool AChecked)
{
    // The totals need no refresh here, because RefreshSum adds the listed lines whether they are
    // ticked or not.
    for (int row = 1; row < gridmain->RowCount(); ++row)
        if (gridmain->HasCheckBox(fcCheck, row))
            gridmain->SetCheckBoxState(fcCheck, row, AChecked);
}

void TInexFindDetailForm::Replace(TInexReplaceKind AKind)
{
    QVariant value;
    switch (AKind) {
    case irkCategory: {
        const int id = cbcategory->Value().toInt();
        // An ID below the category range means that no category was chosen. The upper bound is
        // left to VtInexBatchReplace.
        if (id < VtGlobalObject()->Code().SC_InExLow())
            return;
        value = id;
        break;
    }
    case irkPayee:
        // Trimmed like the other texts, so that an entry of spaces alone counts as empty and ends
        // the command below without a message.
        value = cbpayee->text().trimmed();
        break;
    case irkTranTag:
        value = cbtrantag->currentText().trimmed();
        break;
    case irkComment:
        value = edtcomment->text().trimmed();
        break;
    case irkTranPlace:
        value = edttranplace->currentText().trimmed();
        break;
    }
    if (AKind != irkCategory && value.toString().isEmpty())
        return;
    Guarded([&] {
        TInexBatchOutcome outcome;
        // The ticks have to be read before FillGrid, which rebuilds the rows and ticks them all.
        // The refresh comes before the message, so the grid behind it already shows the new
        // values.
        const int count = VtInexBatchReplace(TickedRows(), AKind, value, &outcome);
        FillGrid();
        ShowPlainMessage(VtInexBatchMessage(outcome, false));
        // Set only when a record was really saved, and not reset by a later run that changes
        // nothing.
        if (count > 0)
            DataChanged = true;
    });
}

void TInexFindDetailForm::BatchDelete()
{
    // The confirmation box is the first gate; while it is clear the button does nothing.
    if (!chkconfirmdelete->isChecked())
        return;
    // Read once, so that the question below and the deletion work on the same rows.
    const QList<TInexFindRow> rows = TickedRows();
    // A delete takes whole records: where only some lines of one are ticked,
    // the question names it and what goes with it.
    const QStringList whole = VtInexWholeRecordsBeyond(rows);
    // The question appears only for records that would lose unticked lines, and its default answer
    // is No. Anything but Yes ends the command before a record is touched.
    if (!whole.isEmpty()
        && ShowMessageDlg(QStringLiteral("批量删除将删除所选明细所在的整条记录，未选中的明细也一并删除：") + whole.join(QStringLiteral("；"))
                              + QStringLiteral("。确实要删除吗？"),
                          mtWarning, TMsgDlgButtons(mbYes) | mbNo | mbDefaultNo)
               != mrYes)
        return;
    // Off while the batch runs and its message is shown, so that another click cannot start a
    // second pass.
    btnbatchdelete->setEnabled(false);
    Guarded([&] {
        const int count = VtInexBatchDelete(rows);
        FillGrid();
        ShowPlainMessage(VtInexBatchMessage(count, true));
        if (count > 0)
            DataChanged = true;
    });
    btnbatchdelete->setEnabled(true);
}

void TInexFindDetailForm::UpdateButton()
{
    // These commands act on the selected row and need a record there. Adding needs none, and the
    // batch buttons go by the ticks, so neither is switched here.
    const bool selected = SelectedID() > 0;
    btnupdate->setEnabled(selected);
    btndelete->setEnabled(selected);
    atupdate->setEnabled(selected);
    atdelete->setEnabled(selected);
}

void TInexFindDetailForm::WriteTransaction(int ARow, const TTransact &T)
{
    // Stays empty when the category or the list is not found; TickedRows then reports -1 for the
    // row.
    QString categoryType;
    if (TInexCategory *list = T.Global().InexCategoryList())
        if (auto *item = static_cast<TInexCategoryItem *>(list->FindItemID(T.CategoryID())))
            categoryType = QString::number(item->CateGoryType());
    // the detail's ten columns with the tick between type and date, then
    // tag, place and the category's type
    QStringList cells = VtTransactDetailCells(T);
    // The insertion moves the date and what follows one place to the right. Ten cells, the empty
    // tick cell and the three added next make 14, which is fcCount.
    cells.insert(fcCheck, QString());
    cells << T.TranTag() << T.TranPlace() << categoryType;
    // The tick column is left out, so an updated row keeps the box and state it had.
    for (int col = 0; col < fcCount; ++col)
        if (col != fcCheck)
            gridmain->SetCells(col, ARow, cells.at(col));
    // The totals add the base currency, as for the listed lines.
    const TCurrency *currencies = T.Global().CurrencyList();
    // Without a currency list the amount is taken as it stands.
    auto base = [&](Money amount) { return currencies ? currencies->ConvertToBase(T.CurrIDA(), amount) : amount; };
    // Debit on side A is money coming into the account, so it counts as income here.
    gridmain->SetObjects(fcIncome, ARow, qlonglong(base(T.DebitA()).Raw()));
    gridmain->SetObjects(fcExpense, ARow, qlonglong(base(T.CreditA()).Raw()));
}

std::unique_ptr<TTransact> TInexFindDetailForm::LoadSelected() const
{
    return VtLoadSelectedTransaction(*this, fcType);
}

void TInexFindDetailForm::AddRecord()
{
    Guarded([this] {
        // A new record starts as an income.
        std::unique_ptr<TTransact> t = CreateTransact(ttIncome);
        if (!ShowTransactDlg(tsDetail, asAdd, *t, gridmain, 0, 0))
            return;
        // The record is written straight into the grid instead of running the search again, so it
        // appears even if it does not meet the search conditions.
        const int row = FirstEmptyRow();
        WriteTransaction(row, *t);
        // The box is added separately because WriteTransaction leaves that column alone; new rows
        // start ticked like listed ones.
        gridmain->AddCheckBox(fcCheck, row, true);
        DataChanged = true;
        RefreshSum();
    });
}

void TInexFindDetailForm::UpdateRecord()
{
    Guarded([this] {
        // Noted before the dialog opens, so the changed record is written back to the row it was
        // loaded from.
        const int row = SelectedRow();
        std::unique_ptr<TTransact> t = LoadSelected();
        if (!t || !ShowTransactDlg(tsDetail, asUpdate, *t, gridmain, 0, 0))
            return;
        WriteTransaction(row, *t);
        DataChanged = true;
        RefreshSum();
    });
}

void TInexFindDetailForm::DeleteRecord()
{
    Guarded([this] {
        const int row = SelectedRow();
        std::unique_ptr<TTransact> t = LoadSelected();
        if (!t)
            return;
        if (ShowMessageDlg(VtTranDeleteQuestion(*t), mtWarning, TMsgDlgButtons(mbYes) | mbNo) != mrYes)
            return;
        // Delete reports a refusal by returning false. Throwing here makes it leave the block as a
        // failure carrying the rule message and not as a normal return.
        VtInTrans(*VtGlobalObject(), kUnit, QStringLiteral("TInexFindDetailForm.DeleteRecord"), [&] {
            if (!t->Delete())
                throw EVtError(t->RulesErrorMsg());
        });
        DataChanged = true;
        // The record may have had more lines in the list (a split): they all
        // went with it, so the list is read again, keeping the ticks.
        ReloadKeepingTicks();
        if (gridmain->RowCount() > 1) {
            // The selection stays at the same position, or moves to the new last row. With five
            // records and the fifth deleted, RowCount falls from 6 to 5 and min(5, 4) selects row
            // 4.
            const int next = std::min(row, gridmain->RowCount() - 1);
            SetSelectedRow(next);
            gridmain->SelectRow(next);
        }
        // FillGrid set the buttons for its own choice of row 1, so they are set again for the
        // final selection.
        UpdateButton();
    });
}

bool ShowInexFindDetailDlg()
{
    TInexFindDetailForm form;
    // A result of mrNone answers false without looking at DataChanged; otherwise the answer tells
    // the caller whether the book was changed.
    if (VtExecGridDlg(form) == mrNone)
        return false;
    return form.DataChanged;
}
