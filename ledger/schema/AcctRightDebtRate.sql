-- The interest rate of a loan or receivable from a date on (percent); the
-- first row is written when the account is created.
CREATE TABLE AcctRightDebtRate (
    ID         INTEGER PRIMARY KEY,
    AcctID     INTEGER NOT NULL,
    ChangeDate TEXT,
    AnnualRate REAL NOT NULL DEFAULT 0
);

CREATE INDEX AcctRightDebtRate_Acct ON AcctRightDebtRate (AcctID, ChangeDate);
