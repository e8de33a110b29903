-- Rows that spread the cost of a transaction over dates: the instalments of a
-- credit-card instalment purchase (one per instalment still to come, the card
-- in RelateAcct) and the apportioned shares of an income or expense line. The
-- columns are those of TranBill in the same order, so the two tables can be
-- read together; ID is assigned by the database on insert.
CREATE TABLE TranCost (
    ID           INTEGER PRIMARY KEY,
    TranID       INTEGER NOT NULL DEFAULT 0,
    TranDate     TEXT,
    TranType     INTEGER NOT NULL DEFAULT 0,
    AcctID       INTEGER NOT NULL DEFAULT 0,
    RelateAcct   INTEGER NOT NULL DEFAULT 0,
    CurrID       INTEGER NOT NULL DEFAULT 0,
    Debit        REAL NOT NULL DEFAULT 0,
    Credit       REAL NOT NULL DEFAULT 0,
    ObjeID       INTEGER NOT NULL DEFAULT 0,
    Quantity     REAL NOT NULL DEFAULT 0,
    SoldQuantity REAL NOT NULL DEFAULT 0,
    Amount       REAL NOT NULL DEFAULT 0,
    CashFlow     BOOLEAN NOT NULL DEFAULT 1,
    GainLoss     BOOLEAN NOT NULL DEFAULT 1,
    DetailID     INTEGER NOT NULL DEFAULT 0,
    BillID       INTEGER NOT NULL DEFAULT 0,
    AcctType     INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX TranCost_Tran ON TranCost (TranID);
CREATE INDEX TranCost_Bill ON TranCost (BillID);
CREATE INDEX TranCost_Relate ON TranCost (RelateAcct, TranDate);
