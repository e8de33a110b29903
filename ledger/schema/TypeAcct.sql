-- The account types: TypeID is the account-type code stored in
-- AcctBasic.AcctType (1 and 2 are the group and multi-account-card entries of
-- the account tree, which have no account class). TypeName names the type in
-- lists and in the proposed names of new accounts, Comment is the one-line
-- hint of the type in the new-account wizard, CreateClass the wizard form that
-- creates an account of the type (empty where the type has no wizard of its
-- own).
CREATE TABLE TypeAcct (
    TypeID      INTEGER NOT NULL PRIMARY KEY,
    TypeName    TEXT,
    Comment     TEXT,
    CreateClass TEXT
);

INSERT INTO TypeAcct (TypeID, TypeName, Comment, CreateClass) VALUES
(1,  '账户组',       '把同一张卡或同一本存折下的几个账户归为一组', 'TAcctWizGroupForm'),
(2,  '多户卡',       '多户卡、一卡通、双币卡、一本通：一张卡下的多个账户', 'TAcctWizMultiForm'),
(10, '现金',         '钱包里和家中存放的现金', 'TAcctWizCashForm'),
(11, '活期',         '银行活期存款', 'TAcctWizCurrentForm'),
(12, '定期',         '银行定期存款', 'TAcctWizFixForm'),
(13, '外汇交易',     '外汇买卖，一个账户可持有多种货币', 'TAcctWizForeignForm'),
(14, '证券资金',     '证券账户中的资金', ''),
(15, '储值',         '储值卡、购物卡、交通卡等预付卡', 'TAcctWizJuanForm'),
(20, '股票',         '股票、权证等证券投资', 'TAcctWizSecurityForm'),
(21, '基金',         '开放式基金投资', 'TAcctWizOpenFundForm'),
(22, '债券',         '国债、企业债等债券投资', 'TAcctWizBondForm'),
(23, '其它投资',     '不属于以上种类的其它投资', 'TAcctWizOtherInveForm'),
(24, '保险',         '商业保险和社会保险', 'TAcctWizInsureForm'),
(25, '银行理财产品', '银行发行的理财产品', 'TAcctWizBankForm'),
(26, '黄金',         '实物黄金和纸黄金', 'TAcctWizGoldForm'),
(27, '信托',         '信托产品', ''),
(28, '期货',         '期货投资', ''),
(40, '实物资产',     '家庭物品中计入资产的实物', ''),
(41, '汽车',         '家庭汽车', ''),
(42, '房产',         '家庭房产', ''),
(43, '债权',         '借给别人的款项', ''),
(44, '重大资产',     '房产、汽车等重大资产', 'TAcctWizValuableForm'),
(50, '信用卡',       '银行信用卡', 'TAcctWizCardForm'),
(52, '借款和按揭',   '借入的款项、贷款和按揭', ''),
(80, '债权债务',     '借出和借入的款项', 'TAcctWizRightDebtForm');
