-- The object index: one row per traded or held object of any kind. ObjeType is
-- the kind's ordinal (0 currency, 1 security, 2 fund, 3 bond, 4 inventory,
-- 5 other investment, 6 bank product, 7 gold). IDs are unique across kinds.
CREATE TABLE ObjeList (
    ObjeID       INTEGER NOT NULL PRIMARY KEY,
    ObjeType     INTEGER NOT NULL DEFAULT 0,
    ObjeName     TEXT,
    StandardCode TEXT,
    PriceDate    TEXT,
    Price        REAL,
    CurrName     TEXT
);

CREATE INDEX ObjeList_Code ON ObjeList (StandardCode, ObjeType);

-- The base currency of a new book.
INSERT INTO ObjeList (ObjeID, ObjeType, ObjeName, StandardCode, PriceDate, Price, CurrName)
    VALUES (50000001, 0, '人民币', 'CNY', '2000-01-01 00:00:00', 1, '人民币');
