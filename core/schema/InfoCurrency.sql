-- The reference list of the currencies a book can hold. A currency of the
-- book keeps the ID of its row here; the row with code XXX stands for a
-- currency of the user's own. IDs stay below the TCURRENCY counter's start.
CREATE TABLE InfoCurrency (
    CurrID       INTEGER NOT NULL PRIMARY KEY,
    StandardCode TEXT,
    CurrName     TEXT,
    CurrUnit     TEXT
);

CREATE INDEX InfoCurrency_Code ON InfoCurrency (StandardCode);

INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000001, 'CNY', '人民币', '元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000002, 'USD', '美元', '美元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000003, 'HKD', '港币', '港元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000004, 'EUR', '欧元', '欧元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000005, 'JPY', '日元', '日元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000006, 'GBP', '英镑', '英镑');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000007, 'AUD', '澳大利亚元', '澳元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000008, 'CAD', '加拿大元', '加元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000009, 'CHF', '瑞士法郎', '法郎');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000010, 'SGD', '新加坡元', '新元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000011, 'TWD', '新台币', '元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000012, 'MOP', '澳门元', '元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000013, 'KRW', '韩元', '韩元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000014, 'NZD', '新西兰元', '纽元');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000015, 'THB', '泰铢', '铢');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000016, 'RUB', '俄罗斯卢布', '卢布');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000017, 'SEK', '瑞典克朗', '克朗');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000018, 'DKK', '丹麦克朗', '克朗');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000019, 'NOK', '挪威克朗', '克朗');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000020, 'MYR', '马来西亚林吉特', '林吉特');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000021, 'PHP', '菲律宾比索', '比索');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000022, 'INR', '印度卢比', '卢比');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000023, 'IDR', '印度尼西亚卢比', '卢比');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000024, 'VND', '越南盾', '盾');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000025, 'BRL', '巴西雷亚尔', '雷亚尔');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000026, 'ZAR', '南非兰特', '兰特');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000027, 'MXN', '墨西哥比索', '比索');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000028, 'AED', '阿联酋迪拉姆', '迪拉姆');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000029, 'SAR', '沙特里亚尔', '里亚尔');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000030, 'TRY', '土耳其里拉', '里拉');
INSERT INTO InfoCurrency (CurrID, StandardCode, CurrName, CurrUnit) VALUES (50000099, 'XXX', '自定义', '元');
