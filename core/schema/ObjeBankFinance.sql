-- Bank wealth-management products. AdminTermUnit: 0 days, 1 months, 2 years.
CREATE TABLE ObjeBankFinance (
    ObjeID        INTEGER NOT NULL PRIMARY KEY,
    ObjeName      TEXT,
    Company       TEXT,
    BeginDate     TEXT,
    EndDate       TEXT,
    CurrID        INTEGER,
    AdminTerm     INTEGER,
    AdminTermUnit INTEGER,
    MarginRate    REAL,
    MarginType    TEXT,
    ContractNo    TEXT,
    ProductNo     TEXT,
    Comment       TEXT
);
