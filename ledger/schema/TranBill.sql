-- The double-entry ledger lines: one row per line against an account
-- (AcctType 0) or an income/expense category (AcctType 1). On an account line
-- Debit is money into the account, Credit money out; Quantity counts the units
-- of ObjeID moved and SoldQuantity the units of this lot sold since. Lot
-- matching (ObjeCost) and spreads (TranCost) refer to lines by ID: a line an
-- edit writes again keeps its ID, and a new line's ID is above every ID ever
-- stored, so an ID is never handed out twice.
CREATE TABLE TranBill (
    ID           INTEGER PRIMARY KEY,
    TranID       INTEGER NOT NULL DEFAULT 0,
    TranDate     TEXT,
    TranType     INTEGER NOT NULL DEFAULT 0,
    AcctID       INTEGER NOT NULL DEFAULT 0,
    RelateAcct   INTEGER NOT NULL DEFAULT 0,
    CurrID       INTEGER NOT NULL DEFAULT 0,
    Debit        REAL NOT NULL DEFAULT 0,
    Credit       REAL NOT NULL DEFAULT 0,
    ObjeID       INTEGER NOT NULL DEFAULT 0,
    Quantity     REAL NOT NULL DEFAULT 0,
    SoldQuantity REAL NOT NULL DEFAULT 0,
    Amount       REAL NOT NULL DEFAULT 0,
    CashFlow     BOOLEAN NOT NULL DEFAULT 1,
    GainLoss     BOOLEAN NOT NULL DEFAULT 1,
    DetailID     INTEGER NOT NULL DEFAULT 0,
    BillID       INTEGER NOT NULL DEFAULT 0,
    AcctType     INTEGER NOT NULL DEFAULT 0
);

-- An account's or a category's lines by date, with the columns that balances,
-- monthly sums, charts and the income and expense reports add up or test
-- (the flags are 0 or 1, which the file stores in the row's header alone):
-- those queries never read the table itself.
CREATE INDEX TranBill_Sums ON TranBill (AcctID, TranDate, Debit, Credit, CurrID, CashFlow, GainLoss, AcctType);
CREATE INDEX TranBill_Tran ON TranBill (TranID);
CREATE INDEX TranBill_Obje ON TranBill (ObjeID);
-- Lot matching reads one account and object from a date on, sums its lines
-- before a date (average cost), and looks up the lots still open.
CREATE INDEX TranBill_Holding ON TranBill (AcctID, ObjeID, TranDate, Quantity, Amount);
CREATE INDEX TranBill_OpenLot ON TranBill (AcctID, ObjeID, TranDate) WHERE Quantity>SoldQuantity;
-- The journal, the income and expense reports and the searches read the
-- lines of a date window whatever their account: without this index they
-- would walk every line of the book.
CREATE INDEX TranBill_Date ON TranBill (TranDate);
-- An account's last reconciliation (TranType 7, 对账): a few lines in all.
CREATE INDEX TranBill_Check ON TranBill (AcctID, TranType, TranDate) WHERE TranType=7;

-- Deleting the line with the highest ID leaves its ID in ProgCode 'TTRANBILL'
-- (created on first use); new lines are numbered above it.
CREATE TRIGGER IF NOT EXISTS TranBill_Retired AFTER DELETE ON TranBill
WHEN OLD.ID > IFNULL((SELECT MAX(ID) FROM TranBill), 0)
BEGIN
    INSERT OR IGNORE INTO ProgCode (ObjeName, LowLimit, CurrentID, AllowDuplicate, TBName, TBIDField, ShareTable)
        VALUES ('TTRANBILL', 0, 0, 0, 'TranBill', 'ID', 0);
    UPDATE ProgCode SET CurrentID=OLD.ID WHERE ObjeName='TTRANBILL' AND CurrentID<OLD.ID;
END;
