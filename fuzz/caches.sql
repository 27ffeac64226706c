-- Added to tests/platform/ado/engine.sql for the engine and caches targets: a table of date
-- columns (a date with its time and one without) beside text, and a fixed
-- registration time for every new person, so that nothing read depends on the
-- clock and two connections give the same values.
CREATE TABLE TURNOS (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    PERSONA  INT REFERENCES PERSONAS (ID),
    FECHA    DATETIME,
    DIA      DATE,
    NOTA     VARCHAR(20) COLLATE SQLSRV
);

CREATE TRIGGER ALTA_FIJA AFTER INSERT ON PERSONAS
BEGIN
    UPDATE PERSONAS SET ALTA = '2026-01-01 00:00:00' WHERE ID = NEW.ID;
END;

UPDATE PERSONAS SET ALTA = '2026-01-01 00:00:00';

INSERT INTO TURNOS (PERSONA, FECHA, DIA, NOTA)
VALUES (1, '2026-12-13 01:05:15', '2026-12-13', '13/12/2026'),
       (1, '2025-03-05 00:00:00', '2025-03-05', '2025-03-05'),
       (2, NULL, NULL, NULL);
