-- Salaries (IncomeClass 0, MemberID = the earner's CFPFamily ID) and other
-- incomes (IncomeClass 1, IncomeType the kind, Period the years, 0 once).
-- Rates are percent figures (5 is 5 %).
CREATE TABLE CFPIncome (
    UniID        INTEGER NOT NULL PRIMARY KEY,
    UserID       INTEGER NOT NULL DEFAULT 0,
    ID           INTEGER NOT NULL DEFAULT 0,
    IncomeClass  INTEGER NOT NULL DEFAULT 0,
    IncomeType   INTEGER NOT NULL DEFAULT 0,
    MemberID     INTEGER NOT NULL DEFAULT 0,
    IncomeName   TEXT,
    AnnualAmount REAL NOT NULL DEFAULT 0,
    GrowRate     REAL NOT NULL DEFAULT 0,
    GrowEndDate  TEXT,
    BeginDate    TEXT,
    EndDate      TEXT,
    Period       INTEGER NOT NULL DEFAULT 0,
    EmployType   INTEGER NOT NULL DEFAULT 0,
    SocialInsure BOOLEAN NOT NULL DEFAULT 1,
    TaxRate      REAL NOT NULL DEFAULT 0,
    InPlanner    BOOLEAN NOT NULL DEFAULT 1
);
