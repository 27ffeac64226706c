#!/usr/bin/env python3
"""Checks db/schema.sql and db/demo.sql without the station's own engine.

Loads both files into an in-memory SQLite database with a stand-in for the SQLSRV collation
and verifies:
  * the file conventions (collation and length check on every text column, identity form,
    V_ tables, VT_ and SS_ views, statements that a loader splitting on ";" can run),
  * that every table and column the program names exists,
  * that the statements the station sends run on the demo data and give the demo its shape
    (open run, pieces, product lists, passwords).

Usage: python3 db/check.py [schema.sql demo.sql]. Exit status 0 when everything holds.
"""
import hashlib
import hmac
import re
import sqlite3
import sys
import unicodedata
from pathlib import Path

HERE = Path(__file__).resolve().parent
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
    return cond


def fold(s):
    """SQLSRV stand-in: letter case, accents and trailing blanks do not count."""
    s = s.rstrip(" ")
    s = unicodedata.normalize("NFD", s.casefold())
    return "".join(c for c in s if not unicodedata.combining(c))


def sqlsrv(a, b):
    a, b = fold(a), fold(b)
    return (a > b) - (a < b)


def split_statements(text):
    """What a plain loader does: cut at every semicolon, drop chunks that hold only comments."""
    out = []
    for chunk in text.split(";"):
        body = "\n".join(l for l in chunk.splitlines() if not l.strip().startswith("--")).strip()
        if body:
            out.append(chunk)
    return out


def load(schema_text, demo_text):
    db = sqlite3.connect(":memory:")
    db.create_collation("SQLSRV", sqlsrv)
    for name, text in (("schema.sql", schema_text), ("demo.sql", demo_text)):
        for stmt in split_statements(text):
            try:
                db.execute(stmt)
            except sqlite3.Error as e:
                check(False, f"{name}: statement fails when split on semicolons: {e}: {stmt.strip()[:120]}")
    db.commit()
    return db


# ---------------------------------------------------------------------------------------
# Conventions of the schema file

TEXT_TYPE = re.compile(r"^(N?VARCHAR|N?CHAR)\((\d+)\)$|^N?TEXT$", re.I)
ALLOWED = re.compile(r"^(INTEGER|INT|BIGINT|SMALLINT|BIT|MONEY|FLOAT|DATETIME|DECIMAL\(\d+,\d+\)|"
                     r"N?VARCHAR\(\d+\)|N?CHAR\(\d+\)|N?TEXT)$", re.I)


def table_columns(db, table):
    return {r[1].lower(): r for r in db.execute(f"PRAGMA table_xinfo([{table}])")}


def check_conventions(db):
    objs = db.execute("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table','view') "
                      "AND name NOT LIKE 'sqlite_%'").fetchall()
    for kind, name, sql in objs:
        up = name.upper()
        if up.startswith("VT_") or up.startswith("SS_"):
            check(kind == "view", f"{name} should be a view")
        elif up.startswith("V_"):
            check(kind == "table", f"{name} should be a table (the program writes through it)")
        if kind != "table":
            continue
        body = sql[sql.index("(") + 1:sql.rindex(")")]
        for line in body.splitlines():
            line = line.split("--")[0].strip().rstrip(",")
            if not line or line.upper().startswith("CONSTRAINT"):
                continue
            m = re.match(r"(\[[^\]]+\]|\S+)\s+(\S+(?:\(\d+(?:,\d+)?\))?)(.*)$", line)
            if not check(m, f"{name}: cannot read column line {line!r}"):
                continue
            col, typ, rest = m.group(1), m.group(2), m.group(3)
            check(ALLOWED.match(typ), f"{name}.{col}: type {typ} is not one of the agreed types")
            if typ.upper() == "INTEGER":
                check("PRIMARY KEY AUTOINCREMENT" in rest.upper(),
                      f"{name}.{col}: INTEGER is kept for identity columns")
            t = TEXT_TYPE.match(typ)
            if t:
                check("COLLATE SQLSRV" in rest, f"{name}.{col}: text column without COLLATE SQLSRV")
                if t.group(2):
                    bare = col.strip("[]")
                    want = f"CONSTRAINT len_{bare.replace(' ', '_').replace('-', '_')} CHECK (length({col}) <= {t.group(2)})"
                    check(want in body, f"{name}.{col}: missing or wrong length check ({want})")
            else:
                check("COLLATE" not in rest.upper(), f"{name}.{col}: collation on a non-text column")
    ss = sorted(n.upper() for k, n, _ in objs if k == "view" and n.upper().startswith("SS_"))
    check(ss == sorted(["SS_MA_CUENTAS", "SS_V_TA_DEPOSITO", "SS_MV_ASIENTOS", "SS_V_TA_FAMILIAS",
                        "SS_V_TA_CAJAS", "SS_AC_CUENTASDIARIO", "SS_AC_CUENTAS_DIARIO_CCOSTO"]),
          f"restricted views are {ss}")
    for kind, name, _ in objs:
        if kind == "view":
            try:
                db.execute(f"SELECT * FROM [{name}] LIMIT 1").fetchall()
            except sqlite3.Error as e:
                check(False, f"view {name} does not run: {e}")


def check_comments(texts):
    for label, text in texts:
        for line in text.splitlines():
            if "--" in line:
                c = line[line.index("--"):]
                check(";" not in c and "'" not in c, f"{label}: comment with ; or quote: {line.strip()}")


# ---------------------------------------------------------------------------------------
# Every object and column that the program names

REQUIRED = {
    "TA_CONFIGURACION": "GRUPO CLAVE VALOR valoraux PoliticaNegocio Descripcion",
    "TA_USUARIOS": "NOMBRE SISTEMA Password Administrador UNegocio verproforma clasepusa",
    "TA_TAREAS": "USUARIO TAREA",
    "TA_MENU": "Clave Proceso Nombre",
    "Control_Acceso": "Maquina Usuario Formulario Tarea Ingreso NombreUsuario ModoIngreso",
    "V_MV_CPTEACCIONES": "TC IdComprobante IdComplemento Tipo_accion FECHAHORA Usuario PC SYSTEMUSER "
                         "Proceso ProcesoLote Cuenta",
    "AUX_ERR": "Proceso fecha Error Descripcion Sql PC Usuario",
    "TA_CONFIG_FORM": "id FORMULARIO USUARIO TIPOOBJETO NOMBRE PROPIEDAD DATAFIELD VALOR",
    "V_TA_TPV": "CODIGO CONECTADO ULTIMA_DETECCION PEND_CLIENTES PEND_PROVEEDORES PEND_TABLAS "
                "PEND_ARTICULOS PEND_PRECIOS Descripcion Server Dbname INTERNET BAJA OL_ExceptoArticulos "
                "OL_ExceptoPrecios OL_ExceptoCuentas OL_ExceptoTablas",
    "V_TA_Cajas": "IdCajas Descripcion",
    "SS_V_TA_CAJAS": "IdCajas Descripcion",
    "v_ta_unidadNegocio": "codigo Descripcion razon_social Cuit PDV",
    "TA_TIPODOCUMENTO": "Codigo Descripcion",
    "MA_CUENTAS": "Codigo CodigoOpcional MedioDePago Descripcion Titulo DADA_DE_BAJA BLOQUEO BIENES Ajuste",
    "SS_MA_CUENTAS": "Codigo CodigoOpcional MedioDePago Descripcion",
    "V_TA_DEPOSITO": "IdDeposito Descripcion Unidad",
    "V_TA_FAMILIAS": "IdFamilia Descripcion",
    "MV_ASIENTOS": "PERIODO MES_OPERATIVO SECUENCIA CUENTA TC SUCURSAL NUMERO LETRA TIPO_REG FECHA EsAjuste "
                   "Ajuste_Hasta ESRESUMEN CABCUENTA [NUMERO ASIENTO] [DEBE-HABER] Importe Cabimporte Detalle",
    "MA_CUENTASADIC": "Codigo",
    "MV_EJERCICIOS": "PERIODO DESCRIPCION [Fecha Desde] [fecha hasta] Cerrado Cancelacion Cierre",
    "MV_CONTROL_AS_RES": "ID SUBDIARIO PERIODO Fecha_Desde Fecha_Hasta Anulado",
    "MA_SUBDIARIOSCOMPROBANTES": "SUBDIARIO TC",
    "TA_COMPROBANTES": "CODIGO ModificaNumeracion Letras " + " ".join(
        f"{x}_ULTIMO_NRO {x}_NRO_DESDE {x}_NRO_HASTA" for x in "ABCEMRX"),
    "V_TA_CPTE": "CODIGO UNEGOCIO TALONARIO " + " ".join(f"{x}_SUC_DEFAULT {x}_ULTIMO_NRO" for x in "ABCEMRX"),
    "MA_BIENES": "CODIGO",
    "MA_BIENES_novedades": "CODIGO ID",
    "AUX_SUBDIARIOS": "USUARIO Periodo Mes_Operativo [numero asiento] fecha TC Sucursal Numero letra Cabimporte "
                      "Concepto cuenta_D descripcion_D importe_D cuenta_H descripcion_H importe_H",
    "V_MA_ARTICULOS": "IDARTICULO Descripcion DescripAbrev IDTIPO IDRUBRO IdUnidad UsaSerie UsaLote Exento "
                      "Suspendido CodigoArtProveedor IdFamilia CODIGOBARRA CODIGOBARRADUN UD_TTE CODIGOBARRA1 UMCB1 "
                      "CODIGOBARRA2 UMCB2 CODIGOBARRA3 UMCB3 CODIGOBARRA4 UMCB4 CuentaProveedor",
    "VT_MA_ARTICULOS": "IDARTICULO Descripcion",
    "V_TA_TIPOARTICULO": "IDTIPO Descripcion",
    "V_MV_TROPA": "IDTROPA IDPLANILLAMATANZA fechahoraalta FECHAHORAFINMENUDENCIA fechahorafinromaneo "
                  "comprador DetalleIngreso Dte Corral",
    "VT_MV_TROPA": "IdTropa Dte Corral IdPlanillaMatanza fechahorafinromaneo fechahorafinmenudencia",
    "V_MV_TROPA_PLANILLA": "IDPLANILLAMATANZA FECHAHORA",
    "v_mv_tropa_romaneo": "ID idtropa IdPLanilla secuencia Categoria kgd kgi",
    "V_MV_TROPA_STOCK": "ID IDTROPA IDPLANILLA CATEGORIA LADO SECUENCIA NROREMITO fecha KgCuarteoIngreso kg "
                        "comprador TC clasif4",
    "V_MV_STOCK": "TC IDCOMPROBANTE IDCOMPLEMENTO SECUENCIA FECHA IDARTICULO DESCRIPCION IDUNIDAD CANTIDADUD "
                  "CANTIDAD IDDEPOSITO IDMOTIVOSTOCK CONTROLADOPOR CANT_KG CANT_BL UNEGOCIO",
    "V_TA_COMPRADORES": "Codigo UNEGOCIO",
    "V_MA_PRECIOS": "IDARTICULO IDARTICULOPROVEEDOR idunidad IDLISTA TIPOLISTA",
    "V_TA_Unidad": "IdUnidad Descripcion FechaHora_Grabacion",
    "V_MV_TROPA_CUARTEO_CAB": "IDPREPARACION FECHA_INICIO USUARIO CONTROLADOPOR OBSERVACIONES DEPOSITO "
                              "FECHA_FINALIZACION",
    "V_MV_TROPA_CUARTEODESP": "ID IDPLANILLA IDTROPA ORDEN KG idArticulo SECUENCIA FechaElaboracion FechaAlta "
                              "ClaveRomaneo idpreparacion TC IdComprobante observaciones CONGELADO ALVACIO "
                              "FechaEmpaque Etiquetas",
    "MV_TransmisionesCodigos": "ID Codigo zona procesado",
    "V_MV_TROPA_AUX": "secuencia usuarioPlanilla corral IDTROPA IDPLANILLA USUARIO IDARTICULO COL1 COL2 COL3 "
                      "COL4 COL5 COL6 COL7 COL8 COL9 COL10 COL13 BULTOS clasif clasif2 Clasif3 clasif4 Pagina "
                      "Tipo",
    "V_MV_TROPA_EMPAQUE_CAB": "IDPREPARACION FECHA_INICIO USUARIO CONTROLADOPOR OBSERVACIONES DEPOSITO "
                              "FECHA_FINALIZACION",
    "V_MV_TROPA_EMPAQUE": "ID IDPLANILLA IDTROPA ORDEN KG idArticulo SECUENCIA FechaElaboracion FechaAlta "
                          "ClaveRomaneo idpreparacion Bultos congelado alvacio TC IdComprobante observaciones",
    "VT_CLIENTES": "RAZON_SOCIAL CODIGO CONTACTO",
    "VT_PROVEEDORES": "RAZON_SOCIAL CODIGO",
    "MA_CONTACTOS": "Nombre_y_Apellido Domicilio Localidad Telefono",
    "V_TA_VENDEDORES": "NOMBRE IDVENDEDOR",
    "V_TA_Tecnicos": "NOMBRE IDTECNICO",
    "V_MA_MANTENIMIENTOS": "DESCRIPCION CODIGO",
    "V_TA_Tareas": "Descripcion IdTarea",
}


# Article registration.
REQUIRED["V_MA_ARTICULOS"] += (" ID CodigoBarra Costo Precio1 Precio2 Precio3 Precio4 TasaIVA Pesable DesdeTrigger"
                               " fhultimocosto fhalta CuentaProveedor RutaImagen Imagen")
REQUIRED["V_MA_PRECIOS"] += (" Nombre descripcionarticulo ConIVA DESDETRIGGER IDMONEDA RUBRO Costo Utilidad Precio"
                             " PRECIO1 PRECIO2 PRECIO3 PRECIO4")
REQUIRED.update({
    "V_MA_PRECIOSCAB": "IdLista Nombre",
    "S_TA_EQUIV": "IDARTICULO IDUNIDAD IDUNIDAD_EQUIV COEFICIENTE PARATODOS",
})


# The occasional-customer screen: accounts, their details and the code tables of the details.
REQUIRED["MA_CUENTAS"] += " DV INDICE LIBRO_IVA_COMPRAS LIBRO_IVA_VENTAS CAJAYBANCO TIPOVISTA"
REQUIRED["MA_CUENTASADIC"] += (" CONTACTO IDCOND_CPRA_VTA IdLISTA CLASE IDMOTIVOVTA IdMotivoCpra CALLE CPOSTAL LOCALIDAD"
                               " PROVINCIA PAIS DOCUMENTO_TIPO NUMERO_DOCUMENTO IVA MAIL FAX FCC_Sin_OC")
REQUIRED["VT_CLIENTES"] += " Codigo_sucursal CUIT DOMICILIO LOCALIDAD TELEFONO NUMERO_DOCUMENTO Dada_De_Baja"
REQUIRED["VT_PROVEEDORES"] += " CONTACTO CUIT DOMICILIO LOCALIDAD TELEFONO NUMERO_DOCUMENTO Dada_De_Baja"
REQUIRED.update({
    "TA_ESTADOS": "Codigo Descripcion",
    "TA_CONDIVA": "Codigo Descripcion",
    "ta_codigospostales": "cp LOCALIDAD idProvincia",
})


def check_required(db):
    names = {r[0].lower(): r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type IN ('table','view')")}
    for obj, cols in REQUIRED.items():
        if not check(obj.lower() in names, f"missing table or view {obj}"):
            continue
        have = {r[1].lower() for r in db.execute(f"PRAGMA table_info([{names[obj.lower()]}])")}
        for c in re.findall(r"\[[^\]]+\]|\S+", cols):
            check(c.strip("[]").lower() in have, f"{obj}: missing column {c}")


# ---------------------------------------------------------------------------------------
# The station's own statements on the demo data (dialect rewritten by hand: TOP and
# with(nolock) are the only differences that matter here)

def one(db, sql):
    row = db.execute(sql).fetchone()
    return row[0] if row else None


def check_demo(db):
    # Passwords: salted PBKDF2-SHA256, 20000 iterations, 16-byte salt, 32-byte key.
    for user, pw, admin in (("admin", "admin", 1), ("operador", "operador", 0)):
        row = db.execute("SELECT Password, Administrador FROM TA_USUARIOS WHERE NOMBRE = ? "
                         "AND (SISTEMA = 'lanzador' OR SISTEMA = 'OMBU')", (user,)).fetchone()
        if not check(row, f"user {user} missing"):
            continue
        parts = row[0].split("$")
        ok = (len(parts) == 5 and parts[:3] == ["pbkdf2", "sha256", "20000"] and len(parts[3]) == 32
              and len(parts[4]) == 64)
        if check(ok, f"user {user}: password is not pbkdf2$sha256$20000$<salt>$<hash>"):
            dk = hashlib.pbkdf2_hmac("sha256", pw.encode(), bytes.fromhex(parts[3]), 20000, 32)
            check(hmac.compare_digest(dk.hex(), parts[4]), f"user {user}: hash does not match its password")
        check(row[1] == admin, f"user {user}: Administrador should be {admin}")

    # Collation stand-in at work: the user check finds the row whatever the case and trailing blanks.
    check(one(db, "SELECT count(*) FROM TA_USUARIOS WHERE NOMBRE = 'OPERADOR  '") == 1, "collation: case/blanks")
    check(one(db, "SELECT count(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'rinon'") == 1, "collation: accents")

    # Settings the station reads (key alone, group DATOS).
    for key, want in (("Romaneo_PesoMinimoValido", "1"), ("Romaneo_PesoMaximoValido", "300"),
                      ("UsaBalanzaMenudencias", "NO"), ("UsaBalanzaMenudenciasAutomatica", "NO"),
                      ("UsaBalanzaMenudenciasSegundo", "3"), ("TipoCuarteo", "10"), ("TipoDesposte", "20"),
                      ("TipoMenudencias", "30"), ("RutaReporteMenundencias", "")):
        check(one(db, f"SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '{key}'") == want,
              f"setting {key} should be {want!r}")

    # Codes right-aligned: articles in 25, rubro and type in 4.
    for code, tipo, rubro in db.execute("SELECT IDARTICULO, IDTIPO, IDRUBRO FROM V_MA_ARTICULOS"):
        check(len(code) == 25 and code == code.strip().rjust(25), f"article code {code!r} not right-aligned in 25")
        check(len(tipo) == 4 and len(rubro) == 4 and tipo == tipo.strip().rjust(4), f"article {code.strip()}: "
              "type and rubro right-aligned in 4")

    # Start-up: the highest open run.
    check(one(db, "select max(idpreparacion) as idpreparacion from V_MV_TROPA_CUARTEO_CAB "
                  "where [FECHA_FINALIZACION] IS NULL ") == 2, "the open run should be 2")
    check(one(db, "SELECT count(*) FROM V_MV_TROPA_CUARTEO_CAB WHERE FECHA_FINALIZACION IS NULL") == 1,
          "exactly one open run")
    # "Nueva ": stock rows carry the highest run, so a new run would be asked for.
    check(one(db, "SELECT count(*) FROM V_MV_TROPA_STOCK WHERE LTRIM(RTRIM(nroRemito)) ='2'") == 3,
          "run 2 should hold three input pieces")

    # Piece key D201: slaughter-list row, its category article, its free or own stock row.
    rom = db.execute("select * from v_mv_tropa_romaneo where id = 201").fetchone()
    check(rom is not None, "slaughter-list row 201")
    cat = one(db, "SELECT Categoria FROM v_mv_tropa_romaneo WHERE ID = 201")
    check(one(db, f"SELECT IDRUBRO FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) ='{cat}' LIMIT 1") == "   B",
          "category article of lot 1002 is bovine")
    st = db.execute(f"SELECT NROREMITO, KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1002 AND "
                    f"IDPLANILLA = 502 AND CATEGORIA = '{cat}' AND LADO = 'd'  AND SECUENCIA = 1").fetchone()
    check(st is not None and st[0] == "2" and st[1] > 0, "stock row of D201 belongs to run 2 with an entry weight")

    # Every slaughter-list row of a closed list has both halves in stock with the same weights.
    bad = one(db, """SELECT count(*) FROM v_mv_tropa_romaneo r WHERE r.IDTROPA IN
        (SELECT IDTROPA FROM V_MV_TROPA WHERE fechahorafinromaneo IS NOT NULL) AND
        (SELECT count(*) FROM V_MV_TROPA_STOCK s WHERE s.IDTROPA = r.IDTROPA AND s.IDPLANILLA = r.IdPLanilla
           AND s.SECUENCIA = r.secuencia AND s.CATEGORIA = r.Categoria
           AND ((s.LADO = 'D' AND s.KG = r.kgd) OR (s.LADO = 'I' AND s.KG = r.kgi))) <> 2""")
    check(bad == 0, f"{bad} slaughter-list rows without their two stock halves")
    for lot in (1001, 1002, 1003):
        n = one(db, f"SELECT count(*) FROM v_mv_tropa_romaneo WHERE IDTROPA = {lot}")
        check(15 <= n <= 25, f"lot {lot} should have about twenty animals, has {n}")
    # A marked stock piece belongs to a run with a header; the lookup of free pieces finds the rest.
    check(one(db, "SELECT count(*) FROM V_MV_TROPA_STOCK s WHERE LTRIM(RTRIM(s.NROREMITO)) <> '' AND NOT EXISTS "
                  "(SELECT 1 FROM V_MV_TROPA_CUARTEO_CAB c WHERE c.IDPREPARACION = s.NROREMITO)") == 0,
          "stock marks of runs without a header")
    free = one(db, "SELECT count(*) FROM V_MV_TROPA_STOCK WHERE (NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 "
                   "AND IDTROPA = 1002")
    check(free == 37, f"lot 1002 should have 37 free halves, has {free}")

    # Output rows of the open run, in sequence, with known articles; next sequence 6.
    rows = db.execute("SELECT SECUENCIA, IDARTICULO, KG FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 "
                      "ORDER BY SECUENCIA").fetchall()
    check([r[0] for r in rows] == [1, 2, 3, 4, 5], "run 2 output sequences 1..5")
    check(one(db, "Select max(secuencia) as secuencia from V_MV_TROPA_CUARTEODESP where IDPREPARACION = 2 ") == 5,
          "next sequence of run 2 is 6")
    for _, art, kg in rows:
        check(one(db, f"SELECT count(*) FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) ='{art.strip()}'") == 1,
              f"output article {art.strip()} exists")
    check(one(db, "SELECT count(*) FROM V_MV_TROPA_CUARTEODESP WHERE IdComprobante = 1 AND TC = 'EMP'") == 2,
          "two pieces of run 1 taken by packing order 1")
    dup = one(db, "SELECT count(*) FROM (SELECT IDPREPARACION, SECUENCIA FROM V_MV_TROPA_CUARTEODESP "
                  "GROUP BY IDPREPARACION, SECUENCIA HAVING count(*) > 1)")
    check(dup == 0, "sequence numbers repeat within a run")

    # Product lists: rubro B lists type 10, rubro O lists type 20 of rubro O, no piece lists type 30.
    for tipo, rubro, least in (("10", "B", 3), ("20", "O", 4), ("30", None, 5)):
        cond = f" WHERE IDTIPO='{tipo.rjust(4)}'" + (f" AND IDRUBRO='{rubro.rjust(4)}'" if rubro else "")
        n = one(db, "SELECT count(*) FROM V_MA_ARTICULOS " + cond)
        check(n >= least, f"product list of type {tipo} rubro {rubro}: {n} articles")
    check(one(db, "SELECT Descripcion FROM V_TA_TIPOARTICULO WHERE LTRIM(RTRIM(idTIPO)) ='10'") == "CUARTEO",
          "type 10 description")

    # Collector: pending codes of zone C.
    check(one(db, "select count(*) from MV_TransmisionesCodigos where zona = 'C' and procesado = 0") == 2,
          "two pending collector codes of zone C")

    # Restricted views hide the confidential rows.
    check(one(db, "SELECT count(*) FROM SS_MA_CUENTAS") == one(db, "SELECT count(*) FROM MA_CUENTAS") - 1,
          "SS_MA_CUENTAS hides the confidential account")

    # Lot lookup and the end-of-processing stamp.
    check(one(db, "SELECT count(*) FROM VT_MV_TROPA WHERE (IDPLANILLAMATANZA>0) AND fechahorafinmenudencia "
                  "is null") == 4, "lot lookup lists the four lots")
    check(one(db, "SELECT count(*) FROM V_MV_TROPA WHERE date(fechahoraalta) = '2025-03-03'") == 1,
          "one lot registered on 3 March 2025")

    # Accounting: 2024 closed, 2025 (the current period) open, the operative range of 2025.
    check(db.execute("SELECT PERIODO, Cerrado FROM MV_EJERCICIOS ORDER BY PERIODO").fetchall() == [(2024, 1), (2025, 0)],
          "fiscal years: 2024 closed, 2025 open")
    for key, want in (("PERIODO", "2025"), ("FECHAOPERDESDE", "01/01/2025"), ("FECHAOPERHASTA", "31/12/2025"),
                      ("CONDIVA", "1")):
        check(one(db, f"SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '{key}'") == want,
              f"setting {key} should be {want!r}")
    # Voucher types right-aligned in 4, in the journal entries too; books of two business units.
    for table, col in (("TA_COMPROBANTES", "CODIGO"), ("V_TA_CPTE", "CODIGO"), ("V_TA_CPTE", "UNEGOCIO"),
                       ("MV_ASIENTOS", "TC")):
        for (code,) in db.execute(f"SELECT {col} FROM {table} WHERE {col} IS NOT NULL"):
            check(len(code) == 4 and code == code.strip().rjust(4), f"{table}.{col} {code!r} not right-aligned in 4")
    check(one(db, "SELECT count(DISTINCT UNEGOCIO) FROM V_TA_CPTE WHERE LTRIM(CODIGO) = 'FC'") == 2,
          "invoice books of two business units")
    check(one(db, "SELECT ModificaNumeracion FROM TA_COMPROBANTES WHERE CODIGO = '  FC'") == "FALSO",
          "a duplicated invoice number may move on")
    # Every entry balances, and a reversed summary range of the sales journal exists.
    bad = one(db, "SELECT count(*) FROM (SELECT PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                  "GROUP BY 1, 2, 3, 4 HAVING sum(CASE [DEBE-HABER] WHEN 'D' THEN Importe ELSE -Importe END) <> 0)")
    check(bad == 0, f"{bad} journal entries do not balance")
    check(one(db, "SELECT count(*) FROM MV_CONTROL_AS_RES WHERE SUBDIARIO = 'VTA' AND Anulado = 1") == 1,
          "a reversed summary range of the sales journal")
    try:
        db.execute("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], SECUENCIA) "
                   "VALUES (2025, 3, '', 41, 1)")
        check(False, "an entry number was recorded twice")
    except sqlite3.IntegrityError:
        pass

    # Lot 1004: open, every animal weighed on both sides, the entry detail adds up to the heads,
    # and one category (TE) without its category article.
    check(one(db, "SELECT fechahorafinromaneo FROM V_MV_TROPA WHERE IDTROPA = 1004") is None, "lot 1004 is open")
    check(one(db, "SELECT count(*) FROM v_mv_tropa_romaneo WHERE IDTROPA = 1004 AND kgd > 0 AND kgi > 0") ==
          one(db, "SELECT CABEZAS FROM V_MV_TROPA WHERE IDTROPA = 1004") == 10, "lot 1004 fully weighed, 10 heads")
    detalle = one(db, "SELECT DetalleIngreso FROM V_MV_TROPA WHERE IDTROPA = 1004")
    check(sum(int(l.split(",")[3]) for l in detalle.split("\r\n")) == 10, "entry detail of lot 1004 adds up")
    check(one(db, "SELECT count(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004") == 0, "lot 1004 has no stock yet")
    missing = [c for (c,) in db.execute("SELECT DISTINCT Categoria FROM v_mv_tropa_romaneo WHERE IDTROPA = 1004")
               if one(db, f"SELECT count(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = '{c.rjust(25)}'") == 0]
    check(missing == ["TE"], f"lot 1004: categories without article {missing}")
    check(one(db, "SELECT UNEGOCIO FROM V_TA_COMPRADORES WHERE Codigo = "
                  "(SELECT comprador FROM V_MV_TROPA WHERE IDTROPA = 1004)") == "   3", "buyer of lot 1004 in unit 3")

    # Values that do not fit are refused by their length check.
    for stmt, name in (("INSERT INTO V_MV_TROPA_CUARTEODESP (IDARTICULO) VALUES ('" + "1" * 26 + "')",
                        "len_IDARTICULO"),
                       ("UPDATE V_MV_TROPA_STOCK SET LADO = 'DI' WHERE ID = 1", "len_LADO")):
        try:
            db.execute(stmt)
            check(False, f"{name} did not refuse a value that is too long")
        except sqlite3.IntegrityError as e:
            check(name in str(e), f"{name}: refused with {e}")
    db.rollback()


# Code columns the program writes right-aligned in four characters (leading blanks): a
# code seeded in another form is a second code to the program ("KG" and "  KG" are two
# units under SQLSRV, where leading blanks count), so the first save of an article
# would add its unit again.
PADDED_CODES = {
    "units": ["V_TA_Unidad.IdUnidad", "V_MA_ARTICULOS.IdUnidad", "V_MA_PRECIOS.IdUnidad",
              "S_TA_EQUIV.IDUNIDAD", "S_TA_EQUIV.IDUNIDAD_EQUIV"],
    "depots": ["V_TA_DEPOSITO.IdDeposito", "STK_MA_ARTICULOS.Deposito"],
    "business units": ["v_ta_unidadNegocio.codigo", "V_TA_DEPOSITO.Unidad", "TA_USUARIOS.UNegocio",
                       "V_TA_COMPRADORES.UNEGOCIO", "V_TA_CPTE.UNEGOCIO"],
    "article types": ["V_TA_TIPOARTICULO.IDTIPO", "V_MA_ARTICULOS.IDTIPO"],
    "rubros": ["V_TA_Rubros.IDRUBRO", "V_MA_ARTICULOS.IDRUBRO", "V_MA_PRECIOS.RUBRO"],
    "price lists": ["V_MA_PRECIOSCAB.IdLista", "V_MA_PRECIOS.IDLISTA"],
    "sellers": ["V_TA_VENDEDORES.IDVENDEDOR"],
    "cash boxes": ["V_TA_Cajas.IdCajas"],
    "currencies": ["V_MA_PRECIOS.IDMONEDA"],
    "voucher types": ["TA_COMPROBANTES.CODIGO", "V_TA_CPTE.CODIGO", "MV_ASIENTOS.TC"],
    "provinces": ["TA_ESTADOS.Codigo", "ta_codigospostales.idProvincia", "MA_CUENTASADIC.PROVINCIA"],
    "VAT conditions": ["TA_CONDIVA.Codigo", "MA_CUENTASADIC.IVA"],
}


def check_code_forms(db, width=4):
    for what, columns in PADDED_CODES.items():
        for name in columns:
            table, column = name.split(".")
            if not check(column.lower() in table_columns(db, table), f"{what}: no column {name}"):
                continue
            for (value,) in db.execute(f"SELECT DISTINCT [{column}] FROM [{table}] WHERE [{column}] IS NOT NULL"):
                code = str(value).strip()
                check(code and str(value) == code.rjust(width),
                      f"{what}: {name} holds {value!r}, not the code right-aligned in {width} ({code.rjust(width)!r})")


def main(argv):
    schema = Path(argv[1]) if len(argv) > 1 else HERE / "schema.sql"
    demo = Path(argv[2]) if len(argv) > 2 else HERE / "demo.sql"
    schema_text = schema.read_text(encoding="utf-8")
    demo_text = demo.read_text(encoding="utf-8")
    db = load(schema_text, demo_text)
    check_conventions(db)
    check_comments((("schema.sql", schema_text), ("demo.sql", demo_text)))
    check_required(db)
    check_demo(db)
    check_code_forms(db)
    tables = one(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
    views = one(db, "SELECT count(*) FROM sqlite_master WHERE type = 'view'")
    if failures:
        print("\n".join("FAIL " + f for f in failures))
        print(f"{len(failures)} failure(s)")
        return 1
    print(f"ok: {tables} tables, {views} views, conventions, names and demo data hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
