// Deleting and replacing master data on the fixture book, with every kind of
// reference hung on the subject first: afterwards nothing names the deleted
// row, in the book or in the loaded lists; a plan due today still enters; the
// delete raises no alert; every other account and category keeps its money
// less exactly the lines that went; the ledger stays whole. A delete forced
// to fail part-way leaves book and lists as they were.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtAccount.h"
#include "VtBookInvariants.h"
#include "VtBusinessDlg.h"
#include "VtDialogs.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

#include <QMap>

using namespace plantest;

namespace {

// HangOnCurrency gives this ID to the currency it adds, so the subject is known without a lookup.
// It must not be in use in the fixture book.
constexpr int kEuro = 50000003;

// Answers Yes to every question and records what was said.
class TSayYes : public TVtMessageService
{
public:
    // Takes over as the message service on construction and hands back the former one at the end.
    // Instances must therefore end in the reverse order of their start, which local variables do.
    TSayYes() { m_previous = SetVtMessageService(this); }
    ~TSayYes() override { SetVtMessageService(m_previous); }
    // The kind of dialog and its buttons are ignored, so a plain notice is recorded just like a
    // question. The refused deletes are recognised by the text kept here.
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType, TMsgDlgButtons, int, int, int,
                              const QString &) override
    {
        messages << message;
        return mrYes;
    }
    QStringList messages;

private:
    TVtMessageService *m_previous = nullptr;
};

int Count(TGlobalObject *g, const QString &sql, const QVariantList &params = {})
{
    // Meant for Count(*) queries, which give one row even when nothing matches, so 0 is a real
    // answer.
    return NullToInt(g->SqlOneValue(sql, params));
}

// Every row of every table, in row order: equal texts mean nothing was written.
QString BookDigest(TGlobalObject *g)
{
    // The table names are gathered first and that query is closed before the tables themselves are
    // read. SQLite's own tables are left out by name, so only the book's data is compared.
    QStringList tables;
    {
        TVtQueryPtr q = g->OpenSql(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        for (q->First(); !q->Eof(); q->Next())
            tables << NullToStr(q->Fields(0).Value());
        g->CloseSql(q);
    }
    QString digest;
    for (const QString &table : tables) {
        digest += table + QLatin1Char('\n');
        // A table name cannot be bound as a parameter, so it is joined into the text; it comes
        // from sqlite_master. The order by rowid keeps two digests of an unchanged book equal.
        TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"));
        for (q->First(); !q->Eof(); q->Next()) {
            // Each value ends with a bar and each row with a line break, so a value that moves to
            // the next column changes the text.
            for (int i = 0; i < q->FieldCount(); ++i)
                digest += q->Fields(i).Value().toString() + QLatin1Char('|');
            digest += QLatin1Char('\n');
        }
        g->CloseSql(q);
    }
    return digest;
}

// What the loaded lists hold that can name master data, one line each.
QStringList LoadedReferences(TGlobalObject *g)
{
    // Each line is made of words and IDs parted by single spaces. The test splits at the spaces
    // and looks for the subject's ID as a whole word, so ID 12 is not found inside 123. Keep that
    // form when adding a line.
    QStringList lines;
    TAlertMaster *alerts = Alerts(g);
    for (int i = 0; i < alerts->AlertSet()->Count(); ++i) {
        const TAlertItem *t = alerts->AlertSet()->GetItem(i);
        lines << QStringLiteral("threshold %1 object %2 kind %3 currency %4")
                     .arg(t->ID())
                     .arg(t->ObjectID())
                     .arg(int(t->AlertType()))
                     .arg(t->CurrID());
    }
    for (int i = 0; i < alerts->AlertPool()->Count(); ++i) {
        const TAlertPoolItem *p = alerts->AlertPool()->GetItem(i);
        lines << QStringLiteral("pool %1 object %2").arg(p->ID()).arg(p->ObjectID());
    }
    TSchedule *plans = Plans(g);
    for (int i = 0; i < plans->Count(); ++i) {
        const TScheduleItem *plan = plans->GetItem(i);
        // The plan carries a whole transaction as its pattern, so the subject can be named there
        // as either account, as the category or as either object, besides the plan's own account.
        const TTransact *t = plan->PlanRecord();
        lines << QStringLiteral("plan %1 account %2 sides %3 %4 category %5 objects %6 %7")
                     .arg(plan->ID())
                     .arg(plan->AcctID())
                     .arg(t->AcctIDA())
                     .arg(t->AcctIDB())
                     .arg(t->CategoryID())
                     .arg(t->ObjeIDA())
                     .arg(t->ObjeIDB());
    }
    TAccount *accounts = AcctList(*g);
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *a = accounts->Items(i);
        QString line = QStringLiteral("account %1 related %2 parent %3").arg(a->ID()).arg(a->RelateAcct()).arg(a->ParentID());
        // Only a loan has an asset account and only a securities account has a fee account, so the
        // casts add those parts just where the type has them.
        if (auto *loan = dynamic_cast<TAcctRightDebtItem *>(a))
            line += QStringLiteral(" asset %1").arg(loan->LoanAssetID());
        if (auto *broker = dynamic_cast<TAcctSecurityItem *>(a))
            line += QStringLiteral(" fees %1").arg(broker->AcctFeeID());
        lines << line;
    }
    TInexCategory *categories = g->InexCategoryList();
    for (int i = 0; i < categories->Count(); ++i)
        lines << QStringLiteral("category %1").arg(categories->Items(i)->ID());
    // The funds and the currencies are lists of different classes; the casts to their common base
    // let one loop read both.
    for (TTranObject *list : {static_cast<TTranObject *>(g->OpenFundList()), static_cast<TTranObject *>(g->CurrencyList())})
        for (int i = 0; i < list->Count(); ++i)
            lines << QStringLiteral("object %1").arg(list->Items(i)->ID());
    return lines;
}

// The net (Debit less Credit) of every account and category over its lines.
QMap<int, Money> Nets(TGlobalObject *g, const QString &where = QString(), const QVariantList &params = {})
{
    // The condition goes between FROM and GROUP BY, so it must start with " WHERE ". Debits of 150
    // and credits of 30 give 120. An account without lines has no key, and callers read it with
    // value(), which gives zero.
    QMap<int, Money> nets;
    TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT AcctID,SUM(Debit)-SUM(Credit) FROM TranBill") + where
                                   + QStringLiteral(" GROUP BY AcctID"),
                               params);
    for (q->First(); !q->Eof(); q->Next())
        nets.insert(NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value()));
    g->CloseSql(q);
    return nets;
}

// The (table, column) pairs that can name an account, a category or an
// object; a condition narrows a shared column to the rows of its kind.
struct TRefColumn
{
    // Where is appended directly behind "Column=:ID", so a condition has to begin with " AND".
    // Left out, it is empty and all rows of the table count.
    const char *Table;
    const char *Column;
    const char *Where = "";
};

const QList<TRefColumn> &AccountColumns()
{
    // The check after a delete sees only what is listed here, so a new column that can hold an
    // account ID has to be added. SyncNetRule shares RuleDest between kinds; its rows of type 2
    // name accounts.
    static const QList<TRefColumn> columns = {
        {"AcctBasic", "AcctID"},        {"AcctBasic", "RelateAcct"},     {"AcctBasic", "ParentID"},
        {"AcctBalance", "AcctID"},      {"AcctRightDebt", "LoanAssetID"}, {"AcctSecurity", "AcctFeeID"},
        {"InfoSecurityFee", "AcctFeeID"}, {"TranRecord", "AcctIDA"},      {"TranRecord", "AcctIDB"},
        {"TranBill", "AcctID"},         {"PlanList", "AcctID"},          {"PlanRecord", "AcctIDA"},
        {"PlanRecord", "AcctIDB"},      {"GoalItem", "AcctID"},          {"BudgetAcct", "AcctID"},
        {"TemplateDetail", "AcctID"},   {"TypeAcctFastLink", "TypeAcctID"}, {"SyncNetRule", "RuleDest", " AND RuleType=2"},
        {"AlertSetItem", "ObjectID"},   {"AlertPool", "ObjectID"},
    };
    return columns;
}

const QList<TRefColumn> &CategoryColumns()
{
    // TranBill.AcctID stands here as well as among the account columns, because a category's line
    // carries the category's ID in that same column. For the shared RuleDest type 1 means a
    // category.
    static const QList<TRefColumn> columns = {
        {"InexCategory", "CategoryID"}, {"TranDetail", "CategoryID"},     {"TranBill", "AcctID"},
        {"TranCost", "AcctID"},         {"PlanRecord", "CategoryID"},     {"BudgetItem", "CategoryID"},
        {"TemplateDetail", "CategoryID"}, {"RptFinanceIndex", "ObjeID"},  {"CFPLiveExpense", "CategoryID"},
        {"InexFixFastItem", "FastCategoryID"}, {"SyncNetRule", "RuleDest", " AND RuleType=1"},
        {"AlertSetItem", "ObjectID"},   {"AlertPool", "ObjectID"},
    };
    return columns;
}

const QList<TRefColumn> &ObjectColumns()
{
    // Funds and currencies are both rows of ObjeList, so one table serves both. AlertSetItem can
    // name a currency in two ways: as the object watched and as the currency its limits are kept
    // in.
    static const QList<TRefColumn> columns = {
        {"ObjeList", "ObjeID"},   {"PlanRecord", "ObjeIDA"}, {"PlanRecord", "ObjeIDB"}, {"AlertSetItem", "ObjectID"},
        {"AlertSetItem", "CurrID"}, {"TranBill", "ObjeID"},
    };
    return columns;
}

// The rows of the book still naming the ID, as "Table.Column" texts.
QStringList StoredReferences(TGlobalObject *g, const QList<TRefColumn> &columns, int id)
{
    // Runs before the delete, to show that references exist, and after it, to show that none is
    // left. It returns the names of the places, so a failure says where the ID remained.
    QStringList found;
    for (const TRefColumn &c : columns) {
        const QString sql = QStringLiteral("SELECT Count(*) FROM %1 WHERE %2=:ID%3")
                                .arg(QLatin1String(c.Table), QLatin1String(c.Column), QLatin1String(c.Where));
        if (Count(g, sql, {id}) > 0)
            found << QLatin1String(c.Table) + QLatin1Char('.') + QLatin1String(c.Column);
    }
    return found;
}

// The values travel through the test data as int and are cast back. opFundInPlan and
// opCurrencyInThreshold are the two that the delete has to refuse; they differ from their
// neighbours by one more reference.
enum TOperation { opAccount, opCategoryReplace, opCategoryReplaceWatched, opCategoryDelete, opFund, opFundInPlan,
                  opCurrency, opCurrencyInThreshold };

// The book with the references hung on the subject of one operation.
struct TStage
{
    // Opens a copy of the fixture of its own, so each data row starts from the same book and may
    // change it freely.
    explicit TStage(const QString &fixture) : book(fixture) {}
    FixtureCopy book;
    TGlobalObject *G() const { return book.G(); }
    // The ID of the row to delete; the HangOn... functions set it, and everything the test checks
    // is keyed on it.
    int subject = 0;
    // 0 means that no replacement is given; only the two replace operations set it.
    int replacement = 0;
    // The plan due today that still enters after the delete.
    TScheduleItem *duePlan = nullptr;
    // Where the due plan's entry posts its category line.
    int dueCategory = 0;
    // The table whose deletes are made to fail in a failing run. The operation has to delete at
    // least one row from it, or the trigger would never fire.
    QString failTable;
};

void Threshold(TGlobalObject *g, int objectId, TAlertType type, int currId, const char *min, const char *max)
{
    // currId is the currency the limits are kept in, apart from the object watched. For a
    // threshold on a currency the two are different currencies.
    Alerts(g)->AddAlertItem(objectId, type, currId, Amount(min), Amount(max), QString(), 0, QString());
}

// A raised alert about the object, as the pool keeps one from an earlier day.
void OldAlert(TGlobalObject *g, int objectId, TAlertType type)
{
    // Gives the delete an alert of the subject's to remove. It is dated before the fixture's day,
    // so it cannot be mistaken for one that the delete itself raises.
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("OldAlert"), [&] {
        TAlertPoolItem *row = Alerts(g)->AlertPool()->NewItem();
        row->SetAlertType(type);
        row->SetAlertDate(Day(2015, 1, 2));
        row->SetObjectID(objectId);
        row->SetCurrID(kCNY);
        row->SetDetail(QStringLiteral("旧提醒"));
        row->SetKeepToDate(Day(2015, 3, 1));
        row->Add();
    });
}

// A plan that enters by itself, first after today (so after the delete).
TScheduleItem *DuePlan(TGlobalObject *g, const QString &name, int acctId, int categoryId)
{
    // Dated one day after the fixture's day, so it is not due while the delete runs. The test
    // later pins the clock to that day and lets the plan enter.
    TScheduleItem *plan = NewPlan(g, name, acctId, vttest::FixtureToday().AddDays(1), 1, "35");
    // The category is set on the plan's pattern transaction before Store, so the stored plan and
    // the loaded one name the same category.
    plan->PlanRecord()->SetCategoryID(categoryId);
    Store(g, plan);
    return plan;
}

void HangOnAccount(TStage &s)
{
    // Hangs every kind of reference to an account on 工资卡. Rows written by plain SQL are seen by
    // StoredReferences only; the thresholds, plans and accounts are also in the loaded lists and
    // so show in LoadedReferences.
    TGlobalObject *g = s.G();
    const int a = s.book.Acct(QStringLiteral("工资卡"));
    s.subject = a;
    // Its threshold would fire on every line its delete takes back.
    Threshold(g, a, alBalance, kCNY, "0", "100");
    OldAlert(g, a, alBalance);
    // A plan of the account itself, which has to go with it. The due plan below pays from 现金
    // instead, so it has to outlast the delete.
    Store(g, NewPlan(g, QStringLiteral("工资卡支出"), a, TDateTime::Today()));
    s.duePlan = DuePlan(g, QStringLiteral("现金支出"), s.book.Acct(QStringLiteral("现金")), kMeals);
    s.dueCategory = kMeals;
    // The goal itself does not name the account; it is there so that the GoalItem row below
    // belongs to a goal.
    g->ExecSql(QStringLiteral("INSERT INTO GoalList (GoalID,GoalName,CurrID) VALUES (7,'买车',:C)"), QVariantList{kCNY});
    g->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID) VALUES (7,:A)"), QVariantList{a});
    g->ExecSql(QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) VALUES (1,:A)"), QVariantList{a});
    g->ExecSql(QStringLiteral("INSERT INTO TemplateDetail (TemplateID,AcctID) VALUES (1,:A)"), QVariantList{a});
    g->ExecSql(QStringLiteral("INSERT INTO TypeAcctFastLink (PageID,TypeAcctID) VALUES (1,:A)"), QVariantList{a});
    g->ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleType,RuleSource,RuleDest) VALUES (2,'卡号',:A)"), QVariantList{a});
    g->ExecSql(QStringLiteral("INSERT INTO InfoSecurityFee (AcctFeeID,ItemName) VALUES (:A,'A股')"), QVariantList{a});
    TAccount *accounts = AcctList(*g);
    // Other accounts can name the subject too: as parent, as related account, as the asset of a
    // loan and as the fee account of a securities account. These links must be cut while the
    // accounts themselves stay.
    accounts->FindItemID(s.book.Acct(QStringLiteral("零钱罐")))->SetParentID(a);
    accounts->FindItemID(s.book.Acct(QStringLiteral("购物卡")))->SetRelateAcct(a);
    auto *loan = dynamic_cast<TAcctRightDebtItem *>(accounts->FindItemID(s.book.Acct(QStringLiteral("房贷"))));
    // A failure returns from this helper only, so the test asks currentTestFailed() after the
    // set-up.
    QVERIFY(loan->SetLoanAssetID(a));
    auto *broker = dynamic_cast<TAcctSecurityItem *>(accounts->FindItemID(s.book.Acct(QStringLiteral("股票"))));
    // The row is written by SQL and the loaded account is set beside it, so that book and list
    // name the same fee account before the delete.
    g->ExecSql(QStringLiteral("UPDATE AcctSecurity SET AcctFeeID=:A WHERE AcctID=:B"), QVariantList{a, broker->ID()});
    broker->SetAcctFeeID(a);
    // The account's own row. By the time its delete fails, other writes may already have been
    // made, and those have to be taken back.
    s.failTable = QStringLiteral("AcctBasic");
}

void HangOnCategory(TStage &s, TOperation op)
{
    TGlobalObject *g = s.G();
    const int c = s.book.Category(QStringLiteral("日常用品"));
    s.subject = c;
    // 水果零食 takes the place of 日常用品 in both replace operations; for the plain delete the 0 means
    // there is none.
    s.replacement = op == opCategoryDelete ? 0 : s.book.Category(QStringLiteral("水果零食"));
    // Its month threshold would fire on every line its delete touches.
    Threshold(g, c, alInex, kCNY, "0", "1");
    // Gives the replacement a threshold of its own with a limit of 100000. After the replace that
    // one must still hold, while an unwatched replacement takes over the subject's limit of 1.
    if (op == opCategoryReplaceWatched)
        Threshold(g, s.replacement, alInex, kCNY, "0", "100000");
    OldAlert(g, c, alInex);
    // A plan of the category itself, due today: with a replacement it enters
    // on it; without one it goes, and another plan enters.
    TScheduleItem *own = DuePlan(g, QStringLiteral("日用品采购"), s.book.Acct(QStringLiteral("现金")), c);
    if (s.replacement) {
        // The plan's category is to be rewritten by the replace, so the same plan later proves it
        // by entering on the replacement.
        s.duePlan = own;
        s.dueCategory = s.replacement;
    } else {
        // Without a replacement the category's own plan goes with it, so a plan on another
        // category is needed to show that planning still works.
        s.duePlan = DuePlan(g, QStringLiteral("现金支出"), s.book.Acct(QStringLiteral("现金")), kMeals);
        s.dueCategory = kMeals;
    }
    // The fixed IDs, such as 901, must be free in the fixture. Each of these tables names the
    // category in a column of its own, one for every matching entry of CategoryColumns().
    g->ExecSql(QStringLiteral("INSERT INTO BudgetItem (ID,BudgetID,CategoryID) VALUES (901,1,:C)"), QVariantList{c});
    g->ExecSql(QStringLiteral("INSERT INTO TemplateDetail (TemplateID,CategoryID) VALUES (1,:C)"), QVariantList{c});
    g->ExecSql(QStringLiteral("INSERT INTO RptFinanceIndex (IndexID,ObjeID) VALUES (2,:C)"), QVariantList{c});
    g->ExecSql(QStringLiteral("INSERT INTO CFPLiveExpense (UniID,CategoryID) VALUES (901,:C)"), QVariantList{c});
    g->ExecSql(QStringLiteral("INSERT INTO InexFixFastItem (LinkID,FastCategoryID) VALUES (1,:C)"), QVariantList{c});
    g->ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleType,RuleSource,RuleDest) VALUES (1,'超市',:C)"), QVariantList{c});
    s.failTable = QStringLiteral("InexCategory");
}

void HangOnFund(TStage &s, TOperation op)
{
    TGlobalObject *g = s.G();
    int id = 0;
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("fund"), [&] {
        auto *fund = g->OpenFundList()->Add<TOpenFundItem>();
        fund->SetName(QStringLiteral("稳健增长"));
        fund->SetStandardCode(QStringLiteral("000100"));
        fund->SetCurrName(QStringLiteral("人民币"));
        fund->SetPrice(Amount("1"));
        fund->SetPriceDate(Day(2015, 1, 5));
        fund->Add();
        // Read after Add(), and carried out of the lambda by reference, since the threshold and
        // the plan below have to name the new fund.
        id = fund->ID();
    });
    s.subject = id;
    // In the plain fund case this is what names the fund besides its own row. It also gives the
    // AlertSetItem trigger a row to fire on in the failing run.
    Threshold(g, id, alOpenFund, kCNY, "0.5", "2");
    if (op == opFundInPlan) {
        // A purchase planned 20 days ahead names the fund as its object, and the delete has to
        // refuse because of it. The refusal is expected to contain this plan's name.
        TScheduleItem *plan = NewPlan(g, QStringLiteral("每月定投"), s.book.Acct(QStringLiteral("基金")),
                                      TDateTime::Today().AddDays(20), 0, "500", ttFundBuy);
        plan->PlanRecord()->SetObjeIDA(id);
        // A fund purchase has no income or expense category, so the one set by default is cleared.
        plan->PlanRecord()->SetCategoryID(0);
        Store(g, plan);
    }
    s.duePlan = DuePlan(g, QStringLiteral("现金支出"), s.book.Acct(QStringLiteral("现金")), kMeals);
    s.dueCategory = kMeals;
    s.failTable = QStringLiteral("AlertSetItem");
}

void HangOnCurrency(TStage &s, TOperation op)
{
    TGlobalObject *g = s.G();
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("currency"), [&] {
        auto *euro = g->CurrencyList()->Add<TCurrencyItem>();
        // The ID is set by hand before Add(), unlike the fund's, which is read back after it.
        euro->SetID(kEuro);
        euro->SetName(QStringLiteral("欧元"));
        euro->SetStandardCode(QStringLiteral("EUR"));
        euro->SetCurrName(QStringLiteral("欧元"));
        euro->SetPrice(Amount("7.5"));
        euro->SetPriceDate(Day(2015, 1, 5));
        euro->Add();
    });
    s.subject = kEuro;
    // Its own rate threshold goes with it; one kept in it holds it.
    Threshold(g, kEuro, alCurrency, kCNY, "7", "8");
    // The object here is the account 外汇 and only the limits are in euro, so the euro stands in
    // CurrID. The threshold belongs to another object and cannot simply go with the currency, so
    // the delete is refused.
    if (op == opCurrencyInThreshold)
        Threshold(g, s.book.Acct(QStringLiteral("外汇")), alBalance, kEuro, "0", "1000");
    s.duePlan = DuePlan(g, QStringLiteral("现金支出"), s.book.Acct(QStringLiteral("现金")), kMeals);
    s.dueCategory = kMeals;
    s.failTable = QStringLiteral("AlertSetItem");
}

// The operation as its dialog runs it: true when the subject went.
bool Run(TStage &s, TOperation op)
{
    // Accounts and categories are first deleted in the book, inside a transaction, and only then
    // dropped from the loaded list. If the transaction throws, DeleteByID is not reached and the
    // list keeps its entry.
    TGlobalObject *g = s.G();
    switch (op) {
    case opAccount: {
        TAccount *accounts = AcctList(*g);
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("delete"), [&] { accounts->FindItemID(s.subject)->Delete(); });
        accounts->DeleteByID(s.subject);
        return true;
    }
    case opCategoryReplace:
    case opCategoryReplaceWatched:
    case opCategoryDelete: {
        TInexCategory *categories = g->InexCategoryList();
        // The stage's 0 for "no replacement" becomes the -1 that DeleteCategory is given for a
        // delete without one.
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("delete"),
                  [&] { categories->DeleteCategory(s.subject, s.replacement ? s.replacement : -1); });
        categories->DeleteByID(s.subject);
        return true;
    }
    case opFund:
    case opFundInPlan:
        // The fund and currency deletes do the whole job themselves, the check for uses included,
        // and answer false when they refuse.
        return DeleteOpenFund(s.subject);
    case opCurrency:
    case opCurrencyInThreshold:
        return DeleteCurrency(s.subject);
    }
    return false;
}

// Reads the stored pool, not the loaded one, so that the test can hold the two against each other.
QList<int> PoolIDs(TGlobalObject *g)
{
    QList<int> ids;
    TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT ID FROM AlertPool ORDER BY ID"));
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Fields(0).Value());
    g->CloseSql(q);
    return ids;
}

} // namespace

class TestMasterDelete : public QObject
{
    Q_OBJECT
    std::unique_ptr<FixtureSource> fixture;

private slots:
    void initTestCase()
    {
        // The layers are registered before the fixture is built, since making a book already needs
        // them.
        RegisterLayers();
        fixture = std::make_unique<FixtureSource>();
    }
    // Releases the shared fixture as soon as the last test is done, not only when the test object
    // is destroyed.
    void cleanupTestCase() { fixture.reset(); }

    void deleteLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("refused");
        const struct
        {
            const char *name;
            TOperation op;
            bool refused;
        } ops[] = {
            {"account delete", opAccount, false},
            {"category replace", opCategoryReplace, false},
            {"category replace onto a watched category", opCategoryReplaceWatched, false},
            {"category delete with records and a mixed split", opCategoryDelete, false},
            {"fund delete", opFund, false},
            {"fund delete, named by a plan", opFundInPlan, true},
            {"currency delete", opCurrency, false},
            {"currency delete, kept by a threshold", opCurrencyInThreshold, true},
        };
        // Each operation gives a plain row, and each that is not refused also a failing one: 8
        // operations, 2 of them refused, make 8 + 6 = 14 rows. A refused delete writes nothing, so
        // there is nothing to break off part-way.
        for (const auto &o : ops) {
            QTest::addRow("%s", o.name) << int(o.op) << false << o.refused;
            if (!o.refused)
                QTest::addRow("%s, failing part-way", o.name) << int(o.op) << true << false;
        }
    }
    void deleteLeavesNothingBehind()
    {
        QFETCH(int, op);
        QFETCH(bool, fail);
        QFETCH(bool, refused);
        const auto operation = TOperation(op);
        // A fresh copy for this row; what the stage hangs on it and what the delete does end with
        // it.
        TStage s(fixture->File());
        TGlobalObject *g = s.G();
        switch (operation) {
        case opAccount: HangOnAccount(s); break;
        case opCategoryReplace:
        case opCategoryReplaceWatched:
        case opCategoryDelete: HangOnCategory(s, operation); break;
        case opFund:
        case opFundInPlan: HangOnFund(s, operation); break;
        case opCurrency:
        case opCurrencyInThreshold: HangOnCurrency(s, operation); break;
        }
        // The QVERIFY in a set-up helper leaves only that helper. Without this stop the test would
        // go on with a half-built stage.
        if (QTest::currentTestFailed())
            return;
        const bool isAccount = operation == opAccount;
        const bool isCategory = operation == opCategoryReplace || operation == opCategoryReplaceWatched
                                || operation == opCategoryDelete;
        const QList<TRefColumn> &columns = isAccount ? AccountColumns() : isCategory ? CategoryColumns() : ObjectColumns();
        // Shows that the set-up took hold. Without it the later check for no references could pass
        // because there never were any.
        QVERIFY(!StoredReferences(g, columns, s.subject).isEmpty());

        // What the delete should take: every line of a record it deletes
        // whole; of a split that keeps other categories only the subject's
        // lines, whose amount the paying account gets back.
        QMap<int, Money> expected = Nets(g);
        if (isAccount) {
            // A multi-account transaction goes whole: all its rows share the GUID.
            const QMap<int, Money> gone = Nets(g, QStringLiteral(" WHERE TranID IN (SELECT TranID FROM TranRecord WHERE GuidID IN"
                                                                 " (SELECT GuidID FROM TranRecord WHERE AcctIDA=:A OR AcctIDB=:B))"),
                                               {s.subject, s.subject});
            // Takes the lines of the removed transactions off on all their accounts, so the other
            // side of a transfer and the categories are covered too.
            for (auto it = gone.begin(); it != gone.end(); ++it)
                expected[it.key()] -= it.value();
        } else if (operation == opCategoryDelete) {
            // Picks the transactions that have a category line other than the subject's. Such a
            // split has to stay; one with the subject alone goes whole. The ID limit and AcctType
            // keep plain account lines from counting as categories.
            const QString mixed = QStringLiteral("(SELECT TranID FROM TranBill WHERE AcctType=1 AND AcctID>=:Low"
                                                 " AND AcctID<>:C1 GROUP BY TranID)");
            // The values are given in the order in which the placeholders stand in the finished
            // text: the subject, then the lower ID limit and the subject again from the part
            // appended.
            const QMap<int, Money> gone = Nets(
                g, QStringLiteral(" WHERE TranID IN (SELECT TranID FROM TranBill WHERE AcctID=:C2) AND TranID NOT IN ") + mixed,
                {s.subject, g->Code().SC_InExLow(), s.subject});
            for (auto it = gone.begin(); it != gone.end(); ++it)
                expected[it.key()] -= it.value();
            const QMap<int, Money> cut = Nets(g, QStringLiteral(" WHERE AcctID=:C0 AND TranID IN ") + mixed,
                                              {s.subject, g->Code().SC_InExLow(), s.subject});
            // From a mixed split only the subject's own line is taken off here; what the paying
            // account gets back is added below.
            expected[s.subject] -= cut.value(s.subject);
            // The split of 现金: its 日常用品 line of 120 leaves, 现金 pays 120 less.
            QCOMPARE(cut.value(s.subject), Amount("120"));
            // The line is +120 on the category and part of the -200 that 现金 paid. Once it has
            // gone, 现金 pays 80, so its net rises by 120.
            expected[s.book.Acct(QStringLiteral("现金"))] += cut.value(s.subject);
        } else if (s.replacement) {
            // Nothing is removed in a replace: the lines change their category, so the
            // replacement's net grows by the whole net of the subject.
            expected[s.replacement] += expected.value(s.subject);
        }
        // The subject must have no lines left. Without its key here, any money still found on it
        // fails the second loop over the nets below.
        expected.remove(s.subject);

        // The snapshots are taken after the references were hung and before anything is deleted,
        // so they hold the exact state that a failed or refused delete must give back.
        const QList<int> poolBefore = PoolIDs(g);
        const QString bookBefore = BookDigest(g);
        const QStringList loadedBefore = LoadedReferences(g);
        if (fail)
            g->ExecSql(QStringLiteral("CREATE TRIGGER FailLate BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT,'写入失败'); END")
                           .arg(s.failTable));

        // In place before the operation runs, so that a question gets its Yes and a refusal is
        // recorded instead of waiting for a user.
        TSayYes answers;
        bool deleted = false;
        if (fail) {
            QVERIFY_THROWS_EXCEPTION(EVtError, Run(s, operation));
            g->ExecSql(QStringLiteral("DROP TRIGGER FailLate"));
            QCOMPARE(BookDigest(g), bookBefore);
            // A rollback restores only the book. The loaded lists have to match as well, so the
            // delete must not have changed them before it was certain to succeed.
            QCOMPARE(LoadedReferences(g), loadedBefore);
            QCOMPARE(vttest::BookInvariantFaults(*g), QStringList());
            return;
        }
        deleted = Run(s, operation);
        QCOMPARE(deleted, !refused);
        if (refused) {
            // Exactly one message, the refusal itself. For the fund it must name the plan in the
            // way, for the currency it must say that it is in use.
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY2(answers.messages.at(0).contains(operation == opFundInPlan ? QStringLiteral("每月定投")
                                                                                  : QStringLiteral("已经被使用")),
                     qPrintable(answers.messages.at(0)));
            QCOMPARE(BookDigest(g), bookBefore);
            QCOMPARE(LoadedReferences(g), loadedBefore);
            return;
        }

        // Nothing names the subject, in the book or in the loaded lists.
        QCOMPARE(StoredReferences(g, columns, s.subject), QStringList());
        // A plan is stored in two tables. The check runs both ways, so neither a plan without its
        // transaction nor a transaction without its plan may be left.
        QCOMPARE(Count(g, QStringLiteral("SELECT Count(*) FROM PlanList WHERE PlanID NOT IN (SELECT PlanID FROM PlanRecord)")), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT Count(*) FROM PlanRecord WHERE PlanID NOT IN (SELECT PlanID FROM PlanList)")), 0);
        const QString id = QString::number(s.subject);
        // The ID is compared with each whole word of a line; on a hit the line is shown, so it is
        // clear which list still holds it.
        for (const QString &line : LoadedReferences(g))
            QVERIFY2(!line.split(QLatin1Char(' ')).contains(id), qPrintable(line));
        // The counts catch an entry that was dropped from the book but not from the loaded list,
        // or the other way round, even if it does not name the subject.
        QCOMPARE(Plans(g)->Count(), Count(g, QStringLiteral("SELECT Count(*) FROM PlanList")));
        QCOMPARE(Alerts(g)->AlertSet()->Count(), Count(g, QStringLiteral("SELECT Count(*) FROM AlertSetItem")));
        if (isCategory && s.replacement) {
            // The threshold moved where the replacement had none of its own.
            const int watched = Count(g, QStringLiteral("SELECT Count(*) FROM AlertSetItem WHERE ObjectID=:R AND AlertType=:T"),
                                      {s.replacement, int(alInex)});
            // One threshold in both cases. Unwatched, the replacement has the one moved over with
            // its limit of 1; watched, it keeps its own 100000 and does not get a second.
            QCOMPARE(watched, 1);
            Money limit;
            QVERIFY(Alerts(g)->InexLimit(s.replacement, limit));
            QCOMPARE(limit, Amount(operation == opCategoryReplaceWatched ? "100000" : "1"));
        }

        // No alert raised by the delete; the subject's old ones went with it.
        const QList<int> poolAfter = PoolIDs(g);
        // Alerts may only disappear: an ID that was not there before would be one raised by the
        // delete. The loaded pool must have as many entries as the stored one.
        for (int poolId : poolAfter)
            QVERIFY(poolBefore.contains(poolId));
        QCOMPARE(Alerts(g)->AlertPool()->Count(), poolAfter.size());

        // Every other account and category as before, less exactly what went.
        QMap<int, Money> after = Nets(g);
        // value() gives zero for an account that lost all its lines, which is right only if zero
        // is expected for it too.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(it.key())
                                    .arg(after.value(it.key()).ToString(), it.value().ToString())));
        // The way back: an account or category that was not expected at all may appear only with a
        // net of zero.
        for (auto it = after.begin(); it != after.end(); ++it)
            QVERIFY2(expected.contains(it.key()) || it.value().IsZero(), qPrintable(QString::number(it.key())));
        if (operation == opCategoryDelete) {
            // The split stays with its 水果零食 line and 现金 paying 80.
            QCOMPARE(Count(g, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranType=:T"), {int(ttSplit)}), 1);
            // One category line is left in the split, so the subject's line was removed and the
            // other one kept.
            QCOMPARE(Count(g, QStringLiteral("SELECT Count(*) FROM TranBill b,TranRecord r WHERE b.TranID=r.TranID"
                                             " AND r.TranType=:T AND b.AcctType=1"),
                           {int(ttSplit)}),
                     1);
        }
        QCOMPARE(vttest::BookInvariantFaults(*g), QStringList());

        // When its day comes the due plan enters, on the category it now names.
        const int entered = Count(g, QStringLiteral("SELECT Count(*) FROM TranRecord"));
        // Confirms that the plan was not entered during the delete: its next date still lies
        // ahead.
        QVERIFY(s.duePlan->NextDate() > vttest::FixtureToday());
        TDateTime::PinNow(s.duePlan->NextDate());
        // The clock is set back before the result is checked, because a failing QVERIFY2 leaves
        // the function at once and would otherwise leave the later day pinned.
        const bool enters = s.duePlan->AutoEnter();
        TDateTime::PinNow(vttest::FixtureToday());
        QVERIFY2(enters, qPrintable(s.duePlan->RefusedMessage()));
        QCOMPARE(Count(g, QStringLiteral("SELECT Count(*) FROM TranRecord")), entered + 1);
        // The new transaction is found by its plan and must have its one detail on dueCategory.
        // For a replace that is the replacement, although the plan was made on the deleted
        // category.
        QCOMPARE(Count(g, QStringLiteral("SELECT Count(*) FROM TranDetail d,TranRecord r WHERE d.TranID=r.TranID"
                                         " AND r.PlanID=:P AND d.CategoryID=:C"),
                       {s.duePlan->ID(), s.dueCategory}),
                 1);
    }
};

VT_TEST_CLASS(TestMasterDelete)
#include "tst_masterdelete.moc"
