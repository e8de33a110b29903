-- The contact groups: a tree of at most four levels by ParentID (0 for a
-- first-level group). TypeID 0 is the default group of contacts that belong
-- to no group; it can be neither renamed nor deleted.
CREATE TABLE TypeContact (
    TypeID   INTEGER PRIMARY KEY,
    ParentID INTEGER NOT NULL DEFAULT 0,
    TypeName TEXT
);

INSERT INTO TypeContact (TypeID, ParentID, TypeName) VALUES (0, 0, '未分组');
