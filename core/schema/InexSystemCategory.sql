-- System categories: the built-in postings name a category by a fixed code
-- (StandardCode) and find it here (TVtCode::InexSysID). Comment describes the
-- posting role to the user; deleting such a category moves the role to its
-- replacement. A code without a row posts no line.
CREATE TABLE InexSystemCategory (
    StandardCode INTEGER PRIMARY KEY,
    CategoryID   INTEGER NOT NULL,
    Comment      TEXT
);

-- 102 其它收入 (income): TBalanceTransact (reconciliation gain), reimbursement surplus preset, import default income
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (102, 200000102, '对账时账户余额增加的差额、报销多出的差额及导入数据时默认的收入类别');
-- 103 其它支出 (expense): TBalanceTransact (reconciliation loss), reimbursement shortfall preset, import default expense
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (103, 240000103, '对账时账户余额减少的差额、报销不足的差额及导入数据时默认的支出类别');
-- 104 手续费 (expense): TCardCashTransact fee line; transfer fee expense and fee-expense quick entries
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (104, 240000104, '信用卡取现、转账等交易的手续费');
-- 107 利息收入 (income): TFixWithDrawTransact and TFixExtendTransact interest lines; TRightDebtGatherTransact and TRightDebtPeriodGatherTransact interest lines; interest-income quick entries
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (107, 200000107, '定期存款利息及收回借款的利息收入');
-- 108 利息支出 (expense): TCardPayTransact fee line; TRightDebtPayTransact and TRightDebtPeriodPayTransact interest lines
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (108, 240000108, '信用卡还款的费用及归还借款的利息支出');
-- 109 股息红利 (income): preset category of TSecuBonusTransact, TFundBonusTransact, TBondBonusTransact, TGoldBonusTransact; TFundReInvestTransact income line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (109, 200000109, '证券红利、基金分红、债券利息及黄金收益');
-- 110 投资收益 (income): investment sells with a gain (lot matching); TOtherInveReInvestTransact income line; preset category of TOtherInveInexTransact, TBankBonusTransact, TInsureBonusTransact
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (110, 200000110, '投资卖出的盈利及其它投资、银行理财、保险的收益');
-- 142 投资损失 (expense): investment sells with a loss (lot matching)
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (142, 240000142, '投资卖出的亏损');
-- 143 保险返还 (income): preset category of TInsureGatherTransact and TInsureCancelTransact (policies without cash value)
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (143, 200000143, '无现金价值保险的返还及退保收入');
-- 144 保险费 (expense): preset category of TInsurePayTransact (policies without cash value); social-insurance contributions of the salary entry and insurance plans; finance index premiums
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (144, 240000144, '无现金价值保险的保费支出');
-- 900 余额调增 (income): TAdjustTransact debiting any other account (balance raised)
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (900, 200000900, '账户余额调整增加');
-- 901 余额调减 (expense): TAdjustTransact crediting any other account (balance lowered)
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (901, 240000901, '账户余额调整减少');
-- 911 存入定期 (expense): TFixDepositTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (911, 240000911, '存入定期存款的资金流出');
-- 912 定期支取 (income): TFixWithDrawTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (912, 200000912, '定期存款支取的资金流入');
-- 913 定期到期 (income): TFixExtendTransact maturity system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (913, 200000913, '定期存款到期的资金流入');
-- 914 买入证券 (expense): TSecuBuyTransact, TSecuRightBuyTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (914, 240000914, '买入证券的资金流出');
-- 915 卖出证券 (income): TSecuSellTransact, TSecuRightSellTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (915, 200000915, '卖出证券的资金流入');
-- 916 证券配股 (expense): TSecuMatchTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (916, 240000916, '证券配股的资金流出');
-- 917 申购新股 (expense): TSecuNewTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (917, 240000917, '申购新股的资金流出');
-- 918 证券到期兑付 (income): TSecuMatureTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (918, 200000918, '证券到期兑付的资金流入');
-- 919 权证行权 (expense): TSecuRightTransact (its legs post 914 and 915)
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (919, 240000919, '权证行权');
-- 920 放弃行权 (income): TRightNoUseTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (920, 200000920, '放弃行权的资金流入');
-- 921 基金申购 (expense): TFundNewTransact, TFundBuyTransact system-category line; TFundReInvestTransact purchase line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (921, 240000921, '基金认购、申购及红利再投资的资金流出');
-- 922 基金赎回 (income): TFundSellTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (922, 200000922, '基金赎回的资金流入');
-- 923 债券买入 (expense): TBondBuyTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (923, 240000923, '买入债券的资金流出');
-- 924 债券卖出 (income): TBondSellTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (924, 200000924, '卖出债券的资金流入');
-- 925 债券到期兑付 (income): TBondMatureTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (925, 200000925, '债券到期兑付的资金流入');
-- 926 债券兑取 (income): TBondWithDrawTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (926, 200000926, '债券兑取的资金流入');
-- 927 其它投资买入 (expense): TOtherInveBuyTransact system-category line; TOtherInveReInvestTransact purchase line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (927, 240000927, '其它投资买入及再投资的资金流出');
-- 928 其它投资卖出 (income): TOtherInveSellTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (928, 200000928, '其它投资卖出的资金流入');
-- 929 保单缴费 (expense): TInsurePayTransact cash-value line; finance index premiums
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (929, 240000929, '有现金价值保险缴费的资金流出');
-- 930 保单返还 (income): TInsureGatherTransact cash-value line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (930, 200000930, '有现金价值保险返还的资金流入');
-- 931 保单退保 (income): TInsureCancelTransact cash-value line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (931, 200000931, '有现金价值保险退保的资金流入');
-- 932 借出款项 (expense): TRightDebtLendTransact, TRightDebtPayForRepaidTransact system-category line; TAdjustTransact debiting a receivable, loan or lending account
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (932, 240000932, '借出款项及垫付的资金流出');
-- 933 借入款项 (income): TRightDebtBorrowTransact system-category line; TAdjustTransact crediting a receivable, loan or lending account
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (933, 200000933, '借入款项的资金流入');
-- 934 收回借款 (income): TRightDebtGatherTransact, TRightDebtReimburseTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (934, 200000934, '收回借款及报销的资金流入');
-- 935 归还借款 (expense): TRightDebtPayTransact system-category line; finance index repayments
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (935, 240000935, '归还借款的资金流出');
-- 936 分期收款 (income): TRightDebtPeriodGatherTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (936, 200000936, '分期收款的资金流入');
-- 937 分期还款 (expense): TRightDebtPeriodPayTransact system-category line; finance index repayments
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (937, 240000937, '分期还款的资金流出');
-- 938 理财购买 (expense): TBankBuyTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (938, 240000938, '购买银行理财产品的资金流出');
-- 939 理财赎回 (income): TBankWithDrawTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (939, 200000939, '赎回银行理财产品的资金流入');
-- 940 黄金买入 (expense): TGoldBuyTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (940, 240000940, '买入黄金的资金流出');
-- 941 黄金卖出 (income): TGoldSellTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (941, 200000941, '卖出黄金的资金流入');
-- 942 资产买入 (expense): TValuableBuyTransact, TValuableAddTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (942, 240000942, '买入及追加重大资产的资金流出');
-- 943 资产卖出 (income): TValuableSellTransact system-category line
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (943, 200000943, '卖出重大资产的资金流入');
-- 944 债务减免 (income): TRightDebtBadDebtTransact on a debited loan account
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (944, 200000944, '债务减免的收益');
-- 945 坏账损失 (expense): TRightDebtBadDebtTransact on a credited loan account
INSERT INTO InexSystemCategory (StandardCode, CategoryID, Comment) VALUES (945, 240000945, '借出款项成为坏账的损失');
