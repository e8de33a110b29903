-- Every account's (and category's) net of its dated ledger lines, Debit less
-- Credit in ten-thousandths, kept by the triggers below on every write of a
-- line, whoever writes it. An account's balance to the last day is this one
-- row, so the account list and the home page read one row per account rather
-- than every line of it.
CREATE TABLE TranBillNet (
    AcctID INTEGER NOT NULL PRIMARY KEY,
    Net    INTEGER NOT NULL DEFAULT 0
);

-- A book made before the table gets its nets from the lines it has.
INSERT INTO TranBillNet (AcctID, Net)
    SELECT AcctID, SUM(CAST(ROUND((Debit - Credit) * 10000) AS INTEGER)) FROM TranBill
    WHERE TranDate IS NOT NULL GROUP BY AcctID;

CREATE TRIGGER IF NOT EXISTS TranBillNet_Insert AFTER INSERT ON TranBill
WHEN NEW.TranDate IS NOT NULL
BEGIN
    INSERT OR IGNORE INTO TranBillNet (AcctID, Net) VALUES (NEW.AcctID, 0);
    UPDATE TranBillNet SET Net = Net + CAST(ROUND((NEW.Debit - NEW.Credit) * 10000) AS INTEGER)
        WHERE AcctID = NEW.AcctID;
END;

CREATE TRIGGER IF NOT EXISTS TranBillNet_Delete AFTER DELETE ON TranBill
WHEN OLD.TranDate IS NOT NULL
BEGIN
    UPDATE TranBillNet SET Net = Net - CAST(ROUND((OLD.Debit - OLD.Credit) * 10000) AS INTEGER)
        WHERE AcctID = OLD.AcctID;
END;

CREATE TRIGGER IF NOT EXISTS TranBillNet_Update AFTER UPDATE OF AcctID, TranDate, Debit, Credit ON TranBill
BEGIN
    UPDATE TranBillNet SET Net = Net - CAST(ROUND((OLD.Debit - OLD.Credit) * 10000) AS INTEGER)
        WHERE AcctID = OLD.AcctID AND OLD.TranDate IS NOT NULL;
    INSERT OR IGNORE INTO TranBillNet (AcctID, Net) SELECT NEW.AcctID, 0 WHERE NEW.TranDate IS NOT NULL;
    UPDATE TranBillNet SET Net = Net + CAST(ROUND((NEW.Debit - NEW.Credit) * 10000) AS INTEGER)
        WHERE AcctID = NEW.AcctID AND NEW.TranDate IS NOT NULL;
END;
