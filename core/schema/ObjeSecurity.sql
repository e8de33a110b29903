CREATE TABLE ObjeSecurity (
    ObjeID       INTEGER NOT NULL PRIMARY KEY,
    SecuName     TEXT,
    StandardCode TEXT,
    SecuType     TEXT,
    Price        REAL,
    PriceDate    TEXT,
    CurrName     TEXT
);
