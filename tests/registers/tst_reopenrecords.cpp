// Records of the fixture book opened as a user opens them: a click on the
// row of a register, then "修改" and the real dialog. The fixed deposits,
// withdrawals, maturities, card repayments and cash advances from the
// deposit's or card's own register and from their money account's: saved
// unchanged, the book is as it was and the row reads as before; an amount 10
// higher moves both accounts by 10. A stored fund conversion, which has no
// dialog of its own, keeps its funds and units.
#include "VtRegisterTestKit.h"
#include "VtEntryTestKit.h"

#include "AcctCardPageUnit.h"
#include "AcctCurrentPageUnit.h"
#include "AcctFixPageUnit.h"
#include "AcctForeignPageUnit.h"
#include "AcctOpenFundPageUnit.h"
#include "VtBookInvariants.h"
#include "VtLedgerDigest.h"
#include "VtTransactInvest.h"


using namespace regtest;

namespace {

using entrytest::DialogRunner;
using entrytest::PickFromList;
using entrytest::TypeInto;

// Presses "确认"; a dialog it leaves open gives its balloon (else nothing).
QString Confirm(TTransactForm &form)
{
    entrytest::Press(form, "vclconfirm");
    return form.isVisible() ? entrytest::LastBalloonText(form) + QStringLiteral(" (left open)") : QString();
}

// The register of an account, opened on all its records.
std::unique_ptr<TBaseEnterPage> OpenRegister(TRegisterBook &book, int acctId)
{
    std::unique_ptr<TBaseEnterPage> page;
    switch (AcctList(book.G())->GetAcctType(acctId)) {
    case 11:
        page = std::make_unique<TAcctCurrentPage>();
        break;
    case 12:
        page = std::make_unique<TAcctFixPage>();
        break;
    case 13:
        page = std::make_unique<TAcctForeignPage>();
        break;
    case 21:
        page = std::make_unique<TAcctOpenFundPage>();
        break;
    case 50:
        page = std::make_unique<TAcctCardPage>();
        break;
    default:
        qWarning("no register for account %d in this test", acctId);
        return page;
    }
    page->SetPageTag(GetAcctPageTag(acctId));
    page->SetBusinessTag(acctId);
    page->show();
    page->ActivatePage();
    return page;
}

int RowOfRecord(const TBaseEnterPage &page, int tranId)
{
    for (int r = 1; r < page.GridMaster->RowCount(); ++r)
        if (page.GridMaster->Cells(0, r) == QString::number(tranId))
            return r;
    return -1;
}

// The cells of a row: the row a dialog writes back reads as the page's own
// rows do, the other account's name in its caption included.
QStringList RowCells(const TBaseEnterPage &page, int row)
{
    QStringList cells;
    for (int c = 0; c < page.GridMaster->ColCount(); ++c)
        cells << page.GridMaster->Cells(c, row);
    return cells;
}

// A click on the record's row, then "修改"; a click on the row already
// selected opens the record by itself.
void OpenRecord(TBaseEnterPage &page, int row)
{
    VtGrid *grid = page.GridMaster;
    grid->setFocus();
    const bool selected = page.SelectedRow() == row;
    grid->setCurrentCell(row - 1, 3);
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    if (selected)
        return;
    QCOMPARE(page.SelectedRow(), row);
    QVERIFY(page.btnupdate->isEnabled());
    QTest::mouseClick(page.btnupdate, Qt::LeftButton);
}

// The first row of two digests that differs, "before => after"; empty
// when they are equal.
QString FirstChange(const QString &before, const QString &after)
{
    const QStringList b = before.split(QLatin1Char('\n'));
    const QStringList a = after.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return b.value(i) + QStringLiteral(" => ") + a.value(i);
    return QString();
}

// An account's ledger total over all its lines.
Money LineTotal(TRegisterBook &book, int acctId)
{
    return NullToCurr(book.G().SqlOneValue(QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:A"),
                                           QVariantList{acctId}));
}

} // namespace

class TestReopenRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TRegisterBook>();
        // The real dialogs; the launchers go back to what they were at the end.
        m_launcher = SetVtTransactDlgLauncher({});
        m_newTypeLauncher = SetVtTransactDlgNewTypeLauncher({});
        RegisterEntryClasses();
        m_stamp = TDateTime::Encode(2015, 6, 30);
        TTempProgram program;
        TAnswering answers;
        // The fixture holds no withdrawal and no cash advance: they are
        // entered from their own registers' commands.
        {
            auto page = OpenRegister(*m_book, m_book->Acct("定期存单1"));
            QString refusal;
            DialogRunner runner([&](TTransactForm &f) {
                PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
                TypeInto(f, "vcltrandate", QStringLiteral("20140901"));
                TypeInto(f, "vclamounta", QStringLiteral("1000"));
                TypeInto(f, "vclfee", QStringLiteral("20"));
                refusal = Confirm(f);
            });
            static_cast<TAcctFixPage &>(*page).atFixWithDraw->trigger();
            QCOMPARE(refusal, QString());
        }
        {
            auto page = OpenRegister(*m_book, m_book->Acct("信用卡"));
            QString refusal;
            DialogRunner runner([&](TTransactForm &f) {
                PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
                TypeInto(f, "vcltrandate", QStringLiteral("20140915"));
                TypeInto(f, "vclamounta", QStringLiteral("300"));
                TypeInto(f, "vclfee", QStringLiteral("3"));
                refusal = Confirm(f);
            });
            QTest::mouseClick(static_cast<TAcctCardPage &>(*page).btnwithdraw, Qt::LeftButton);
            QCOMPARE(refusal, QString());
        }
        QCOMPARE(Stored(ttCardCash, "信用卡", "工资卡"), QStringLiteral("0|303|300|0|3"));
        // Every save below writes this stamp, the one the records hold.
        m_book->G().ExecSql(QStringLiteral("UPDATE TranRecord SET UpdateTime=:T"), QVariantList{m_stamp.ToSqlText()});
    }
    void init() { TDateTime::PinNow(m_stamp); }
    void cleanup()
    {
        TDateTime::PinNow(std::nullopt);
        TVtHintBalloonControl::CloseHintBalloons();
    }
    void cleanupTestCase()
    {
        vttest::CheckBookAtTeardown(&m_book->G(), "the fixture book");
        m_book.reset();
        SetVtTransactDlgLauncher(m_launcher);
        SetVtTransactDlgNewTypeLauncher(m_newTypeLauncher);
    }

    void openedFromEitherRegister_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("edit");
        // How 10 more moves the own account (the money account goes the other way).
        QTest::addColumn<int>("sign");
        struct Kind {
            const char *name;
            TTranType type;
            const char *own, *money;
            int sign;
        };
        const Kind kinds[] = {
            {"deposit", ttFixDeposit, "定期存单1", "工资卡", 1},
            {"withdrawal", ttFixWithDraw, "定期存单1", "工资卡", -1},
            {"maturity", ttFixExtend, "定期存单3", "工资卡", -1},
            {"card repayment", ttCardPay, "信用卡", "工资卡", 1},
            {"cash advance", ttCardCash, "信用卡", "工资卡", -1},
            {"dollar repayment", ttCardPay, "信用卡", "外汇", 1},
        };
        for (const Kind &k : kinds) {
            for (const char *opener : {"own", "money"})
                QTest::addRow("%s from the %s register, unchanged", k.name, opener)
                    << int(k.type) << QString::fromUtf8(k.own) << QString::fromUtf8(k.money)
                    << QString::fromLatin1(opener) << "unchanged" << k.sign;
            QTest::addRow("%s from the money register, 10 more", k.name)
                << int(k.type) << QString::fromUtf8(k.own) << QString::fromUtf8(k.money) << "money"
                << "amount" << k.sign;
        }
    }
    void openedFromEitherRegister()
    {
        QFETCH(int, type);
        QFETCH(QString, own);
        QFETCH(QString, money);
        QFETCH(QString, opener);
        QFETCH(QString, edit);
        QFETCH(int, sign);
        TTempProgram program;
        TAnswering answers;
        TGlobalObject &g = m_book->G();
        const int ownId = m_book->Acct(own.toUtf8().constData());
        const int moneyId = m_book->Acct(money.toUtf8().constData());
        const int tranId = NullToInt(g.SqlOneValue(
            QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T AND AcctIDA=:A AND AcctIDB=:B"
                           " ORDER BY TranDate,ID LIMIT 1"),
            QVariantList{type, ownId, moneyId}));
        QVERIFY(tranId > 0);
        const QString digest = vttest::LedgerDigest(g);
        const Money ownBefore = LineTotal(*m_book, ownId);
        const Money moneyBefore = LineTotal(*m_book, moneyId);

        auto page = OpenRegister(*m_book, opener == QLatin1String("own") ? ownId : moneyId);
        QVERIFY(page);
        const int row = RowOfRecord(*page, tranId);
        QVERIFY(row > 0);
        const QStringList shown = RowCells(*page, row);
        QString accountShown;
        QString refusal;
        DialogRunner runner([&](TTransactForm &f) {
            accountShown = f.vclacctida->text();
            if (edit == QLatin1String("amount")) {
                auto *amount = f.findChild<QLineEdit *>(QStringLiteral("vclamounta"));
                const Money typed = *VtAmountFromText(amount->text()) + M("10");
                TypeInto(f, "vclamounta", typed.ToString());
            }
            refusal = Confirm(f);
        });
        OpenRecord(*page, row);
        QCOMPARE(runner.runs, 1);
        // The dialog shows the deposit or the card, and saves.
        QCOMPARE(accountShown, own);
        QCOMPARE(refusal, QString());
        const int rowAfter = RowOfRecord(*page, tranId);
        QVERIFY(rowAfter > 0);
        if (edit == QLatin1String("unchanged")) {
            QCOMPARE(FirstChange(digest, vttest::LedgerDigest(g)), QString());
            QCOMPARE(RowCells(*page, rowAfter), shown);
            return;
        }
        QCOMPARE(LineTotal(*m_book, ownId) - ownBefore, sign > 0 ? M("10") : M("-10"));
        QCOMPARE(LineTotal(*m_book, moneyId) - moneyBefore, sign > 0 ? M("-10") : M("10"));
    }

    void aFundConversionKeepsItsFundsAndUnits_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("from the fund register") << "基金";
        QTest::newRow("from the money register") << "工资卡";
    }
    void aFundConversionKeepsItsFundsAndUnits()
    {
        QFETCH(QString, opener);
        TTempProgram program;
        TAnswering answers;
        TGlobalObject &g = m_book->G();
        // As an exchange file or an earlier version writes one: no ledger
        // lines, the two funds, the units and the price on the record.
        TFundTransferTransact conversion(&g);
        conversion.SetTranDate(TDateTime::Encode(2014, 11, 3));
        conversion.SetAcctIDA(m_book->Acct("基金"));
        conversion.SetObjeIDA(m_book->book->ObjeID(QStringLiteral("000009")));
        conversion.SetAcctIDB(m_book->Acct("工资卡"));
        conversion.SetObjeIDB(m_book->book->ObjeID(QStringLiteral("000011")));
        conversion.SetQuantity(M("500"));
        conversion.SetPrice(M("1.02"));
        conversion.SetFee(M("2"));
        conversion.SetDebitA(M("510"));
        conversion.SetCreditB(M("510"));
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("conversion"), [&] { QVERIFY(conversion.Add()); });
        const QString digest = vttest::LedgerDigest(g);

        auto page = OpenRegister(*m_book, m_book->Acct(opener.toUtf8().constData()));
        QVERIFY(page);
        const int row = RowOfRecord(*page, conversion.TranID());
        QVERIFY(row > 0);
        QString dialog;
        QString refusal;
        DialogRunner runner([&](TTransactForm &f) {
            dialog = QString::fromLatin1(f.metaObject()->className());
            refusal = Confirm(f);
        });
        OpenRecord(*page, row);
        QCOMPARE(runner.runs, 1);
        QCOMPARE(dialog, QStringLiteral("TAdjustTransactForm"));
        QCOMPARE(refusal, QString());
        QCOMPARE(FirstChange(digest, vttest::LedgerDigest(g)), QString());
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("conversion"), [&] { QVERIFY(conversion.Delete()); });
    }

private:
    // The first record of a type from one account to another:
    // "debitA|creditA|debitB|creditB|fee".
    QString Stored(TTranType type, const char *own, const char *money) const
    {
        TVtQueryPtr q = m_book->G().OpenSql(
            QStringLiteral("SELECT DebitA,CreditA,DebitB,CreditB,Fee FROM TranRecord WHERE TranType=:T AND AcctIDA=:A"
                           " AND AcctIDB=:B ORDER BY TranDate,ID LIMIT 1"),
            QVariantList{int(type), m_book->Acct(own), m_book->Acct(money)});
        QStringList f;
        if (!q->Eof())
            for (int i = 0; i < 5; ++i)
                f << NullToCurr(q->Fields(i).Value()).ToString();
        m_book->G().CloseSql(q);
        return f.join(QLatin1Char('|'));
    }

    std::unique_ptr<TRegisterBook> m_book;
    TDateTime m_stamp;
    TVtTransactDlgLauncher m_launcher;
    TVtTransactDlgNewTypeLauncher m_newTypeLauncher;
};

VT_TEST_CLASS(TestReopenRecords)
#include "tst_reopenrecords.moc"
