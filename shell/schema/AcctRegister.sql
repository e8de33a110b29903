-- The registers (登记簿): user-named books a transaction can be assigned to
-- through TranRecord.BookID (0: none). RegisterID comes from the counter
-- "TREGISTER"; names need not be unique.
CREATE TABLE AcctRegister (
    RegisterID    INTEGER NOT NULL PRIMARY KEY,
    RegisterName  TEXT,
    Comment       TEXT
);
