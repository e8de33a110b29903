CREATE TABLE ObjeOtherInve (
    ObjeID          INTEGER NOT NULL PRIMARY KEY,
    ObjeName        TEXT,
    QuantityUnit    TEXT,
    ObjeClass       TEXT,
    CurrID          INTEGER,
    OtherInveDest   TEXT,
    OtherInveDetail TEXT,
    OtherInveMature TEXT,
    Price           REAL,
    PriceDate       TEXT
);
