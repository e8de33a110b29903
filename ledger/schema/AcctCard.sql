-- Credit-card terms, one row per card account: the limit and the rule of the
-- bill and due dates (PayLoanDay is a day of the month, or the days after the
-- bill date when PayIsDefer is set).
CREATE TABLE AcctCard (
    AcctID          INTEGER NOT NULL PRIMARY KEY,
    CardType        TEXT,
    OverLimit       REAL NOT NULL DEFAULT 0,
    PayLoanDay      INTEGER NOT NULL DEFAULT 1,
    PayIsDefer      BOOLEAN NOT NULL DEFAULT 0,
    BillDay         INTEGER NOT NULL DEFAULT 1,
    LastInBill      BOOLEAN NOT NULL DEFAULT 0,
    MonthEndBillDay BOOLEAN NOT NULL DEFAULT 0
);
