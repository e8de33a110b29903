-- Price history of every kind of object but currencies. StandardCode is the
-- kind's key: the code of securities and funds, the object ID in decimal of
-- bonds, other investments and bank products, the name of gold.
CREATE TABLE HistSecuPrice (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    PriceDate    TEXT,
    Price        REAL,
    ObjeType     INTEGER
);

CREATE INDEX HistSecuPrice_Code ON HistSecuPrice (StandardCode, ObjeType, PriceDate);
