-- The suite's statistics database as the start-up reads it: only its settings table.
CREATE TABLE TA_CONFIGURACION (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    GRUPO           VARCHAR(50) COLLATE SQLSRV NOT NULL DEFAULT 'DATOS',
    CLAVE           VARCHAR(50) COLLATE SQLSRV NOT NULL,
    VALOR           VARCHAR(500) COLLATE SQLSRV,
    valoraux        VARCHAR(500) COLLATE SQLSRV,
    PoliticaNegocio BIT NOT NULL DEFAULT 0,
    Descripcion     VARCHAR(255) COLLATE SQLSRV
);
