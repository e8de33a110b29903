/*
 * Extends the account page with editable bank details and a list of past sync runs. The
 * constructor builds the edits and hands each one over with closures that read the stored value,
 * read the shown value and write it back; ShowAcctDetail copies the account into the same edits.
 * The sync part works in two steps: ShowSyncHistory fills GridImport and keeps the ID of each run
 * in its row, and ShowSyncDetail takes that ID back when a row is double-clicked. The closures and
 * ShowAcctDetail share FAcctObject, while the history query goes by BusinessTag().
 */
#include "AcctFinancePageUnit.h"

#include "VtInstitutionCombo.h"
#include "VtRegisterWidgets.h"

#include "VtCommandGate.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TAcctFinancePage::TAcctFinancePage(QWidget *parent) : TAcctInexPage(parent)
{
    setObjectName(QStringLiteral("AcctFinancePage"));
    vclacctinstitution = VtNewInstitutionCombo(pnlacctdetail, "vclacctinstitution", QStringLiteral("银行机构"));
    // The C++ name doubles as the Qt object name, so renaming a field means changing the string as
    // well. The panel is the parent and owns the edit.
    const auto line = [this](const char *name) {
        auto *e = new QLineEdit(pnlacctdetail);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    vclacctacctno = line("vclacctacctno");
    vclacctcardno = line("vclacctcardno");
    vclacctclientno = line("vclacctclientno");
    vclacctcontactway = line("vclacctcontactway");
    vclacctcontactphone = line("vclacctcontactphone");
    vclacctFinanceComment = line("vclacctFinanceComment");
    vclacctannualrate = new TVtCalcEdit(pnlacctdetail);
    vclacctannualrate->setObjectName(QStringLiteral("vclacctannualrate"));
    VtMakePercentEdit(vclacctannualrate);
    AddDetailRow(QStringLiteral("银行机构"), vclacctinstitution);
    AddDetailRow(QStringLiteral("账号"), vclacctacctno);
    AddDetailRow(QStringLiteral("卡号"), vclacctcardno);
    AddDetailRow(QStringLiteral("客户号"), vclacctclientno);
    AddDetailRow(QStringLiteral("联系方式"), vclacctcontactway);
    AddDetailRow(QStringLiteral("联系电话"), vclacctcontactphone);
    AddDetailRow(QStringLiteral("利率"), vclacctannualrate);
    AddDetailRow(QStringLiteral("备注"), vclacctFinanceComment);

    // Plain functions of the item, not pointers to its members: GCC's
    // sanitizer takes a member pointer called inside a closure for a member
    // of the page and stops on it.
    using Getter = QString (*)(const TAcctBasicItem &);
    using Setter = void (*)(TAcctBasicItem &, const QString &);
    // Registers one text field. The closures run long after the constructor has returned, so they
    // copy edit, get and set instead of referring to these parameters. Each dereferences
    // FAcctObject when it is called, not now, so the page may change accounts between edits, but
    // an account has to be set by the time one runs.
    const auto text = [this](QLineEdit *edit, const char *question, Getter get, Setter set) {
        AddPropertyEdit({edit, QString::fromUtf8(question), [this, get] { return get(*FAcctObject); },
                         [edit] { return edit->text(); }, [this, edit, set] { set(*FAcctObject, edit->text()); },
                         nullptr});
    };
    // The institution edit is no QLineEdit pointer in this class, so it can't go through the text
    // helper and spells out the same closures itself.
    AddPropertyEdit({vclacctinstitution, QStringLiteral("确实要修改金融机构吗？"),
                     [this] { return FAcctObject->Institution(); },
                     [this] { return vclacctinstitution->text(); },
                     [this] { FAcctObject->SetInstitution(vclacctinstitution->text()); }, nullptr});
    // Lambdas without captures convert to the plain function pointers that Getter and Setter ask
    // for; one that captures anything would not compile here.
    text(vclacctacctno, "确实要修改账号吗？", [](const TAcctBasicItem &a) { return a.AcctNo(); },
         [](TAcctBasicItem &a, const QString &v) { a.SetAcctNo(v); });
    text(vclacctcardno, "确实要修改卡号吗？", [](const TAcctBasicItem &a) { return a.CardNo(); },
         [](TAcctBasicItem &a, const QString &v) { a.SetCardNo(v); });
    text(vclacctclientno, "确实要修改客户号吗？", [](const TAcctBasicItem &a) { return a.ClientNo(); },
         [](TAcctBasicItem &a, const QString &v) { a.SetClientNo(v); });
    text(vclacctcontactway, "确实要修改联系方式吗？", [](const TAcctBasicItem &a) { return a.ContactWay(); },
         [](TAcctBasicItem &a, const QString &v) { a.SetContactWay(v); });
    text(vclacctcontactphone, "确实要修改联系电话吗？", [](const TAcctBasicItem &a) { return a.ContactPhone(); },
         [](TAcctBasicItem &a, const QString &v) { a.SetContactPhone(v); });
    text(vclacctFinanceComment, "确实要修改银行备注吗？", [](const TAcctBasicItem &a) { return a.FinanceComment(); },
         [](TAcctBasicItem &a, const QString &v) { a.SetFinanceComment(v); });
    // The rate is a plain decimal of the book; the edit's number converts at
    // the edge.
    AddPropertyEdit({vclacctannualrate, QStringLiteral("确实要修改利率吗？"),
                     [this] { return FAcctObject->AnnualRate().ToString(); },
                     [this] { return Money::FromDouble(vclacctannualrate->Value()).ToString(); },
                     [this] { FAcctObject->SetAnnualRate(Money::FromDouble(vclacctannualrate->Value())); },
                     nullptr});

    // The sync history.
    tstsync = new QWidget(pctdetail);
    tstsync->setObjectName(QStringLiteral("tstsync"));
    auto *sync = new QVBoxLayout(tstsync);
    sync->setContentsMargins(0, 0, 0, 0);
    GridImport = new VtGrid(tstsync);
    GridImport->setObjectName(QStringLiteral("GridImport"));
    // scColCount closes the SyncCol enum, so a column added before it widens the grid by itself.
    // The headers and widths below still have to be extended by hand, in enum order.
    GridImport->SetColCount(scColCount);
    GridImport->SetHeaders({QStringLiteral("类型"), QStringLiteral("数据源"), QStringLiteral("日期"),
                            QStringLiteral("笔数")});
    GridImport->SetColWidths(scType, 80);
    GridImport->SetColWidths(scSource, 160);
    GridImport->SetColWidths(scDate, 150);
    GridImport->SetColWidths(scCount, 60);
    GridImport->SetColumnAlignment(scCount, Qt::AlignRight | Qt::AlignVCenter);
    // Tab then moves the focus out of the grid, on to the button below it, instead of stepping
    // from cell to cell.
    GridImport->setTabKeyNavigation(false);
    GridImport->SetEmptyText(QStringLiteral("最近一年没有联网记录"));
    // The clicked column is dropped: a double-click anywhere in the row opens that run.
    connect(GridImport, &VtGrid::DblClickCell, this, [this](int ARow, int) { ShowSyncDetail(ARow); });
    sync->addWidget(GridImport, 1);
    pctdetail->addTab(tstsync, QStringLiteral("联网记录"));

    atsynchistory = NewAction("atsynchistory", QStringLiteral("同步历史"));
    atsyncnow = NewAction("atsyncnow", QStringLiteral("立即同步"));
    // The tab is brought up first and filled second. The query runs afresh on every trigger, so
    // runs added since the last look turn up.
    connect(atsynchistory, &QAction::triggered, this, [this] {
        ShowDetailTab(tstsync, true);
        ShowSyncHistory();
    });
    connect(atsyncnow, &QAction::triggered, this, [this] { ShowPage(ptSyncCenterPage); });
    // The command is tied to the page it opens, the same ptSyncCenterPage in both lines; change
    // them together.
    VtGateCommand(atsyncnow, VtNeedsPage(ptSyncCenterPage));
    AddTaskLink(TaskOther, atsynchistory);
    btnsyncnow = new QPushButton(QStringLiteral("立即同步"), tstsync);
    btnsyncnow->setObjectName(QStringLiteral("btnsyncnow"));
    // The button triggers the action instead of calling ShowPage itself, so there is one handler,
    // and a disabled action also stops the click.
    connect(btnsyncnow, &QPushButton::clicked, atsyncnow, &QAction::trigger);
    sync->addWidget(btnsyncnow, 0, Qt::AlignRight);
}

// Fills the edits from the account, after the base page has shown its own fields. Without an
// account it stops there and the edits keep what they held. A new field needs a line here as well
// as its registration in the constructor, or it would never show the stored value.
void TAcctFinancePage::ShowAcctDetail()
{
    TAcctInexPage::ShowAcctDetail();
    if (!FAcctObject)
        return;
    vclacctinstitution->setText(FAcctObject->Institution());
    vclacctcontactway->setText(FAcctObject->ContactWay());
    vclacctcontactphone->setText(FAcctObject->ContactPhone());
    // The rate goes in as the text of the stored decimal, so no double is involved on the way to
    // the edit; the double appears when the edit's value is read back.
    vclacctannualrate->SetValueText(FAcctObject->AnnualRate().ToString());
    vclacctclientno->setText(FAcctObject->ClientNo());
    vclacctacctno->setText(FAcctObject->AcctNo());
    vclacctcardno->setText(FAcctObject->CardNo());
    vclacctFinanceComment->setText(FAcctObject->FinanceComment());
}

// Turns the SyncType code of a run into the caption of the first column. A code outside 2 to 5
// gives an empty string, so such a run is still listed, with a blank type.
QString TAcctFinancePage::SyncTypeName(int ASyncType)
{
    switch (ASyncType) {
    case 2: return QStringLiteral("文件导入");
    case 3: return QStringLiteral("网银下载");
    case 4: return QStringLiteral("在线账务");
    case 5: return QStringLiteral("手机同步");
    default: return QString();
    }
}

// Rebuilds the grid from the runs that touched this account. The inner query counts, per run, the
// ledger lines belonging to the account; joining on it drops runs that have none. If a run brought
// 8 lines and 3 of them are on this account, its row shows 3.
void TAcctFinancePage::ShowSyncHistory()
{
    GridImport->ClearRows();
    // The two values are bound in the order the parameters appear: the account for :AID, then the
    // cut-off for :ADate. The comparison is strict, and the cut-off carries the present moment
    // twelve months back.
    TVtQueryPtr q = VtRequireGlobal().OpenSql(
        QStringLiteral("SELECT  *  FROM SyncMaster X, (SELECT A.SyncID,Count(B.TranID) AS SCount FROM SyncDetail "
                       "A,TranBill B WHERE A.TranID=B.TranID AND B.AcctID=:AID Group BY A.SyncID) Y WHERE "
                       "X.SyncID=Y.SyncID  AND X.SyncDate>:ADate ORDER BY X.SyncDate DESC"),
        QVariantList{BusinessTag(), ToVariant(TDateTime::Now().AddMonths(-12))});
    // Row 0 is the header, so row counts the data rows written so far and is also the index of the
    // newest one.
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Grows the grid before writing into it. For the first record row becomes 1 and the grid
        // gets 2 rows, header included.
        GridImport->SetRowCount(++row + 1);
        GridImport->SetCells(scType, row, SyncTypeName(NullToInt(q->Value(QStringLiteral("SyncType")))));
        GridImport->SetCells(scSource, row, NullToStr(q->Value(QStringLiteral("SyncSource"))));
        GridImport->SetCells(scDate, row, NullToStr(q->Value(QStringLiteral("SyncDate"))));
        GridImport->SetCells(scCount, row, NullToStr(q->Value(QStringLiteral("SCount"))));
        // The run's ID travels as the object of the type cell, not as visible text. ShowSyncDetail
        // reads it from this same column, so the two must stay in step.
        GridImport->SetObjects(scType, row, NullToInt(q->Value(QStringLiteral("SyncID"))));
    }
    // With no records row is still 0 and the grid shrinks to its header.
    GridImport->SetRowCount(row + 1);
}

void TAcctFinancePage::ShowSyncDetail(int ARow)
{
    // Rejects the header row and indexes past the end. With 3 runs RowCount() is 4, so rows 1 to 3
    // pass.
    if (ARow < 1 || ARow >= GridImport->RowCount())
        return;
    // A row that never got an ID gives an invalid variant, and no query is run for it.
    const QVariant syncId = GridImport->Objects(scType, ARow);
    if (!syncId.isValid())
        return;
    // The sync rows have an alias of their own (S), apart from the
    // currencies' C; the run is a bound value.
    ShowTranDetail(QStringLiteral("SELECT A.*,B.AcctName,C.ChineseName,D.FullName,E.Payee,E.Comment FROM TranBill "
                                  "A,AcctBasic B,ObjeCurrency C,TypeTran D,TranDetail E,SyncDetail S WHERE "
                                  "A.TranID=S.TranID AND A.AcctID=B.AcctID AND A.CurrID=C.ObjeID AND "
                                  "A.TranType=d.TypeID AND A.DetailID=E.DetailID AND S.SyncID=:SyncID"),
                   QVariantList{syncId.toInt()});
}
