-- Rate history of the currencies, keyed by the currency code.
CREATE TABLE HistCurrPrice (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    PriceDate    TEXT,
    Price        REAL
);

CREATE INDEX HistCurrPrice_Code ON HistCurrPrice (StandardCode, PriceDate);

INSERT INTO HistCurrPrice (ID, StandardCode, PriceDate, Price) VALUES (1, 'CNY', '2000-01-01 00:00:00', 1);
