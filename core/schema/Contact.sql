-- Contacts: the people and organisations the household deals with. A contact
-- marked IsPayee is offered as a payee; transactions keep the payee by name.
-- FirstPY is the upper-case first letter of the name's pinyin. BirthDayYear
-- and AnniversaryYear are the last years whose reminder was raised.
CREATE TABLE Contact (
    ContactID    INTEGER PRIMARY KEY,
    ContactName  TEXT,
    ContactType  TEXT,
    IsPayee      BOOLEAN NOT NULL DEFAULT 1,
    StandardCode TEXT,
    FirstPY      TEXT,
    BirthDayYear    INTEGER NOT NULL DEFAULT 0,
    AnniversaryYear INTEGER NOT NULL DEFAULT 0
);
