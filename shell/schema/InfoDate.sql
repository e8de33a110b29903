-- The reference data installed from the maker's archives: one row per kind of
-- the file list (InfoType, the kind's name as the list gives it), with the
-- date of the data last installed and the file's comment. The update only
-- changes rows; a kind starts with the empty date, so any offered data is
-- newer and recommended.
CREATE TABLE InfoDate (
    InfoType  TEXT NOT NULL PRIMARY KEY,
    InfoDate  TEXT,
    InfoNews  TEXT
);

INSERT INTO InfoDate VALUES ('股票收盘价',     '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('开放式基金净值', '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('汇率牌价',       '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('黄金价格',       '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('存贷款利率',     '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('证券交易费率',   '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('权证资料',       '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('税种及税率',     '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('信托产品',       '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('银行卡',         '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('保险产品',       '1949-10-01 00:00:00', '');
INSERT INTO InfoDate VALUES ('机构类',         '1949-10-01 00:00:00', '');
