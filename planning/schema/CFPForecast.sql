-- The family plan's yearly forecast, derived from the plan's items and rebuilt
-- module by module: incomes positive, expenses negative, one row per item or
-- module and calendar year. INCOME rows name their income (ItemID = UniID,
-- ModuleType = IncomeClass, MemberID the earner).
CREATE TABLE CFPForecast (
    ID         INTEGER NOT NULL PRIMARY KEY,
    CFPModule  TEXT,
    ModuleType INTEGER NOT NULL DEFAULT 0,
    MemberID   INTEGER NOT NULL DEFAULT 0,
    ItemID     INTEGER NOT NULL DEFAULT 0,
    CFPYear    INTEGER NOT NULL DEFAULT 0,
    CFPValue   REAL NOT NULL DEFAULT 0
);
