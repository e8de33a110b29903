-- The terms of a credit-card instalment purchase, one row per purchase keyed
-- by its TranID. FeeWay and InterestWay: 0 none, 1 charged once with the first
-- instalment, 2 charged with every instalment after the free periods. Rates
-- and amounts are plain decimals; ID is assigned by the database.
CREATE TABLE TranCardPeriod (
    ID                  INTEGER PRIMARY KEY,
    TranID              INTEGER NOT NULL DEFAULT 0,
    FirstDate           TEXT,
    TotalPeriods        INTEGER NOT NULL DEFAULT 0,
    PayedPeriods        INTEGER NOT NULL DEFAULT 0,
    FeeWay              INTEGER NOT NULL DEFAULT 0,
    FeeRate             REAL NOT NULL DEFAULT 0,
    FeeAmount           REAL NOT NULL DEFAULT 0,
    FreeFeePeriods      INTEGER NOT NULL DEFAULT 0,
    InterestWay         INTEGER NOT NULL DEFAULT 0,
    InterestRate        REAL NOT NULL DEFAULT 0,
    InterestAmount      REAL NOT NULL DEFAULT 0,
    FreeInterestPeriods INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX TranCardPeriod_Tran ON TranCardPeriod (TranID);
