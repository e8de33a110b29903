-- The finance diary: one entry per day. diarydate is the day as a whole day
-- number (days since 1899-12-30); title the first 50 characters of the
-- entry's trimmed text; content the editor's document (HTML, UTF-8 bytes).
CREATE TABLE diary (
    ID         INTEGER PRIMARY KEY,
    diarydate  INTEGER NOT NULL DEFAULT 0,
    title      TEXT,
    weather    TEXT,
    content    BLOB
);

CREATE INDEX diary_date ON diary (diarydate);
