/*
 * Fills a temporary copy of the blank book with two accounts and three months of entries, then
 * saves pictures of the journal page, the attachment and note dialogs and three charts.
 * GrabTransScreens goes straight through these steps without starting the application's loop, so
 * Settle runs a short local loop where widgets need time to paint. The entries come first because
 * the later screens read them, and the ids of the groceries and dinner entries link the steps.
 * Names of pictures that could not be saved gather in failed and decide the exit code.
 */
#include "GalleryTransScreens.h"

#include "AttachFrm.h"
#include "DetailGridPageUnit.h"
#include "TranAttachFrm.h"
#include "TranFollowUpFrm.h"
#include "VtAccount.h"
#include "VtChart.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranAttach.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include "VtGalleryArgs.h"
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace {

// Category ids that have to exist in the template book: the chart queries use an inner join on
// InexCategory, so an entry under an unknown id would drop out of them without a message.
constexpr int kSalary = 200001002;
constexpr int kBonus = 200001003;
constexpr int kMeals = 240001002;
constexpr int kRent = 240001012;

// Handles events for ms milliseconds and then returns, which lets pending layout and paint work
// run between two steps of straight-line code.
void Settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Puts a new item of the class chosen by acctType into the book's account list, fills it and then
// enters it with Add. The item stays in that list; callers get a pointer to use, not one to
// delete.
TAcctBasicItem *NewAccount(TGlobalObject &global, int acctType, const QString &name)
{
    TAccount *list = AcctList(global);
    TAcctBasicItem *item = GetAcctItemClass(acctType)();
    list->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(50000001);
    item->Add();
    return item;
}

// Enters an income or an expense and returns its TranID. The amount is positive text in both
// cases, and the side gives the direction: a salary of 9800 goes to DebitA, groceries of 56.3 to
// CreditA.
int AddInex(TGlobalObject &global, TTranType type, int acctId, int categoryId, const char *amount,
            const TDateTime &date, const QString &payee)
{
    std::unique_ptr<TTransact> t = CreateTransact(type, &global);
    t->SetTranDate(date);
    t->SetAcctIDA(acctId);
    t->SetCategoryID(categoryId);
    const Money value = *Money::Parse(QString::fromLatin1(amount));
    if (type == ttIncome)
        t->SetDebitA(value);
    else
        t->SetCreditA(value);
    t->SetPayee(payee);
    VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("AddInex"), [&]() { t->Add(); });
    return t->TranID();
}

// A receipt-like picture for the attachment preview.
QString MakeReceipt(const QString &folder)
{
    QImage image(360, 240, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(VtThemeColor::GridBandEven));
    QPainter p(&image);
    QFont font = QApplication::font();
    font.setPointSize(14);
    p.setFont(font);
    p.drawText(QRect(0, 16, 360, 30), Qt::AlignHCenter, QStringLiteral("购物小票"));
    font.setPointSize(11);
    p.setFont(font);
    // 25.80, 12.50 and 18.00 add up to 56.30, the amount of the groceries entry this picture is
    // attached to.
    const char *lines[] = {"牛奶 2盒        ¥ 25.80", "面包 1袋        ¥ 12.50", "苹果 1.5kg      ¥ 18.00",
                           "合计            ¥ 56.30"};
    int y = 70;
    for (const char *line : lines) {
        p.drawText(40, y, QString::fromUtf8(line));
        y += 34;
    }
    p.end();
    const QString path = folder + QStringLiteral("/超市小票.bmp");
    image.save(path, "BMP");
    return path;
}

// The journal of the cash and current accounts.
class TGalleryDetailPage : public TDetailGridPage
{
public:
    TGalleryDetailPage()
    {
        lblcommhead->setText(QStringLiteral("收支明细"));
        SetAllowSaveGridState(false);
        GridMaster->SetEmptyText(QStringLiteral("本月还没有收支记录，点击“记一笔”开始"));
        auto *detail = new QVBoxLayout(pnldetail);
        lblDetail = new QLabel(pnldetail);
        lblDetail->setObjectName(QStringLiteral("lblDetail"));
        detail->addWidget(lblDetail);
    }
    QLabel *lblDetail = nullptr;

protected:
    // The amount is credit minus debit of the category's ledger lines, so expenses come out
    // negative: the March split gives -3200 and -420.5, not one -3620.5. COALESCE falls back to
    // DebitA minus CreditA of the record when there is no such ledger line, and the WHERE clause
    // leaves out split details with category 0.
    void LoadData() override
    {
        TDetailGridPage::LoadData();
        GridMaster->SetColCount(7);
        GridMaster->SetHeaders({"编号", "日期", "", "类型", "分类", "收款人", "金额"});
        // Width 0 hides column 0, which still carries the TranID of its row.
        const int widths[] = {0, 96, 30, 80, 110, 110, 100};
        for (int c = 0; c < 7; ++c)
            GridMaster->SetColWidths(c, widths[c]);
        GridMaster->ClearRows();
        // one row per category line; a split's lines show their own amounts
        TVtQueryPtr q = VtRequireGlobal().OpenSql(
            QStringLiteral(
                "SELECT A.TranID,A.TranDate,A.TranType,A.Attached,A.FollowUp,A.TranIcon,B.Payee,C.CategoryName,"
                "COALESCE((SELECT SUM(L.Credit-L.Debit) FROM TranBill L WHERE L.TranID=A.TranID AND L.AcctID=B.CategoryID"
                " AND L.AcctType=1),A.DebitA-A.CreditA) AS Amount FROM TranRecord A JOIN TranDetail B ON A.TranID=B.TranID"
                " LEFT JOIN InexCategory C ON C.CategoryID=B.CategoryID WHERE NOT (A.TranType=:S AND B.CategoryID=0)"
                " ORDER BY A.TranDate,A.ID,B.DetailID"),
            QVariantList{int(ttSplit)});
        // Row 0 holds the headers, so data starts at 1 and the row count is one more than the last
        // index. After ten lines row stands at 11, and the label below says 10.
        int row = 1;
        for (q->First(); !q->Eof(); q->Next(), ++row) {
            GridMaster->SetRowCount(row + 1);
            GridMaster->SetCells(0, row, NullToStr(q->Value(QStringLiteral("TranID"))));
            GridMaster->SetCells(1, row, NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText());
            SetTranIcon(IconCol, row, NullToStr(q->Value(QStringLiteral("TranIcon"))),
                        NullToBool(q->Value(QStringLiteral("Attached"))), NullToBool(q->Value(QStringLiteral("FollowUp"))));
            GridMaster->SetCells(3, row, GetTranTypeName(TTranType(NullToInt(q->Value(QStringLiteral("TranType"))))));
            GridMaster->SetCells(4, row, NullToStr(q->Value(QStringLiteral("CategoryName"))));
            GridMaster->SetCells(5, row, NullToStr(q->Value(QStringLiteral("Payee"))));
            GridMaster->SetMoneyCell(6, row, NullToCurr(q->Value(QStringLiteral("Amount"))));
        }
        lblDetail->setText(QStringLiteral("共 %1 条明细").arg(row - 1));
        FitGridColumns(GridMaster);
    }
};

// The window behind QToolTip is a private Qt class, so it is found by class name among the visible
// top-level widgets; null when no tip is up.
QWidget *TipLabel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            return w;
    return nullptr;
}

bool SaveWidget(QWidget *w, const QString &folder, const QString &name, QStringList &failed, bool withTip = false)
{
    Settle();
    QPixmap pixmap = w->grab();
    // grab() renders w and its children only. A tool tip is a window of its own and has to be
    // painted in at its place; what sticks out beyond w is cut off.
    if (withTip)
        if (QWidget *tip = TipLabel()) {
            QPainter p(&pixmap);
            p.drawPixmap(w->mapFromGlobal(tip->pos()), tip->grab());
        }
    const bool saved = pixmap.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    if (!saved)
        failed << name;
    return saved;
}

void SaveChart(const QString &folder, const QString &name, QStringList &failed, const std::function<void(QChart *)> &fill)
{
    auto *chart = new QChart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    fill(chart);
    // The view takes ownership of the chart, so both go when this function returns; fill must not
    // keep the pointer for later.
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(560, 380);
    view.show();
    SaveWidget(&view, folder, name, failed);
}

} // namespace

void GrabTransScreens(const QString &folder, QStringList &failed)
{
    QDir().mkpath(folder);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/gallery.vtb");
    if (!QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), path)) {
        failed << QStringLiteral("transaction screens (no template book)");
        return;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    VtRegisterLedger();
    TDateTime::PinNow(TDateTime::Encode(2026, 3, 20, 10, 0));
    TGlobalObject global;
    global.OpenDB(path);
    SetVtGlobalObject(&global);
    {
        TAcctBasicItem *cash = NewAccount(global, 10, QStringLiteral("现金钱包"));
        TAcctBasicItem *bank = NewAccount(global, 11, QStringLiteral("工资卡"));
        auto day = [](int m, int d) { return TDateTime::Encode(2026, m, d); };
        AddInex(global, ttIncome, bank->ID(), kSalary, "9800", day(1, 10), QStringLiteral("星河科技"));
        AddInex(global, ttExpense, bank->ID(), kRent, "3200", day(1, 12), QStringLiteral("房东王先生"));
        const int groceries = AddInex(global, ttExpense, cash->ID(), kMeals, "56.3", day(1, 18), QStringLiteral("惠民超市"));
        AddInex(global, ttIncome, bank->ID(), kSalary, "9800", day(2, 10), QStringLiteral("星河科技"));
        AddInex(global, ttIncome, bank->ID(), kBonus, "4500", day(2, 10), QStringLiteral("星河科技"));
        AddInex(global, ttExpense, bank->ID(), kRent, "3200", day(2, 12), QStringLiteral("房东王先生"));
        const int dinner = AddInex(global, ttExpense, cash->ID(), kMeals, "368", day(2, 14), QStringLiteral("江南小馆"));
        AddInex(global, ttIncome, bank->ID(), kSalary, "9800", day(3, 10), QStringLiteral("星河科技"));
        {
            // CreateTransact hands back the base type; the cast relies on ttSplit giving a
            // TSplitTransact, and release() moves ownership to the new pointer.
            auto split = std::unique_ptr<TSplitTransact>(static_cast<TSplitTransact *>(CreateTransact(ttSplit, &global).release()));
            split->SetTranDate(day(3, 12));
            split->SetAcctIDA(bank->ID());
            split->SetCreditA(*Money::Parse(QStringLiteral("3620.5")));
            split->CategoryList() << QString::number(kRent) << QString::number(kMeals);
            split->ValueList() << QStringLiteral("3200") << QStringLiteral("420.5");
            split->ContactList() << QStringLiteral("房东王先生") << QStringLiteral("惠民超市");
            split->CommentList() << QString() << QString();
            VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("split"), [&]() {
                if (!split->Add())
                    std::fprintf(stderr, "split not entered: %s\n", qPrintable(split->RulesErrorMsg()));
            });
        }
        const QString receipt = MakeReceipt(dir.path());
        // Groceries gets only a picture, dinner a follow-up and a picture, so the icon cell of the
        // dinner row has both marks to show.
        VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("marks"), [&]() {
            TTranAttach::Add(groceries, receipt, QString(), QString(), false, QString(), &global);
            TFollowUp::Add(dinner, true, day(3, 31), QStringLiteral("朋友聚餐，记得AA收款"), 1, &global);
            TTranAttach::Add(dinner, receipt, QString(), QString(), false, QString(), &global);
        });

        TGalleryDetailPage page;
        page.resize(760, 480);
        page.ActivatePage();
        page.show();
        Settle();
        // Fits the columns again now that the page is on screen and its viewport has its real
        // width.
        page.FitGridColumns(page.GridMaster);
        page.GridMaster->setFocus();
        int dinnerRow = page.SelectRow(dinner);
        Settle();
        // Grid rows count the header, model rows do not. Dinner is the seventh line by date, so
        // grid row 7 is model row 6.
        const QRect cell = page.GridMaster->visualRect(page.GridMaster->model()->index(dinnerRow - 1, 2));
        // No mouse hovers here, so the page's hint is fetched and shown by hand; visualRect is in
        // viewport coordinates, hence the mapping through the viewport.
        QToolTip::showText(page.GridMaster->viewport()->mapToGlobal(cell.center() + QPoint(8, 12)),
                           page.GridMasterGridHint(2, dinnerRow), page.GridMaster->viewport());
        SaveWidget(&page, folder, QStringLiteral("detail-grid-page"), failed, true);
        QToolTip::hideText();
        page.hide();

        {
            TTranAttachForm form;
            form.InitForm(groceries);
            form.show();
            SaveWidget(&form, folder, QStringLiteral("attachment-dialog"), failed);
        }
        {
            TFollowUpForm form;
            form.InitForm(dinner);
            form.show();
            SaveWidget(&form, folder, QStringLiteral("note-dialog"), failed);
        }

        // category lines of incomes are credits
        const QString incomes = QStringLiteral(
            "SELECT C.CategoryName, SUM(B.Credit-B.Debit) AS Income FROM TranBill B JOIN InexCategory C"
            " ON C.CategoryID=B.AcctID WHERE B.AcctType=1 AND C.CategoryType=0 GROUP BY C.CategoryName ORDER BY Income DESC");
        // With the entries above the pie gets 29,400 for salary, three times 9800, and 4,500 for
        // the bonus.
        SaveChart(folder, QStringLiteral("chart-income-pie"), failed,
                  [&](QChart *chart) { TVtChart::ChartIncomeRatio(incomes, csPie, chart); });
        const QString monthly = QStringLiteral(
            "SELECT strftime('%Y',B.TranDate) AS D1, strftime('%m',B.TranDate) AS D2,"
            " SUM(CASE WHEN C.CategoryType=0 THEN B.Credit-B.Debit ELSE 0 END) AS Income,"
            " SUM(CASE WHEN C.CategoryType=1 THEN B.Debit-B.Credit ELSE 0 END) AS Expense"
            " FROM TranBill B JOIN InexCategory C ON C.CategoryID=B.AcctID WHERE B.AcctType=1 GROUP BY D1,D2 ORDER BY D1,D2");
        // A month comes as one row with both sums: January 9800 against 3256.3, February 14300
        // against 3568, March 9800 against 3620.5.
        SaveChart(folder, QStringLiteral("chart-inex-bars"), failed, [&](QChart *chart) {
            TVtChart::ChartInexTrend(monthly, csBar, chart);
            chart->legend()->show();
        });
        const auto previous = SetVtAcctValueTrendSql(
            [](int acct, const TDateTime &, const TDateTime &end, TReportSection, const TVtSqlStatement &) {
                // Balance at the close of the end day: the bound is the following day, exclusive,
                // so entries on the last day count whatever their time. The card stands at 6600
                // after January, 17700 after February and 23879.5 after March.
                return TVtSqlStatement{QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:A AND AcctType=0"
                                                      " AND TranDate<:D"),
                                       {acct, end.AddDays(1).ToSqlText()}};
            });
        SaveChart(folder, QStringLiteral("chart-month-end-trend"), failed, [&](QChart *chart) {
            chart->setTitle(QStringLiteral("工资卡月末余额"));
            // The range starts five months back, on 1 October 2025; before January there are no
            // entries and SUM yields NULL.
            const TDateTime first = TDateTime::Encode(2026, 3, 1);
            TVtChart::ChartAcctSectionValueTrend(bank->ID(), first.AddMonths(-5), first, rsMonth, csBar, chart);
        });
        SetVtAcctValueTrendSql(previous);
    }
    // The page, the dialogs and the chart views went with the block above, so the pointer is
    // cleared only after its users are gone, while global itself still exists.
    SetVtGlobalObject(nullptr);
    TDateTime::PinNow(std::nullopt);
}

QString TransScreenOption()
{
    return QStringLiteral("grab-trans=folder|Save screenshots of the transaction screens into <folder> and quit.");
}

// The application object is not needed, as no main loop runs. The result comes from failed: empty
// gives 0, one name or more gives 1 and a line on stderr.
int RunTransScreenGallery(const TVtGalleryArgs &args, QApplication &)
{
    if (!args.Has("grab-trans"))
        return -1;
    QStringList failed;
    GrabTransScreens(args.Value("grab-trans"), failed);
    if (!failed.isEmpty())
        std::fprintf(stderr, "not saved: %s\n", qPrintable(failed.join(QStringLiteral(", "))));
    return failed.isEmpty() ? 0 : 1;
}
