// The eight financial-information list pages, one per reference table; the
// rows, commands and formats come from their base and VtFinanceColumns.
#pragma once

#include "CommFinanceInfoPageUnit.h"

// "银行卡" (InfoBankCard).
class TFiBankCardPage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFiBankCardPage(QWidget *parent = nullptr);

protected:
    QString ListSql() const override;
};

// "存贷款利率" (InfoBankRate): update only; rows without a type are the
// group headings.
class TFIBankRatePage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFIBankRatePage(QWidget *parent = nullptr);

protected:
    void RowWritten(int ARow) override;
};

// The institutions of one kind, chosen by the business tag: 0 banks,
// 1 securities companies, 2 fund companies, 3 trust companies, 4 insurance
// companies (InfoCompany.Flag); the page is headed by the kind.
class TFICompanyPage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFICompanyPage(QWidget *parent = nullptr);
    void ActivatePage() override;

    // The kind a business tag stands for; empty for any other tag.
    static QString FlagOfBusinessTag(int ATag);

protected:
    void InitializeVcl() override;
    QString ListSql() const override;
    QVariantList ListParams() const override;
    void AfterClear() override;

private:
    void TakeFlag();
    QString FFlag;
};

// "保险产品" (InfoInsure).
class TFIInsurePage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFIInsurePage(QWidget *parent = nullptr);
};

// "信托产品" (InfoIntrust).
class TFIIntrustPage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFIIntrustPage(QWidget *parent = nullptr);
};

// "权证资料" (InfoSecuRight).
class TFISecuRightPage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFISecuRightPage(QWidget *parent = nullptr);
};

// "证券交易费率" (InfoSecurityFee): update only. The business tag is a
// securities account (its own schedule, headed by the account's name) or 0
// (the default schedule). An account's first visit copies the default
// schedule for it, in one transaction, so a failed copy leaves nothing and
// the next visit copies again.
class TFISecurityFeePage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFISecurityFeePage(QWidget *parent = nullptr);

protected:
    void LoadData() override;
    void InitializeVcl() override;
    QString ListSql() const override;
    QVariantList ListParams() const override;
    void AfterClear() override;

private:
    void CopyDefaultSchedule(int AAcctID);
};

// "税种及税率" (InfoTax): update only; level-0 rows are the group headings.
class TFITaxPage : public TCommFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TFITaxPage(QWidget *parent = nullptr);

protected:
    void RowWritten(int ARow) override;
};
