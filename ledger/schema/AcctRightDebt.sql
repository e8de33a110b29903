-- Loan and receivable terms, one row per lending or borrowing account: the
-- counterparty, the principal and the instalment plan. LoanAnnualRate is in
-- percent; PayMode 1 is equal instalments, 2 equal principal.
CREATE TABLE AcctRightDebt (
    AcctID         INTEGER NOT NULL PRIMARY KEY,
    RightDebtAttr  INTEGER NOT NULL DEFAULT 0,
    LoanOpenDate   TEXT,
    LoanMonths     INTEGER NOT NULL DEFAULT 0,
    LoanEndDate    TEXT,
    Party          TEXT,
    Warrantor      TEXT,
    LoanAmount     REAL NOT NULL DEFAULT 0,
    LoanAnnualRate REAL NOT NULL DEFAULT 0,
    PayMode        INTEGER NOT NULL DEFAULT 0,
    TotalTimes     INTEGER NOT NULL DEFAULT 0,
    PayPeriod      INTEGER NOT NULL DEFAULT 0,
    EveryAmount    REAL NOT NULL DEFAULT 0,
    LoanAssetID    INTEGER NOT NULL DEFAULT 0,
    LeftTimes      INTEGER NOT NULL DEFAULT 0,
    LeftAmount     REAL NOT NULL DEFAULT 0,
    BalloonEnd     REAL NOT NULL DEFAULT 0,
    RateType       INTEGER NOT NULL DEFAULT 0,
    FirstPayDate   TEXT
);
