-- The current quantities of each account, kept line by line while
-- transactions are posted and rebuilt from TranBill on request. A plain
-- account has one row in its own currency (CurrID = ObjeID); a multi-currency
-- account one row per currency it has held; a holding account one row per
-- object it holds, counting units. ISMultiHold marks the rows of
-- multi-currency and holding accounts.
CREATE TABLE AcctBalance (
    AcctID      INTEGER NOT NULL,
    CurrID      INTEGER NOT NULL DEFAULT 0,
    ObjeID      INTEGER NOT NULL DEFAULT 0,
    Quantity    REAL NOT NULL DEFAULT 0,
    ISMultiHold BOOLEAN NOT NULL DEFAULT 0,
    PRIMARY KEY (AcctID, ObjeID)
);
