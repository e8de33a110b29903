-- The categories of one home-page shortcut: LinkID names the shortcut
-- (InexFixFastLink.ID), FastCategoryID one income or expense category.
CREATE TABLE InexFixFastItem (
    LinkID          INTEGER NOT NULL DEFAULT 0,
    FastCategoryID  INTEGER NOT NULL DEFAULT 0
);
