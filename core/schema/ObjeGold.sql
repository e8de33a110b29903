CREATE TABLE ObjeGold (
    ObjeID    INTEGER NOT NULL PRIMARY KEY,
    ObjeName  TEXT,
    Price     REAL,
    PriceDate TEXT,
    CurrName  TEXT
);
