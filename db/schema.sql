-- Schema of the embedded demo database of the quartering and deboning station.
--
-- The plant keeps these rows in a SQL Server database. This file writes the same tables in
-- SQLite DDL for the embedded engine, one statement per semicolon, with these conventions:
--
-- * Text columns keep the SQL Server type name and size (VARCHAR(25), CHAR(1), TEXT when
--   unbounded) and use the collation SQLSRV, which compares the way the plant server does:
--   letter case, accents and trailing blanks do not count. Leading blanks do count, so
--   article codes are stored right-aligned in 25 characters and short codes (rubro, article
--   type, cash box, business unit, depot) right-aligned in 4, exactly as the program
--   writes them.
-- * Every bounded text column carries a check named len_<column> on its length. A value
--   that does not fit is refused, and the engine reports that check as the SQL Server
--   error 8152 (string or binary data would be truncated).
-- * Identity columns are INTEGER PRIMARY KEY AUTOINCREMENT. Other declared types are INT,
--   BIGINT, SMALLINT, BIT (0 or 1), MONEY, DECIMAL(p,s), FLOAT and DATETIME. A DATETIME is
--   stored as ISO text yyyy-mm-dd hh:mm:ss. A GETDATE() default becomes the local time
--   of the SQLite function datetime (now, localtime).
-- * In the plant most V_ objects are views over the real tables. The program writes through
--   them, so here they are plain tables under the same names. VT_ objects (read by the
--   lookups) and the restricted SS_ objects are views. An SS_ view hides the rows marked
--   Confidencial (or, for journal rows, the rows of a confidential account) from users who
--   are not administrators.
-- * No foreign keys: the program reaches these rows through views, which carry none, and
--   it refuses unknown codes itself before it writes.
-- * Passwords in TA_USUARIOS are salted PBKDF2-SHA256 hashes written as
--   pbkdf2$sha256$<iterations>$<salt hex>$<hash hex>, so that column is wider than the
--   plant original.


-- ==========================================================================================
-- Settings, users, menu rights and access rows
-- ==========================================================================================

-- Settings of the whole suite: one row per group and key. General settings are in group DATOS,
-- where the key alone finds the row. The writers store the key trimmed and in capitals.
CREATE TABLE TA_CONFIGURACION (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    GRUPO           VARCHAR(50) COLLATE SQLSRV NOT NULL DEFAULT 'DATOS',
    CLAVE           VARCHAR(50) COLLATE SQLSRV NOT NULL,
    VALOR           VARCHAR(500) COLLATE SQLSRV,
    valoraux        VARCHAR(500) COLLATE SQLSRV,
    PoliticaNegocio BIT NOT NULL DEFAULT 0,
    Descripcion     VARCHAR(255) COLLATE SQLSRV,
    CONSTRAINT UQ_TA_CONFIGURACION UNIQUE (GRUPO, CLAVE),
    CONSTRAINT len_GRUPO CHECK (length(GRUPO) <= 50),
    CONSTRAINT len_CLAVE CHECK (length(CLAVE) <= 50),
    CONSTRAINT len_VALOR CHECK (length(VALOR) <= 500),
    CONSTRAINT len_valoraux CHECK (length(valoraux) <= 500),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 255)
);
CREATE INDEX IX_TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (CLAVE);

-- Users of the suite, one row per user and program family (SISTEMA: lanzador, OMBU or CEIBO).
-- Administrador 1 reads the confidential tables themselves instead of their SS_ views.
CREATE TABLE TA_USUARIOS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    NOMBRE        VARCHAR(50) COLLATE SQLSRV NOT NULL,
    SISTEMA       VARCHAR(20) COLLATE SQLSRV NOT NULL,
    Password      VARCHAR(128) COLLATE SQLSRV,          -- salted hash, see the note at the top
    Administrador BIT NOT NULL DEFAULT 0,
    Descripcion   VARCHAR(100) COLLATE SQLSRV,          -- full name shown to people
    UNegocio      CHAR(4) COLLATE SQLSRV,               -- business unit, right-aligned in 4
    verproforma   BIT NOT NULL DEFAULT 0,
    clasepusa     VARCHAR(50) COLLATE SQLSRV,           -- price classes the user may use, comma separated
    CONSTRAINT UQ_TA_USUARIOS UNIQUE (NOMBRE, SISTEMA),
    CONSTRAINT len_NOMBRE CHECK (length(NOMBRE) <= 50),
    CONSTRAINT len_SISTEMA CHECK (length(SISTEMA) <= 20),
    CONSTRAINT len_Password CHECK (length(Password) <= 128),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 100),
    CONSTRAINT len_UNegocio CHECK (length(UNegocio) <= 4),
    CONSTRAINT len_clasepusa CHECK (length(clasepusa) <= 50)
);

-- Menu entries of the suite. Proceso holds the program that the entry starts, Nombre its name
-- (the task written into the access row).
CREATE TABLE TA_MENU (
    Clave   VARCHAR(20) COLLATE SQLSRV NOT NULL,
    Nombre  VARCHAR(100) COLLATE SQLSRV,
    Proceso VARCHAR(255) COLLATE SQLSRV,
    CONSTRAINT PK_TA_MENU PRIMARY KEY (Clave),
    CONSTRAINT len_Clave CHECK (length(Clave) <= 20),
    CONSTRAINT len_Nombre CHECK (length(Nombre) <= 100),
    CONSTRAINT len_Proceso CHECK (length(Proceso) <= 255)
);

-- Menu rights: one row per user and granted menu entry (TAREA = TA_MENU.Clave).
CREATE TABLE TA_TAREAS (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    USUARIO VARCHAR(50) COLLATE SQLSRV NOT NULL,
    TAREA   VARCHAR(20) COLLATE SQLSRV NOT NULL,
    CONSTRAINT UQ_TA_TAREAS UNIQUE (USUARIO, TAREA),
    CONSTRAINT len_USUARIO CHECK (length(USUARIO) <= 50),
    CONSTRAINT len_TAREA CHECK (length(TAREA) <= 20)
);

-- Access log: one row for every start of a program of the suite.
CREATE TABLE Control_Acceso (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina       VARCHAR(64) COLLATE SQLSRV,
    Usuario       VARCHAR(50) COLLATE SQLSRV,
    Formulario    VARCHAR(50) COLLATE SQLSRV,
    Tarea         VARCHAR(100) COLLATE SQLSRV,
    Ingreso       DATETIME,
    NombreUsuario VARCHAR(50) COLLATE SQLSRV,
    ModoIngreso   VARCHAR(30) COLLATE SQLSRV,           -- how the user got in: password, database user, launcher
    CONSTRAINT len_Maquina CHECK (length(Maquina) <= 64),
    CONSTRAINT len_Usuario CHECK (length(Usuario) <= 50),
    CONSTRAINT len_Formulario CHECK (length(Formulario) <= 50),
    CONSTRAINT len_Tarea CHECK (length(Tarea) <= 100),
    CONSTRAINT len_NombreUsuario CHECK (length(NombreUsuario) <= 50),
    CONSTRAINT len_ModoIngreso CHECK (length(ModoIngreso) <= 30)
);

-- Saved state of screens, per user: one row per saved property of a control or of the screen.
CREATE TABLE TA_CONFIG_FORM (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    FORMULARIO VARCHAR(100) COLLATE SQLSRV NOT NULL,
    USUARIO    VARCHAR(50) COLLATE SQLSRV,
    TIPOOBJETO VARCHAR(50) COLLATE SQLSRV,
    NOMBRE     VARCHAR(50) COLLATE SQLSRV,
    PROPIEDAD  VARCHAR(50) COLLATE SQLSRV,
    DATAFIELD  VARCHAR(50) COLLATE SQLSRV,
    VALOR      TEXT COLLATE SQLSRV,
    CONSTRAINT len_FORMULARIO CHECK (length(FORMULARIO) <= 100),
    CONSTRAINT len_USUARIO CHECK (length(USUARIO) <= 50),
    CONSTRAINT len_TIPOOBJETO CHECK (length(TIPOOBJETO) <= 50),
    CONSTRAINT len_NOMBRE CHECK (length(NOMBRE) <= 50),
    CONSTRAINT len_PROPIEDAD CHECK (length(PROPIEDAD) <= 50),
    CONSTRAINT len_DATAFIELD CHECK (length(DATAFIELD) <= 50)
);
CREATE INDEX IX_TA_CONFIG_FORM_FORMULARIO ON TA_CONFIG_FORM (FORMULARIO, USUARIO);

-- ==========================================================================================
-- Audit and error rows
-- ==========================================================================================

-- Audit rows: one row per action on a voucher, and one per failed login attempt.
CREATE TABLE V_MV_CPTEACCIONES (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            CHAR(4) COLLATE SQLSRV,             -- voucher type, right-aligned in 4
    IdComprobante VARCHAR(20) COLLATE SQLSRV,
    IdComplemento VARCHAR(20) COLLATE SQLSRV,
    Tipo_accion   VARCHAR(2) COLLATE SQLSRV,          -- A, M, B or ER
    FECHAHORA     DATETIME,
    Usuario       VARCHAR(50) COLLATE SQLSRV,
    PC            VARCHAR(64) COLLATE SQLSRV,
    SYSTEMUSER    VARCHAR(255) COLLATE SQLSRV,        -- free text of the action
    Proceso       VARCHAR(255) COLLATE SQLSRV,
    ProcesoLote   VARCHAR(50) COLLATE SQLSRV,
    Cuenta        VARCHAR(15) COLLATE SQLSRV,
    CONSTRAINT len_TC CHECK (length(TC) <= 4),
    CONSTRAINT len_IdComprobante CHECK (length(IdComprobante) <= 20),
    CONSTRAINT len_IdComplemento CHECK (length(IdComplemento) <= 20),
    CONSTRAINT len_Tipo_accion CHECK (length(Tipo_accion) <= 2),
    CONSTRAINT len_Usuario CHECK (length(Usuario) <= 50),
    CONSTRAINT len_PC CHECK (length(PC) <= 64),
    CONSTRAINT len_SYSTEMUSER CHECK (length(SYSTEMUSER) <= 255),
    CONSTRAINT len_Proceso CHECK (length(Proceso) <= 255),
    CONSTRAINT len_ProcesoLote CHECK (length(ProcesoLote) <= 50),
    CONSTRAINT len_Cuenta CHECK (length(Cuenta) <= 15)
);

-- Error rows: a statement or batch that failed, with its error number and message. fecha holds the
-- text dd/mm/yy hh:mm of the workstation clock.
CREATE TABLE AUX_ERR (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso     VARCHAR(255) COLLATE SQLSRV,
    fecha       VARCHAR(20) COLLATE SQLSRV,
    Error       INT,
    Descripcion VARCHAR(250) COLLATE SQLSRV,
    Sql         TEXT COLLATE SQLSRV,
    PC          VARCHAR(64) COLLATE SQLSRV,
    Usuario     VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT len_Proceso CHECK (length(Proceso) <= 255),
    CONSTRAINT len_fecha CHECK (length(fecha) <= 20),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 250),
    CONSTRAINT len_PC CHECK (length(PC) <= 64),
    CONSTRAINT len_Usuario CHECK (length(Usuario) <= 50)
);

-- ==========================================================================================
-- Small tables of the suite
-- ==========================================================================================

-- Cash boxes. The status bar creates the box of the run when it is missing.
CREATE TABLE V_TA_Cajas (
    IdCajas      CHAR(4) COLLATE SQLSRV NOT NULL,  -- right-aligned in 4
    Descripcion  VARCHAR(50) COLLATE SQLSRV,
    Confidencial BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_TA_Cajas PRIMARY KEY (IdCajas),
    CONSTRAINT len_IdCajas CHECK (length(IdCajas) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Business units with their fiscal data.
CREATE TABLE v_ta_unidadNegocio (
    codigo       CHAR(4) COLLATE SQLSRV NOT NULL,  -- right-aligned in 4
    Descripcion  VARCHAR(50) COLLATE SQLSRV,
    razon_social VARCHAR(100) COLLATE SQLSRV,
    Cuit         VARCHAR(13) COLLATE SQLSRV,
    PDV          VARCHAR(4) COLLATE SQLSRV,        -- point of sale
    CONSTRAINT PK_v_ta_unidadNegocio PRIMARY KEY (codigo),
    CONSTRAINT len_codigo CHECK (length(codigo) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50),
    CONSTRAINT len_razon_social CHECK (length(razon_social) <= 100),
    CONSTRAINT len_Cuit CHECK (length(Cuit) <= 13),
    CONSTRAINT len_PDV CHECK (length(PDV) <= 4)
);

-- Points of sale of the company group and whether each could be reached.
CREATE TABLE V_TA_TPV (
    CODIGO           CHAR(4) COLLATE SQLSRV NOT NULL,  -- right-aligned in 4
    DESCRIPCION      VARCHAR(50) COLLATE SQLSRV,
    Server           VARCHAR(100) COLLATE SQLSRV,      -- server text, its host part is used
    Dbname           VARCHAR(50) COLLATE SQLSRV,       -- database (also its login)
    PUERTO           VARCHAR(10) COLLATE SQLSRV,
    INTERNET         BIT NOT NULL DEFAULT 0,           -- served another way: no replication
    BAJA             BIT NOT NULL DEFAULT 0,           -- closed
    OL_ExceptoArticulos BIT,                           -- receives no article changes
    OL_ExceptoPrecios   BIT,
    OL_ExceptoCuentas   BIT,
    OL_ExceptoTablas    BIT,
    CONECTADO        BIT NOT NULL DEFAULT 0,
    ULTIMA_DETECCION DATETIME,
    PEND_CLIENTES    BIT NOT NULL DEFAULT 0,
    PEND_PROVEEDORES BIT NOT NULL DEFAULT 0,
    PEND_TABLAS      BIT NOT NULL DEFAULT 0,
    PEND_ARTICULOS   BIT NOT NULL DEFAULT 0,
    PEND_PRECIOS     BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_TA_TPV PRIMARY KEY (CODIGO),
    CONSTRAINT len_CODIGO CHECK (length(CODIGO) <= 4),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 50),
    CONSTRAINT len_Server CHECK (length(Server) <= 100),
    CONSTRAINT len_Dbname CHECK (length(Dbname) <= 50),
    CONSTRAINT len_PUERTO CHECK (length(PUERTO) <= 10)
);

-- Identity document types (CUIT, CUIL, DNI...).
CREATE TABLE TA_TIPODOCUMENTO (
    Codigo      VARCHAR(4) COLLATE SQLSRV NOT NULL,
    Descripcion VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT PK_TA_TIPODOCUMENTO PRIMARY KEY (Codigo),
    CONSTRAINT len_Codigo CHECK (length(Codigo) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Depots (cold rooms, stores).
CREATE TABLE V_TA_DEPOSITO (
    IdDeposito   CHAR(4) COLLATE SQLSRV NOT NULL,  -- right-aligned in 4
    Descripcion  VARCHAR(50) COLLATE SQLSRV,
    Unidad       CHAR(4) COLLATE SQLSRV,           -- business unit
    Confidencial BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_TA_DEPOSITO PRIMARY KEY (IdDeposito),
    CONSTRAINT len_IdDeposito CHECK (length(IdDeposito) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50),
    CONSTRAINT len_Unidad CHECK (length(Unidad) <= 4)
);

-- Work-order tasks (query mask TAREAS).
CREATE TABLE V_TA_Tareas (
    IdTarea     CHAR(4) COLLATE SQLSRV NOT NULL,
    Descripcion VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT PK_V_TA_Tareas PRIMARY KEY (IdTarea),
    CONSTRAINT len_IdTarea CHECK (length(IdTarea) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Salespeople (query mask VENDEDORES).
CREATE TABLE V_TA_VENDEDORES (
    IDVENDEDOR CHAR(4) COLLATE SQLSRV NOT NULL,
    NOMBRE     VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT PK_V_TA_VENDEDORES PRIMARY KEY (IDVENDEDOR),
    CONSTRAINT len_IDVENDEDOR CHECK (length(IDVENDEDOR) <= 4),
    CONSTRAINT len_NOMBRE CHECK (length(NOMBRE) <= 50)
);

-- Technicians (query mask TECNICOS).
CREATE TABLE V_TA_Tecnicos (
    IDTECNICO CHAR(4) COLLATE SQLSRV NOT NULL,
    NOMBRE    VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT PK_V_TA_Tecnicos PRIMARY KEY (IDTECNICO),
    CONSTRAINT len_IDTECNICO CHECK (length(IDTECNICO) <= 4),
    CONSTRAINT len_NOMBRE CHECK (length(NOMBRE) <= 50)
);

-- Maintenance jobs (query mask MANTENIMIENTOS).
CREATE TABLE V_MA_MANTENIMIENTOS (
    CODIGO      VARCHAR(10) COLLATE SQLSRV NOT NULL,
    DESCRIPCION VARCHAR(100) COLLATE SQLSRV,
    CONSTRAINT PK_V_MA_MANTENIMIENTOS PRIMARY KEY (CODIGO),
    CONSTRAINT len_CODIGO CHECK (length(CODIGO) <= 10),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 100)
);

-- Contacts (query mask CONTACTOS).
CREATE TABLE MA_CONTACTOS (
    Codigo            INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre_y_Apellido VARCHAR(100) COLLATE SQLSRV,
    Domicilio         VARCHAR(100) COLLATE SQLSRV,
    Localidad         VARCHAR(50) COLLATE SQLSRV,
    Telefono          VARCHAR(30) COLLATE SQLSRV,
    CONSTRAINT len_Nombre_y_Apellido CHECK (length(Nombre_y_Apellido) <= 100),
    CONSTRAINT len_Domicilio CHECK (length(Domicilio) <= 100),
    CONSTRAINT len_Localidad CHECK (length(Localidad) <= 50),
    CONSTRAINT len_Telefono CHECK (length(Telefono) <= 30)
);

-- ==========================================================================================
-- Accounting tables behind the restricted views
-- ==========================================================================================

-- Chart of accounts. MedioDePago classes an account as a means of payment (EF cash, TJ card,
-- RI/RG/RB/RO withholdings...).
CREATE TABLE MA_CUENTAS (
    Codigo         VARCHAR(15) COLLATE SQLSRV NOT NULL,
    CodigoOpcional VARCHAR(15) COLLATE SQLSRV,
    Descripcion    VARCHAR(150) COLLATE SQLSRV,
    MedioDePago    VARCHAR(4) COLLATE SQLSRV,
    Imputable      BIT NOT NULL DEFAULT 1,
    Confidencial   BIT NOT NULL DEFAULT 0,
    Titulo         BIT,                                -- heading account: takes no postings
    DADA_DE_BAJA   BIT,
    BLOQUEO        BIT,
    BIENES         BIT,                                -- fixed-asset account
    Ajuste         BIT,                                -- adjustable account
    DV             SMALLINT,
    INDICE         SMALLINT,
    LIBRO_IVA_COMPRAS BIT,
    LIBRO_IVA_VENTAS  BIT,
    CAJAYBANCO     BIT,
    TIPOVISTA      VARCHAR(2) COLLATE SQLSRV,          -- CL customer, PR supplier account
    CONSTRAINT PK_MA_CUENTAS PRIMARY KEY (Codigo),
    CONSTRAINT len_Codigo CHECK (length(Codigo) <= 15),
    CONSTRAINT len_CodigoOpcional CHECK (length(CodigoOpcional) <= 15),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 150),
    CONSTRAINT len_MedioDePago CHECK (length(MedioDePago) <= 4),
    CONSTRAINT len_TIPOVISTA CHECK (length(TIPOVISTA) <= 2)
);
CREATE INDEX IX_MA_CUENTAS_CodigoOpcional ON MA_CUENTAS (CodigoOpcional);

-- Journal entries, one row per entry line.
CREATE TABLE MV_ASIENTOS (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    PERIODO          INT,
    MES_OPERATIVO    INT,
    [NUMERO ASIENTO] INT,
    SECUENCIA        INT,
    FECHA            DATETIME,
    CUENTA           VARCHAR(15) COLLATE SQLSRV,
    CABCUENTA        VARCHAR(15) COLLATE SQLSRV,
    TC               CHAR(4) COLLATE SQLSRV,
    SUCURSAL         VARCHAR(4) COLLATE SQLSRV,
    NUMERO           VARCHAR(8) COLLATE SQLSRV,
    LETRA            CHAR(1) COLLATE SQLSRV,
    TIPO_REG         VARCHAR(4) COLLATE SQLSRV,          -- subsidiary journal
    CCOSTO           VARCHAR(10) COLLATE SQLSRV,
    [DEBE-HABER]     CHAR(1) COLLATE SQLSRV,             -- D debit line, H credit line
    Importe          MONEY,
    Cabimporte       MONEY,                              -- amount of the whole voucher
    Detalle          VARCHAR(100) COLLATE SQLSRV,
    EsAjuste         BIT NOT NULL DEFAULT 0,
    Ajuste_Hasta     DATETIME,
    ESRESUMEN        BIT NOT NULL DEFAULT 0,
    CONSTRAINT len_CUENTA CHECK (length(CUENTA) <= 15),
    CONSTRAINT len_CABCUENTA CHECK (length(CABCUENTA) <= 15),
    CONSTRAINT len_TC CHECK (length(TC) <= 4),
    CONSTRAINT len_SUCURSAL CHECK (length(SUCURSAL) <= 4),
    CONSTRAINT len_NUMERO CHECK (length(NUMERO) <= 8),
    CONSTRAINT len_LETRA CHECK (length(LETRA) <= 1),
    CONSTRAINT len_TIPO_REG CHECK (length(TIPO_REG) <= 4),
    CONSTRAINT len_CCOSTO CHECK (length(CCOSTO) <= 10),
    CONSTRAINT len_DEBE_HABER CHECK (length([DEBE-HABER]) <= 1),
    CONSTRAINT len_Detalle CHECK (length(Detalle) <= 100)
);
-- One line per sequence of an entry: two stations can never record one entry number twice.
CREATE INDEX IX_MV_ASIENTOS_PERIODO ON MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]);
CREATE UNIQUE INDEX UX_MV_ASIENTOS_NUMERO ON MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], SECUENCIA);
CREATE INDEX IX_MV_ASIENTOS_COMPROBANTE ON MV_ASIENTOS (NUMERO, SUCURSAL);
CREATE INDEX IX_MV_ASIENTOS_FECHA ON MV_ASIENTOS (FECHA);

-- Daily totals per account.
CREATE TABLE AC_CUENTASDIARIO (
    ID     INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA VARCHAR(15) COLLATE SQLSRV,
    FECHA  DATETIME,
    DEBE   MONEY NOT NULL DEFAULT 0,
    HABER  MONEY NOT NULL DEFAULT 0,
    SALDO  MONEY NOT NULL DEFAULT 0,
    CONSTRAINT len_CUENTA CHECK (length(CUENTA) <= 15)
);

-- Daily totals per account and cost centre.
CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    ID     INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA VARCHAR(15) COLLATE SQLSRV,
    CCOSTO VARCHAR(10) COLLATE SQLSRV,
    FECHA  DATETIME,
    DEBE   MONEY NOT NULL DEFAULT 0,
    HABER  MONEY NOT NULL DEFAULT 0,
    SALDO  MONEY NOT NULL DEFAULT 0,
    CONSTRAINT len_CUENTA CHECK (length(CUENTA) <= 15),
    CONSTRAINT len_CCOSTO CHECK (length(CCOSTO) <= 10)
);

-- ==========================================================================================
-- Articles and their classifications
-- ==========================================================================================

-- Article types. The station lists the products of the types named by the settings TIPOCUARTEO,
-- TIPODESPOSTE and TIPOMENUDENCIAS.
CREATE TABLE V_TA_TIPOARTICULO (
    IDTIPO      CHAR(4) COLLATE SQLSRV NOT NULL,  -- right-aligned in 4
    Descripcion VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT PK_V_TA_TIPOARTICULO PRIMARY KEY (IDTIPO),
    CONSTRAINT len_IDTIPO CHECK (length(IDTIPO) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Rubros (species): B bovine carcasses are quartered, O ovine carcasses are deboned.
CREATE TABLE V_TA_Rubros (
    IDRUBRO     CHAR(4) COLLATE SQLSRV NOT NULL,  -- right-aligned in 4
    Descripcion VARCHAR(50) COLLATE SQLSRV,
    pesable     BIT,                              -- its articles are weighed by a scale
    CONSTRAINT PK_V_TA_Rubros PRIMARY KEY (IDRUBRO),
    CONSTRAINT len_IDRUBRO CHECK (length(IDRUBRO) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Article families. Each animal category has a family of the same code, whose description
-- names the category article.
CREATE TABLE V_TA_FAMILIAS (
    IdFamilia    VARCHAR(10) COLLATE SQLSRV NOT NULL,
    Descripcion  VARCHAR(100) COLLATE SQLSRV,
    Confidencial BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_TA_FAMILIAS PRIMARY KEY (IdFamilia),
    CONSTRAINT len_IdFamilia CHECK (length(IdFamilia) <= 10),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 100)
);

-- Units of measure.
CREATE TABLE V_TA_Unidad (
    IdUnidad    VARCHAR(4) COLLATE SQLSRV NOT NULL,
    Descripcion VARCHAR(50) COLLATE SQLSRV,
    FechaHora_Grabacion DATETIME,                   -- when the unit was added
    CONSTRAINT PK_V_TA_Unidad PRIMARY KEY (IdUnidad),
    CONSTRAINT len_IdUnidad CHECK (length(IdUnidad) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Articles: products of the station and the category article of every animal category. The code
-- is numeric text (or the category code) right-aligned in 25 with leading blanks. ID is the row
-- identity (an automatic bar code is made from it). Bar codes and supplier codes are right-aligned
-- in 25 too. Prices 1 to 4 are the price classes, costs and prices are amounts.
CREATE TABLE V_MA_ARTICULOS (
    ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    IDARTICULO         VARCHAR(25) COLLATE SQLSRV NOT NULL,
    Descripcion        VARCHAR(150) COLLATE SQLSRV,
    DescripAbrev       VARCHAR(50) COLLATE SQLSRV,                      -- label text
    IDTIPO             CHAR(4) COLLATE SQLSRV,                          -- right-aligned in 4
    IDRUBRO            CHAR(4) COLLATE SQLSRV,                          -- right-aligned in 4
    IdFamilia          VARCHAR(10) COLLATE SQLSRV,
    IdUnidad           VARCHAR(4) COLLATE SQLSRV,
    CodigoArtProveedor VARCHAR(25) COLLATE SQLSRV,
    UsaSerie           BIT NOT NULL DEFAULT 0,
    UsaLote            BIT NOT NULL DEFAULT 0,
    Exento             BIT NOT NULL DEFAULT 0,
    Suspendido         BIT NOT NULL DEFAULT 0,
    FechaAlta          DATETIME DEFAULT (datetime('now','localtime')),
    -- Bar codes (right-aligned in 25, as article codes) with the unit each one counts in
    -- (NULL: the base unit), and the supplier whose own code CodigoArtProveedor is.
    CODIGOBARRA        VARCHAR(25) COLLATE SQLSRV,
    CODIGOBARRADUN     VARCHAR(25) COLLATE SQLSRV,                      -- packaging
    UD_TTE             VARCHAR(4) COLLATE SQLSRV,
    CODIGOBARRA1       VARCHAR(25) COLLATE SQLSRV,
    UMCB1              VARCHAR(4) COLLATE SQLSRV,
    CODIGOBARRA2       VARCHAR(25) COLLATE SQLSRV,
    UMCB2              VARCHAR(4) COLLATE SQLSRV,
    CODIGOBARRA3       VARCHAR(25) COLLATE SQLSRV,
    UMCB3              VARCHAR(4) COLLATE SQLSRV,
    CODIGOBARRA4       VARCHAR(25) COLLATE SQLSRV,
    UMCB4              VARCHAR(4) COLLATE SQLSRV,
    CuentaProveedor    VARCHAR(15) COLLATE SQLSRV,
    Costo              MONEY DEFAULT 0,
    Precio1            MONEY DEFAULT 0,
    Precio2            MONEY DEFAULT 0,
    Precio3            MONEY DEFAULT 0,
    Precio4            MONEY DEFAULT 0,
    TasaIVA            MONEY DEFAULT 0,                                 -- percent, 0: the setting PIVA
    Pesable            BIT NOT NULL DEFAULT 0,                          -- sold by weight
    DesdeTrigger       BIT NOT NULL DEFAULT 0,
    fhultimocosto      DATETIME,
    fhalta             DATETIME,
    RutaImagen         VARCHAR(255) COLLATE SQLSRV,
    Imagen             TEXT COLLATE SQLSRV,                             -- picture data, only ever cleared here
    CONSTRAINT UQ_V_MA_ARTICULOS UNIQUE (IDARTICULO),
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 150),
    CONSTRAINT len_DescripAbrev CHECK (length(DescripAbrev) <= 50),
    CONSTRAINT len_IDTIPO CHECK (length(IDTIPO) <= 4),
    CONSTRAINT len_IDRUBRO CHECK (length(IDRUBRO) <= 4),
    CONSTRAINT len_IdFamilia CHECK (length(IdFamilia) <= 10),
    CONSTRAINT len_IdUnidad CHECK (length(IdUnidad) <= 4),
    CONSTRAINT len_CodigoArtProveedor CHECK (length(CodigoArtProveedor) <= 25),
    CONSTRAINT len_CODIGOBARRA CHECK (length(CODIGOBARRA) <= 25),
    CONSTRAINT len_CODIGOBARRADUN CHECK (length(CODIGOBARRADUN) <= 25),
    CONSTRAINT len_UD_TTE CHECK (length(UD_TTE) <= 4),
    CONSTRAINT len_CODIGOBARRA1 CHECK (length(CODIGOBARRA1) <= 25),
    CONSTRAINT len_UMCB1 CHECK (length(UMCB1) <= 4),
    CONSTRAINT len_CODIGOBARRA2 CHECK (length(CODIGOBARRA2) <= 25),
    CONSTRAINT len_UMCB2 CHECK (length(UMCB2) <= 4),
    CONSTRAINT len_CODIGOBARRA3 CHECK (length(CODIGOBARRA3) <= 25),
    CONSTRAINT len_UMCB3 CHECK (length(UMCB3) <= 4),
    CONSTRAINT len_CODIGOBARRA4 CHECK (length(CODIGOBARRA4) <= 25),
    CONSTRAINT len_UMCB4 CHECK (length(UMCB4) <= 4),
    CONSTRAINT len_CuentaProveedor CHECK (length(CuentaProveedor) <= 15),
    CONSTRAINT len_RutaImagen CHECK (length(RutaImagen) <= 255)
);
CREATE INDEX IX_V_MA_ARTICULOS_TIPO ON V_MA_ARTICULOS (IDTIPO, IDRUBRO);
-- The stations look an article up by its code with the stored blanks trimmed: a
-- typed code compares in the text collation, one trimmed code against another
-- in the label join compares binary.
CREATE INDEX IX_V_MA_ARTICULOS_CODIGO ON V_MA_ARTICULOS (LTRIM(RTRIM(IDARTICULO)) COLLATE SQLSRV);
CREATE INDEX IX_V_MA_ARTICULOS_CODIGO_BIN ON V_MA_ARTICULOS (LTRIM(RTRIM(IDARTICULO)));
-- A typed or scanned code is looked up in each bar-code column and as a supplier code.
CREATE INDEX IX_V_MA_ARTICULOS_CB ON V_MA_ARTICULOS (CODIGOBARRA);
-- The article screen finds a scanned bar code with the stored blanks trimmed.
CREATE INDEX IX_V_MA_ARTICULOS_CB_RECORTADO ON V_MA_ARTICULOS (LTRIM(RTRIM(CODIGOBARRA)) COLLATE SQLSRV);
CREATE INDEX IX_V_MA_ARTICULOS_CBDUN ON V_MA_ARTICULOS (CODIGOBARRADUN);
CREATE INDEX IX_V_MA_ARTICULOS_CB1 ON V_MA_ARTICULOS (CODIGOBARRA1);
CREATE INDEX IX_V_MA_ARTICULOS_CB2 ON V_MA_ARTICULOS (CODIGOBARRA2);
CREATE INDEX IX_V_MA_ARTICULOS_CB3 ON V_MA_ARTICULOS (CODIGOBARRA3);
CREATE INDEX IX_V_MA_ARTICULOS_CB4 ON V_MA_ARTICULOS (CODIGOBARRA4);
CREATE INDEX IX_V_MA_ARTICULOS_PROV ON V_MA_ARTICULOS (CodigoArtProveedor, CuentaProveedor);

-- ==========================================================================================
-- Lots, slaughter lists and half-carcass stock
-- ==========================================================================================

-- Lots (tropas): one row per slaughtered lot. DetalleIngreso lists the animals received, one line
-- per category: line, category, description, heads.
CREATE TABLE V_MV_TROPA (
    IDTROPA                INT NOT NULL,
    IDPLANILLAMATANZA      INT,                         -- slaughter sheet
    fechahoraalta          DATETIME,                    -- lot registered
    fechahorafinromaneo    DATETIME,                    -- slaughter list closed into stock
    FECHAHORAFINMENUDENCIA DATETIME,                    -- processing of the lot ended
    comprador              VARCHAR(15) COLLATE SQLSRV,
    Dte                    VARCHAR(20) COLLATE SQLSRV,  -- transit document
    Corral                 VARCHAR(10) COLLATE SQLSRV,
    CABEZAS                INT,
    DetalleIngreso         TEXT COLLATE SQLSRV,
    CONSTRAINT PK_V_MV_TROPA PRIMARY KEY (IDTROPA),
    CONSTRAINT len_comprador CHECK (length(comprador) <= 15),
    CONSTRAINT len_Dte CHECK (length(Dte) <= 20),
    CONSTRAINT len_Corral CHECK (length(Corral) <= 10)
);

-- Slaughter sheets.
CREATE TABLE V_MV_TROPA_PLANILLA (
    IDPLANILLAMATANZA INT NOT NULL,
    FECHAHORA         DATETIME,
    IDTROPA           INT,
    CABEZAS           INT,
    CONSTRAINT PK_V_MV_TROPA_PLANILLA PRIMARY KEY (IDPLANILLAMATANZA)
);

-- Slaughter list (romaneo): one row per animal with the weights of its right (kgd) and left (kgi)
-- half. A piece key is the side letter D or I followed by the ID of this row.
CREATE TABLE v_mv_tropa_romaneo (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    IDTROPA    INT NOT NULL,
    IdPLanilla INT,
    secuencia  INT,                                             -- carcass number on the sheet
    Categoria  VARCHAR(25) COLLATE SQLSRV,                      -- animal category code
    kgd        DECIMAL(18,4) DEFAULT 0,
    kgi        DECIMAL(18,4) DEFAULT 0,
    FECHAHORA  DATETIME DEFAULT (datetime('now','localtime')),
    CONSTRAINT len_Categoria CHECK (length(Categoria) <= 25)
);
CREATE INDEX IX_ROMANEO_TROPA ON v_mv_tropa_romaneo (IDTROPA, IdPLanilla, secuencia);

-- Half-carcass stock: one row per half, written when the slaughter list of the lot is closed.
-- NROREMITO holds the production run (or packing order) that took the piece, blank or NULL while
-- it is free. KgCuarteoIngreso is the entry weight taken when the piece joined a run.
CREATE TABLE V_MV_TROPA_STOCK (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    IDTROPA          INT,
    IDPLANILLA       INT,
    comprador        VARCHAR(15) COLLATE SQLSRV,
    CATEGORIA        VARCHAR(25) COLLATE SQLSRV,
    SECUENCIA        INT,
    LADO             CHAR(1) COLLATE SQLSRV,             -- D or I
    KG               DECIMAL(18,4),
    FECHA            DATETIME,
    NROREMITO        VARCHAR(20) COLLATE SQLSRV,
    KgCuarteoIngreso DECIMAL(18,4) DEFAULT 0,
    TC               VARCHAR(4) COLLATE SQLSRV,          -- EMP when a packing order took it
    clasif4          VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT len_comprador CHECK (length(comprador) <= 15),
    CONSTRAINT len_CATEGORIA CHECK (length(CATEGORIA) <= 25),
    CONSTRAINT len_LADO CHECK (length(LADO) <= 1),
    CONSTRAINT len_NROREMITO CHECK (length(NROREMITO) <= 20),
    CONSTRAINT len_TC CHECK (length(TC) <= 4),
    CONSTRAINT len_clasif4 CHECK (length(clasif4) <= 50)
);
CREATE INDEX IX_STOCK_NROREMITO ON V_MV_TROPA_STOCK (NROREMITO);
CREATE INDEX IX_STOCK_PIEZA ON V_MV_TROPA_STOCK (IDTROPA, IDPLANILLA, SECUENCIA, LADO);

-- Codes read by the data collectors, one row per code and zone (C: quartering and packing).
CREATE TABLE MV_TransmisionesCodigos (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo    VARCHAR(50) COLLATE SQLSRV,
    zona      VARCHAR(4) COLLATE SQLSRV,
    procesado INT NOT NULL DEFAULT 0,                          -- 1 once a station replayed it
    Terminal  VARCHAR(20) COLLATE SQLSRV,
    FechaHora DATETIME DEFAULT (datetime('now','localtime')),
    CONSTRAINT len_Codigo CHECK (length(Codigo) <= 50),
    CONSTRAINT len_zona CHECK (length(zona) <= 4),
    CONSTRAINT len_Terminal CHECK (length(Terminal) <= 20)
);
CREATE INDEX IX_TRANSMISIONES_ZONA ON MV_TransmisionesCodigos (zona, procesado);

-- ==========================================================================================
-- Production runs of the station and their output pieces
-- ==========================================================================================

-- Production runs of the quartering and deboning station, one row per run number. A run is open
-- while FECHA_FINALIZACION is NULL.
CREATE TABLE V_MV_TROPA_CUARTEO_CAB (
    IDPREPARACION      INT NOT NULL,
    FECHA_INICIO       DATETIME,
    USUARIO            VARCHAR(50) COLLATE SQLSRV,
    CONTROLADOPOR      VARCHAR(25) COLLATE SQLSRV,   -- CUARTEO
    OBSERVACIONES      VARCHAR(255) COLLATE SQLSRV,  -- machine name of the station
    DEPOSITO           VARCHAR(4) COLLATE SQLSRV,
    FECHA_FINALIZACION DATETIME,
    CONSTRAINT PK_V_MV_TROPA_CUARTEO_CAB PRIMARY KEY (IDPREPARACION),
    CONSTRAINT len_USUARIO CHECK (length(USUARIO) <= 50),
    CONSTRAINT len_CONTROLADOPOR CHECK (length(CONTROLADOPOR) <= 25),
    CONSTRAINT len_OBSERVACIONES CHECK (length(OBSERVACIONES) <= 255),
    CONSTRAINT len_DEPOSITO CHECK (length(DEPOSITO) <= 4)
);

-- Output pieces: one row per weighed piece of a run. A piece that a packing order took carries
-- the order in IdComprobante and EMP in TC and can no longer be changed by the station.
CREATE TABLE V_MV_TROPA_CUARTEODESP (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    IDPREPARACION    INT,                                             -- run
    IDTROPA          INT,
    IDPLANILLA       INT,
    ORDEN            INT DEFAULT 0,
    SECUENCIA        SMALLINT,                                        -- piece number within the run
    IDARTICULO       VARCHAR(25) COLLATE SQLSRV,
    KG               DECIMAL(18,4),
    FechaElaboracion DATETIME,                                        -- production date
    FechaAlta        DATETIME DEFAULT (datetime('now','localtime')),
    ClaveRomaneo     VARCHAR(25) COLLATE SQLSRV,
    TC               VARCHAR(4) COLLATE SQLSRV,
    IdComprobante    VARCHAR(20) COLLATE SQLSRV,
    OBSERVACIONES    VARCHAR(255) COLLATE SQLSRV,
    CONGELADO        BIT NOT NULL DEFAULT 0,
    ALVACIO          BIT NOT NULL DEFAULT 0,
    FechaEmpaque     DATETIME,
    Etiquetas        VARCHAR(1000) COLLATE SQLSRV,                    -- label items printed for the packing order
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_ClaveRomaneo CHECK (length(ClaveRomaneo) <= 25),
    CONSTRAINT len_TC CHECK (length(TC) <= 4),
    CONSTRAINT len_IdComprobante CHECK (length(IdComprobante) <= 20),
    CONSTRAINT len_OBSERVACIONES CHECK (length(OBSERVACIONES) <= 255),
    CONSTRAINT len_Etiquetas CHECK (length(Etiquetas) <= 1000)
);
CREATE INDEX IX_CUARTEODESP_PREPARACION ON V_MV_TROPA_CUARTEODESP (IDPREPARACION, SECUENCIA);
CREATE INDEX IX_CUARTEODESP_COMPROBANTE ON V_MV_TROPA_CUARTEODESP (IdComprobante);

-- Packing orders of the packing station, one row per order number. An order is finished once
-- FECHA_FINALIZACION is set, CONTROLADOPOR then holds the cut.
CREATE TABLE V_MV_TROPA_EMPAQUE_CAB (
    IDPREPARACION      INT NOT NULL,
    FECHA_INICIO       DATETIME,
    USUARIO            VARCHAR(50) COLLATE SQLSRV,
    CONTROLADOPOR      VARCHAR(25) COLLATE SQLSRV,   -- EMPAQUE while open, then the cut code
    OBSERVACIONES      VARCHAR(255) COLLATE SQLSRV,
    DEPOSITO           VARCHAR(4) COLLATE SQLSRV,
    FECHA_FINALIZACION DATETIME,
    CONSTRAINT PK_V_MV_TROPA_EMPAQUE_CAB PRIMARY KEY (IDPREPARACION),
    CONSTRAINT len_USUARIO CHECK (length(USUARIO) <= 50),
    CONSTRAINT len_CONTROLADOPOR CHECK (length(CONTROLADOPOR) <= 25),
    CONSTRAINT len_OBSERVACIONES CHECK (length(OBSERVACIONES) <= 255),
    CONSTRAINT len_DEPOSITO CHECK (length(DEPOSITO) <= 4)
);

-- Boxes of the packing station: one row per weighed box of an order.
CREATE TABLE V_MV_TROPA_EMPAQUE (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    IDPREPARACION    INT,                                             -- packing order
    IDTROPA          INT,
    IDPLANILLA       INT,
    ORDEN            INT DEFAULT 0,
    SECUENCIA        INT,
    IDARTICULO       VARCHAR(25) COLLATE SQLSRV,
    KG               DECIMAL(18,4),
    BULTOS           INT,                                             -- pieces in the box
    FechaElaboracion DATETIME,
    FechaAlta        DATETIME DEFAULT (datetime('now','localtime')),
    ClaveRomaneo     VARCHAR(25) COLLATE SQLSRV,
    TC               VARCHAR(4) COLLATE SQLSRV,
    IdComprobante    VARCHAR(20) COLLATE SQLSRV,
    OBSERVACIONES    VARCHAR(255) COLLATE SQLSRV,
    CONGELADO        BIT NOT NULL DEFAULT 0,
    ALVACIO          BIT NOT NULL DEFAULT 0,
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_ClaveRomaneo CHECK (length(ClaveRomaneo) <= 25),
    CONSTRAINT len_TC CHECK (length(TC) <= 4),
    CONSTRAINT len_IdComprobante CHECK (length(IdComprobante) <= 20),
    CONSTRAINT len_OBSERVACIONES CHECK (length(OBSERVACIONES) <= 255)
);
CREATE INDEX IX_EMPAQUE_PREPARACION ON V_MV_TROPA_EMPAQUE (IDPREPARACION, SECUENCIA);

-- Work rows of the weighing sheets and of the packing labels, keyed by workstation in USUARIO
-- (the workstation key followed by _X). A sheet row holds up to ten weights in COL1 to COL10,
-- their count in COL13 and their total in BULTOS. Columns a statement does not name stay NULL.
CREATE TABLE V_MV_TROPA_AUX (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    USUARIO         VARCHAR(100) COLLATE SQLSRV,
    Tipo            VARCHAR(30) COLLATE SQLSRV,
    secuencia       INT,                                -- run of the quartering sheet
    usuarioPlanilla INT,
    corral          VARCHAR(20) COLLATE SQLSRV,         -- order of the primary packing sheet
    IDTROPA         INT,
    IDPLANILLA      INT,
    IDARTICULO      VARCHAR(25) COLLATE SQLSRV,
    COL1            DECIMAL(18,4),
    COL2            DECIMAL(18,4),
    COL3            DECIMAL(18,4),
    COL4            DECIMAL(18,4),
    COL5            DECIMAL(18,4),
    COL6            DECIMAL(18,4),
    COL7            DECIMAL(18,4),
    COL8            DECIMAL(18,4),
    COL9            DECIMAL(18,4),
    COL10           DECIMAL(18,4),
    COL11           DECIMAL(18,4),
    COL12           DECIMAL(18,4),
    COL13           DECIMAL(18,4),
    BULTOS          DECIMAL(18,4),
    clasif          VARCHAR(50) COLLATE SQLSRV,
    clasif2         VARCHAR(100) COLLATE SQLSRV,
    clasif3         VARCHAR(50) COLLATE SQLSRV,
    clasif4         VARCHAR(50) COLLATE SQLSRV,
    Pagina          INT,
    CONSTRAINT len_USUARIO CHECK (length(USUARIO) <= 100),
    CONSTRAINT len_Tipo CHECK (length(Tipo) <= 30),
    CONSTRAINT len_corral CHECK (length(corral) <= 20),
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_clasif CHECK (length(clasif) <= 50),
    CONSTRAINT len_clasif2 CHECK (length(clasif2) <= 100),
    CONSTRAINT len_clasif3 CHECK (length(clasif3) <= 50),
    CONSTRAINT len_clasif4 CHECK (length(clasif4) <= 50)
);
CREATE INDEX IX_TROPA_AUX_USUARIO ON V_MV_TROPA_AUX (USUARIO);

-- ==========================================================================================
-- Buyers, purchase prices and stock vouchers
-- ==========================================================================================

-- Buyers of lots (V_MV_TROPA.comprador) and the business unit each one belongs to.
CREATE TABLE V_TA_COMPRADORES (
    Codigo      VARCHAR(15) COLLATE SQLSRV NOT NULL,
    Descripcion VARCHAR(100) COLLATE SQLSRV,
    UNEGOCIO    CHAR(4) COLLATE SQLSRV,                   -- right-aligned in 4
    CONSTRAINT PK_V_TA_COMPRADORES PRIMARY KEY (Codigo),
    CONSTRAINT len_Codigo CHECK (length(Codigo) <= 15),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 100),
    CONSTRAINT len_UNEGOCIO CHECK (length(UNEGOCIO) <= 4)
);

-- Price lists: one row per list and article. Purchase lists (TIPOLISTA C) carry the supplier code
-- of the article, so a code read from a supplier delivery finds our article.
CREATE TABLE V_MA_PRECIOS (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    IDLISTA             CHAR(4) COLLATE SQLSRV NOT NULL,   -- right-aligned in 4
    TIPOLISTA           CHAR(1) COLLATE SQLSRV DEFAULT 'V', -- C purchase, V sale
    IDARTICULO          VARCHAR(25) COLLATE SQLSRV,
    IDARTICULOPROVEEDOR VARCHAR(25) COLLATE SQLSRV,        -- right-aligned in 25
    IdUnidad            VARCHAR(4) COLLATE SQLSRV,
    Nombre              VARCHAR(50) COLLATE SQLSRV,
    descripcionarticulo VARCHAR(150) COLLATE SQLSRV,
    ConIVA              BIT NOT NULL DEFAULT 0,
    DESDETRIGGER        BIT NOT NULL DEFAULT 0,
    IDMONEDA            CHAR(4) COLLATE SQLSRV,
    RUBRO               CHAR(4) COLLATE SQLSRV,
    Costo               MONEY DEFAULT 0,
    Utilidad            MONEY DEFAULT 0,
    -- PRECIO takes the cost when no supplier class is used, PRECIO1 to PRECIO4 are the
    -- price classes.
    PRECIO              MONEY DEFAULT 0,
    PRECIO1             MONEY DEFAULT 0,
    PRECIO2             MONEY DEFAULT 0,
    PRECIO3             MONEY DEFAULT 0,
    PRECIO4             MONEY DEFAULT 0,
    CONSTRAINT UQ_V_MA_PRECIOS UNIQUE (IDLISTA, IDARTICULO),
    CONSTRAINT len_IDLISTA CHECK (length(IDLISTA) <= 4),
    CONSTRAINT len_TIPOLISTA CHECK (length(TIPOLISTA) <= 1),
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_IDARTICULOPROVEEDOR CHECK (length(IDARTICULOPROVEEDOR) <= 25),
    CONSTRAINT len_IdUnidad CHECK (length(IdUnidad) <= 4),
    CONSTRAINT len_Nombre CHECK (length(Nombre) <= 50),
    CONSTRAINT len_descripcionarticulo CHECK (length(descripcionarticulo) <= 150),
    CONSTRAINT len_IDMONEDA CHECK (length(IDMONEDA) <= 4),
    CONSTRAINT len_RUBRO CHECK (length(RUBRO) <= 4)
);
CREATE INDEX IX_V_MA_PRECIOS_PROV ON V_MA_PRECIOS (IDARTICULOPROVEEDOR, IDLISTA, TIPOLISTA);
CREATE INDEX IX_V_MA_PRECIOS_ART ON V_MA_PRECIOS (IDARTICULO, IDLISTA);

-- Stock vouchers: one row per article of a voucher. Closing a slaughter list enters its half
-- carcasses with a voucher of type IR (series 0001, numbers 000100000001X, 000100000002X ...),
-- one row per category, all rows of a voucher with SECUENCIA 1, so no key spans TC, number and
-- SECUENCIA.
CREATE TABLE V_MV_STOCK (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    TC             VARCHAR(4) COLLATE SQLSRV NOT NULL,
    IDCOMPROBANTE  VARCHAR(20) COLLATE SQLSRV NOT NULL,
    IDCOMPLEMENTO  VARCHAR(4) COLLATE SQLSRV,
    SECUENCIA      INT,
    FECHA          DATETIME,
    IDARTICULO     VARCHAR(25) COLLATE SQLSRV,
    DESCRIPCION    VARCHAR(100) COLLATE SQLSRV,
    IDUNIDAD       VARCHAR(4) COLLATE SQLSRV,
    CANTIDADUD     DECIMAL(18,4),
    CANTIDAD       DECIMAL(18,4),
    IDDEPOSITO     CHAR(4) COLLATE SQLSRV,                 -- right-aligned in 4
    IDMOTIVOSTOCK  CHAR(4) COLLATE SQLSRV,                 -- right-aligned in 4
    CONTROLADOPOR  VARCHAR(50) COLLATE SQLSRV,             -- lot-sheet of a closed slaughter list
    CANT_KG        DECIMAL(18,4),
    CANT_BL        DECIMAL(18,4),                          -- packages: half carcasses
    UNEGOCIO       CHAR(4) COLLATE SQLSRV,                 -- right-aligned in 4
    CONSTRAINT len_TC CHECK (length(TC) <= 4),
    CONSTRAINT len_IDCOMPROBANTE CHECK (length(IDCOMPROBANTE) <= 20),
    CONSTRAINT len_IDCOMPLEMENTO CHECK (length(IDCOMPLEMENTO) <= 4),
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 100),
    CONSTRAINT len_IDUNIDAD CHECK (length(IDUNIDAD) <= 4),
    CONSTRAINT len_IDDEPOSITO CHECK (length(IDDEPOSITO) <= 4),
    CONSTRAINT len_IDMOTIVOSTOCK CHECK (length(IDMOTIVOSTOCK) <= 4),
    CONSTRAINT len_CONTROLADOPOR CHECK (length(CONTROLADOPOR) <= 50),
    CONSTRAINT len_UNEGOCIO CHECK (length(UNEGOCIO) <= 4)
);
CREATE INDEX IX_V_MV_STOCK_CPTE ON V_MV_STOCK (TC, IDCOMPROBANTE);

-- ==========================================================================================
-- Lookup views
-- ==========================================================================================

-- Lots as the lot lookup lists them.
CREATE VIEW VT_MV_TROPA AS
    SELECT IDTROPA AS IdTropa, Dte, Corral, IDPLANILLAMATANZA AS IdPlanillaMatanza,
           fechahoraalta, fechahorafinromaneo, FECHAHORAFINMENUDENCIA AS fechahorafinmenudencia,
           CABEZAS
    FROM V_MV_TROPA;

-- Articles as the article lookup lists them: suspended articles are left out.
CREATE VIEW VT_MA_ARTICULOS AS
    SELECT * FROM V_MA_ARTICULOS WHERE Suspendido = 0;

-- Customers as the customer lookup lists them: customer accounts of the chart with their details.
-- A renamed column is a CAST, so every driver types it from its values alike.
CREATE VIEW VT_CLIENTES AS
    SELECT MA_CUENTAS.Codigo AS CODIGO, '' AS Codigo_sucursal, CAST(MA_CUENTAS.Descripcion AS VARCHAR(150)) AS RAZON_SOCIAL,
           MA_CUENTASADIC.CONTACTO, CAST(MA_CUENTASADIC.NUMERO_DOCUMENTO AS VARCHAR(13)) AS CUIT, CAST(MA_CUENTASADIC.CALLE AS VARCHAR(50)) AS DOMICILIO,
           MA_CUENTASADIC.LOCALIDAD, CAST(MA_CUENTASADIC.FAX AS VARCHAR(150)) AS TELEFONO, MA_CUENTASADIC.NUMERO_DOCUMENTO,
           COALESCE(MA_CUENTAS.DADA_DE_BAJA, 0) AS Dada_De_Baja
    FROM MA_CUENTAS LEFT JOIN MA_CUENTASADIC ON MA_CUENTASADIC.Codigo = MA_CUENTAS.Codigo
    WHERE MA_CUENTAS.TIPOVISTA = 'CL';

-- Suppliers as the supplier lookup lists them: supplier accounts of the chart with their details.
CREATE VIEW VT_PROVEEDORES AS
    SELECT MA_CUENTAS.Codigo AS CODIGO, CAST(MA_CUENTAS.Descripcion AS VARCHAR(150)) AS RAZON_SOCIAL, MA_CUENTASADIC.CONTACTO,
           CAST(MA_CUENTASADIC.NUMERO_DOCUMENTO AS VARCHAR(13)) AS CUIT, CAST(MA_CUENTASADIC.CALLE AS VARCHAR(50)) AS DOMICILIO, MA_CUENTASADIC.LOCALIDAD,
           CAST(MA_CUENTASADIC.FAX AS VARCHAR(150)) AS TELEFONO, MA_CUENTASADIC.NUMERO_DOCUMENTO,
           COALESCE(MA_CUENTAS.DADA_DE_BAJA, 0) AS Dada_De_Baja
    FROM MA_CUENTAS LEFT JOIN MA_CUENTASADIC ON MA_CUENTASADIC.Codigo = MA_CUENTAS.Codigo
    WHERE MA_CUENTAS.TIPOVISTA = 'PR';

-- ==========================================================================================
-- Restricted views read by users who are not administrators
-- ==========================================================================================

-- Accounts without the confidential ones.
CREATE VIEW SS_MA_CUENTAS AS
    SELECT * FROM MA_CUENTAS WHERE Confidencial = 0;

-- Depots without the confidential ones.
CREATE VIEW SS_V_TA_DEPOSITO AS
    SELECT * FROM V_TA_DEPOSITO WHERE Confidencial = 0;

-- Journal lines without those of confidential accounts.
CREATE VIEW SS_MV_ASIENTOS AS
    SELECT * FROM MV_ASIENTOS a
    WHERE NOT EXISTS (SELECT 1 FROM MA_CUENTAS c
                      WHERE c.Codigo = a.CUENTA AND c.Confidencial = 1);

-- Article families without the confidential ones.
CREATE VIEW SS_V_TA_FAMILIAS AS
    SELECT * FROM V_TA_FAMILIAS WHERE Confidencial = 0;

-- Cash boxes without the confidential ones.
CREATE VIEW SS_V_TA_CAJAS AS
    SELECT * FROM V_TA_Cajas WHERE Confidencial = 0;

-- Daily account totals without those of confidential accounts.
CREATE VIEW SS_AC_CUENTASDIARIO AS
    SELECT * FROM AC_CUENTASDIARIO d
    WHERE NOT EXISTS (SELECT 1 FROM MA_CUENTAS c
                      WHERE c.Codigo = d.CUENTA AND c.Confidencial = 1);

-- Daily totals per cost centre without those of confidential accounts.
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS
    SELECT * FROM AC_CUENTASDIARIO_CCOSTO d
    WHERE NOT EXISTS (SELECT 1 FROM MA_CUENTAS c
                      WHERE c.Codigo = d.CUENTA AND c.Confidencial = 1);

-- Accounting rules: fiscal years, subsidiary journals, voucher types and books,
-- fixed assets and the subsidiary-journal report rows.

-- Fiscal years. Cerrado: books closed, Cancelacion: result accounts cancelled.
CREATE TABLE MV_EJERCICIOS (
    PERIODO       INT NOT NULL,
    DESCRIPCION   VARCHAR(50) COLLATE SQLSRV,
    [Fecha Desde] DATETIME,
    [fecha hasta] DATETIME,
    Cerrado       BIT,
    Cancelacion   BIT,
    Cierre        BIT,
    CONSTRAINT PK_MV_EJERCICIOS PRIMARY KEY (PERIODO),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 50)
);

-- Summary entries of the subsidiary journals: the date range each one summarises.
CREATE TABLE MV_CONTROL_AS_RES (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    SUBDIARIO   VARCHAR(4) COLLATE SQLSRV,
    PERIODO     INT,
    Fecha_Desde DATETIME,
    Fecha_Hasta DATETIME,
    Anulado     BIT,                                    -- reversed
    CONSTRAINT len_SUBDIARIO CHECK (length(SUBDIARIO) <= 4)
);

-- Voucher types of each subsidiary journal.
CREATE TABLE MA_SUBDIARIOSCOMPROBANTES (
    SUBDIARIO VARCHAR(4) COLLATE SQLSRV NOT NULL,
    TC        VARCHAR(4) COLLATE SQLSRV NOT NULL,
    CONSTRAINT PK_MA_SUBDIARIOSCOMPROBANTES PRIMARY KEY (SUBDIARIO, TC),
    CONSTRAINT len_SUBDIARIO CHECK (length(SUBDIARIO) <= 4),
    CONSTRAINT len_TC CHECK (length(TC) <= 4)
);

-- Voucher types (CODIGO right-aligned in 4). ModificaNumeracion FALSO lets a
-- duplicate number move on. Per letter: last number and numbering range.
CREATE TABLE TA_COMPROBANTES (
    CODIGO             VARCHAR(4) COLLATE SQLSRV NOT NULL,
    DESCRIPCION        VARCHAR(50) COLLATE SQLSRV,
    ModificaNumeracion VARCHAR(10) COLLATE SQLSRV,
    Letras             VARCHAR(10) COLLATE SQLSRV,
    A_ULTIMO_NRO INT,
    A_NRO_DESDE INT,
    A_NRO_HASTA INT,
    B_ULTIMO_NRO INT,
    B_NRO_DESDE INT,
    B_NRO_HASTA INT,
    C_ULTIMO_NRO INT,
    C_NRO_DESDE INT,
    C_NRO_HASTA INT,
    E_ULTIMO_NRO INT,
    E_NRO_DESDE INT,
    E_NRO_HASTA INT,
    M_ULTIMO_NRO INT,
    M_NRO_DESDE INT,
    M_NRO_HASTA INT,
    R_ULTIMO_NRO INT,
    R_NRO_DESDE INT,
    R_NRO_HASTA INT,
    X_ULTIMO_NRO INT,
    X_NRO_DESDE INT,
    X_NRO_HASTA INT,
    CONSTRAINT PK_TA_COMPROBANTES PRIMARY KEY (CODIGO),
    CONSTRAINT len_CODIGO CHECK (length(CODIGO) <= 4),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 50),
    CONSTRAINT len_ModificaNumeracion CHECK (length(ModificaNumeracion) <= 10),
    CONSTRAINT len_Letras CHECK (length(Letras) <= 10)
);

-- Voucher books of each type and business unit (both right-aligned in 4): per
-- letter the default branch and the last number used.
CREATE TABLE V_TA_CPTE (
    CODIGO    VARCHAR(4) COLLATE SQLSRV NOT NULL,
    UNEGOCIO  VARCHAR(4) COLLATE SQLSRV NOT NULL,
    TALONARIO INT NOT NULL,
    A_SUC_DEFAULT INT,
    A_ULTIMO_NRO INT,
    B_SUC_DEFAULT INT,
    B_ULTIMO_NRO INT,
    C_SUC_DEFAULT INT,
    C_ULTIMO_NRO INT,
    E_SUC_DEFAULT INT,
    E_ULTIMO_NRO INT,
    M_SUC_DEFAULT INT,
    M_ULTIMO_NRO INT,
    R_SUC_DEFAULT INT,
    R_ULTIMO_NRO INT,
    X_SUC_DEFAULT INT,
    X_ULTIMO_NRO INT,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY (CODIGO, UNEGOCIO, TALONARIO),
    CONSTRAINT len_CODIGO CHECK (length(CODIGO) <= 4),
    CONSTRAINT len_UNEGOCIO CHECK (length(UNEGOCIO) <= 4)
);

-- Fixed assets and the numbered changes of each one.
CREATE TABLE MA_BIENES (
    CODIGO      INT NOT NULL,
    DESCRIPCION VARCHAR(100) COLLATE SQLSRV,
    CUENTA      VARCHAR(15) COLLATE SQLSRV,
    CONSTRAINT PK_MA_BIENES PRIMARY KEY (CODIGO),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 100),
    CONSTRAINT len_CUENTA CHECK (length(CUENTA) <= 15)
);

CREATE TABLE MA_BIENES_novedades (
    CODIGO      INT NOT NULL,
    ID          INT NOT NULL,
    FECHA       DATETIME,
    DESCRIPCION VARCHAR(100) COLLATE SQLSRV,
    CONSTRAINT PK_MA_BIENES_novedades PRIMARY KEY (CODIGO, ID),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 100)
);

-- Additional data of an account: contact, address, tax id and the sales or purchase defaults
-- of a customer or supplier account.
CREATE TABLE MA_CUENTASADIC (
    Codigo            VARCHAR(15) COLLATE SQLSRV NOT NULL,
    CONTACTO          VARCHAR(150) COLLATE SQLSRV,
    IDCOND_CPRA_VTA   VARCHAR(4) COLLATE SQLSRV,
    IdLISTA           VARCHAR(4) COLLATE SQLSRV,
    CLASE             VARCHAR(4) COLLATE SQLSRV,
    IDMOTIVOVTA       VARCHAR(4) COLLATE SQLSRV,
    IdMotivoCpra      VARCHAR(4) COLLATE SQLSRV,
    CALLE             VARCHAR(50) COLLATE SQLSRV,
    CPOSTAL           VARCHAR(8) COLLATE SQLSRV,
    LOCALIDAD         VARCHAR(150) COLLATE SQLSRV,
    PROVINCIA         VARCHAR(4) COLLATE SQLSRV,
    PAIS              VARCHAR(4) COLLATE SQLSRV,
    DOCUMENTO_TIPO    VARCHAR(4) COLLATE SQLSRV,
    NUMERO_DOCUMENTO  VARCHAR(13) COLLATE SQLSRV,
    IVA               VARCHAR(4) COLLATE SQLSRV,
    FCC_Sin_OC        BIT,                  -- supplier invoices without a purchase order
    MAIL              VARCHAR(150) COLLATE SQLSRV,
    FAX               VARCHAR(150) COLLATE SQLSRV,
    CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY (Codigo),
    CONSTRAINT len_Codigo CHECK (length(Codigo) <= 15),
    CONSTRAINT len_CONTACTO CHECK (length(CONTACTO) <= 150),
    CONSTRAINT len_IDCOND_CPRA_VTA CHECK (length(IDCOND_CPRA_VTA) <= 4),
    CONSTRAINT len_IdLISTA CHECK (length(IdLISTA) <= 4),
    CONSTRAINT len_CLASE CHECK (length(CLASE) <= 4),
    CONSTRAINT len_IDMOTIVOVTA CHECK (length(IDMOTIVOVTA) <= 4),
    CONSTRAINT len_IdMotivoCpra CHECK (length(IdMotivoCpra) <= 4),
    CONSTRAINT len_CALLE CHECK (length(CALLE) <= 50),
    CONSTRAINT len_CPOSTAL CHECK (length(CPOSTAL) <= 8),
    CONSTRAINT len_LOCALIDAD CHECK (length(LOCALIDAD) <= 150),
    CONSTRAINT len_PROVINCIA CHECK (length(PROVINCIA) <= 4),
    CONSTRAINT len_PAIS CHECK (length(PAIS) <= 4),
    CONSTRAINT len_DOCUMENTO_TIPO CHECK (length(DOCUMENTO_TIPO) <= 4),
    CONSTRAINT len_NUMERO_DOCUMENTO CHECK (length(NUMERO_DOCUMENTO) <= 13),
    CONSTRAINT len_IVA CHECK (length(IVA) <= 4),
    CONSTRAINT len_MAIL CHECK (length(MAIL) <= 150),
    CONSTRAINT len_FAX CHECK (length(FAX) <= 150)
);

-- Subsidiary-journal report rows of each user: the debit and credit lines of an entry side by side.
CREATE TABLE AUX_SUBDIARIOS (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    USUARIO          VARCHAR(50) COLLATE SQLSRV,
    Periodo          INT,
    Mes_Operativo    INT,
    [numero asiento] INT,
    fecha            DATETIME,
    TC               VARCHAR(4) COLLATE SQLSRV,
    Sucursal         VARCHAR(4) COLLATE SQLSRV,
    Numero           VARCHAR(8) COLLATE SQLSRV,
    letra            VARCHAR(1) COLLATE SQLSRV,
    Cabimporte       MONEY,
    Concepto         VARCHAR(100) COLLATE SQLSRV,
    cuenta_D         VARCHAR(15) COLLATE SQLSRV,
    descripcion_D    VARCHAR(100) COLLATE SQLSRV,
    importe_D        MONEY,
    cuenta_H         VARCHAR(15) COLLATE SQLSRV,
    descripcion_H    VARCHAR(100) COLLATE SQLSRV,
    importe_H        MONEY,
    CONSTRAINT len_USUARIO CHECK (length(USUARIO) <= 50),
    CONSTRAINT len_TC CHECK (length(TC) <= 4),
    CONSTRAINT len_Sucursal CHECK (length(Sucursal) <= 4),
    CONSTRAINT len_Numero CHECK (length(Numero) <= 8),
    CONSTRAINT len_letra CHECK (length(letra) <= 1),
    CONSTRAINT len_Concepto CHECK (length(Concepto) <= 100),
    CONSTRAINT len_cuenta_D CHECK (length(cuenta_D) <= 15),
    CONSTRAINT len_descripcion_D CHECK (length(descripcion_D) <= 100),
    CONSTRAINT len_cuenta_H CHECK (length(cuenta_H) <= 15),
    CONSTRAINT len_descripcion_H CHECK (length(descripcion_H) <= 100)
);
CREATE INDEX IX_AUX_SUBDIARIOS_USUARIO ON AUX_SUBDIARIOS (USUARIO);
-- ==========================================================================================
-- Lookups: article stock, equivalences and missing-stock reports
-- ==========================================================================================

-- Articles with their depot stock as the stock lookups list them (in the plant a view over the
-- articles and the stock movements). RutaImagen names the picture of the article.
CREATE TABLE STK_MA_ARTICULOS (
    IDARTICULO  VARCHAR(25) COLLATE SQLSRV NOT NULL,
    DESCRIPCION VARCHAR(100) COLLATE SQLSRV,
    Deposito    CHAR(4) COLLATE SQLSRV,                                 -- right-aligned in 4
    Stock       DECIMAL(18,4),                                          -- NULL: never counted
    PuntoPedido DECIMAL(18,4),                                          -- reorder point, NULL: none
    RutaImagen  VARCHAR(255) COLLATE SQLSRV,
    SUSPENDIDO  BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_STK_MA_ARTICULOS PRIMARY KEY (IDARTICULO, Deposito),
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_DESCRIPCION CHECK (length(DESCRIPCION) <= 100),
    CONSTRAINT len_Deposito CHECK (length(Deposito) <= 4),
    CONSTRAINT len_RutaImagen CHECK (length(RutaImagen) <= 255)
);

-- Equivalent articles: one row says two articles can replace each other (read both ways).
CREATE TABLE b_articulos_equivalencias (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    IdArticulo1 VARCHAR(25) COLLATE SQLSRV NOT NULL,
    IdArticulo2 VARCHAR(25) COLLATE SQLSRV NOT NULL,
    CONSTRAINT len_IdArticulo1 CHECK (length(IdArticulo1) <= 25),
    CONSTRAINT len_IdArticulo2 CHECK (length(IdArticulo2) <= 25)
);
CREATE INDEX IX_EQUIVALENCIAS_1 ON b_articulos_equivalencias (IdArticulo1);
CREATE INDEX IX_EQUIVALENCIAS_2 ON b_articulos_equivalencias (IdArticulo2);

-- Stock of every article in units and kilograms.
CREATE TABLE Stk_Stock_UDKG (
    IDArticulo VARCHAR(25) COLLATE SQLSRV NOT NULL,
    CantidadUD DECIMAL(18,4),
    CantidadKG DECIMAL(18,4),
    CONSTRAINT PK_Stk_Stock_UDKG PRIMARY KEY (IDArticulo),
    CONSTRAINT len_IDArticulo CHECK (length(IDArticulo) <= 25)
);

-- Articles reported missing from stock from a lookup (F12).
CREATE TABLE V_MV_FALTANTES (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora   DATETIME,
    IdArticulo  VARCHAR(25) COLLATE SQLSRV,
    Descripcion VARCHAR(100) COLLATE SQLSRV,
    Usuario     VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT len_IdArticulo CHECK (length(IdArticulo) <= 25),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 100),
    CONSTRAINT len_Usuario CHECK (length(Usuario) <= 50)
);

-- Every article with the description of its type (the brand the equivalents panel shows), of
-- its rubro, and its first price class.
CREATE VIEW VT_RubroTipoArtDesc AS
    SELECT a.IDARTICULO,
           CAST((SELECT t.Descripcion FROM V_TA_TIPOARTICULO t WHERE t.IDTIPO = a.IDTIPO) AS VARCHAR(50)) AS DescrTipo,
           CAST((SELECT r.Descripcion FROM V_TA_Rubros r WHERE r.IDRUBRO = a.IDRUBRO) AS VARCHAR(50)) AS DescrRubro,
           a.Precio1
    FROM V_MA_ARTICULOS a;
-- ==========================================================================================
-- Article registration: price-list headers and unit equivalences
-- ==========================================================================================

-- Price-list headers: the list code right-aligned in 4 and its name.
CREATE TABLE V_MA_PRECIOSCAB (
    IdLista   CHAR(4) COLLATE SQLSRV NOT NULL,
    Nombre    VARCHAR(50) COLLATE SQLSRV,
    TipoLista CHAR(1) COLLATE SQLSRV DEFAULT 'V',                    -- V sale, C purchase
    CONSTRAINT PK_V_MA_PRECIOSCAB PRIMARY KEY (IdLista),
    CONSTRAINT len_IdLista CHECK (length(IdLista) <= 4),
    CONSTRAINT len_Nombre CHECK (length(Nombre) <= 50),
    CONSTRAINT len_TipoLista CHECK (length(TipoLista) <= 1)
);

-- Unit equivalences per article: how many IDUNIDAD_EQUIV make one IDUNIDAD. PARATODOS 1 marks a
-- pair valid for every article of that unit, copied to a new article of the unit.
CREATE TABLE S_TA_EQUIV (
    IDARTICULO     VARCHAR(25) COLLATE SQLSRV NOT NULL,
    IDUNIDAD       VARCHAR(4) COLLATE SQLSRV NOT NULL,
    IDUNIDAD_EQUIV VARCHAR(4) COLLATE SQLSRV NOT NULL,
    COEFICIENTE    FLOAT DEFAULT 1,
    PARATODOS      BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_S_TA_EQUIV PRIMARY KEY (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV),
    CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),
    CONSTRAINT len_IDUNIDAD CHECK (length(IDUNIDAD) <= 4),
    CONSTRAINT len_IDUNIDAD_EQUIV CHECK (length(IDUNIDAD_EQUIV) <= 4)
);

-- ==========================================================================================
-- Code tables of the customer and supplier details
-- ==========================================================================================

-- Provinces, codes right-aligned in 4.
CREATE TABLE TA_ESTADOS (
    Codigo      VARCHAR(4) COLLATE SQLSRV NOT NULL,
    Descripcion VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT PK_TA_ESTADOS PRIMARY KEY (Codigo),
    CONSTRAINT len_Codigo CHECK (length(Codigo) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- VAT conditions, codes right-aligned in 4.
CREATE TABLE TA_CONDIVA (
    Codigo      VARCHAR(4) COLLATE SQLSRV NOT NULL,
    Descripcion VARCHAR(50) COLLATE SQLSRV,
    CONSTRAINT PK_TA_CONDIVA PRIMARY KEY (Codigo),
    CONSTRAINT len_Codigo CHECK (length(Codigo) <= 4),
    CONSTRAINT len_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Postal codes with their locality and province.
CREATE TABLE ta_codigospostales (
    cp          VARCHAR(8) COLLATE SQLSRV NOT NULL,
    LOCALIDAD   VARCHAR(100) COLLATE SQLSRV,
    idProvincia VARCHAR(4) COLLATE SQLSRV,
    CONSTRAINT PK_ta_codigospostales PRIMARY KEY (cp),
    CONSTRAINT len_cp CHECK (length(cp) <= 8),
    CONSTRAINT len_LOCALIDAD CHECK (length(LOCALIDAD) <= 100),
    CONSTRAINT len_idProvincia CHECK (length(idProvincia) <= 4)
);
