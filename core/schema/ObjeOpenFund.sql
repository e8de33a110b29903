CREATE TABLE ObjeOpenFund (
    ObjeID       INTEGER NOT NULL PRIMARY KEY,
    OpenFundName TEXT,
    StandardCode TEXT,
    CurrName     TEXT,
    SgRate       REAL,
    ShRate       REAL,
    Price        REAL,
    PriceDate    TEXT,
    ObjectClass  TEXT,
    Conductor    TEXT
);
