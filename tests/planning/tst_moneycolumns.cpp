// Every page of the program on the two-year fixture book, as the main window
// opens it: each account's register, the books, the reports, the lists, the
// planning pages and the home page. Every amount a grid shows reads the one
// way: "," between thousands and two decimals; four only in a column of
// prices, rates or quantities.
#include "VtTest.h"

#include "HomeFrm.h"
#include "VtAccount.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "ModalFrm.h"
#include "VtManage.h"
#include "VtPlanning.h"
#include "VtProgram.h"
#include "VtRegisters.h"
#include "VtRelation.h"
#include "VtStartUp.h"
#include "VtReportServices.h"
#include "VtTransactDlg.h"
#include "VtUiServices.h"

#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace {

// A cell that reads as a number ("2700", "-1,234.5", "12.3456").
const QRegularExpression &NumberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?[0-9,]*\\.?[0-9]+$"));
    return pattern;
}

// An amount as the screens show it.
const QRegularExpression &MoneyPattern(bool AFourPlaces)
{
    static const QRegularExpression two(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}$"));
    static const QRegularExpression twoToFour(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}([0-9]{2})?$"));
    return AFourPlaces ? twoToFour : two;
}

// Headers of amount columns, and of the price, rate and quantity columns
// among them (these may show four places).
bool IsAmountHeader(const QString &AHeader)
{
    static const QRegularExpression words(QStringLiteral(
        "金额|收入|支出|余额|市值|成本|盈亏|价值|本金|利息|合计|小计|总计|资产|负债|投入|收益|价格|单价|现价|"
        "净值|数量|持仓|份额|汇率|利率|费|保额|借|贷|差额|预算|实际|应还|已还|还款|缴"));
    return words.match(AHeader).hasMatch();
}

bool IsFourPlaceHeader(const QString &AHeader)
{
    static const QRegularExpression words(QStringLiteral("价|率|数量|持仓|份额|份数|单位|克|股数"));
    return words.match(AHeader).hasMatch();
}

// Counts and other integers that stand under an amount-like header: a
// column is taken as amounts when the grid says so, when its header names
// an amount and some cell has a decimal point, or when any cell is a
// decimal number.
struct TColumnCheck
{
    bool Amounts = false;
    bool FourPlaces = false;
};

TColumnCheck ClassifyColumn(const VtGrid &AGrid, int ACol)
{
    const QString header = AGrid.Cells(ACol, 0);
    TColumnCheck check;
    check.FourPlaces = IsFourPlaceHeader(header) || AGrid.MoneyColumnDecimals(ACol) > 2;
    if (AGrid.MoneyColumnDecimals(ACol) >= 0) {
        check.Amounts = true;
        return check;
    }
    bool anyDecimal = false;
    bool anyNumber = false;
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        const QString text = AGrid.Cells(ACol, r).trimmed();
        if (!NumberPattern().match(text).hasMatch())
            continue;
        anyNumber = true;
        anyDecimal = anyDecimal || text.contains(QLatin1Char('.'));
    }
    check.Amounts = anyDecimal || (anyNumber && IsAmountHeader(header) && !header.contains(QStringLiteral("数")));
    return check;
}

// The cells of the grid's shown amount columns that break the pattern, as
// "page / grid / header: text".
// Columns of ratios, not amounts: each row has its own text form (two
// places, a whole percent, the shortest decimal).
bool IsRatioColumn(const QString &APage, const VtGrid &AGrid, int ACol)
{
    return APage == QStringLiteral("财务指标分析") && AGrid.Cells(ACol, 0) == QStringLiteral("结果");
}

QStringList WrongCells(const QString &APage, const VtGrid &AGrid)
{
    QStringList wrong;
    for (int c = 0; c < AGrid.ColCount(); ++c) {
        if (AGrid.ColWidths(c) <= 0 || AGrid.isColumnHidden(c) || IsRatioColumn(APage, AGrid, c))
            continue;
        const TColumnCheck check = ClassifyColumn(AGrid, c);
        if (!check.Amounts)
            continue;
        for (int r = 1; r < AGrid.RowCount(); ++r) {
            const QString text = AGrid.Cells(c, r).trimmed();
            if (!NumberPattern().match(text).hasMatch() || MoneyPattern(check.FourPlaces).match(text).hasMatch())
                continue;
            wrong << QStringLiteral("%1 / %2 / %3: %4")
                         .arg(APage, AGrid.objectName(), AGrid.Cells(c, 0), text);
            break; // one cell a column is enough to name it
        }
    }
    return wrong;
}

// Answers every message with OK and every dialog with cancel: opening a page
// must not wait for anyone.
class TQuietMessages : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &, TMsgDlgType, TMsgDlgButtons, int, int, int, const QString &) override
    {
        return mrOk;
    }
};

} // namespace

class TestMoneyColumns : public QObject
{
    Q_OBJECT

private slots:
    void everyPageShowsAmountsOneWay()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
        qputenv("HOME", home.path().toLocal8Bit());
        auto program = std::make_unique<TVtProgram>();
        SetVtProgramObject(program.get());
        TQuietMessages quiet;
        TVtMessageService *previousMessages = SetVtMessageService(&quiet);
        const TVtDialogRunner previousRunner = SetVtDialogRunner([](QDialog &) { return int(mrCancel); });

        VtRegisterProgramClasses();
        QStringList wrong;
        QStringList opened;
        {
            vttest::TFixtureBook book(home.path() + QStringLiteral("/fixture.vtb"));
            TVtPageDisplay host;
            VtFillPageTable(host.ALLFormList());
            SetVtMainPageDisplay(&host);
            host.resize(1180, 760);
            host.show();

            const auto check = [&](const QString &name) {
                QCoreApplication::processEvents();
                QWidget *page = host.ActiveForm();
                if (!page)
                    return;
                opened << name;
                for (const VtGrid *grid : page->findChildren<VtGrid *>())
                    wrong << WrongCells(name, *grid);
            };
            // Each account's register.
            TAccount *accounts = AcctList(*book.Global());
            for (int i = 0; i < accounts->Count(); ++i) {
                TVtCollectionItem *acct = accounts->Items(i);
                host.AddFormEx(GetAcctPageTag(acct->ID()), acct->ID(), QString(), QString());
                check(acct->Name());
            }
            // Every other page of the page table.
            const TVtFormList &table = host.ALLFormList();
            for (int row = 0; row < table.Count(); ++row) {
                const int tag = table.FormList(row, 0).toInt();
                const QString title = table.FormList(row, 3);
                if (!VtFormClasses().IsRegistered(table.FormList(row, 1)))
                    continue;
                try {
                    host.AddFormEx(tag, 0, QString(), QString());
                } catch (const std::exception &) {
                    continue; // a page that needs a record to show
                }
                check(title);
            }
            SetVtMainPageDisplay(nullptr);
        }
        SetVtDialogRunner(previousRunner);
        SetVtMessageService(previousMessages);
        SetVtProgramObject(nullptr);
        program.reset();
        qputenv("HOME", oldHome);

        // The registers, books, reports and lists all opened.
        QVERIFY2(opened.size() > 60, qPrintable(opened.join(QLatin1Char(' '))));
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("\n") + wrong.join(QLatin1Char('\n'))));
    }
};

VT_TEST_CLASS(TestMoneyColumns)
#include "tst_moneycolumns.moc"
