-- The kinds of fixed deposit, TypeID being the deposit kind's ordinal. The
-- deposit-slip list joins this table, so every kind needs its row.
CREATE TABLE TypeFix (
    TypeID   INTEGER NOT NULL PRIMARY KEY,
    TypeName TEXT
);
INSERT INTO TypeFix (TypeID, TypeName) VALUES (0, '整存整取');
INSERT INTO TypeFix (TypeID, TypeName) VALUES (1, '零存整取');
INSERT INTO TypeFix (TypeID, TypeName) VALUES (2, '定活两便');
INSERT INTO TypeFix (TypeID, TypeName) VALUES (3, '存本取息');
INSERT INTO TypeFix (TypeID, TypeName) VALUES (4, '整存零取');
INSERT INTO TypeFix (TypeID, TypeName) VALUES (5, '教育储蓄');
INSERT INTO TypeFix (TypeID, TypeName) VALUES (6, '活期存款');
INSERT INTO TypeFix (TypeID, TypeName) VALUES (7, '通知存款');
