-- Screen settings kept in the book, by group and name: the home page's chosen
-- widgets are the rows of group "CUSTOMHOME" (ParamName "BIGWIDGET" for the
-- left list, "SMALLWIDGET" for the right, ParamValue the widget ID, ParamFlag
-- its name), in the order they were written.
CREATE TABLE ProgGui (
    ParamGroup  TEXT NOT NULL DEFAULT '',
    ParamName   TEXT NOT NULL DEFAULT '',
    ParamValue  INTEGER NOT NULL DEFAULT 0,
    ParamFlag   TEXT
);

CREATE INDEX ProgGui_Group ON ProgGui (ParamGroup);
