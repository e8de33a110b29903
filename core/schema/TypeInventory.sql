-- The classes of household items: a tree of at most four levels by ParentID
-- (0 for a first-level class). TypeID 0 is the default class of items that
-- belong to no class; it can be neither renamed nor deleted.
CREATE TABLE TypeInventory (
    TypeID   INTEGER PRIMARY KEY,
    ParentID INTEGER NOT NULL DEFAULT 0,
    TypeName TEXT
);

INSERT INTO TypeInventory (TypeID, ParentID, TypeName) VALUES (0, 0, '未分类');
