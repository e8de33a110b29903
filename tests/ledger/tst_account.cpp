/*
 * Checks account items against a real test book: what a new item of each kind starts with, and
 * what Add, Update, the single-column setters, Assign and Delete leave in the tables. A typical
 * test builds an item through the factory for its type code, puts it in the book's account list,
 * calls Add, then compares the rows with the item read through its getters. Reopening the book
 * gives freshly loaded items, whose detail row is read only when a getter needs it, so the order
 * of checks matters there. Failure tests drop a table the operation needs and then look for
 * leftovers. The clock and the registered callbacks are global and are reset around each test.
 */
#include "VtLedgerTestKit.h"
#include "VtTest.h"

#include <typeinfo>

using namespace ledgertest;

// QTest::addColumn and QFETCH carry these enums through Qt's meta-type system, which needs the
// declarations. They have to stand at global scope and ahead of the first use, so they cannot move
// into the unnamed namespace below.
Q_DECLARE_METATYPE(TAccountCategory)
Q_DECLARE_METATYPE(TAccountClass1)
Q_DECLARE_METATYPE(TAccountClass2)

namespace {

// The same 23 type codes that kindDefaults_data lists row by row. roundTrip_data walks this list,
// so a new account kind has to be added in both places, and in DetailTable if it has a detail row.
const QList<int> kAllCodes{10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25,
                           26, 27, 28, 40, 41, 42, 43, 44, 50, 52, 80};

// Non-default values for every detail property of the kinds with a detail row.
void FillDetails(TAcctBasicItem *item)
{
    // dynamic_cast also matches subclasses, so every class derived from TAcctRightDebtItem takes
    // the loan branch. An item that fits none of the branches is left unchanged, which is right
    // for kinds without a detail row.
    if (auto *c = dynamic_cast<TAcctCardItem *>(item)) {
        c->SetCardTypeField(QStringLiteral("准贷记卡"));
        c->SetOverLimitField(Amount("5000.5"));
        c->SetPayIsDeferField(true);
        c->SetPayLoanDayField(20);
        c->SetBillDayField(5);
        c->SetLastInBillField(true);
        c->SetMonthEndBillDayField(true);
    } else if (auto *f = dynamic_cast<TAcctFixItem *>(item)) {
        f->SetFixType(2);
        f->SetFixMonthField(12);
        f->SetFixAmountField(Amount("1000"));
        f->SetFixEndAmountField(Amount("1030.25"));
        f->SetFixOpenDateField(Day(2024, 1, 10));
        f->SetFixEndDateField(Day(2025, 1, 10));
        f->SetFixContinueField(true);
        f->SetFixFlagField(QStringLiteral("X"));
    } else if (auto *s = dynamic_cast<TAcctSecurityItem *>(item)) {
        s->SetHolderCode1Field(QStringLiteral("A123"));
        // The leading zero would be lost if the code passed through a number on its way to the
        // table and back.
        s->SetHolderCode2Field(QStringLiteral("0456"));
        s->SetSecuType(QStringLiteral("深A股"));
        s->SetAcctFeeID(9);
    } else if (auto *r = dynamic_cast<TAcctRightDebtItem *>(item)) {
        r->SetRightDebtAttrField(1);
        r->SetLoanOpenDateField(Day(2023, 6, 1));
        r->SetLoanMonthsField(36);
        r->SetLoanEndDateField(Day(2026, 6, 1));
        r->SetPartyField(QStringLiteral("王五"));
        r->SetWarrantorField(QStringLiteral("赵六"));
        r->SetLoanAmountField(Amount("120000"));
        r->SetLoanAnnualRate(Amount("4.35"));
        r->SetPayModeField(1);
        r->SetTotalTimes(36);
        r->SetPayPeriodField(1);
        r->SetEveryAmount(Amount("3552.2"));
        r->SetLoanAssetIDField(142000001);
        r->SetLeftTimes(30);
        r->SetLeftAmount(Amount("100000"));
        r->SetBalloonEndField(Amount("500"));
        r->SetRateTypeField(2);
        r->SetFirstPayDateField(Day(2023, 7, 1));
    } else if (auto *i = dynamic_cast<TAcctInsureItem *>(item)) {
        i->SetInsureClassField(QStringLiteral("社会保险"));
        i->SetInsureTypeField(QStringLiteral("养老保险"));
        i->SetInsureInstitutionField(QStringLiteral("社保局"));
        i->SetInsureOwnerField(QStringLiteral("张三"));
        i->SetBeneficiaryField(QStringLiteral("李四"));
        i->SetInsurerField(QStringLiteral("张三"));
        i->SetInsureAmountField(Amount("200000"));
        i->SetInsureOpenDateField(Day(2020, 1, 1));
        i->SetInsureEndDateField(Day(2040, 1, 1));
        i->SetFeeYearField(15);
        // A new policy has LifeTime true and CashValue false, as detailDefaults shows. Both are
        // reversed here, so a flag that was not stored would come back with its default and make
        // the texts differ.
        i->SetLifeTimeField(false);
        i->SetInsurePaperField(QStringLiteral("P-1"));
        i->SetInsureCityField(QStringLiteral("上海"));
        i->SetCashValueField(true);
    }
}

// The detail values of FillDetails as one text, read through the getters.
QString DetailText(const TAcctBasicItem *item)
{
    // Stays empty for a kind without details, so such items compare equal. On a reloaded item the
    // getters also bring in the detail row, so a check that the row is not yet loaded has to come
    // before this call.
    QStringList t;
    if (const auto *c = dynamic_cast<const TAcctCardItem *>(item)) {
        t << c->CardType() << c->OverLimit().ToString() << QString::number(c->PayIsDefer())
          << QString::number(c->PayLoanDay()) << QString::number(c->BillDay()) << QString::number(c->LastInBill())
          << QString::number(c->MonthEndBillDay());
    } else if (const auto *f = dynamic_cast<const TAcctFixItem *>(item)) {
        // FixMonth has to be read before FixType, and the flag through GetFixFlag: FixType and
        // FixFlag return the bare field without loading the row, as fixTypeAndFlagDoNotLoad shows.
        // With FixType first, a reloaded item would give 0 instead of the stored 2.
        t << QString::number(f->FixMonth()) << QString::number(f->FixType()) << f->FixAmount().ToString()
          << f->FixEndAmount().ToString() << f->FixOpenDate().ToSqlText() << f->FixEndDate().ToSqlText()
          << QString::number(f->FixContinue()) << f->GetFixFlag();
    } else if (const auto *s = dynamic_cast<const TAcctSecurityItem *>(item)) {
        t << s->HolderCode1() << s->HolderCode2() << s->SecuType() << QString::number(s->AcctFeeID());
    } else if (const auto *r = dynamic_cast<const TAcctRightDebtItem *>(item)) {
        t << QString::number(r->RightDebtAttr()) << r->LoanOpenDate().ToSqlText() << QString::number(r->LoanMonths())
          << r->LoanEndDate().ToSqlText() << r->Party() << r->Warrantor() << r->LoanAmount().ToString()
          << r->LoanAnnualRate().ToString() << QString::number(r->PayMode()) << QString::number(r->TotalTimes())
          << QString::number(r->PayPeriod()) << r->EveryAmount().ToString() << QString::number(r->LoanAssetID())
          << QString::number(r->LeftTimes()) << r->LeftAmount().ToString() << r->BalloonEnd().ToString()
          << QString::number(r->RateType()) << r->FirstPayDate().ToSqlText();
    } else if (const auto *i = dynamic_cast<const TAcctInsureItem *>(item)) {
        t << i->InsureClass() << i->InsureType() << i->InsureInstitution() << i->InsureOwner() << i->Beneficiary()
          << i->Insurer() << i->InsureAmount().ToString() << i->InsureOpenDate().ToSqlText()
          << i->InsureEndDate().ToSqlText() << QString::number(i->FeeYear()) << QString::number(i->LifeTime())
          << i->InsurePaper() << i->InsureCity() << QString::number(i->CashValue());
    }
    return t.join(QLatin1Char('|'));
}

// Every stored property of the account row as one text.
QString BasicText(const TAcctBasicItem *a)
{
    // Enums go in by name and the rest as text, so a failed comparison prints the two rows side by
    // side. UseCount, ListOrder and both time stamps are included, so the texts match only if
    // those come back from the table too.
    QStringList t;
    t << QString::number(a->ID()) << a->Name() << QString::number(a->AcctUsage()) << VtEnumName(a->AcctCategory())
      << VtEnumName(a->AcctClass1()) << VtEnumName(a->AcctClass2()) << QString::number(a->AcctType())
      << QString::number(a->CurrID()) << QString::number(a->MultiCurr()) << a->AcctOwner()
      << QString::number(a->ParentID()) << QString::number(a->GroupID()) << QString::number(a->RelateAcct())
      << QString::number(a->WriteOff()) << QString::number(a->Hide()) << QString::number(a->AsAssetDebt()) << a->Flag()
      << a->Comment() << QString::number(a->UseCount()) << a->ListOrder().ToString() << a->Institution() << a->AcctNo()
      << a->CardNo() << a->ClientNo() << a->AnnualRate().ToString() << QString::number(a->LevyInterest())
      << a->LevyRate().ToString() << a->ContactWay() << a->ContactPhone() << a->PassWord()
      << QString::number(a->IsSyncora()) << a->NetPlugIn() << a->NetBalanceDate().ToSqlText()
      << a->NetBalance().ToString() << a->FinanceComment() << a->GuidID() << a->CreateTime().ToSqlText()
      << a->UpdateTime().ToSqlText();
    return t.join(QLatin1Char('|'));
}

// The table that holds the detail row of a kind; codes 43, 52 and 80 share one. An empty name
// means the kind has no detail row, and a caller has to test for that before joining the name into
// a statement.
QString DetailTable(int code)
{
    switch (code) {
    case 12: return QStringLiteral("AcctFix");
    case 20: return QStringLiteral("AcctSecurity");
    case 24: return QStringLiteral("AcctInsure");
    case 43: case 52: case 80: return QStringLiteral("AcctRightDebt");
    case 50: return QStringLiteral("AcctCard");
    default: return QString();
    }
}

// A new free item of the type code's class.
std::unique_ptr<TAcctBasicItem> Make(int code)
{
    // The first call picks the factory for the code and the second runs it. The item is in no
    // list, so the unique_ptr is its only owner; items handed to a book's list must not be wrapped
    // like this.
    return std::unique_ptr<TAcctBasicItem>(GetAcctItemClass(code)());
}

} // namespace

// Every test opens a book of its own, so rows never pass from one test to the next. What the tests
// do share is static: the pinned clock and the two callbacks registered on TAcctBasicItem.
class TestAccountItem : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once, ahead of the first test function, so the ledger is registered before
    // any of the books below is opened.
    void initTestCase() { VtRegisterLedger(); }
    // Runs before every test and every data row. With the clock standing still at 2024-03-15
    // 09:30, time stamps can be compared exactly instead of within a margin.
    void init() { TDateTime::PinNow(Day(2024, 3, 15, 9, 30)); }
    // Qt Test calls this after each test and data row, also when a check has failed and the test
    // returned early, so no pinned time or callback reaches the next one.
    void cleanup()
    {
        TDateTime::PinNow(std::nullopt);
        // Some tests register lambdas that hold references to their local lists. Those lists are
        // gone once the test returns, so the callbacks must be dropped before anything can call
        // them again.
        TAcctBasicItem::RegisterTranDeleter(nullptr);
        TAcctBasicItem::RegisterPlanCleaner(nullptr);
    }

    // One row per account kind with the values a newly made item must show. The last two columns
    // are the type's display name and its code word, compared with GetAcctTypeName and
    // GetAcctTypeCode.
    void kindDefaults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<TAccountCategory>("category");
        QTest::addColumn<TAccountClass1>("class1");
        QTest::addColumn<TAccountClass2>("class2");
        QTest::addColumn<bool>("multiCurr");
        QTest::addColumn<bool>("multiHold");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("word");

        // The row is named from code and word, so the first one runs as "10 Cash". The caption
        // holds Chinese text and is converted from UTF-8, while the word is plain ASCII.
        auto row = [](int code, TAccountCategory g, TAccountClass1 c1, TAccountClass2 c2, bool mc, bool mh, bool cap,
                      const char *caption, const char *word) {
            QTest::addRow("%d %s", code, word) << code << g << c1 << c2 << mc << mh << cap << QString::fromUtf8(caption)
                                               << QString::fromLatin1(word);
        };
        row(10, acgCashBank, ac1Asset, ac2CurrentAsset, false, false, true, "现金", "Cash");
        row(11, acgCashBank, ac1Asset, ac2CurrentAsset, false, false, true, "活期", "Current");
        row(12, acgCashBank, ac1Asset, ac2CurrentAsset, false, false, true, "定期", "Fix");
        // Codes 13 and 50 are the only ones that are multi-currency, and both also hold several
        // items and count as money accounts. The other multi-holding kinds (20 to 23, 25 and 26)
        // are not money accounts.
        row(13, acgInvest, ac1Asset, ac2CurrentAsset, true, true, true, "外汇交易", "Foreign");
        row(14, acgCashBank, ac1Asset, ac2CurrentAsset, false, false, true, "证券资金", "SecuCash");
        row(15, acgCashBank, ac1Asset, ac2CurrentAsset, false, false, true, "储值", "Juan");
        row(20, acgInvest, ac1Asset, ac2CurrentAsset, false, true, false, "股票", "Security");
        row(21, acgInvest, ac1Asset, ac2CurrentAsset, false, true, false, "基金", "OpenFund");
        row(22, acgInvest, ac1Asset, ac2CurrentAsset, false, true, false, "债券", "Bond");
        row(23, acgInvest, ac1Asset, ac2FixAsset, false, true, false, "其它投资", "OtherInve");
        // Not a money account here because a new policy has no cash value.
        // insuranceCapitalFollowsCashValue covers a policy that has one.
        row(24, acgInvest, ac1Asset, ac2LongInvest, false, false, false, "保险", "Insure");
        row(25, acgInvest, ac1Asset, ac2CurrentAsset, false, true, false, "银行理财产品", "BankFinance");
        row(26, acgInvest, ac1Asset, ac2CurrentAsset, false, true, false, "黄金", "Gold");
        row(27, acgInvest, ac1Asset, ac2CurrentAsset, false, false, false, "信托", "Trust");
        row(28, acgInvest, ac1Asset, ac2CurrentAsset, false, false, false, "期货", "Future");
        row(40, acgOtherAsset, ac1Asset, ac2FixAsset, false, false, false, "实物资产", "Inventory");
        // Car and house share the category of cash and bank accounts yet are not money accounts,
        // while code 13 is one under acgInvest. So IsCapitalAccount cannot be replaced by a look
        // at the category.
        row(41, acgCashBank, ac1Asset, ac2CurrentAsset, false, false, false, "汽车", "Car");
        row(42, acgCashBank, ac1Asset, ac2CurrentAsset, false, false, false, "房产", "House");
        row(43, acgDebt, ac1AssetDebt, ac2CurrentAssetDebt, false, false, false, "债权", "Right");
        row(44, acgOtherAsset, ac1Asset, ac2FixAsset, false, false, false, "重大资产", "Valuable");
        row(50, acgCashBank, ac1Debt, ac2CurrentDebt, true, true, true, "信用卡", "Card");
        row(52, acgDebt, ac1AssetDebt, ac2CurrentAssetDebt, false, false, false, "借款和按揭", "Debt");
        row(80, acgDebt, ac1AssetDebt, ac2CurrentAssetDebt, false, false, false, "债权债务", "RightDebt");
    }

    void kindDefaults()
    {
        QFETCH(int, code);
        QFETCH(TAccountCategory, category);
        QFETCH(TAccountClass1, class1);
        QFETCH(TAccountClass2, class2);
        QFETCH(bool, multiCurr);
        QFETCH(bool, multiHold);
        QFETCH(bool, capital);
        QFETCH(QString, caption);
        QFETCH(QString, word);

        VtTestBook book;
        auto item = Make(code);
        // Has to be the first check on the item, since a later call may load the detail part; on a
        // reloaded policy IsCapitalAccount does exactly that.
        QVERIFY(!item->ExtendLoaded());
        QCOMPARE(item->AcctType(), code);
        QCOMPARE(item->AcctCategory(), category);
        QCOMPARE(item->AcctClass1(), class1);
        QCOMPARE(item->AcctClass2(), class2);
        QCOMPARE(item->MultiCurr(), multiCurr);
        QCOMPARE(item->ISMultiHold(), multiHold);
        QCOMPARE(item->IsCapitalAccount(), capital);
        QCOMPARE(item->CurrID(), book->Code().SC_BASECURR());
        QVERIFY(item->AsAssetDebt());
        QVERIFY(!item->WriteOff());
        QCOMPARE(item->ListOrder(), Money());
        QCOMPARE(item->NetBalanceDate(), EmptyDate());
        // Holds exactly only because init has pinned the clock; with a running clock the two times
        // could differ.
        QCOMPARE(item->CreateTime(), TDateTime::Now());
        QCOMPARE(item->UpdateTime(), item->CreateTime());
        // A GUID as text in braces: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        QCOMPARE(item->GuidID().size(), 38);
        QCOMPARE(GetAcctTypeName(code), caption);
        QCOMPARE(GetAcctTypeCode(code), word);
        // The template's type table names the type the same way.
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT TypeName FROM TypeAcct WHERE TypeID=:T"),
                                             QVariantList{code})),
                 caption);
    }

    // Defaults set by the detail classes themselves, on items that are never added to a list or
    // written to the book.
    void detailDefaults()
    {
        VtTestBook book;
        TAcctCardItem card;
        QCOMPARE(card.CardType(), QStringLiteral("贷记卡"));
        QCOMPARE(card.PayLoanDay(), 1);
        QCOMPARE(card.BillDay(), 1);
        TAcctFixItem fix;
        QCOMPARE(fix.FixMonth(), 1);
        // Both dates start on the pinned day, 2024-03-15. The default term of one month is not
        // reflected in the end date, so code that creates a deposit has to set that date itself.
        QCOMPARE(fix.FixOpenDate(), TDateTime::Today());
        QCOMPARE(fix.FixEndDate(), TDateTime::Today());
        TAcctSecurityItem security;
        QCOMPARE(security.SecuType(), QStringLiteral("沪A股"));
        TAcctInsureItem policy;
        QCOMPARE(policy.InsureClass(), QStringLiteral("人身保险"));
        QCOMPARE(policy.InsureType(), QStringLiteral("终身寿险"));
        QVERIFY(policy.LifeTime());
        QVERIFY(!policy.CashValue());
        // Policies and loans start with an empty opening date, unlike a fixed deposit, which
        // starts on the current day.
        QCOMPARE(policy.InsureOpenDate(), EmptyDate());
        TAcctRightDebtItem loan;
        QCOMPARE(loan.LoanOpenDate(), EmptyDate());
        QCOMPARE(loan.PayMode(), 0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("code");
        for (int code : kAllCodes)
            QTest::addRow("%d", code) << code;
    }

    // Every column an account writes comes back on a reload into a fresh
    // global object, in the class of its type code; an Update of the
    // reloaded account then leaves its rows as they were.
    void roundTrip()
    {
        QFETCH(int, code);
        VtTestBook book;
        // Adds the currency that SetCurrID(kUSD) names below. Since the account is not in the
        // book's base currency, a reload that fell back on the default currency would be noticed.
        AddDollar(book, "7.1");
        TAccount *list = AcctList(*book.Global());
        QVERIFY(list);
        TAcctBasicItem *item = GetAcctItemClass(code)();
        // The qualified call reaches the base collection's Add and only puts the item in the list.
        // The rows are written later by the item's own Add, after the fields have been filled.
        list->TVtCollection::Add(item);
        item->SetNameField(QStringLiteral("账户%1").arg(code));
        item->SetAcctUsage(7);
        // Category and both classes are set to values that no kind has by default. A reload that
        // rebuilt them from the type code instead of reading the columns would therefore fail the
        // comparison.
        item->SetAcctCategory(acgRegister);
        item->SetAcctClass1(ac1Contingent);
        item->SetAcctClass2(ac2LongDebt);
        item->SetCurrID(kUSD);
        // Flipping the default keeps the value unusual for every kind: codes 13 and 50 are stored
        // as single-currency, all others as multi-currency.
        item->SetMultiCurr(!item->MultiCurr());
        item->SetAcctOwnerField(QStringLiteral("张三"));
        item->SetParentIDField(123);
        item->SetGroupIDField(5);
        item->SetRelateAcctField(110000777);
        item->SetWriteOffField(true);
        item->SetHideField(true);
        item->SetAsAssetDebtField(false);
        item->SetFlagField(QStringLiteral("F"));
        item->SetCommentField(QStringLiteral("备注"));
        // Add stores this count, as the reload below shows. Update leaves the column alone, which
        // updateKeepsCountersAndStamp checks.
        item->SetUseCount(3);
        item->SetInstitutionField(QStringLiteral("工商银行"));
        item->SetAcctNoField(QStringLiteral("6222"));
        item->SetCardNoField(QStringLiteral("4000"));
        item->SetClientNoField(QStringLiteral("C1"));
        item->SetAnnualRateField(Amount("2.25"));
        item->SetLevyInterestField(true);
        item->SetLevyRateField(Amount("20"));
        item->SetContactWayField(QStringLiteral("柜台"));
        item->SetContactPhoneField(QStringLiteral("95588"));
        item->SetPassWordField(QStringLiteral("s3cret"));
        item->SetIsSyncoraField(true);
        item->SetNetPlugInField(QStringLiteral("Syncora"));
        item->SetNetBalanceDateField(Day(2024, 3, 1));
        item->SetNetBalanceField(Amount("88.5"));
        item->SetFinanceCommentField(QStringLiteral("财务备注"));
        item->SetGuidID(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
        // Both stamps differ from the pinned clock and from each other, so a reload that stamped
        // the item anew or mixed up the two columns would show.
        item->SetCreateTime(Day(2024, 3, 1, 8, 15));
        item->SetUpdateTime(Day(2024, 3, 2, 10, 45));
        FillDetails(item);
        item->Add();

        // The first account of a kind in an empty book gets a number made of 100000001 and the
        // code in millions. Code 12 gives 12000000 + 100000001 = 112000001, and the highest code,
        // 80, gives 180000001.
        QCOMPARE(item->ID(), code * 1000000 + 100000001);
        // Add also assigns the list position; a new item has 0, as kindDefaults checks.
        QVERIFY(item->ListOrder() > Money());
        // A multi-holding account has no balance row yet; any other one row
        // whose currency and object are both the account currency.
        const QStringList balanceRows = Rows(book, QStringLiteral("SELECT CurrID,ObjeID,Quantity,ISMultiHold FROM AcctBalance"
                                                                  " WHERE AcctID=:A"),
                                             QVariantList{item->ID()});
        // The type code alone decides this; the MultiCurr flag flipped above plays no part. For
        // code 10 the single row reads "50000002|50000002|0|0": the dollar as currency and as
        // object, no quantity, and no multi-holding mark.
        if (TAcctBasicItem::IsMultiHoldKind(code))
            QCOMPARE(balanceRows, QStringList());
        else
            QCOMPARE(balanceRows, QStringList{QStringLiteral("%1|%1|0|0").arg(kUSD)});

        // All that is needed from the old item is copied out before Reopen. The book then has a
        // new global object with a new account list, and `item` belonged to the old one.
        const QString expected = BasicText(item);
        const QString expectedDetail = DetailText(item);
        const int id = item->ID();
        const QString basicRowSql = QStringLiteral("SELECT * FROM AcctBasic WHERE AcctID=:A");
        const QStringList storedRow = Rows(book, basicRowSql, QVariantList{id});
        const QString table = DetailTable(code);
        // For a kind without a detail table this statement lacks its table name. It is never run
        // in that case, because both uses below test `table` first.
        const QString detailRowSql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE AcctID=:A");
        const QStringList storedDetail = table.isEmpty() ? QStringList() : Rows(book, detailRowSql, QVariantList{id});
        if (!table.isEmpty())
            QCOMPARE(storedDetail.size(), 1);

        book.Reopen();
        TAccount *reloaded = AcctList(*book.Global());
        QCOMPARE(reloaded->Count(), 1);
        TAcctBasicItem *loaded = reloaded->FindItemID(id);
        QVERIFY(loaded);
        // Code 80 is the exception: it comes back as TAcctDebtItem, so it is compared with that
        // class and not with what the factory makes. Comparing type names as strings lets a
        // failure print both classes.
        if (code == 80)
            QCOMPARE(typeid(*loaded).name(), typeid(TAcctDebtItem).name());
        else
            QCOMPARE(typeid(*loaded).name(), typeid(*Make(code)).name());
        // Loading the list must not read the detail rows. This check has to stay ahead of
        // DetailText, whose getters load them.
        QVERIFY(!loaded->ExtendLoaded());
        QCOMPARE(BasicText(loaded), expected);
        QCOMPARE(DetailText(loaded), expectedDetail);

        // Update writes the item's own UpdateTime and not the current time, so the whole row,
        // stamps included, has to stay as it was.
        loaded->Update();
        QCOMPARE(Rows(book, basicRowSql, QVariantList{id}), storedRow);
        if (!table.isEmpty())
            QCOMPARE(Rows(book, detailRowSql, QVariantList{id}), storedDetail);
    }

    // The item in memory gets a count of 99 and a position of 5, but the row keeps the 0 and the
    // position that Add gave it, because Update skips these two columns. The comment and the
    // item's own 2020 stamp are written, even though the clock stands in 2024.
    void updateKeepsCountersAndStamp()
    {
        VtTestBook book;
        TAcctBasicItem *item = NewAccount(book, 10, QStringLiteral("现金"));
        const QString listOrder = Rows(book, QStringLiteral("SELECT ListOrder FROM AcctBasic")).value(0);
        item->SetUseCount(99);
        item->SetListOrderField(Amount("5"));
        item->SetUpdateTime(Day(2020, 5, 6, 7, 8));
        item->SetCommentField(QStringLiteral("改了"));
        item->Update();
        QCOMPARE(Rows(book, QStringLiteral("SELECT UseCount,ListOrder,UpdateTime,Comment FROM AcctBasic")),
                 QStringList{QStringLiteral("0|%1|2020-05-06 07:08:00|改了").arg(listOrder)});
    }

    // Each row names a setter, the column it writes and the text expected there. Setters of
    // strings are passed that text, but for numbers, flags, money and dates the argument stands in
    // the matching branch of setters(), so the two places have to be changed together.
    void setters_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        auto row = [](const char *setter, const char *column, const char *stored) {
            QTest::newRow(setter) << QString::fromLatin1(setter) << QString::fromLatin1(column)
                                  << QString::fromUtf8(stored);
        };
        // SetName and SetPassWord are the two setters whose column is not simply the setter's name
        // without "Set".
        row("SetName", "AcctName", "零钱包");
        row("SetAcctOwner", "AcctOwner", "李四");
        row("SetParentID", "ParentID", "77");
        row("SetGroupID", "GroupID", "3");
        row("SetRelateAcct", "RelateAcct", "111000001");
        row("SetHide", "Hide", "1");
        row("SetAsAssetDebt", "AsAssetDebt", "0");
        row("SetFlag", "Flag", "旗");
        row("SetComment", "Comment", "说明");
        row("SetListOrder", "ListOrder", "123.5");
        row("SetInstitution", "Institution", "建设银行");
        row("SetAcctNo", "AcctNo", "6227");
        row("SetCardNo", "CardNo", "4367");
        row("SetClientNo", "ClientNo", "K9");
        row("SetAnnualRate", "AnnualRate", "3.5");
        row("SetLevyInterest", "LevyInterest", "1");
        row("SetLevyRate", "LevyRate", "5");
        row("SetContactWay", "ContactWay", "网银");
        row("SetContactPhone", "ContactPhone", "95533");
        // The colon also marks a parameter in the SQL of these tests, so this value shows that the
        // password reaches the column as plain data.
        row("SetPassWord", "AcctPassWord", "pa:ss");
        row("SetIsSyncora", "IsSyncora", "1");
        row("SetNetPlugIn", "NetPlugIn", "Quilmor");
        row("SetNetBalanceDate", "NetBalanceDate", "2024-02-29 00:00:00");
        row("SetNetBalance", "NetBalance", "12.34");
        row("SetFinanceComment", "FinanceComment", "附注");
    }

    // Each setter writes its column and UpdateTime at once; the field takes
    // the value and the in-memory UpdateTime stays.
    void setters()
    {
        QFETCH(QString, setter);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        // The account is created at 8:00 and the setter runs at 9:30. That separates the two
        // stamps: the column must show 9:30 at the end, while the item in memory still has 8:00.
        TDateTime::PinNow(Day(2024, 3, 15, 8, 0));
        VtTestBook book;
        TAcctBasicItem *item = NewAccount(book, 10, QStringLiteral("现金"));
        TAcctBasicItem *other = NewAccount(book, 10, QStringLiteral("现金2"));
        // The second account guards the condition of the statement: a setter that updated every
        // row would change this one as well.
        const QStringList otherRow = Rows(book, QStringLiteral("SELECT * FROM AcctBasic WHERE AcctID=:A"),
                                          QVariantList{other->ID()});
        TDateTime::PinNow(Day(2024, 3, 15, 9, 30));

        QString inMemory;
        bool result = false;
        // The setters take different argument types, so every name has its own branch. The
        // getter's result is turned into the form the column has when read as text, for instance a
        // flag into 0 or 1. A row of setters_data without a branch here ends in QFAIL.
        if (setter == QLatin1String("SetName")) { result = item->SetName(stored); inMemory = item->Name(); }
        else if (setter == QLatin1String("SetAcctOwner")) { result = item->SetAcctOwner(stored); inMemory = item->AcctOwner(); }
        else if (setter == QLatin1String("SetParentID")) { result = item->SetParentID(77); inMemory = QString::number(item->ParentID()); }
        else if (setter == QLatin1String("SetGroupID")) { result = item->SetGroupID(3); inMemory = QString::number(item->GroupID()); }
        else if (setter == QLatin1String("SetRelateAcct")) { result = item->SetRelateAcct(111000001); inMemory = QString::number(item->RelateAcct()); }
        else if (setter == QLatin1String("SetHide")) { result = item->SetHide(true); inMemory = QString::number(item->Hide()); }
        else if (setter == QLatin1String("SetAsAssetDebt")) { result = item->SetAsAssetDebt(false); inMemory = QString::number(item->AsAssetDebt()); }
        else if (setter == QLatin1String("SetFlag")) { result = item->SetFlag(stored); inMemory = item->Flag(); }
        else if (setter == QLatin1String("SetComment")) { result = item->SetComment(stored); inMemory = item->Comment(); }
        else if (setter == QLatin1String("SetListOrder")) { result = item->SetListOrder(Amount("123.5")); inMemory = item->ListOrder().ToString(); }
        else if (setter == QLatin1String("SetInstitution")) { result = item->SetInstitution(stored); inMemory = item->Institution(); }
        else if (setter == QLatin1String("SetAcctNo")) { result = item->SetAcctNo(stored); inMemory = item->AcctNo(); }
        else if (setter == QLatin1String("SetCardNo")) { result = item->SetCardNo(stored); inMemory = item->CardNo(); }
        else if (setter == QLatin1String("SetClientNo")) { result = item->SetClientNo(stored); inMemory = item->ClientNo(); }
        else if (setter == QLatin1String("SetAnnualRate")) { result = item->SetAnnualRate(Amount("3.5")); inMemory = item->AnnualRate().ToString(); }
        else if (setter == QLatin1String("SetLevyInterest")) { result = item->SetLevyInterest(true); inMemory = QString::number(item->LevyInterest()); }
        else if (setter == QLatin1String("SetLevyRate")) { result = item->SetLevyRate(Amount("5")); inMemory = item->LevyRate().ToString(); }
        else if (setter == QLatin1String("SetContactWay")) { result = item->SetContactWay(stored); inMemory = item->ContactWay(); }
        else if (setter == QLatin1String("SetContactPhone")) { result = item->SetContactPhone(stored); inMemory = item->ContactPhone(); }
        else if (setter == QLatin1String("SetPassWord")) { result = item->SetPassWord(stored); inMemory = item->PassWord(); }
        else if (setter == QLatin1String("SetIsSyncora")) { result = item->SetIsSyncora(true); inMemory = QString::number(item->IsSyncora()); }
        else if (setter == QLatin1String("SetNetPlugIn")) { result = item->SetNetPlugIn(stored); inMemory = item->NetPlugIn(); }
        else if (setter == QLatin1String("SetNetBalanceDate")) { result = item->SetNetBalanceDate(Day(2024, 2, 29)); inMemory = item->NetBalanceDate().ToSqlText(); }
        else if (setter == QLatin1String("SetNetBalance")) { result = item->SetNetBalance(Amount("12.34")); inMemory = item->NetBalance().ToString(); }
        else if (setter == QLatin1String("SetFinanceComment")) { result = item->SetFinanceComment(stored); inMemory = item->FinanceComment(); }
        else QFAIL("unknown setter");

        QVERIFY(result);
        QCOMPARE(inMemory, stored);
        // For SetHide the row reads "1|2024-03-15 09:30:00", the new value and the time of the
        // call.
        QCOMPARE(Rows(book, QStringLiteral("SELECT ") + column + QStringLiteral(",UpdateTime FROM AcctBasic WHERE AcctID=:A"),
                      QVariantList{item->ID()}),
                 QStringList{stored + QStringLiteral("|2024-03-15 09:30:00")});
        QCOMPARE(item->UpdateTime(), Day(2024, 3, 15, 8, 0));
        QCOMPARE(Rows(book, QStringLiteral("SELECT * FROM AcctBasic WHERE AcctID=:A"), QVariantList{other->ID()}),
                 otherRow);
    }

    // Besides writing its own column, SetAcctOwner puts a name that is new to the book into
    // Contact, as a family member. Exactly one such row is expected.
    void ownerBecomesFamilyContact()
    {
        VtTestBook book;
        TAcctBasicItem *item = NewAccount(book, 10, QStringLiteral("现金"));
        item->SetAcctOwner(QStringLiteral("王小明"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ContactName,ContactType FROM Contact WHERE ContactName=:N"),
                      QVariantList{QStringLiteral("王小明")}),
                 QStringList{QStringLiteral("王小明|家庭成员")});
    }

    // A setter whose statement fails reports itself and leaves the field.
    void failedSetterLeavesField()
    {
        VtTestBook book;
        TAcctBasicItem *item = NewAccount(book, 10, QStringLiteral("现金"));
        item->SetCommentField(QStringLiteral("旧"));
        // Without the table, every later statement on the account row must fail.
        book->ExecSql(QStringLiteral("DROP TABLE AcctBasic"));
        try {
            item->SetComment(QStringLiteral("新"));
            QFAIL("no error");
        } catch (const EVtError &e) {
            // The message names the unit and the procedure where the error was raised, and these
            // texts are part of what is checked. Renaming the method or changing the message
            // labels breaks the test.
            QVERIFY(e.Message().contains(QStringLiteral("单元名称：VtAccount")));
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TAcctBasicItem.SetComment")));
        }
        // The field may take the new value only after the statement has succeeded; otherwise the
        // item would show a comment that was never stored.
        QCOMPARE(item->Comment(), QStringLiteral("旧"));
        // This setter touches two tables. When the account row cannot be written, the contact must
        // not remain either, whichever of the two is written first.
        QVERIFY_THROWS_EXCEPTION(EVtError, item->SetAcctOwner(QStringLiteral("赵七")));
        QCOMPARE(item->AcctOwner(), QString());
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM Contact WHERE ContactName='赵七'")), 0);
    }

    // A failed Add leaves no row and the item without its new ID.
    void failedAddLeavesNothing_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("cash without balance table") << 10 << "AcctBalance" << "TAcctBasicItem.Add";
        // The small c in the procedure name is what the message carries. QString::contains is
        // case-sensitive by default, so the spelling has to match exactly.
        QTest::newRow("card without detail table") << 50 << "AcctCard" << "TAcctcardItem.Add";
        // Adding a loan writes the rate table as well as its detail row, so with the rate table
        // gone the loan cannot be added.
        QTest::newRow("loan without rate table") << 52 << "AcctRightDebtRate" << "TAcctRightDebtItem.Add";
    }

    void failedAddLeavesNothing()
    {
        QFETCH(int, code);
        QFETCH(QString, dropped);
        QFETCH(QString, procedure);
        VtTestBook book;
        TAccount *list = AcctList(*book.Global());
        // The table goes after the list has been opened and before Add, so the failure falls
        // inside Add itself.
        book->ExecSql(QStringLiteral("DROP TABLE ") + dropped);
        TAcctBasicItem *item = GetAcctItemClass(code)();
        list->TVtCollection::Add(item);
        item->SetNameField(QStringLiteral("失败"));
        try {
            item->Add();
            QFAIL("no error");
        } catch (const EVtError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("过程名称：") + procedure), qPrintable(e.Message()));
        }
        // Add hands out the ID and the list position, so both have to be back at zero after the
        // failure. An item that kept its ID would look stored although it has no row.
        QCOMPARE(item->ID(), 0);
        QCOMPARE(item->ListOrder(), Money());
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBasic")), 0);
        // Matters most for the loan row, where the detail table still exists and a row written
        // before the failure must have been taken back.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctRightDebt")), 0);
    }

    // Adding a loan also starts its rate history: one row dated with the opening day, 2023-06-01,
    // and holding the annual rate at that time.
    void loanWritesFirstRate()
    {
        VtTestBook book;
        TAccount *list = AcctList(*book.Global());
        auto *loan = new TAcctDebtItem();
        list->TVtCollection::Add(loan);
        loan->SetNameField(QStringLiteral("房贷"));
        loan->SetLoanOpenDateField(Day(2023, 6, 1));
        loan->SetLoanAnnualRate(Amount("4.9"));
        loan->Add();
        QCOMPARE(Rows(book, QStringLiteral("SELECT AcctID,ChangeDate,AnnualRate FROM AcctRightDebtRate")),
                 QStringList{QStringLiteral("%1|2023-06-01 00:00:00|4.9").arg(loan->ID())});
    }

    void allowTranType_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("allowed");
        // Both ends are included: range(1, 7) gives the seven numbers 1 to 7.
        auto range = [](int first, int last) {
            QList<int> r;
            for (int t = first; t <= last; ++t)
                r << t;
            return r;
        };
        // These are numeric values of TTranType, compared as plain integers. If the numbering of
        // that enum changes, all the lists here have to follow.
        const QList<int> capital = range(1, 7) + QList<int>{61, 62};
        const QList<int> lending = QList<int>{1} + range(43, 52);
        QTest::newRow("10 cash") << 10 << capital;
        QTest::newRow("11 current") << 11 << capital;
        QTest::newRow("12 fixed") << 12 << capital + QList<int>{8, 9, 10};
        QTest::newRow("13 foreign") << 13 << capital + QList<int>{11};
        QTest::newRow("14 securities cash") << 14 << capital;
        QTest::newRow("15 stored value") << 15 << capital;
        QTest::newRow("20 securities") << 20 << range(12, 21) + QList<int>{71, 72};
        QTest::newRow("21 fund") << 21 << range(22, 27) + QList<int>{69, 70};
        QTest::newRow("22 bond") << 22 << range(28, 33);
        QTest::newRow("23 other investment") << 23 << range(34, 38);
        QTest::newRow("24 insurance") << 24 << range(39, 42) + QList<int>{68};
        QTest::newRow("25 bank product") << 25 << range(53, 56);
        QTest::newRow("26 gold") << 26 << range(57, 60);
        QTest::newRow("27 trust") << 27 << QList<int>();
        QTest::newRow("28 futures") << 28 << QList<int>();
        QTest::newRow("40 inventory") << 40 << QList<int>();
        QTest::newRow("41 car") << 41 << QList<int>();
        QTest::newRow("42 house") << 42 << QList<int>();
        QTest::newRow("43 receivable") << 43 << lending;
        QTest::newRow("44 valuables") << 44 << range(63, 67);
        QTest::newRow("50 credit card") << 50 << capital + QList<int>{73, 74, 75};
        QTest::newRow("52 loan") << 52 << lending;
        QTest::newRow("80 lending") << 80 << lending;
        // Code 0 stands for the plain base class, which accepts no transaction type.
        QTest::newRow("base item") << 0 << QList<int>();
    }

    void allowTranType()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, allowed);
        VtTestBook book;
        // The base class is made directly here, since 0 is not an account kind to look up.
        std::unique_ptr<TAcctBasicItem> item = code ? Make(code) : std::make_unique<TAcctBasicItem>();
        QList<int> accepted;
        // Runs through the enum's whole range from 0, so a type allowed by mistake is caught as
        // well as one that is missing.
        for (int t = 0; t < VtEnumCount<TTranType>(); ++t)
            if (item->AllowTranType(TTranType(t)))
                accepted << t;
        // The expected lists are joined from pieces and may be out of order. For code 13 the list
        // is 1 to 7, 61, 62, 11, and only sorting puts 11 where the ascending loop finds it.
        std::sort(allowed.begin(), allowed.end());
        QCOMPARE(accepted, allowed);
    }

    // A policy is a money account exactly when it has a cash value; the
    // list's test by ID looks at the type code only.
    void insuranceCapitalFollowsCashValue()
    {
        VtTestBook book;
        TAccount *list = AcctList(*book.Global());
        auto *withValue = new TAcctInsureItem();
        list->TVtCollection::Add(withValue);
        withValue->SetNameField(QStringLiteral("分红险"));
        withValue->SetCashValueField(true);
        withValue->Add();
        TAcctBasicItem *without = NewAccount(book, 24, QStringLiteral("意外险"));
        QVERIFY(withValue->IsCapitalAccount());
        QVERIFY(!without->IsCapitalAccount());
        QVERIFY(!list->IsCapitalAccount(withValue->ID()));
        QVERIFY(!list->IsCapitalAccount(without->ID()));

        const int id = withValue->ID();
        book.Reopen();
        TAcctBasicItem *loaded = AcctList(*book.Global())->FindItemID(id);
        // Fresh from the reload the item does not yet know its cash value. Asking whether it is a
        // money account loads the detail row, as the last check shows; without that load the
        // answer would come from the default, no cash value.
        QVERIFY(!loaded->ExtendLoaded());
        QVERIFY(loaded->IsCapitalAccount());
        QVERIFY(loaded->ExtendLoaded());
    }

    // FixType and FixFlag return whatever the field holds, so before the detail row is loaded they
    // give 0 and an empty text although 3 and Y are stored. GetFixFlag loads the row, and after it
    // FixType is right as well. Code that needs the type of a reloaded deposit must trigger the
    // load first.
    void fixTypeAndFlagDoNotLoad()
    {
        VtTestBook book;
        auto *fix = static_cast<TAcctFixItem *>(NewAccount(book, 12, QStringLiteral("定期")));
        // Written straight to the table, so the stored values differ from those of the item in
        // memory and can only come from the row.
        book->ExecSql(QStringLiteral("UPDATE AcctFix SET FixType=3,FixFlag='Y' WHERE AcctID=:A"), QVariantList{fix->ID()});
        const int id = fix->ID();
        book.Reopen();
        auto *loaded = static_cast<TAcctFixItem *>(AcctList(*book.Global())->FindItemID(id));
        QCOMPARE(loaded->FixType(), 0);
        QCOMPARE(loaded->FixFlag(), QString());
        QVERIFY(!loaded->ExtendLoaded());
        QCOMPARE(loaded->GetFixFlag(), QStringLiteral("Y"));
        QCOMPARE(loaded->FixType(), 3);
    }

    // A working copy made with Assign carries the stored detail values, and
    // what is edited on the copy is what its Update writes.
    void assignedCopyKeepsItsEdits()
    {
        VtTestBook book;
        auto *card = new TAcctCardItem();
        AcctList(*book.Global())->TVtCollection::Add(card);
        card->SetNameField(QStringLiteral("信用卡"));
        card->SetBillDayField(8);
        card->SetPayLoanDayField(26);
        card->Add();
        const int id = card->ID();
        book.Reopen();
        TAcctBasicItem *loaded = AcctList(*book.Global())->FindItemID(id);
        QVERIFY(!loaded->ExtendLoaded());

        // The copy lives on the stack and is never put in the list. Assign gives it the original's
        // ID, and that is how its Update finds the same rows.
        TAcctCardItem copy;
        // The original has not loaded its details at this point, yet the copy must show the stored
        // bill day 8 and not the default 1.
        copy.Assign(*loaded);
        QCOMPARE(copy.ID(), id);
        QCOMPARE(copy.BillDay(), 8);
        copy.SetBillDayField(25);
        copy.SetCommentField(QStringLiteral("改"));
        copy.Update();
        // 25 is the edit made on the copy, and 26 has to come through from the original. A copy
        // without the stored details would write the default payment day 1 over it.
        QCOMPARE(Rows(book, QStringLiteral("SELECT BillDay,PayLoanDay FROM AcctCard WHERE AcctID=:A"), QVariantList{id}),
                 QStringList{QStringLiteral("25|26")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT Comment FROM AcctBasic WHERE AcctID=:A"), QVariantList{id}),
                 QStringList{QStringLiteral("改")});
    }

    void registerQuery()
    {
        VtTestBook book;
        StandInLaterTables(book);
        book->ExecSql(QStringLiteral("INSERT INTO TypeTran (TypeID,ShortName) VALUES (2,'收入'),(5,'资金划转')"));
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("钱包"));
        TAcctBasicItem *bank = NewAccount(book, 11, QStringLiteral("工资卡"));
        TAcctBasicItem *empty = NewAccount(book, 10, QStringLiteral("空"));
        // An income whose other side is a category, not an account.
        AddRecord(book, 1, Day(2024, 3, 1), 2, cash->ID(), 0, Amount("100"), Money(), 200001002);
        // A transfer from the cash account to the bank account.
        AddRecord(book, 2, Day(2024, 3, 10), 5, cash->ID(), bank->ID(), Money(), Amount("50"));
        // Just outside the range on each side, and late on its last day.
        AddRecord(book, 3, Day(2024, 2, 29, 23, 0), 2, cash->ID(), 0, Amount("1"), Money(), 200001002);
        // This one belongs in the result although the range is asked for up to Day(2024, 3, 31),
        // which is midnight: the query has to cover the whole last day. Record 3, at 23:00 on 29
        // February, and record 5, on 1 April, stay out.
        AddRecord(book, 4, Day(2024, 3, 31, 18, 0), 2, cash->ID(), 0, Amount("2"), Money(), 200001002);
        AddRecord(book, 5, Day(2024, 4, 1), 2, cash->ID(), 0, Amount("3"), Money(), 200001002);

        const QString columns = QStringLiteral("TranID,TranType,ShortName,DebitA,CreditA,DebitB,CreditB,CategoryName,AcctName");
        // Reads March for one account. The query returned by LoadFromDB is closed inside
        // RegisterRows.
        auto read = [&](TAcctBasicItem *account) {
            return RegisterRows(book, account->LoadFromDB(Day(2024, 3, 1), Day(2024, 3, 31)), columns);
        };
        // AddRecord mirrors side A onto side B, so an income of 100 reads 100 and 0, then 0 and
        // 100. An income has a category and no other account, a transfer the reverse, which leaves
        // one of the last two columns empty.
        QCOMPARE(read(cash), (QStringList{QStringLiteral("1|2|收入|100|0|0|100|工资收入|"),
                                          QStringLiteral("2|5|资金划转|0|50|50|0||工资卡"),
                                          QStringLiteral("4|2|收入|2|0|0|2|工资收入|")}));
        // On side B the sides read exchanged: the bank account is side A.
        QCOMPARE(read(bank), QStringList{QStringLiteral("2|5|资金划转|50|0|0|50||钱包")});
        QCOMPARE(read(empty), QStringList());
    }

    void activityDates()
    {
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("钱包"));
        // An account without activity answers with an empty text, not with a formatted empty date.
        QCOMPARE(cash->GetFirstEnterDate(), QString());
        QCOMPARE(cash->GetLastEnterDate(), QString());
        QCOMPARE(cash->GetLastCheckDate(), QString());
        QCOMPARE(cash->GetLastQuilmorDate(), QString());
        AddLine(book, {cash->ID(), Day(2024, 1, 5), Amount("10"), Money()});
        // A ttBalance line, which sets the last check date. It lies between the two others, so it
        // affects neither the first nor the last entry date, and its time of 14:00 must not appear
        // in the result.
        AddLine(book, {cash->ID(), Day(2024, 2, 7, 14, 0), Money(), Amount("1"), kCNY, 0, Money(), int(ttBalance)});
        AddLine(book, {cash->ID(), Day(2024, 3, 9), Money(), Amount("2")});
        AddRecord(book, 1, Day(2024, 2, 20), 3, 0, cash->ID(), Money(), Amount("5"));
        // The statement has no condition and marks every record there is, so it has to run before
        // record 2 is added. Record 2 is later but unmarked, and must therefore not count for
        // GetLastQuilmorDate. Record 1 has the account on side B only, so that side is searched
        // too.
        book->ExecSql(QStringLiteral("UPDATE TranRecord SET InputWay=3"));
        AddRecord(book, 2, Day(2024, 3, 1), 3, cash->ID(), 0, Money(), Amount("5"));
        QCOMPARE(cash->GetFirstEnterDate(), QStringLiteral("2024-01-05"));
        QCOMPARE(cash->GetLastEnterDate(), QStringLiteral("2024-03-09"));
        QCOMPARE(cash->GetLastCheckDate(), QStringLiteral("2024-02-07"));
        QCOMPARE(cash->GetLastQuilmorDate(), QStringLiteral("2024-02-20"));
    }

    // Deleting an account removes every row that hangs on it, deletes each
    // of its transactions through the registered deleter (which takes the
    // other accounts' lines back) and unlinks the accounts that pointed to it.
    void deleteRemovesEverything()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLaterTables(book);
        // Registers itself as the transaction deleter on construction and withdraws on
        // destruction, so it has to live through the whole deletion.
        FakeTranDeleter deleter;
        QList<std::pair<int, int>> cleaned;
        TAcctBasicItem::RegisterPlanCleaner([&cleaned](TGlobalObject &, int acctId, int acctType) {
            cleaned.append({acctId, acctType});
        });
        TAcctBasicItem *gone = NewAccount(book, 10, QStringLiteral("旧钱包"));
        TAcctBasicItem *other = NewAccount(book, 11, QStringLiteral("工资卡"));
        const int id = gone->ID();

        // A transfer of 30 into the other account, posted with its notices,
        // and an income on the deleted account alone.
        AddRecord(book, 1, Day(2024, 3, 1), 5, id, other->ID(), Money(), Amount("30"));
        AddLine(book, {id, Day(2024, 3, 1), Money(), Amount("30"), kCNY, 0, Money(), 5, 1});
        AddLine(book, {other->ID(), Day(2024, 3, 1), Amount("30"), Money(), kCNY, 0, Money(), 5, 1});
        // AddLine writes only the ledger line, so the balance of the other account is raised here
        // by a notice of its own. During the deletion the deleter sends the same 30 back with
        // asDelete, and the balance goes from 30 to 0.
        TBalanceMsg in;
        in.TranDate = Day(2024, 3, 1);
        in.CurrID = kCNY;
        in.Debit = Amount("30");
        QVERIFY(book->ChangeBalance(other->ID(), in));
        AddRecord(book, 2, Day(2024, 3, 2), 2, id, 0, Amount("8"), Money(), 200001002);
        AddLine(book, {id, Day(2024, 3, 2), Amount("8"), Money(), kCNY, 0, Money(), 2, 2});

        book->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID) VALUES (1,:A)"), QVariantList{id});
        book->ExecSql(QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) VALUES (1,:A)"), QVariantList{id});
        // Two rules hold the same number. The one of type 2 has to go with the account, while the
        // one of type 1 must stay, so the deletion may not go by the number alone.
        book->ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleType,RuleDest) VALUES (2,:A),(1,:A)"), QVariantList{id, id});
        book->ExecSql(QStringLiteral("INSERT INTO TemplateDetail (TemplateID,AcctID) VALUES (1,:A)"), QVariantList{id});
        book->ExecSql(QStringLiteral("INSERT INTO TypeAcctFastLink (PageID,TypeAcctID,TypeAcctName) VALUES (0,:A,'旧钱包')"), QVariantList{id});
        book->ExecSql(QStringLiteral("INSERT INTO AcctAttach (ID,AcctID,FileName) VALUES (1,:A,'卡.jpg')"),
                      QVariantList{id});
        // A link from the surviving account to the one being deleted. It has to be cleared in the
        // table and in the item in memory; both are checked at the end.
        other->SetRelateAcct(id);

        gone->Delete();

        QCOMPARE(cleaned, (QList<std::pair<int, int>>{{id, 10}}));
        // Each transaction is passed on once, with its ID and type, in the order of the records:
        // the transfer (1, type 5), then the income (2, type 2).
        QCOMPARE(deleter.Calls(), (QList<std::pair<int, int>>{{1, 5}, {2, 2}}));
        // These tables all name the account in a column AcctID. The quick links and the sync rules
        // use other columns and are checked separately.
        for (const char *table : {"GoalItem", "BudgetAcct", "TemplateDetail", "AcctAttach", "AcctBasic", "AcctBalance"})
            QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM %1 WHERE AcctID=:A").arg(QLatin1String(table)),
                           QVariantList{id}),
                     0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM TypeAcctFastLink WHERE TypeAcctID=:A"), QVariantList{id}), 0);
        QCOMPARE(Rows(book, QStringLiteral("SELECT RuleType FROM SyncNetRule WHERE RuleDest=:A"), QVariantList{id}),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM TranBill")), 0);
        // The other account's line was taken back, its link cleared.
        QCOMPARE(Rows(book, QStringLiteral("SELECT Quantity,RelateAcct FROM AcctBalance a,AcctBasic b"
                                           " WHERE a.AcctID=b.AcctID AND a.AcctID=:A"),
                      QVariantList{other->ID()}),
                 QStringList{QStringLiteral("0|0")});
        QCOMPARE(other->RelateAcct(), 0);
        QCOMPARE(other->Balance(), Money());
    }

    // The rows of one multi-account transaction go with the first of them:
    // the deleter is not asked again for a record that is already gone.
    void deleteSkipsRecordsAlreadyGone()
    {
        VtTestBook book;
        StandInLaterTables(book);
        QList<int> asked;
        TAcctBasicItem::RegisterTranDeleter([&asked](TGlobalObject &global, int tranId, int) {
            asked << tranId;
            // Deletes every record that shares the bill of the one asked for, as a transaction
            // spread over several accounts would. When the deletion reaches record 2, it has to
            // notice that the record no longer exists.
            global.ExecSql(QStringLiteral("DELETE FROM TranRecord WHERE BillID=(SELECT BillID FROM TranRecord WHERE TranID=:T)"),
                           QVariantList{tranId});
        });
        TAcctBasicItem *account = NewAccount(book, 10, QStringLiteral("钱包"));
        AddRecord(book, 1, Day(2024, 3, 1), 3, account->ID(), 0, Money(), Amount("5"));
        AddRecord(book, 2, Day(2024, 3, 1), 3, account->ID(), 0, Money(), Amount("6"));
        // AddRecord gives each record a bill number of its own; this joins both into bill 1.
        book->ExecSql(QStringLiteral("UPDATE TranRecord SET BillID=1"));
        account->Delete();
        QCOMPARE(asked, QList<int>{1});
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBasic")), 0);
    }

    // A deleter that leaves a record behind does not get the account deleted.
    void deleteRefusedWhenRecordsRemain()
    {
        VtTestBook book;
        StandInLaterTables(book);
        // A deleter that does nothing, so the record is still there after the call.
        TAcctBasicItem::RegisterTranDeleter([](TGlobalObject &, int, int) {});
        TAcctBasicItem *account = NewAccount(book, 10, QStringLiteral("钱包"));
        AddRecord(book, 1, Day(2024, 3, 1), 3, account->ID(), 0, Money(), Amount("5"));
        book->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID) VALUES (1,:A)"), QVariantList{account->ID()});
        QVERIFY_THROWS_EXCEPTION(EVtError, account->Delete());
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBasic")), 1);
        // The goal row has to survive as well: a refused deletion leaves the rows that hang on the
        // account in place, not only the account.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM GoalItem")), 1);
    }

    // Without the transaction layer an account that has transactions is not
    // deleted, and nothing of it is touched; one without is deleted.
    void deleteWithoutTransactionLayer()
    {
        // As before the transaction classes register their deleter.
        TAcctBasicItem::RegisterTranDeleter(nullptr);
        VtTestBook book;
        StandInLaterTables(book);
        auto *card = static_cast<TAcctCardItem *>(NewAccount(book, 50, QStringLiteral("信用卡")));
        TAcctBasicItem *quiet = NewAccount(book, 10, QStringLiteral("钱包"));
        // The card stands on side B only, with no account on side A, so the search for
        // transactions has to look at both sides.
        AddRecord(book, 1, Day(2024, 3, 1), 3, 0, card->ID(), Money(), Amount("5"));
        try {
            card->Delete();
            QFAIL("no error");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("交易记录")));
        }
        // The detail row must still be there too, so the refusal has to take effect for the card's
        // own table as well as for the basic one.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctCard")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBasic")), 2);

        quiet->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBasic")), 1);
        // The ID is read from the item after its deletion, so Delete may neither free the item nor
        // clear its ID.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBalance WHERE AcctID=:A"), QVariantList{quiet->ID()}), 0);
    }

    // A failure half-way through the deletion leaves the account whole.
    void failedDeleteLeavesEverything()
    {
        VtTestBook book;
        StandInLaterTables(book);
        // Removes a table the deletion has to clear, so it fails partway while the account's other
        // tables are still in reach.
        book->ExecSql(QStringLiteral("DROP TABLE TemplateDetail"));
        // A loan has rows in four tables of its own: basic, balance, detail and rate. That gives
        // the rollback more to restore than a cash account would.
        TAcctBasicItem *account = NewAccount(book, 52, QStringLiteral("房贷"));
        book->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID) VALUES (1,:A)"), QVariantList{account->ID()});
        try {
            account->Delete();
            QFAIL("no error");
        } catch (const EVtError &e) {
            // The error passes through both levels of Delete and each adds its name, so the
            // message holds the base class's procedure as well as the loan's.
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TAcctBasicItem.Delete")));
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TAcctRightDebtItem.Delete")));
        }
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBasic")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBalance")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctRightDebt")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctRightDebtRate")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM GoalItem")), 1);
    }

    void deleteRemovesDetailRows_data()
    {
        QTest::addColumn<int>("code");
        // Only codes for which DetailTable returns a name may stand here, because the test joins
        // that name into its SQL without testing for an empty one.
        for (int code : {12, 20, 24, 43, 50, 52, 80})
            QTest::addRow("%d", code) << code;
    }

    void deleteRemovesDetailRows()
    {
        QFETCH(int, code);
        VtTestBook book;
        StandInLaterTables(book);
        // Two accounts of the same kind share the table, so the check can tell a deletion by
        // account ID from one that empties the table.
        TAcctBasicItem *keep = NewAccount(book, code, QStringLiteral("留下"));
        TAcctBasicItem *gone = NewAccount(book, code, QStringLiteral("删除"));
        const QString table = DetailTable(code);
        book->ExecSql(QStringLiteral("INSERT INTO InfoSecurityFee (ID,AcctFeeID,ItemName) VALUES (9001,:A,'沪A股')"),
                      QVariantList{gone->ID()});
        const int defaultFees = Count(book, QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID=0"));
        // Guards the last check: with no default fees in the book, comparing the counts before and
        // after would prove nothing.
        QVERIFY(defaultFees > 0);
        gone->Delete();
        QCOMPARE(Rows(book, QStringLiteral("SELECT AcctID FROM ") + table),
                 QStringList{QString::number(keep->ID())});
        // Says something for the loan kinds, whose Add writes a rate row; for the others the count
        // is 0 from the start.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctRightDebtRate WHERE AcctID=:A"),
                       QVariantList{gone->ID()}),
                 0);
        // A fee schedule kept under the account's ID goes with it, whatever
        // its kind (left behind it would name a deleted account); the
        // default schedule always stays.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID=:A"),
                       QVariantList{gone->ID()}),
                 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID=0")), defaultFees);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates has to be included below, after the class.
VT_TEST_CLASS(TestAccountItem)
#include "tst_account.moc"
