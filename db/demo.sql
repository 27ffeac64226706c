-- Demo data of the embedded database of the quartering and deboning station.
--
-- A small meat plant after three days of work: three lots (tropas) slaughtered, their
-- slaughter lists closed into half-carcass stock, one finished production run (lot 1001,
-- two of its quarters taken by an open packing order) and one open run (lot 1002) with
-- three half carcasses brought in and five quarters weighed. Lot 1003 is ovine and still
-- untouched. Users: admin (administrator) and operador, each with the password equal to
-- the user name. All names are invented.
--
-- Conventions as in schema.sql: article codes right-aligned in 25, short codes (rubro,
-- article type, business unit, cash box, depot) right-aligned in 4, dates as ISO text.
-- Identities are given explicitly so that tests can name pieces (for example D201 is the
-- right half of slaughter-list row 201).

-- Users of the suite and their menu rights.
INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, Descripcion, UNegocio, verproforma, clasepusa) VALUES
    ('admin', 'OMBU', 'pbkdf2$sha256$20000$5f0c9a7e21d4b8836a1e0f4c7b29d315$95aae7c766cc8653888be8c5e1a67f6bbedd9d56516686ccec74f6f6cca1cb64', 1, 'ADMINISTRADOR DEL SISTEMA', '   1', 0, ''),
    ('operador', 'OMBU', 'pbkdf2$sha256$20000$c3a81e55097bd2f46e1a9c08d7f3b260$d2aa1ae787786ff72bb82cba60b00b6dceb2be476d763fe797cb4a2725ca2528', 0, 'OPERADOR DE CUARTEO', '   1', 0, '');

INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES
    ('PRD010', 'ROMANEO DE FAENA', 'ROMANEO'),
    ('PRD030', 'ENTRADA CUARTEO / DESPOSTE', 'ENTRADACUARTEO'),
    ('PRD040', 'EMPAQUE', 'EMPAQUE');

INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES
    ('admin', 'PRD010'),
    ('admin', 'PRD030'),
    ('admin', 'PRD040'),
    ('operador', 'PRD030');

-- Settings, group DATOS (the key alone finds the row). Keys are in capitals, as the settings
-- writer stores them. Weight limits in kg, scale off (this demo has no scale attached).
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, valoraux, PoliticaNegocio, Descripcion) VALUES
    ('DATOS', 'ROMANEO_PESOMINIMOVALIDO', '1', '', 0, 'Peso minimo aceptado de una pieza (kg)'),
    ('DATOS', 'ROMANEO_PESOMAXIMOVALIDO', '300', '', 0, 'Peso maximo aceptado de una pieza (kg)'),
    ('DATOS', 'USABALANZAMENUDENCIAS', 'NO', '', 0, 'Usa balanza en cuarteo y empaque (SI/NO)'),
    ('DATOS', 'USABALANZAMENUDENCIASAUTOMATICA', 'NO', '', 0, 'Lectura automatica de la balanza (SI/NO)'),
    ('DATOS', 'USABALANZAMENUDENCIASSEGUNDO', '3', '', 0, 'Segundos entre lecturas automaticas'),
    ('DATOS', 'RUTAREPORTEMENUNDENCIAS', '', '', 0, 'Ruta de la etiqueta (vacio: carpeta del programa)'),
    ('DATOS', 'TIPOCUARTEO', '10', '', 0, 'Tipo de articulo de los productos de cuarteo'),
    ('DATOS', 'TIPODESPOSTE', '20', '', 0, 'Tipo de articulo de los cortes de desposte'),
    ('DATOS', 'TIPOMENUDENCIAS', '30', '', 0, 'Tipo de articulo de las menudencias (MND: sin lista)'),
    ('DATOS', 'COPIASEMPAQUEPRIMARIO', '1', '', 0, 'Copias de la etiqueta de empaque primario'),
    ('DATOS', 'MOSTRARSTOCKENCONSULTAS', 'NO', '', 0, NULL),
    ('DATOS', 'USACONSULTALIKE', 'SI', '', 0, NULL),
    ('DATOS', 'EXIGECLAVECONSULTALIKEARTICULOS', 'NO', '', 0, NULL),
    ('DATOS', 'TITULOCLIENTES', '110202001', '', 0, 'Cuenta titulo de los clientes'),
    ('DATOS', 'TITULOPROVEEDORES', '210102001', '', 0, 'Cuenta titulo de los proveedores'),
    ('DATOS', 'CANTIDADDECIMALES', '2', '', 0, NULL),
    ('DATOS', 'SS_CONFIDENCIALIDAD', 'NO', '', 0, 'Restringe tambien los asientos a no administradores'),
    ('DATOS', 'USAMULTILESMONEDAS', 'NO', '', 0, NULL),
    ('DATOS', 'USAFACTURAPROFORMA', 'NO', '', 0, NULL),
    ('DATOS', 'USACCOSTO', 'NO', '', 0, NULL),
    ('DATOS', 'USA_STK_STOCK_UDKG', 'NO', '', 0, NULL),
    ('DATOS', 'UNIDADDEMEDIDA_KG', 'KG', '', 0, NULL),
    ('DATOS', 'UNIDADDEMEDIDA_BL', 'BL', '', 0, NULL),
    ('DATOS', 'UNIDADDEMEDIDA_M3', '', '', 0, NULL),
    ('DATOS', 'PERIODO', '2025', '', 0, NULL),
    ('DATOS', 'RAZONSOCIALPORUNEG', 'NO', '', 0, NULL),
    ('DATOS', 'VALIDACODIGOBARRA', 'NO', '', 0, NULL),
    ('DATOS', 'CFONDO', '16776960', '', 0, 'Color de fondo del campo activo'),
    ('DATOS', 'CLETRA', '0', '', 0, NULL),
    ('DATOS', 'MODULOORDENDETRABAJO', 'NO', '', 0, NULL),
    ('DATOS', 'V_MODIFICACPRECIO', 'NO', '', 0, NULL),
    ('DATOS', 'C_MODIFICACPRECIO', 'NO', '', 0, NULL),
    ('DATOS', 'MADERERA', 'NO', '', 0, NULL),
    ('DATOS', 'PIDECLAVE_STOCKNEG', 'NO', '', 0, NULL),
    ('DATOS', 'PIDECLAVE_MARKUPBASE', 'NO', '', 0, NULL),
    ('DATOS', 'PIDECLAVE_LIMITECREDITO', 'NO', '', 0, NULL),
    ('DATOS', 'SS_BLOQUEOACTIVO', 'NO', '', 0, NULL),
    ('DATOS', 'UTILIZARFECHADIA', 'NO', '', 0, NULL),
    ('DATOS', 'FECHAOPERHASTA', '', '', 0, NULL),
    ('DATOS', 'ASIGNACIONAUTOMATICADELOTEING', 'NO', '', 0, NULL),
    ('DATOS', 'ASIGNACIONAUTOMATICADELOTEINGOP', 'NO', '', 0, NULL),
    ('DATOS', 'TOP_DEFAULT', '1000', '', 0, NULL),
    ('DATOS', 'NOMBRE', 'FRIGORIFICO DEMO S.A.', '', 0, 'Razon social de la empresa'),
    ('DATOS', 'CUIT', '30000000007', '', 0, NULL),
    ('DATOS', 'CONDIVAEMPRESA', '1', '', 0, 'Condicion de IVA (1: responsable inscripto)'),
    ('DATOS', 'INICIOACTIVIDADES', '01/03/2001', '', 0, NULL),
    ('DATOS', 'NROINGRESOSBRUTOS', '901-000001-7', '', 0, NULL),
    ('DATOS', 'CALLE', 'RUTA PROVINCIAL 100', '', 0, NULL),
    ('DATOS', 'NUMERO', 'KM 12', '', 0, NULL),
    ('DATOS', 'PISO', '', '', 0, NULL),
    ('DATOS', 'DEPARTAMENTO', '', '', 0, NULL),
    ('DATOS', 'INICIO_ACTIVIDADES_UN_1', '01/03/2001', '', 0, NULL),
    ('DATOS', 'INGRESOS_BRUTOS_UN_1', '901-000001-7', '', 0, NULL),
    ('DATOS', 'CONDICIONIVA_UN_1', '1', '', 0, NULL),
    ('DATOS', 'DOMICILIO_UN_1', 'RUTA PROVINCIAL 100 KM 12', '', 0, NULL),
    ('DATOS', 'PIVA', '21', '', 0, NULL),
    ('DATOS', 'PIVAREC', '10.5', '', 0, NULL),
    ('DATOS', 'DIGITOS_CAPITULO', '1', '', 0, NULL),
    ('DATOS', 'DIGITOS_SUBCAPITULO', '1', '', 0, NULL),
    ('DATOS', 'DIGITOS_RUBRO', '2', '', 0, NULL),
    ('DATOS', 'DIGITOS_SUBRUBRO', '2', '', 0, NULL),
    ('DATOS', 'DIGITOS_CUENTA', '3', '', 0, NULL),
    ('DATOS', 'DIGITOS_SUBCUENTA', '3', '', 0, NULL);

-- Small tables of the suite.
INSERT INTO V_TA_Cajas (IdCajas, Descripcion, Confidencial) VALUES
    ('   1', 'CAJA 1', 0);

INSERT INTO v_ta_unidadNegocio (codigo, Descripcion, razon_social, Cuit, PDV) VALUES
    ('   1', 'PLANTA FAENADORA', 'FRIGORIFICO DEMO S.A.', '30000000007', '0001');

INSERT INTO TA_TIPODOCUMENTO (Codigo, Descripcion) VALUES
    ('80', 'CUIT'),
    ('86', 'CUIL'),
    ('94', 'PASAPORTE'),
    ('96', 'DNI'),
    ('1', 'CUIT'),
    ('3', 'DNI');

INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, Unidad, Confidencial) VALUES
    ('   1', 'CAMARA DE MEDIAS RESES', '   1', 0),
    ('   2', 'CAMARA DE CORTES', '   1', 0),
    ('   3', 'EXPEDICION', '   1', 0),
    ('   9', 'DEPOSITO FISCAL', '   1', 1);

INSERT INTO V_TA_Unidad (IdUnidad, Descripcion) VALUES
    ('  KG', 'KILOGRAMOS'),
    ('  UN', 'UNIDADES'),
    ('  CJ', 'CAJAS');

-- Chart of accounts (1.1.2.2.3.3 digits). The salaries account is confidential.
INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, MedioDePago, Imputable, Confidencial) VALUES
    ('110101001001', 'CAJA', 'CAJA EN PESOS', 'EF', 1, 0),
    ('110102001001', 'BCO1', 'BANCO CUENTA CORRIENTE', '', 1, 0),
    ('110103001001', 'TARJ', 'VALORES A DEPOSITAR TARJETAS', 'TJ', 1, 0),
    ('110401001001', 'RIB', 'RETENCIONES INGRESOS BRUTOS', 'RI', 1, 0),
    ('110401001002', 'RGAN', 'RETENCIONES GANANCIAS', 'RG', 1, 0),
    ('210101001001', 'PROV', 'PROVEEDORES', '', 1, 0),
    ('510101001001', 'SDIR', 'SUELDOS DE DIRECCION', '', 1, 1);

-- Articles. Rubro B (bovine) lots are quartered, rubro O (ovine) lots are deboned. Type 1 holds
-- the category article of every animal category, whose code is the category code.
INSERT INTO V_TA_Rubros (IDRUBRO, Descripcion) VALUES
    ('   B', 'BOVINOS'),
    ('   O', 'OVINOS');

INSERT INTO V_TA_TIPOARTICULO (IDTIPO, Descripcion) VALUES
    ('   1', 'HACIENDA'),
    ('  10', 'CUARTEO'),
    ('  20', 'DESPOSTE'),
    ('  30', 'MENUDENCIAS');

INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, Confidencial) VALUES
    ('NO', 'NOVILLO', 0),
    ('NT', 'NOVILLITO', 0),
    ('VQ', 'VAQUILLONA', 0),
    ('VA', 'VACA', 0),
    ('TO', 'TORO', 0),
    ('CO', 'CORDERO', 0),
    ('BR', 'BORREGO', 0),
    ('OV', 'OVEJA', 0),
    ('CR', 'CARNERO', 0),
    ('CP', 'CAPON', 0);

INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, DescripAbrev, IDTIPO, IDRUBRO, IdFamilia, IdUnidad, CodigoArtProveedor, UsaSerie, UsaLote, Exento, Suspendido, FechaAlta) VALUES
    ('                       NO', 'NOVILLO', 'NOVILLO', '   1', '   B', 'NO', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       NT', 'NOVILLITO', 'NOVILLITO', '   1', '   B', 'NT', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       VQ', 'VAQUILLONA', 'VAQUILLONA', '   1', '   B', 'VQ', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       VA', 'VACA', 'VACA', '   1', '   B', 'VA', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       TO', 'TORO', 'TORO', '   1', '   B', 'TO', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       CO', 'CORDERO', 'CORDERO', '   1', '   O', 'CO', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       BR', 'BORREGO', 'BORREGO', '   1', '   O', 'BR', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       OV', 'OVEJA', 'OVEJA', '   1', '   O', 'OV', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       CR', 'CARNERO', 'CARNERO', '   1', '   O', 'CR', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       CP', 'CAPON', 'CAPON', '   1', '   O', 'CP', '  KG', NULL, 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    10100', 'MEDIA RES', 'MEDIA RES', '  10', '   B', NULL, '  KG', 'MEDIA RES CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    10110', 'CUARTO DELANTERO', 'CUARTO DELANTERO', '  10', '   B', NULL, '  KG', 'CUARTO DELANTERO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    10120', 'CUARTO TRASERO', 'CUARTO TRASERO', '  10', '   B', NULL, '  KG', 'CUARTO TRASERO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    10130', 'PISTOLA', 'PISTOLA', '  10', '   B', NULL, '  KG', 'PISTOLA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20101', 'NALGA', 'NALGA/NALGA AL VACIO', '  20', '   B', NULL, '  KG', 'NALGA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20102', 'BOLA DE LOMO', 'BOLA DE LOMO/BOLA DE LOMO AL VACIO', '  20', '   B', NULL, '  KG', 'BOLA DE LOMO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20103', 'CUADRADA', 'CUADRADA/CUADRADA AL VACIO', '  20', '   B', NULL, '  KG', 'CUADRADA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20104', 'PECETO', 'PECETO/PECETO AL VACIO', '  20', '   B', NULL, '  KG', 'PECETO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20105', 'CUADRIL', 'CUADRIL/CUADRIL AL VACIO', '  20', '   B', NULL, '  KG', 'CUADRIL CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20106', 'COLITA DE CUADRIL', 'COLITA DE CUADRIL/COLITA DE CUADRIL AL VACIO', '  20', '   B', NULL, '  KG', 'COLITA DE CUADRIL CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20107', 'TAPA DE NALGA', 'TAPA DE NALGA/TAPA DE NALGA AL VACIO', '  20', '   B', NULL, '  KG', 'TAPA DE NALGA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20108', 'LOMO', 'LOMO/LOMO AL VACIO', '  20', '   B', NULL, '  KG', 'LOMO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20109', 'BIFE ANGOSTO', 'BIFE ANGOSTO/BIFE ANGOSTO AL VACIO', '  20', '   B', NULL, '  KG', 'BIFE ANGOSTO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20110', 'BIFE ANCHO', 'BIFE ANCHO/BIFE ANCHO AL VACIO', '  20', '   B', NULL, '  KG', 'BIFE ANCHO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20111', 'ASADO', 'ASADO/ASADO AL VACIO', '  20', '   B', NULL, '  KG', 'ASADO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20112', 'VACIO', 'VACIO/VACIO AL VACIO', '  20', '   B', NULL, '  KG', 'VACIO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20113', 'MATAMBRE', 'MATAMBRE/MATAMBRE AL VACIO', '  20', '   B', NULL, '  KG', 'MATAMBRE CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20114', 'FALDA', 'FALDA/FALDA AL VACIO', '  20', '   B', NULL, '  KG', 'FALDA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20115', 'PALETA', 'PALETA/PALETA AL VACIO', '  20', '   B', NULL, '  KG', 'PALETA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20116', 'AGUJA', 'AGUJA/AGUJA AL VACIO', '  20', '   B', NULL, '  KG', 'AGUJA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20117', 'OSOBUCO', 'OSOBUCO/OSOBUCO AL VACIO', '  20', '   B', NULL, '  KG', 'OSOBUCO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20118', 'TAPA DE ASADO', 'TAPA DE ASADO/TAPA DE ASADO AL VACIO', '  20', '   B', NULL, '  KG', 'TAPA DE ASADO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20119', 'GARRON', 'GARRON/GARRON AL VACIO', '  20', '   B', NULL, '  KG', 'GARRON CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20120', 'RECORTE VACUNO', 'RECORTE VACUNO/RECORTE VACUNO AL VACIO', '  20', '   B', NULL, '  KG', 'RECORTE VACUNO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20121', 'GRASA', 'GRASA/GRASA AL VACIO', '  20', '   B', NULL, '  KG', 'GRASA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20122', 'HUESO', 'HUESO/HUESO AL VACIO', '  20', '   B', NULL, '  KG', 'HUESO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20201', 'PIERNA DE CORDERO', 'PIERNA DE CORDERO/PIERNA DE CORDERO AL VACIO', '  20', '   O', NULL, '  KG', 'PIERNA DE CORDERO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20202', 'PALETA DE CORDERO', 'PALETA DE CORDERO/PALETA DE CORDERO AL VACIO', '  20', '   O', NULL, '  KG', 'PALETA DE CORDERO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20203', 'COSTILLAR DE CORDERO', 'COSTILLAR DE CORDERO/COSTILLAR DE CORDERO AL VACIO', '  20', '   O', NULL, '  KG', 'COSTILLAR CORDERO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20204', 'CARRE DE CORDERO', 'CARRE DE CORDERO/CARRE DE CORDERO AL VACIO', '  20', '   O', NULL, '  KG', 'CARRE DE CORDERO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20205', 'COGOTE DE CORDERO', 'COGOTE DE CORDERO/COGOTE DE CORDERO AL VACIO', '  20', '   O', NULL, '  KG', 'COGOTE DE CORDERO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    20206', 'RECORTE OVINO', 'RECORTE OVINO/RECORTE OVINO AL VACIO', '  20', '   O', NULL, '  KG', 'RECORTE OVINO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30101', 'HIGADO', 'HIGADO', '  30', '   B', NULL, '  KG', 'HIGADO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30102', 'CORAZON', 'CORAZON', '  30', '   B', NULL, '  KG', 'CORAZON CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30103', 'LENGUA', 'LENGUA', '  30', '   B', NULL, '  KG', 'LENGUA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30104', 'RIÑON', 'RIÑON', '  30', '   B', NULL, '  KG', 'RIÑON CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30105', 'MONDONGO', 'MONDONGO', '  30', '   B', NULL, '  KG', 'MONDONGO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30106', 'CHINCHULIN', 'CHINCHULIN', '  30', '   B', NULL, '  KG', 'CHINCHULIN CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30107', 'MOLLEJA', 'MOLLEJA', '  30', '   B', NULL, '  KG', 'MOLLEJA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                    30108', 'RABO', 'RABO', '  30', '   B', NULL, '  KG', 'RABO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00');

-- Lots, their slaughter sheets and slaughter lists (both halves of twenty animals each), and the
-- half-carcass stock that closing each list produced: one stock row per half, right half first.
INSERT INTO V_MV_TROPA (IDTROPA, IDPLANILLAMATANZA, fechahoraalta, fechahorafinromaneo, FECHAHORAFINMENUDENCIA, comprador, Dte, Corral, CABEZAS, DetalleIngreso) VALUES
    (1001, 501, '2025-03-02 08:15:00', '2025-03-03 14:20:00', NULL, '100', '9700012345', 'C04', 20, '1,NO,NOVILLO,8' || char(13) || char(10) || '2,NT,NOVILLITO,7' || char(13) || char(10) || '3,VQ,VAQUILLONA,5'),
    (1002, 502, '2025-03-03 07:40:00', '2025-03-04 13:55:00', NULL, '100', '9700012388', 'C07', 20, '1,VA,VACA,12' || char(13) || char(10) || '2,VQ,VAQUILLONA,8'),
    (1003, 503, '2025-03-04 09:10:00', '2025-03-05 11:30:00', NULL, '100', '9700012401', 'L02', 20, '1,CO,CORDERO,14' || char(13) || char(10) || '2,BR,BORREGO,4' || char(13) || char(10) || '3,OV,OVEJA,2');

INSERT INTO V_MV_TROPA_PLANILLA (IDPLANILLAMATANZA, FECHAHORA, IDTROPA, CABEZAS) VALUES
    (501, '2025-03-03 06:00:00', 1001, 20),
    (502, '2025-03-04 06:00:00', 1002, 20),
    (503, '2025-03-05 06:00:00', 1003, 20);

INSERT INTO v_mv_tropa_romaneo (ID, IDTROPA, IdPLanilla, secuencia, Categoria, kgd, kgi, FECHAHORA) VALUES
    (101, 1001, 501, 1, 'NO', 125.2, 125.2, '2025-03-03 06:03:00'),
    (102, 1001, 501, 2, 'NT', 113, 112.8, '2025-03-03 06:06:00'),
    (103, 1001, 501, 3, 'NO', 147.7, 149, '2025-03-03 06:09:00'),
    (104, 1001, 501, 4, 'NO', 145.8, 145.4, '2025-03-03 06:12:00'),
    (105, 1001, 501, 5, 'NO', 140.1, 139, '2025-03-03 06:15:00'),
    (106, 1001, 501, 6, 'NT', 111.1, 111.4, '2025-03-03 06:18:00'),
    (107, 1001, 501, 7, 'NT', 116.9, 116.5, '2025-03-03 06:21:00'),
    (108, 1001, 501, 8, 'NT', 109, 108.9, '2025-03-03 06:24:00'),
    (109, 1001, 501, 9, 'VQ', 100.9, 99.5, '2025-03-03 06:27:00'),
    (110, 1001, 501, 10, 'NO', 141.6, 140.7, '2025-03-03 06:30:00'),
    (111, 1001, 501, 11, 'VQ', 102.8, 102.3, '2025-03-03 06:33:00'),
    (112, 1001, 501, 12, 'NT', 119.9, 120, '2025-03-03 06:36:00'),
    (113, 1001, 501, 13, 'NO', 143.2, 142.5, '2025-03-03 06:39:00'),
    (114, 1001, 501, 14, 'NT', 108.8, 110.1, '2025-03-03 06:42:00'),
    (115, 1001, 501, 15, 'VQ', 107.7, 106.4, '2025-03-03 06:45:00'),
    (116, 1001, 501, 16, 'NO', 133.5, 133.4, '2025-03-03 06:48:00'),
    (117, 1001, 501, 17, 'VQ', 104.2, 105.5, '2025-03-03 06:51:00'),
    (118, 1001, 501, 18, 'VQ', 104.7, 105, '2025-03-03 06:54:00'),
    (119, 1001, 501, 19, 'NT', 119.4, 118.7, '2025-03-03 06:57:00'),
    (120, 1001, 501, 20, 'NO', 142.5, 142.4, '2025-03-03 07:00:00'),
    (201, 1002, 502, 1, 'VA', 123.7, 124.5, '2025-03-04 06:03:00'),
    (202, 1002, 502, 2, 'VA', 128.1, 129.3, '2025-03-04 06:06:00'),
    (203, 1002, 502, 3, 'VA', 133.7, 133.1, '2025-03-04 06:09:00'),
    (204, 1002, 502, 4, 'VQ', 106.3, 105.3, '2025-03-04 06:12:00'),
    (205, 1002, 502, 5, 'VQ', 101.1, 99.7, '2025-03-04 06:15:00'),
    (206, 1002, 502, 6, 'VQ', 111.4, 111.3, '2025-03-04 06:18:00'),
    (207, 1002, 502, 7, 'VA', 123.3, 122.7, '2025-03-04 06:21:00'),
    (208, 1002, 502, 8, 'VA', 131.7, 131.5, '2025-03-04 06:24:00'),
    (209, 1002, 502, 9, 'VA', 119.5, 118.2, '2025-03-04 06:27:00'),
    (210, 1002, 502, 10, 'VA', 115.8, 114.3, '2025-03-04 06:30:00'),
    (211, 1002, 502, 11, 'VA', 119.3, 120.6, '2025-03-04 06:33:00'),
    (212, 1002, 502, 12, 'VA', 134.9, 135.2, '2025-03-04 06:36:00'),
    (213, 1002, 502, 13, 'VA', 134.3, 135.1, '2025-03-04 06:39:00'),
    (214, 1002, 502, 14, 'VA', 131.5, 132.8, '2025-03-04 06:42:00'),
    (215, 1002, 502, 15, 'VQ', 104.7, 105.3, '2025-03-04 06:45:00'),
    (216, 1002, 502, 16, 'VQ', 105.2, 106.4, '2025-03-04 06:48:00'),
    (217, 1002, 502, 17, 'VQ', 109.5, 108.9, '2025-03-04 06:51:00'),
    (218, 1002, 502, 18, 'VQ', 105.9, 106.6, '2025-03-04 06:54:00'),
    (219, 1002, 502, 19, 'VQ', 106.3, 107.6, '2025-03-04 06:57:00'),
    (220, 1002, 502, 20, 'VA', 118.5, 118.1, '2025-03-04 07:00:00'),
    (301, 1003, 503, 1, 'BR', 11.6, 11.7, '2025-03-05 06:03:00'),
    (302, 1003, 503, 2, 'CO', 10.4, 10.3, '2025-03-05 06:06:00'),
    (303, 1003, 503, 3, 'CO', 9, 9, '2025-03-05 06:09:00'),
    (304, 1003, 503, 4, 'OV', 12.1, 12, '2025-03-05 06:12:00'),
    (305, 1003, 503, 5, 'BR', 11.8, 11.9, '2025-03-05 06:15:00'),
    (306, 1003, 503, 6, 'CO', 9.7, 9.8, '2025-03-05 06:18:00'),
    (307, 1003, 503, 7, 'CO', 9.4, 9.4, '2025-03-05 06:21:00'),
    (308, 1003, 503, 8, 'CO', 8.9, 8.8, '2025-03-05 06:24:00'),
    (309, 1003, 503, 9, 'CO', 10, 9.9, '2025-03-05 06:27:00'),
    (310, 1003, 503, 10, 'CO', 8.8, 8.7, '2025-03-05 06:30:00'),
    (311, 1003, 503, 11, 'CO', 10.3, 10.2, '2025-03-05 06:33:00'),
    (312, 1003, 503, 12, 'OV', 12, 11.9, '2025-03-05 06:36:00'),
    (313, 1003, 503, 13, 'BR', 12.1, 12.2, '2025-03-05 06:39:00'),
    (314, 1003, 503, 14, 'CO', 8.8, 8.8, '2025-03-05 06:42:00'),
    (315, 1003, 503, 15, 'CO', 9.8, 9.9, '2025-03-05 06:45:00'),
    (316, 1003, 503, 16, 'CO', 8.8, 8.9, '2025-03-05 06:48:00'),
    (317, 1003, 503, 17, 'BR', 12.2, 12.1, '2025-03-05 06:51:00'),
    (318, 1003, 503, 18, 'CO', 11.5, 11.6, '2025-03-05 06:54:00'),
    (319, 1003, 503, 19, 'CO', 10.2, 10.2, '2025-03-05 06:57:00'),
    (320, 1003, 503, 20, 'CO', 8.7, 8.8, '2025-03-05 07:00:00');

INSERT INTO V_MV_TROPA_STOCK (ID, IDTROPA, IDPLANILLA, comprador, CATEGORIA, SECUENCIA, LADO, KG, FECHA, NROREMITO, KgCuarteoIngreso, TC) VALUES
    (1, 1001, 501, '100', 'NO', 1, 'D', 125.2, '2025-03-03 14:20:01', '1', 123.3, NULL),
    (2, 1001, 501, '100', 'NO', 1, 'I', 125.2, '2025-03-03 14:20:02', '1', 123.3, NULL),
    (3, 1001, 501, '100', 'NT', 2, 'D', 113, '2025-03-03 14:20:03', '1', 111.3, NULL),
    (4, 1001, 501, '100', 'NT', 2, 'I', 112.8, '2025-03-03 14:20:04', '1', 111.1, NULL),
    (5, 1001, 501, '100', 'NO', 3, 'D', 147.7, '2025-03-03 14:20:05', NULL, 0, NULL),
    (6, 1001, 501, '100', 'NO', 3, 'I', 149, '2025-03-03 14:20:06', NULL, 0, NULL),
    (7, 1001, 501, '100', 'NO', 4, 'D', 145.8, '2025-03-03 14:20:07', NULL, 0, NULL),
    (8, 1001, 501, '100', 'NO', 4, 'I', 145.4, '2025-03-03 14:20:08', NULL, 0, NULL),
    (9, 1001, 501, '100', 'NO', 5, 'D', 140.1, '2025-03-03 14:20:09', NULL, 0, NULL),
    (10, 1001, 501, '100', 'NO', 5, 'I', 139, '2025-03-03 14:20:10', NULL, 0, NULL),
    (11, 1001, 501, '100', 'NT', 6, 'D', 111.1, '2025-03-03 14:20:11', NULL, 0, NULL),
    (12, 1001, 501, '100', 'NT', 6, 'I', 111.4, '2025-03-03 14:20:12', NULL, 0, NULL),
    (13, 1001, 501, '100', 'NT', 7, 'D', 116.9, '2025-03-03 14:20:13', NULL, 0, NULL),
    (14, 1001, 501, '100', 'NT', 7, 'I', 116.5, '2025-03-03 14:20:14', NULL, 0, NULL),
    (15, 1001, 501, '100', 'NT', 8, 'D', 109, '2025-03-03 14:20:15', NULL, 0, NULL),
    (16, 1001, 501, '100', 'NT', 8, 'I', 108.9, '2025-03-03 14:20:16', NULL, 0, NULL),
    (17, 1001, 501, '100', 'VQ', 9, 'D', 100.9, '2025-03-03 14:20:17', NULL, 0, NULL),
    (18, 1001, 501, '100', 'VQ', 9, 'I', 99.5, '2025-03-03 14:20:18', NULL, 0, NULL),
    (19, 1001, 501, '100', 'NO', 10, 'D', 141.6, '2025-03-03 14:20:19', NULL, 0, NULL),
    (20, 1001, 501, '100', 'NO', 10, 'I', 140.7, '2025-03-03 14:20:20', NULL, 0, NULL),
    (21, 1001, 501, '100', 'VQ', 11, 'D', 102.8, '2025-03-03 14:20:21', NULL, 0, NULL),
    (22, 1001, 501, '100', 'VQ', 11, 'I', 102.3, '2025-03-03 14:20:22', NULL, 0, NULL),
    (23, 1001, 501, '100', 'NT', 12, 'D', 119.9, '2025-03-03 14:20:23', NULL, 0, NULL),
    (24, 1001, 501, '100', 'NT', 12, 'I', 120, '2025-03-03 14:20:24', NULL, 0, NULL),
    (25, 1001, 501, '100', 'NO', 13, 'D', 143.2, '2025-03-03 14:20:25', NULL, 0, NULL),
    (26, 1001, 501, '100', 'NO', 13, 'I', 142.5, '2025-03-03 14:20:26', NULL, 0, NULL),
    (27, 1001, 501, '100', 'NT', 14, 'D', 108.8, '2025-03-03 14:20:27', NULL, 0, NULL),
    (28, 1001, 501, '100', 'NT', 14, 'I', 110.1, '2025-03-03 14:20:28', NULL, 0, NULL),
    (29, 1001, 501, '100', 'VQ', 15, 'D', 107.7, '2025-03-03 14:20:29', NULL, 0, NULL),
    (30, 1001, 501, '100', 'VQ', 15, 'I', 106.4, '2025-03-03 14:20:30', NULL, 0, NULL),
    (31, 1001, 501, '100', 'NO', 16, 'D', 133.5, '2025-03-03 14:20:31', NULL, 0, NULL),
    (32, 1001, 501, '100', 'NO', 16, 'I', 133.4, '2025-03-03 14:20:32', NULL, 0, NULL),
    (33, 1001, 501, '100', 'VQ', 17, 'D', 104.2, '2025-03-03 14:20:33', NULL, 0, NULL),
    (34, 1001, 501, '100', 'VQ', 17, 'I', 105.5, '2025-03-03 14:20:34', NULL, 0, NULL),
    (35, 1001, 501, '100', 'VQ', 18, 'D', 104.7, '2025-03-03 14:20:35', NULL, 0, NULL),
    (36, 1001, 501, '100', 'VQ', 18, 'I', 105, '2025-03-03 14:20:36', NULL, 0, NULL),
    (37, 1001, 501, '100', 'NT', 19, 'D', 119.4, '2025-03-03 14:20:37', NULL, 0, NULL),
    (38, 1001, 501, '100', 'NT', 19, 'I', 118.7, '2025-03-03 14:20:38', NULL, 0, NULL),
    (39, 1001, 501, '100', 'NO', 20, 'D', 142.5, '2025-03-03 14:20:39', NULL, 0, NULL),
    (40, 1001, 501, '100', 'NO', 20, 'I', 142.4, '2025-03-03 14:20:00', NULL, 0, NULL),
    (41, 1002, 502, '100', 'VA', 1, 'D', 123.7, '2025-03-04 13:55:01', '2', 121.8, NULL),
    (42, 1002, 502, '100', 'VA', 1, 'I', 124.5, '2025-03-04 13:55:02', '2', 122.6, NULL),
    (43, 1002, 502, '100', 'VA', 2, 'D', 128.1, '2025-03-04 13:55:03', '2', 126.2, NULL),
    (44, 1002, 502, '100', 'VA', 2, 'I', 129.3, '2025-03-04 13:55:04', NULL, 0, NULL),
    (45, 1002, 502, '100', 'VA', 3, 'D', 133.7, '2025-03-04 13:55:05', NULL, 0, NULL),
    (46, 1002, 502, '100', 'VA', 3, 'I', 133.1, '2025-03-04 13:55:06', NULL, 0, NULL),
    (47, 1002, 502, '100', 'VQ', 4, 'D', 106.3, '2025-03-04 13:55:07', NULL, 0, NULL),
    (48, 1002, 502, '100', 'VQ', 4, 'I', 105.3, '2025-03-04 13:55:08', NULL, 0, NULL),
    (49, 1002, 502, '100', 'VQ', 5, 'D', 101.1, '2025-03-04 13:55:09', NULL, 0, NULL),
    (50, 1002, 502, '100', 'VQ', 5, 'I', 99.7, '2025-03-04 13:55:10', NULL, 0, NULL),
    (51, 1002, 502, '100', 'VQ', 6, 'D', 111.4, '2025-03-04 13:55:11', NULL, 0, NULL),
    (52, 1002, 502, '100', 'VQ', 6, 'I', 111.3, '2025-03-04 13:55:12', NULL, 0, NULL),
    (53, 1002, 502, '100', 'VA', 7, 'D', 123.3, '2025-03-04 13:55:13', NULL, 0, NULL),
    (54, 1002, 502, '100', 'VA', 7, 'I', 122.7, '2025-03-04 13:55:14', NULL, 0, NULL),
    (55, 1002, 502, '100', 'VA', 8, 'D', 131.7, '2025-03-04 13:55:15', NULL, 0, NULL),
    (56, 1002, 502, '100', 'VA', 8, 'I', 131.5, '2025-03-04 13:55:16', NULL, 0, NULL),
    (57, 1002, 502, '100', 'VA', 9, 'D', 119.5, '2025-03-04 13:55:17', NULL, 0, NULL),
    (58, 1002, 502, '100', 'VA', 9, 'I', 118.2, '2025-03-04 13:55:18', NULL, 0, NULL),
    (59, 1002, 502, '100', 'VA', 10, 'D', 115.8, '2025-03-04 13:55:19', NULL, 0, NULL),
    (60, 1002, 502, '100', 'VA', 10, 'I', 114.3, '2025-03-04 13:55:20', NULL, 0, NULL),
    (61, 1002, 502, '100', 'VA', 11, 'D', 119.3, '2025-03-04 13:55:21', NULL, 0, NULL),
    (62, 1002, 502, '100', 'VA', 11, 'I', 120.6, '2025-03-04 13:55:22', NULL, 0, NULL),
    (63, 1002, 502, '100', 'VA', 12, 'D', 134.9, '2025-03-04 13:55:23', NULL, 0, NULL),
    (64, 1002, 502, '100', 'VA', 12, 'I', 135.2, '2025-03-04 13:55:24', NULL, 0, NULL),
    (65, 1002, 502, '100', 'VA', 13, 'D', 134.3, '2025-03-04 13:55:25', NULL, 0, NULL),
    (66, 1002, 502, '100', 'VA', 13, 'I', 135.1, '2025-03-04 13:55:26', NULL, 0, NULL),
    (67, 1002, 502, '100', 'VA', 14, 'D', 131.5, '2025-03-04 13:55:27', NULL, 0, NULL),
    (68, 1002, 502, '100', 'VA', 14, 'I', 132.8, '2025-03-04 13:55:28', NULL, 0, NULL),
    (69, 1002, 502, '100', 'VQ', 15, 'D', 104.7, '2025-03-04 13:55:29', NULL, 0, NULL),
    (70, 1002, 502, '100', 'VQ', 15, 'I', 105.3, '2025-03-04 13:55:30', NULL, 0, NULL),
    (71, 1002, 502, '100', 'VQ', 16, 'D', 105.2, '2025-03-04 13:55:31', NULL, 0, NULL),
    (72, 1002, 502, '100', 'VQ', 16, 'I', 106.4, '2025-03-04 13:55:32', NULL, 0, NULL),
    (73, 1002, 502, '100', 'VQ', 17, 'D', 109.5, '2025-03-04 13:55:33', NULL, 0, NULL),
    (74, 1002, 502, '100', 'VQ', 17, 'I', 108.9, '2025-03-04 13:55:34', NULL, 0, NULL),
    (75, 1002, 502, '100', 'VQ', 18, 'D', 105.9, '2025-03-04 13:55:35', NULL, 0, NULL),
    (76, 1002, 502, '100', 'VQ', 18, 'I', 106.6, '2025-03-04 13:55:36', NULL, 0, NULL),
    (77, 1002, 502, '100', 'VQ', 19, 'D', 106.3, '2025-03-04 13:55:37', NULL, 0, NULL),
    (78, 1002, 502, '100', 'VQ', 19, 'I', 107.6, '2025-03-04 13:55:38', NULL, 0, NULL),
    (79, 1002, 502, '100', 'VA', 20, 'D', 118.5, '2025-03-04 13:55:39', NULL, 0, NULL),
    (80, 1002, 502, '100', 'VA', 20, 'I', 118.1, '2025-03-04 13:55:00', NULL, 0, NULL),
    (81, 1003, 503, '100', 'BR', 1, 'D', 11.6, '2025-03-05 11:30:01', NULL, 0, NULL),
    (82, 1003, 503, '100', 'BR', 1, 'I', 11.7, '2025-03-05 11:30:02', NULL, 0, NULL),
    (83, 1003, 503, '100', 'CO', 2, 'D', 10.4, '2025-03-05 11:30:03', NULL, 0, NULL),
    (84, 1003, 503, '100', 'CO', 2, 'I', 10.3, '2025-03-05 11:30:04', NULL, 0, NULL),
    (85, 1003, 503, '100', 'CO', 3, 'D', 9, '2025-03-05 11:30:05', NULL, 0, NULL),
    (86, 1003, 503, '100', 'CO', 3, 'I', 9, '2025-03-05 11:30:06', NULL, 0, NULL),
    (87, 1003, 503, '100', 'OV', 4, 'D', 12.1, '2025-03-05 11:30:07', NULL, 0, NULL),
    (88, 1003, 503, '100', 'OV', 4, 'I', 12, '2025-03-05 11:30:08', NULL, 0, NULL),
    (89, 1003, 503, '100', 'BR', 5, 'D', 11.8, '2025-03-05 11:30:09', NULL, 0, NULL),
    (90, 1003, 503, '100', 'BR', 5, 'I', 11.9, '2025-03-05 11:30:10', NULL, 0, NULL),
    (91, 1003, 503, '100', 'CO', 6, 'D', 9.7, '2025-03-05 11:30:11', NULL, 0, NULL),
    (92, 1003, 503, '100', 'CO', 6, 'I', 9.8, '2025-03-05 11:30:12', NULL, 0, NULL),
    (93, 1003, 503, '100', 'CO', 7, 'D', 9.4, '2025-03-05 11:30:13', NULL, 0, NULL),
    (94, 1003, 503, '100', 'CO', 7, 'I', 9.4, '2025-03-05 11:30:14', NULL, 0, NULL),
    (95, 1003, 503, '100', 'CO', 8, 'D', 8.9, '2025-03-05 11:30:15', NULL, 0, NULL),
    (96, 1003, 503, '100', 'CO', 8, 'I', 8.8, '2025-03-05 11:30:16', NULL, 0, NULL),
    (97, 1003, 503, '100', 'CO', 9, 'D', 10, '2025-03-05 11:30:17', NULL, 0, NULL),
    (98, 1003, 503, '100', 'CO', 9, 'I', 9.9, '2025-03-05 11:30:18', NULL, 0, NULL),
    (99, 1003, 503, '100', 'CO', 10, 'D', 8.8, '2025-03-05 11:30:19', NULL, 0, NULL),
    (100, 1003, 503, '100', 'CO', 10, 'I', 8.7, '2025-03-05 11:30:20', NULL, 0, NULL),
    (101, 1003, 503, '100', 'CO', 11, 'D', 10.3, '2025-03-05 11:30:21', NULL, 0, NULL),
    (102, 1003, 503, '100', 'CO', 11, 'I', 10.2, '2025-03-05 11:30:22', NULL, 0, NULL),
    (103, 1003, 503, '100', 'OV', 12, 'D', 12, '2025-03-05 11:30:23', NULL, 0, NULL),
    (104, 1003, 503, '100', 'OV', 12, 'I', 11.9, '2025-03-05 11:30:24', NULL, 0, NULL),
    (105, 1003, 503, '100', 'BR', 13, 'D', 12.1, '2025-03-05 11:30:25', NULL, 0, NULL),
    (106, 1003, 503, '100', 'BR', 13, 'I', 12.2, '2025-03-05 11:30:26', NULL, 0, NULL),
    (107, 1003, 503, '100', 'CO', 14, 'D', 8.8, '2025-03-05 11:30:27', NULL, 0, NULL),
    (108, 1003, 503, '100', 'CO', 14, 'I', 8.8, '2025-03-05 11:30:28', NULL, 0, NULL),
    (109, 1003, 503, '100', 'CO', 15, 'D', 9.8, '2025-03-05 11:30:29', NULL, 0, NULL),
    (110, 1003, 503, '100', 'CO', 15, 'I', 9.9, '2025-03-05 11:30:30', NULL, 0, NULL),
    (111, 1003, 503, '100', 'CO', 16, 'D', 8.8, '2025-03-05 11:30:31', NULL, 0, NULL),
    (112, 1003, 503, '100', 'CO', 16, 'I', 8.9, '2025-03-05 11:30:32', NULL, 0, NULL),
    (113, 1003, 503, '100', 'BR', 17, 'D', 12.2, '2025-03-05 11:30:33', NULL, 0, NULL),
    (114, 1003, 503, '100', 'BR', 17, 'I', 12.1, '2025-03-05 11:30:34', NULL, 0, NULL),
    (115, 1003, 503, '100', 'CO', 18, 'D', 11.5, '2025-03-05 11:30:35', NULL, 0, NULL),
    (116, 1003, 503, '100', 'CO', 18, 'I', 11.6, '2025-03-05 11:30:36', NULL, 0, NULL),
    (117, 1003, 503, '100', 'CO', 19, 'D', 10.2, '2025-03-05 11:30:37', NULL, 0, NULL),
    (118, 1003, 503, '100', 'CO', 19, 'I', 10.2, '2025-03-05 11:30:38', NULL, 0, NULL),
    (119, 1003, 503, '100', 'CO', 20, 'D', 8.7, '2025-03-05 11:30:39', NULL, 0, NULL),
    (120, 1003, 503, '100', 'CO', 20, 'I', 8.8, '2025-03-05 11:30:00', NULL, 0, NULL);

-- Production runs. Run 1 (lot 1001) is finished: four halves quartered, both rear quarters of
-- animal 1 taken by packing order 1, which is still open. Run 2 (lot 1002) is open: three halves
-- brought in, the rear quarter of the last one not weighed yet.
INSERT INTO V_MV_TROPA_CUARTEO_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR, OBSERVACIONES, DEPOSITO, FECHA_FINALIZACION) VALUES
    (1, '2025-03-05 06:10:00', 'operador', 'CUARTEO', 'PC-CUARTEO-01', '', '2025-03-05 10:45:00'),
    (2, '2025-03-06 06:05:00', 'operador', 'CUARTEO', 'PC-CUARTEO-01', '', NULL);

INSERT INTO V_MV_TROPA_CUARTEODESP (ID, IDPREPARACION, IDTROPA, IDPLANILLA, ORDEN, SECUENCIA, IDARTICULO, KG, FechaElaboracion, FechaAlta, ClaveRomaneo, TC, IdComprobante) VALUES
    (1, 1, 1001, 501, 0, 1, '                    10110', 63, '2025-03-05 00:00:00', '2025-03-05 06:29:00', '', NULL, NULL),
    (2, 1, 1001, 501, 0, 2, '                    10120', 59.9, '2025-03-05 00:00:00', '2025-03-05 06:33:00', '', 'EMP', '1'),
    (3, 1, 1001, 501, 0, 3, '                    10110', 62.9, '2025-03-05 00:00:00', '2025-03-05 06:37:00', '', NULL, NULL),
    (4, 1, 1001, 501, 0, 4, '                    10120', 60.2, '2025-03-05 00:00:00', '2025-03-05 06:41:00', '', 'EMP', '1'),
    (5, 1, 1001, 501, 0, 5, '                    10110', 55.7, '2025-03-05 00:00:00', '2025-03-05 06:45:00', '', NULL, NULL),
    (6, 1, 1001, 501, 0, 6, '                    10120', 52.6, '2025-03-05 00:00:00', '2025-03-05 06:49:00', '', NULL, NULL),
    (7, 1, 1001, 501, 0, 7, '                    10110', 58.3, '2025-03-05 00:00:00', '2025-03-05 06:53:00', '', NULL, NULL),
    (8, 1, 1001, 501, 0, 8, '                    10120', 55.1, '2025-03-05 00:00:00', '2025-03-05 06:57:00', '', NULL, NULL),
    (9, 2, 1002, 502, 0, 1, '                    10110', 62, '2025-03-06 00:00:00', '2025-03-06 06:24:00', '', NULL, NULL),
    (10, 2, 1002, 502, 0, 2, '                    10120', 58.2, '2025-03-06 00:00:00', '2025-03-06 06:28:00', '', NULL, NULL),
    (11, 2, 1002, 502, 0, 3, '                    10110', 62.8, '2025-03-06 00:00:00', '2025-03-06 06:32:00', '', NULL, NULL),
    (12, 2, 1002, 502, 0, 4, '                    10120', 58.8, '2025-03-06 00:00:00', '2025-03-06 06:36:00', '', NULL, NULL),
    (13, 2, 1002, 502, 0, 5, '                    10110', 65.8, '2025-03-06 00:00:00', '2025-03-06 06:40:00', '', NULL, NULL);

INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR, OBSERVACIONES, DEPOSITO, FECHA_FINALIZACION) VALUES
    (1, '2025-03-05 11:00:00', 'operador', 'EMPAQUE', 'PC-EMPAQUE-01', '', NULL);

-- Data-collector codes: two halves of lot 1002 read in the cold room and not imported yet, one
-- code already imported, and one of another zone that the stations never read.
INSERT INTO MV_TransmisionesCodigos (ID, Codigo, zona, procesado, Terminal, FechaHora) VALUES
    (1, 'D201', 'C', 1, 'COLECTOR-1', '2025-03-06 05:50:00'),
    (2, 'D203', 'C', 0, 'COLECTOR-1', '2025-03-06 07:02:00'),
    (3, 'I203', 'C', 0, 'COLECTOR-1', '2025-03-06 07:02:30'),
    (4, 'I210', 'E', 0, 'COLECTOR-2', '2025-03-06 07:10:00');

-- Accounting. Fiscal year 2024 is closed, 2025 (the current PERIODO) is open, with the
-- operative range of 2025. The company is a registered VAT payer (CONDIVA 1).
UPDATE TA_CONFIGURACION SET VALOR = '31/12/2025' WHERE CLAVE = 'FECHAOPERHASTA';
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, valoraux, PoliticaNegocio, Descripcion) VALUES
    ('DATOS', 'FECHAOPERDESDE', '01/01/2025', '', 0, 'Primer dia operativo'),
    ('DATOS', 'CONDIVA', '1', '', 0, 'Condicion de IVA de la empresa (1: responsable inscripto)');

INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [Fecha Desde], [fecha hasta], Cerrado, Cancelacion, Cierre) VALUES
    (2024, 'EJERCICIO 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00', 1, 1, 1),
    (2025, 'EJERCICIO 2025', '2025-01-01 00:00:00', '2025-12-31 00:00:00', 0, 0, 0);

-- Chart of accounts: headings take no postings, sales and fixed-asset accounts, one
-- account deleted and one blocked.
UPDATE MA_CUENTAS SET Titulo = 0, DADA_DE_BAJA = 0, BLOQUEO = 0, BIENES = 0, Ajuste = 0;
INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, MedioDePago, Imputable, Confidencial, Titulo, DADA_DE_BAJA, BLOQUEO, BIENES, Ajuste) VALUES
    ('1', NULL, 'ACTIVO', '', 0, 0, 1, 0, 0, 0, 0),
    ('110201001001', 'DVTA', 'DEUDORES POR VENTAS', '', 1, 0, 0, 0, 0, 0, 0),
    ('120101001001', 'BUSO', 'INSTALACIONES FRIGORIFICAS', '', 1, 0, 0, 0, 0, 1, 1),
    ('210201001001', 'IVAD', 'IVA DEBITO FISCAL', '', 1, 0, 0, 0, 0, 0, 0),
    ('410101001001', 'VTAS', 'VENTAS DE CARNE', '', 1, 0, 0, 0, 0, 0, 0),
    ('410101001002', 'VTAV', 'VENTAS VARIAS (BAJA)', '', 1, 0, 0, 1, 0, 0, 0),
    ('410101001003', 'VTAB', 'VENTAS A REVISAR (BLOQUEADA)', '', 1, 0, 0, 0, 1, 0, 0);
INSERT INTO MA_CUENTASADIC (Codigo) VALUES
    ('110201001001');

-- Subsidiary journals: sales (VTA) with invoices and credit notes, purchases (CPA).
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES
    ('VTA', 'FC'),
    ('VTA', 'NC'),
    ('CPA', 'FCC');

-- Voucher types: invoices may move on to the next number when duplicated (FALSO), credit
-- notes may not. Receipts (RC) have no numbering of their own: an incoming type.
INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, ModificaNumeracion, Letras, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES
    ('  FC', 'FACTURA', 'FALSO', 'AB', 125, 1, 99999999, 123, 1, 99999999, 0, 0, 0),
    ('  NC', 'NOTA DE CREDITO', 'VERDADERO', 'AB', 7, 1, 99999999, 3, 1, 99999999, 0, 0, 0),
    ('  RC', 'RECIBO', '', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Voucher books of business units 1 and 2.
INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, A_SUC_DEFAULT, A_ULTIMO_NRO, B_SUC_DEFAULT, B_ULTIMO_NRO) VALUES
    ('  FC', '   1', 1, 1, 125, 1, 40),
    ('  FC', '   2', 2, 2, 10, 2, 123),
    ('  NC', '   1', 3, 1, 7, 1, 3),
    ('  NC', '   2', 4, 2, 1, 2, 1);

-- Summary entries of the sales journal: January is summarised, the February summary was reversed.
INSERT INTO MV_CONTROL_AS_RES (ID, SUBDIARIO, PERIODO, Fecha_Desde, Fecha_Hasta, Anulado) VALUES
    (1, 'VTA', 2025, '2025-01-01 00:00:00', '2025-01-31 00:00:00', 0),
    (2, 'VTA', 2025, '2025-02-01 00:00:00', '2025-02-28 00:00:00', 1);

-- Fixed assets, the first with two recorded changes.
INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA) VALUES
    (1, 'CAMARA FRIGORIFICA 1', '120101001001'),
    (2, 'BALANZA DE PLATAFORMA', '120101001001');
INSERT INTO MA_BIENES_novedades (CODIGO, ID, FECHA, DESCRIPCION) VALUES
    (1, 1, '2025-02-01 00:00:00', 'REPARACION DEL EVAPORADOR'),
    (1, 2, '2025-05-01 00:00:00', 'REVALUO');

-- Journal entries. Sales journal: invoice A 0001-00000125 (entry 1 of January), credit
-- note B 0001-00000003 (entry 1 of February) and invoice B 0002-00000123 (entry 2 of
-- March). General journal: the opening entry on the first day, entry 41 of March, an
-- adjustment entry of June, and the closing entry of 2024.
INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, FECHA, CUENTA, CABCUENTA, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, [DEBE-HABER], Importe, Cabimporte, Detalle, EsAjuste, Ajuste_Hasta, ESRESUMEN) VALUES
    (2025, 1, 1, 1, '2025-01-15 00:00:00', '110201001001', '110201001001', '  FC', '0001', '00000125', 'A', 'VTA', 'D', 1210, 1210, 'FACTURA A 0001-00000125', 0, NULL, 0),
    (2025, 1, 1, 2, '2025-01-15 00:00:00', '410101001001', '110201001001', '  FC', '0001', '00000125', 'A', 'VTA', 'H', 1000, 1210, 'FACTURA A 0001-00000125', 0, NULL, 0),
    (2025, 1, 1, 3, '2025-01-15 00:00:00', '210201001001', '110201001001', '  FC', '0001', '00000125', 'A', 'VTA', 'H', 210, 1210, 'FACTURA A 0001-00000125', 0, NULL, 0),
    (2025, 2, 1, 1, '2025-02-10 00:00:00', '410101001001', '110201001001', '  NC', '0001', '00000003', 'B', 'VTA', 'D', 242, 242, 'NOTA DE CREDITO B 0001-00000003', 0, NULL, 0),
    (2025, 2, 1, 2, '2025-02-10 00:00:00', '110201001001', '110201001001', '  NC', '0001', '00000003', 'B', 'VTA', 'H', 242, 242, 'NOTA DE CREDITO B 0001-00000003', 0, NULL, 0),
    (2025, 3, 2, 1, '2025-03-05 00:00:00', '110201001001', '110201001001', '  FC', '0002', '00000123', 'B', 'VTA', 'D', 605, 605, 'FACTURA B 0002-00000123', 0, NULL, 0),
    (2025, 3, 2, 2, '2025-03-05 00:00:00', '410101001001', '110201001001', '  FC', '0002', '00000123', 'B', 'VTA', 'H', 605, 605, 'FACTURA B 0002-00000123', 0, NULL, 0),
    (2025, 1, 1, 1, '2025-01-01 00:00:00', '110101001001', NULL, NULL, NULL, NULL, NULL, '', 'D', 50000, 50000, 'ASIENTO DE APERTURA', 0, NULL, 0),
    (2025, 1, 1, 2, '2025-01-01 00:00:00', '210101001001', NULL, NULL, NULL, NULL, NULL, '', 'H', 50000, 50000, 'ASIENTO DE APERTURA', 0, NULL, 0),
    (2025, 3, 41, 1, '2025-03-31 00:00:00', '510101001001', NULL, NULL, NULL, NULL, NULL, '', 'D', 8000, 8000, 'SUELDOS DE MARZO', 0, NULL, 0),
    (2025, 3, 41, 2, '2025-03-31 00:00:00', '110102001001', NULL, NULL, NULL, NULL, NULL, '', 'H', 8000, 8000, 'SUELDOS DE MARZO', 0, NULL, 0),
    (2025, 6, 5, 1, '2025-06-30 00:00:00', '120101001001', NULL, NULL, NULL, NULL, NULL, '', 'D', 1500, 1500, 'AJUSTE POR INFLACION', 1, '2025-06-30 00:00:00', 0),
    (2025, 6, 5, 2, '2025-06-30 00:00:00', '210101001001', NULL, NULL, NULL, NULL, NULL, '', 'H', 1500, 1500, 'AJUSTE POR INFLACION', 1, '2025-06-30 00:00:00', 0),
    (2024, 12, 90, 1, '2024-12-31 00:00:00', '210101001001', NULL, NULL, NULL, NULL, NULL, '', 'D', 50000, 50000, 'ASIENTO DE CIERRE', 0, NULL, 0),
    (2024, 12, 90, 2, '2024-12-31 00:00:00', '110101001001', NULL, NULL, NULL, NULL, NULL, '', 'H', 50000, 50000, 'ASIENTO DE CIERRE', 0, NULL, 0);

-- Buyers of the lots, and lot 1004: registered, slaughtered and fully weighed, its slaughter list
-- not closed yet (no stock rows, so its pieces are refused until the list is closed). Its TE
-- category has a family but no category article yet: closing the list creates it.
INSERT INTO V_TA_COMPRADORES (Codigo, Descripcion, UNEGOCIO) VALUES
    ('100', 'FRIGORIFICO DEMO S.A.', '   1'),
    ('200', 'CARNES DEL SUR S.R.L.', '   3');

INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, Confidencial) VALUES
    ('TE', 'TERNERO', 0);

INSERT INTO V_MV_TROPA (IDTROPA, IDPLANILLAMATANZA, fechahoraalta, fechahorafinromaneo, FECHAHORAFINMENUDENCIA, comprador, Dte, Corral, CABEZAS, DetalleIngreso) VALUES
    (1004, 504, '2025-03-07 07:30:00', NULL, NULL, '200', '9700012455', 'C09', 10, '1,NO,NOVILLO,4' || char(13) || char(10) || '2,VQ,VAQUILLONA,3' || char(13) || char(10) || '3,TE,TERNERO,3');

INSERT INTO V_MV_TROPA_PLANILLA (IDPLANILLAMATANZA, FECHAHORA, IDTROPA, CABEZAS) VALUES
    (504, '2025-03-08 06:00:00', 1004, 10);

INSERT INTO v_mv_tropa_romaneo (ID, IDTROPA, IdPLanilla, secuencia, Categoria, kgd, kgi, FECHAHORA) VALUES
    (401, 1004, 504, 1, 'NO', 141.2, 140.8, '2025-03-08 06:03:00'),
    (402, 1004, 504, 2, 'VQ', 103.5, 104.1, '2025-03-08 06:06:00'),
    (403, 1004, 504, 3, 'TE', 88.4, 88.9, '2025-03-08 06:09:00'),
    (404, 1004, 504, 4, 'NO', 139.7, 140.3, '2025-03-08 06:12:00'),
    (405, 1004, 504, 5, 'VQ', 101.9, 102.2, '2025-03-08 06:15:00'),
    (406, 1004, 504, 6, 'TE', 90.1, 89.6, '2025-03-08 06:18:00'),
    (407, 1004, 504, 7, 'NO', 144, 143.6, '2025-03-08 06:21:00'),
    (408, 1004, 504, 8, 'NO', 137.2, 137.8, '2025-03-08 06:24:00'),
    (409, 1004, 504, 9, 'VQ', 106.3, 105.9, '2025-03-08 06:27:00'),
    (410, 1004, 504, 10, 'TE', 86.7, 87.1, '2025-03-08 06:30:00');

-- Lookups: stock colours (black, green, blue, red as 0x00BBGGRR), row limit, thumbnails off, and
-- the price-class captions of article lookups.
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, valoraux, PoliticaNegocio, Descripcion) VALUES
    ('DATOS', 'STK_NIVEL1', '32768', '', 0, 'Color de un articulo con stock y sin punto de pedido'),
    ('DATOS', 'STK_NIVEL2', '16711680', '', 0, 'Color de un articulo sobre su punto de pedido'),
    ('DATOS', 'STK_NIVEL3', '255', '', 0, 'Color de un articulo bajo su punto de pedido'),
    ('DATOS', 'STK_NIVEL4', '0', '', 0, 'Color de los demas articulos'),
    ('DATOS', 'TOPCONSART', '1000', '', 0, 'Filas de una consulta armada'),
    ('DATOS', 'CONSULTAARTICULOCONIMAGEN', 'NO', '0', 0, 'Miniaturas en las consultas de articulos (carpeta thumbs<valoraux>)'),
    ('DATOS', 'CONSULTAARTPCOMPLETA', 'NO', '', 0, 'Consulta de articulos con miniaturas a pantalla completa'),
    ('DATOS', 'RUTAIMAGENES', 'imagenes/', '', 0, 'Carpeta de las imagenes de articulos'),
    ('DATOS', 'NOM_PCLASE1', 'Mayorista', '', 0, NULL),
    ('DATOS', 'NOM_PCLASE2', 'Minorista', '', 0, NULL);

-- Customers and suppliers: accounts of the chart (TIPOVISTA CL / PR) with their details, listed
-- by VT_CLIENTES and VT_PROVEEDORES. New ones are numbered under the title accounts.
INSERT INTO MA_CUENTAS (Codigo, Descripcion, Imputable, Confidencial, Titulo, DADA_DE_BAJA, BLOQUEO, BIENES, Ajuste, TIPOVISTA) VALUES
    ('110202001', 'CLIENTES', 0, 0, 1, 0, 0, 0, 0, NULL),
    ('210102001', 'PROVEEDORES', 0, 0, 1, 0, 0, 0, 0, NULL),
    ('C0001', 'CARNICERIA EL TRIUNFO', 1, 0, 0, 0, 0, 0, 0, 'CL'),
    ('C0002', 'D''ANGELO HNOS', 1, 0, 0, 0, 0, 0, 0, 'CL'),
    ('C0003', 'FRIGORIFICO DEL SUR', 1, 0, 0, 1, 0, 0, 0, 'CL'),
    ('P0001', 'ESTANCIA LA MAGDALENA', 1, 0, 0, 0, 0, 0, 0, 'PR'),
    ('P0002', 'HACIENDA LOS ALAMOS', 1, 0, 0, 1, 0, 0, 0, 'PR');
INSERT INTO MA_CUENTASADIC (Codigo, CONTACTO, NUMERO_DOCUMENTO, CALLE, LOCALIDAD, FAX, CPOSTAL, PROVINCIA, IVA, DOCUMENTO_TIPO) VALUES
    ('C0001', 'RAUL MEDINA', '20-23456789-3', 'SAN MARTIN 120', 'AZUL', '02281-421100', '7300', '   1', '   1', '1'),
    ('C0002', 'PABLO D''ANGELO', '30-70123456-1', 'BELGRANO 455', 'TANDIL', '0249-4420011', '7000', '   1', '   1', '1'),
    ('C0003', 'ANA ROSSI', '30-68765432-9', 'RUTA 3 KM 301', 'AZUL', '02281-430300', '7300', '   1', '   1', '1'),
    ('P0001', 'JORGE PAZ', '20-14567890-5', 'CUARTEL 7', 'AZUL', '02281-15400200', '7300', '   1', '   1', '1'),
    ('P0002', 'LUCIA VEGA', '27-22334455-0', 'CUARTEL 2', 'OLAVARRIA', '02284-15400300', '7400', '   1', '   1', '1');

-- Provinces, VAT conditions and a few postal codes (9999 has no locality).
INSERT INTO TA_ESTADOS (Codigo, Descripcion) VALUES
    ('   0', 'Ciudad Autónoma de Buenos Aires'), ('   1', 'Buenos Aires'), ('   2', 'Entre Ríos'),
    ('   3', 'Catamarca'), ('   4', 'Córdoba'), ('   5', 'Corrientes'), ('   6', 'Chaco'), ('   7', 'Chubut'),
    ('   8', 'Formosa'), ('   9', 'Jujuy'), ('  10', 'La Pampa'), ('  11', 'La Rioja'), ('  12', 'Mendoza'),
    ('  13', 'Misiones'), ('  14', 'Neuquén'), ('  15', 'Salta'), ('  16', 'Río Negro'), ('  17', 'San Juan'),
    ('  18', 'San Luis'), ('  19', 'Santiago del Estero'), ('  20', 'Santa Cruz'), ('  21', 'Santa Fe'),
    ('  22', 'Tucumán'), ('  23', 'Tierra del Fuego');
INSERT INTO TA_CONDIVA (Codigo, Descripcion) VALUES
    ('   1', 'RESPONSABLE INSCRIPTO'), ('   2', 'NO INSCRIPTO'), ('   3', 'CONSUMIDOR FINAL'),
    ('   4', 'EXENTO'), ('   5', 'MONOTRIBUTO');
INSERT INTO ta_codigospostales (cp, LOCALIDAD, idProvincia) VALUES
    ('7300', 'AZUL', '   1'), ('7000', 'TANDIL', '   1'), ('7400', 'OLAVARRIA', '   1'),
    ('5000', 'CORDOBA', '   4'), ('9999', '', '   1');

-- Defaults of the details row of a new customer or supplier account.
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, valoraux, PoliticaNegocio, Descripcion) VALUES
    ('DATOS', 'CONDICIONVENTADEFAULT', '1', '', 0, 'Condicion de venta de un cliente nuevo'),
    ('DATOS', 'CONDICIONCOMPRADEFAULT', '1', '', 0, 'Condicion de compra de un proveedor nuevo');

-- Stock of the cuts in the main depot: one with stock and no reorder point, one above and one
-- below its reorder point, one never counted (NULL).
INSERT INTO STK_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Deposito, Stock, PuntoPedido, RutaImagen, SUSPENDIDO) VALUES
    ('                    20101', 'NALGA', '   1', 120, 0, NULL, 0),
    ('                    20108', 'LOMO', '   1', 80, 20, NULL, 0),
    ('                    20109', 'BIFE ANGOSTO', '   1', 5, 30, NULL, 0),
    ('                    20111', 'ASADO', '   1', NULL, 10, NULL, 0);

-- Cuts that can replace each other, and their stock in units.
INSERT INTO b_articulos_equivalencias (IdArticulo1, IdArticulo2) VALUES
    ('                    20109', '                    20110'),
    ('                    20104', '                    20109'),
    ('                    20201', '                    20202');

INSERT INTO Stk_Stock_UDKG (IDArticulo, CantidadUD, CantidadKG) VALUES
    ('                    20109', 12, 54.3),
    ('                    20110', 7.5, 31.2),
    ('                    20104', 3, 9.8);

-- Article registration: the settings the article screen reads, the sale list 1 with its header,
-- and a box of 12 units valid for every article counted in units.
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, valoraux, PoliticaNegocio, Descripcion) VALUES
    ('DATOS', 'CLASEPRECIOVENTA', '1', '', 0, 'Clase de precio de venta (columna PRECIO y la clase)'),
    ('DATOS', 'CLASEPRECIOLISTAPROV', '2', '', 0, 'Clase de precio del proveedor (solo con RETAIL)'),
    ('DATOS', 'DUVE_LISTAPR', '1', '', 0, 'Lista de precios de venta del maestro de articulos'),
    ('DATOS', 'RETAIL', 'NO', '', 0, NULL),
    ('DATOS', 'MAESTROARTICULOCONIVA', 'NO', '', 0, 'Los precios de venta del maestro incluyen IVA'),
    ('DATOS', 'CODIGOBARRAAUTOMATICO', 'NO', '', 0, 'Codigo de barras igual al numero de fila'),
    ('DATOS', 'TIPOEAN', '2CCCCCPPPPPD', '', 0, 'Formato de la etiqueta de balanza (C: codigo)');

INSERT INTO V_MA_PRECIOSCAB (IdLista, Nombre, TipoLista) VALUES
    ('   1', 'LISTA GENERAL', 'V');

INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, Nombre, descripcionarticulo, TIPOLISTA, ConIVA, DESDETRIGGER, IDMONEDA, RUBRO, IdUnidad, Costo, Utilidad, PRECIO, PRECIO1) VALUES
    ('   1', '                    20108', 'LISTA GENERAL', 'LOMO', 'V', 1, 0, '   1', '   B', '  KG', 100, 30, 100, 130);

INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS) VALUES
    ('                    20101', '  CJ', '  UN', 12, 1);

-- Packing: the ovine cuts a box of an ovine order may hold (a type of their own), and two boxes of the open bovine
-- packing order 1 (it holds quartering pieces 2 and 4 of lot 1001).
INSERT INTO V_TA_TIPOARTICULO (IDTIPO, Descripcion) VALUES
    ('  40', 'CORTES OVINOS');
INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, DescripAbrev, IDTIPO, IDRUBRO, IdFamilia, IdUnidad, CodigoArtProveedor, UsaSerie, UsaLote, Exento, Suspendido, FechaAlta) VALUES
    ('                      COD', 'CUARTO DELANTERO OVINO', 'CUARTO DELANTERO OVINO', '  40', '   O', NULL, '  KG', 'CUARTO DEL. OVINO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                      COC', 'CUARTO CENTRAL OVINO', 'CUARTO CENTRAL OVINO', '  40', '   O', NULL, '  KG', 'CUARTO CEN. OVINO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                      COT', 'CUARTO TRASERO OVINO', 'CUARTO TRASERO OVINO', '  40', '   O', NULL, '  KG', 'CUARTO TRA. OVINO CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00'),
    ('                       6C', 'CARCASA OVINA EN 6 CORTES', 'CARCASA OVINA 6 CORTES', '  40', '   O', NULL, '  KG', 'CARCASA OVINA CONG.', 0, 0, 0, 0, '2024-11-04 09:00:00');

INSERT INTO V_MV_TROPA_EMPAQUE (ID, IDPREPARACION, IDTROPA, IDPLANILLA, ORDEN, SECUENCIA, IDARTICULO, KG, BULTOS, FechaElaboracion, FechaAlta, ClaveRomaneo, TC, IdComprobante, OBSERVACIONES, CONGELADO, ALVACIO) VALUES
    (1, 1, 1001, 501, 0, 1, '                    20101', 18.4, 4, '2025-03-05 00:00:00', '2025-03-05 11:20:00', '', NULL, NULL, NULL, 0, 1),
    (2, 1, 1001, 501, 0, 2, '                    20108', 9.75, 3, '2025-03-05 00:00:00', '2025-03-05 11:26:00', '', NULL, NULL, NULL, 0, 1);
-- Article screen: bovine and ovine articles are weighed by the scale.
UPDATE V_TA_Rubros SET pesable = 1;
