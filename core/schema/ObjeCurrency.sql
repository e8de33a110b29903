-- The currencies of the book. ObjeID is the currency's InfoCurrency ID; Price
-- is the value of one unit in the base currency.
CREATE TABLE ObjeCurrency (
    ObjeID       INTEGER NOT NULL PRIMARY KEY,
    ChineseName  TEXT,
    StandardCode TEXT,
    Price        REAL,
    PriceDate    TEXT
);

INSERT INTO ObjeCurrency (ObjeID, ChineseName, StandardCode, Price, PriceDate)
    VALUES (50000001, '人民币', 'CNY', 1, '2000-01-01 00:00:00');
