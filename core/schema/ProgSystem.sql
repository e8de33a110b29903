-- Book parameters: one row per parameter. Integers and texts share ParamValue;
-- ParamFlag holds a second value (the base currency's name, the protection date).
CREATE TABLE ProgSystem (
    ParamName  TEXT NOT NULL PRIMARY KEY,
    ParamValue TEXT,
    ParamFlag  TEXT
);

INSERT INTO ProgSystem (ParamName, ParamValue, ParamFlag) VALUES ('FISCALMONTH', '1', NULL);
INSERT INTO ProgSystem (ParamName, ParamValue, ParamFlag) VALUES ('BASECURR', '50000001', '人民币');
INSERT INTO ProgSystem (ParamName, ParamValue, ParamFlag) VALUES ('TRANPROTECT', '0', NULL);
INSERT INTO ProgSystem (ParamName, ParamValue, ParamFlag) VALUES ('PassWord', '', NULL);
INSERT INTO ProgSystem (ParamName, ParamValue, ParamFlag) VALUES ('PASSHINT', '', NULL);
INSERT INTO ProgSystem (ParamName, ParamValue, ParamFlag) VALUES ('DataVersion', '1.0', NULL);
-- The day on which raised alerts are stored without being shown ("YYYY-MM-DD").
INSERT INTO ProgSystem (ParamName, ParamValue, ParamFlag) VALUES ('PauseAlertDay', '', NULL);
