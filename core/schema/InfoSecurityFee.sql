-- Securities trading fees per security type (ItemName). AcctFeeID 0 is the
-- default schedule; a securities account with a schedule of its own keeps its
-- rows under its account ID. Rates are in percent, the Min/Max columns are
-- amounts in the security's trading currency.
CREATE TABLE InfoSecurityFee (
    ID           INTEGER PRIMARY KEY,
    AcctFeeID    INTEGER NOT NULL DEFAULT 0,
    ItemName     TEXT,
    BuyTaxRate   REAL NOT NULL DEFAULT 0,
    SellTaxRate  REAL NOT NULL DEFAULT 0,
    BuyCommRate  REAL NOT NULL DEFAULT 0,
    MinBuyComm   REAL NOT NULL DEFAULT 0,
    SellCommRate REAL NOT NULL DEFAULT 0,
    MinSellComm  REAL NOT NULL DEFAULT 0,
    SpecialFee   REAL NOT NULL DEFAULT 0,
    AccountRate  REAL NOT NULL DEFAULT 0,
    MinAccount   REAL NOT NULL DEFAULT 0,
    SettleRate   REAL NOT NULL DEFAULT 0,
    MaxSettle    REAL NOT NULL DEFAULT 0,
    ManageRate   REAL NOT NULL DEFAULT 0,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);

-- The default schedule, one row per security type the calculators offer:
-- stamp duty on selling only (0.05%), commission up to 0.3% with a minimum,
-- transfer fee 0.001% on A shares, settlement fee 0.05% on B shares (Shenzhen
-- B shares capped at 500). Commission includes the exchange's handling and
-- regulatory fees, so ManageRate is 0.
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (1, 0, '沪A股',  0, 0.05, 0.3,  5, 0.3,  5, 0, 0.001, 0, 0,    0,   0, '上海证券交易所A股', '2023-08-28 00:00:00', 1);
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (2, 0, '深A股',  0, 0.05, 0.3,  5, 0.3,  5, 0, 0.001, 0, 0,    0,   0, '深圳证券交易所A股', '2023-08-28 00:00:00', 1);
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (3, 0, '沪B股',  0, 0.05, 0.3,  1, 0.3,  1, 0, 0,     0, 0.05, 0,   0, '上海证券交易所B股（美元）', '2023-08-28 00:00:00', 1);
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (4, 0, '深B股',  0, 0.05, 0.3,  5, 0.3,  5, 0, 0,     0, 0.05, 500, 0, '深圳证券交易所B股（港币）', '2023-08-28 00:00:00', 1);
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (5, 0, '沪债券', 0, 0,    0.02, 1, 0.02, 1, 0, 0,     0, 0,    0,   0, '上海证券交易所债券', '2023-08-28 00:00:00', 1);
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (6, 0, '深债券', 0, 0,    0.02, 1, 0.02, 1, 0, 0,     0, 0,    0,   0, '深圳证券交易所债券', '2023-08-28 00:00:00', 1);
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (7, 0, '沪基金', 0, 0,    0.3,  5, 0.3,  5, 0, 0,     0, 0,    0,   0, '上海证券交易所上市基金', '2023-08-28 00:00:00', 1);
INSERT INTO InfoSecurityFee (ID, AcctFeeID, ItemName, BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate, MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle, ManageRate, Comment, UpdateDate, SystemData)
VALUES (8, 0, '深基金', 0, 0,    0.3,  5, 0.3,  5, 0, 0,     0, 0,    0,   0, '深圳证券交易所上市基金', '2023-08-28 00:00:00', 1);
