#include "ModGruposEmp.h"
#include "DatosClaveTabla.h"
#include "data/CarpetaPrograma.h"
#include "data/GlobalesSesion.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/TextoABooleano.h"
#include "data/TextoErrorBase.h"
#include "data/TransaccionGuardada.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "startup/ConexionesPrograma.h"
#include "startup/Credenciales.h"
#include "startup/Estadisticas.h"
#include "startup/UtilidadesCompartidas.h"

namespace ModGruposEmp {

namespace {


// The classes of tables a point of sale receives, and the flag that refuses each.
struct Clase {
    const char* bandera;
    QStringList tablas;
};

const Clase kClases[] = {
    {"OL_ExceptoArticulos", {"V_MA_ARTICULOS", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"}},
    {"OL_ExceptoPrecios", {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_Precios_Borrador"}},
    {"OL_ExceptoCuentas", {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CUENTASADIC", "MA_CLAVEPIN"}},
    {"OL_ExceptoTablas",
     {"TA_CCOSTO",          "TA_CONDIVA",        "TA_CUENTASIVA",     "TA_ESTADOS",        "TA_MONEDAS",
      "TA_PAISES",          "TA_TAREAS",         "TA_TIPODOCUMENTO",  "TA_TIPOVEHICULO",   "TA_USUARIOS",
      "V_TA_BANCOS",        "V_TA_CAJAS",        "V_TA_CATEGORIA",    "V_TA_COLORES",      "V_TA_CPRA_VTA",
      "V_TA_CPRA_VTADIAS",  "V_TA_DEPOSITO",     "V_TA_FAMILIAS",     "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
      "V_TA_MOTIVOCPRA",    "V_TA_MOTIVOVTA",    "V_TA_MOTIVOSTOCK",  "V_TA_PERCEPCION",   "V_TA_ORIGEN",
      "V_TA_RUBROS",        "V_TA_STATUS",       "V_TA_TAREAS",       "V_TA_TECNICOS",     "V_TA_UNIDAD",
      "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"}},
};

// Tables read through the prefix that bypasses the restricted views.
const QStringList kRestringidas = {"MA_CUENTAS", "V_TA_DEPOSITO", "MV_ASIENTOS", "V_TA_FAMILIAS", "V_TA_CAJAS"};
const QStringList kSinInsertar = {"ID", "IMAGE", "IMAGEN", "TRANSMISION", "RECEPCION", "OBSERVACIONES"};
const QStringList kSinActualizar = {"ID", "IMAGE", "OBSERVACIONES", "DescripcionAdicional"};

QString QuitarAdmin(QString t)
{
    if (t.startsWith(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive))
        t.remove(0, 7);
    return t;
}

bool Abierto(const ado::Recordset& rs) { return rs.State() != ado::adStateClosed; }

} // namespace

Replicacion::Replicacion(DB_Dll& principal, Ajuste ajuste)
    : m_db(principal), m_ajuste(std::move(ajuste)), m_grupo(std::make_unique<DB_Dll>())
{
}

QString Replicacion::Condicion(const QString& Tabla, const QStringList& claves, const QString& Filtro)
{
    QString w;
    if (!Filtro.isEmpty())
        w = Filtro.contains(QStringLiteral("WHERE "), Qt::CaseInsensitive) ? Filtro : QStringLiteral(" WHERE ") + Filtro;
    const QStringList columnas = ClavesTabla(Tabla);
    for (int n = 0; n < 6 && n < claves.size(); ++n) {
        if (claves[n].isEmpty())
            continue;
        w += (w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + columnas.value(n)
             + QStringLiteral(" = ") + claves[n];
    }
    return w;
}

QString Replicacion::Literal(DB_Dll& db, const Variant& valor, long tipo)
{
    if (valor.isNull())
        return QStringLiteral("NULL");
    const QString texto = gUtilidades().ValorATexto(valor);
    if (DB_Dll::ADOBoolean(Variant(qint64(tipo))))
    {
        QString copia = texto;
        return texto.isEmpty() || !ModGlobal::TextoABooleano(copia, Variant(true)) ? QStringLiteral("0")
                                                                                    : QStringLiteral("1");
    }
    if (DB_Dll::ADONumeric(Variant(qint64(tipo))) || DB_Dll::ADOCurrency(Variant(qint64(tipo))))
        return db.SQLValue(valor, QStringLiteral("@"));
    if (DB_Dll::adodate(Variant(qint64(tipo))))
        return db.SQLFecha(valor.toDateTime(), true);
    return db.SQLValue(Variant(texto), QStringLiteral("'"));
}

QStringList Replicacion::VerificaCampos(const QString& Tabla, DB_Dll& db, const QStringList& sinCampos)
{
    QStringList campos;
    ado::Recordset lista =
        db.gCnn.OpenSchema(ado::adSchemaColumns, {Variant(db.gDBName), Variant(), Variant(Tabla), Variant()});
    for (; Abierto(lista) && !lista.EOF_(); lista.MoveNext()) {
        const QString nombre = lista.Fields(QStringLiteral("COLUMN_NAME")).Value().toString();
        if (!sinCampos.contains(nombre, Qt::CaseInsensitive))
            campos << nombre;
    }
    return campos;
}

bool Replicacion::ReplicaTabla(const QString& Tabla)
{
    const QString tabla = QuitarAdmin(Tabla);
    QString lista;
    const QString deshabilitado = m_ajuste(QStringLiteral("GRP_Deshabilitado"), nullptr);
    m_ajuste(QStringLiteral("GRP_Tablas"), &lista);
    if (deshabilitado != QLatin1String("0"))
        return false;
    bool replica = false;
    lista = lista.trimmed();
    if (!lista.isEmpty()) {
        if (!lista.startsWith(QLatin1Char('|')))
            lista.prepend(QLatin1Char('|'));
        if (!lista.endsWith(QLatin1Char('|')))
            lista.append(QLatin1Char('|'));
        replica = lista.contains(QLatin1Char('|') + tabla + QLatin1Char('|'), Qt::CaseInsensitive)
                  || tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive) || tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive);
    }
    if (tabla.compare(QStringLiteral("ma_contactos_cuentas"), Qt::CaseInsensitive) == 0
        || tabla.compare(QStringLiteral("ma_cuentas_servicios"), Qt::CaseInsensitive) == 0)
        replica = true;
    if (tabla.compare(QStringLiteral("MA_CUENTASADIC"), Qt::CaseInsensitive) == 0 || tabla.compare(QStringLiteral("MA_CUENTAS"), Qt::CaseInsensitive) == 0) {
        const QString checks = Cfg(QStringLiteral("GRP_CHECKS")).trimmed();
        if (!checks.isEmpty()) {
            if (gParametroAdicional == QLatin1String("1") ? checks.at(0) == QLatin1Char('0')
                                                           : checks.size() > 2 && checks.at(2) == QLatin1Char('0'))
                replica = false;
        }
    }
    return replica;
}

void Replicacion::ConectarEmpresaGrupo(QString Servidor, QString Base)
{
    if (Servidor.isEmpty())
        Servidor = Cfg(QStringLiteral("GRP_Server"));
    if (Base.isEmpty())
        Base = Cfg(QStringLiteral("GRP_Base"));
    DB_Dll& g = *m_grupo;
    if (g.gOpenFlag)
        g.gCnn.Close();
    g.gOpenFlag = false;
    const int dos = Servidor.indexOf(QLatin1Char(':'));
    g.gServidor = dos < 0 ? Servidor : Servidor.left(dos);
    g.gDBName = Base;
    const Credenciales::Login login = Credenciales::BaseDatos(Base);
    g.gUsuario = login.usuario;
    g.gUserPassWord = login.password;
    g.OpenServerADODB(false, 3, QString(), true, true);
}

void Replicacion::Reportar(const QString& sentencia, const QString& Tabla, const QString& descripcion, long numero)
{
    DB_Dll& g = *m_grupo;
    // A user's row carries its password: the statement is logged without its values.
    QString registrada = sentencia;
    if (Tabla.compare(QStringLiteral("TA_USUARIOS"), Qt::CaseInsensitive) == 0) {
        for (const char* corte : {" SET ", "(", " WHERE "}) {
            const int i = registrada.indexOf(QLatin1String(corte), 0, Qt::CaseInsensitive);
            if (i >= 0)
                registrada = registrada.left(i);
        }
    }
    QString proceso = NombreEjecutable() + QLatin1Char('/') + g.gServidor;
    ModGlobal::RegistrarErrorAuxErr(registrada, proceso, numero, descripcion);
    ui::MsgBox(descripcion + QStringLiteral("\r\nNo se pudo actualizar la base de datos ") + g.gDBName
                   + QStringLiteral(" Server: ") + g.gServidor,
               ui::vbOKOnly | ui::vbCritical, QStringLiteral("Atención"));
}

bool Replicacion::Replicar(const QString& Tabla, int Operacion, const QString& tipos, const QString& W)
{
    DB_Dll& g = *m_grupo;
    if (!g.gOpenFlag) {
        Reportar(QString(), Tabla, QStringLiteral("No se pudo abrir la base de datos."), 0);
        return false;
    }
    if (Operacion < 1 || Operacion > 3)
        return true;
    QString sentencia;
    const auto rechazada = [&]() {
        const std::optional<ado::Error> e = PrimerError(g);
        if (!e)
            return false;
        Reportar(sentencia, Tabla, TextoErrorBase(*e), e->NativeError());
        return true;
    };
    TransaccionGuardada transaccion(g);
    if (!transaccion.Iniciar()) {
        sentencia = QStringLiteral("BEGIN TRANSACTION");
        rechazada();
        return false;
    }
    if (Operacion == 3) {
        if (tipos.mid(2, 1) != QLatin1String("1"))
            return true;
        sentencia = QStringLiteral("DELETE FROM ") + Tabla + W;
        g.EjecutaConsultaSQL(sentencia);
        if (rechazada())
            return false;
    } else {
        const QString lectura = kRestringidas.contains(Tabla, Qt::CaseInsensitive) ? QStringLiteral("@admin_") + Tabla : Tabla;
        ado::Recordset destino;
        g.AbrirRecordset(QStringLiteral("SELECT * FROM ") + lectura + W, destino);
        if (!Abierto(destino))
            return false; // the connection object has shown why
        const bool existe = !destino.EOF_();
        if (!existe && tipos.left(1) == QLatin1String("1")) {
            // Columns both databases have, in the target's order.
            const QStringList origen = VerificaCampos(Tabla, m_db, kSinInsertar);
            QStringList columnas;
            for (const QString& c : VerificaCampos(Tabla, g, kSinInsertar))
                if (origen.contains(c, Qt::CaseInsensitive))
                    columnas << c;
            ado::Recordset fuente;
            m_db.AbrirRecordset(QStringLiteral("SELECT ") + columnas.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                                    + lectura + W,
                                fuente);
            for (; Abierto(fuente) && !fuente.EOF_(); fuente.MoveNext()) {
                QStringList valores;
                for (int i = 0; i < columnas.size(); ++i)
                    valores << Literal(g, fuente.Fields(i).Value(), fuente.Fields(i).Type());
                sentencia = QStringLiteral("INSERT INTO ") + Tabla + QLatin1Char('(') + columnas.join(QLatin1Char(','))
                            + QStringLiteral(")  VALUES (") + valores.join(QLatin1Char(',')) + QLatin1Char(')');
                g.EjecutaConsultaSQL(sentencia);
                if (rechazada())
                    return false;
            }
            m_db.CierraRecordset(fuente);
        } else if (existe && tipos.mid(1, 1) == QLatin1String("1")) {
            ado::Recordset fuente;
            m_db.AbrirRecordset(QStringLiteral("SELECT * FROM  ") + lectura + W, fuente);
            QStringList cambios;
            if (Abierto(fuente) && !fuente.EOF_()) {
                QStringList origen;
                for (int i = 0; i < fuente.Fields().Count(); ++i)
                    origen << fuente.Fields(i).Name();
                for (int i = 0; i < destino.Fields().Count(); ++i) {
                    const QString nombre = destino.Fields(i).Name();
                    if (kSinActualizar.contains(nombre, Qt::CaseInsensitive) || !origen.contains(nombre, Qt::CaseInsensitive))
                        continue;
                    const Variant nuevo = fuente.Fields(nombre).Value();
                    const Variant viejo = destino.Fields(i).Value();
                    const bool igual = nuevo.isNull() == viejo.isNull()
                                       && gUtilidades().ValorATexto(nuevo) == gUtilidades().ValorATexto(viejo);
                    if (!igual)
                        cambios << nombre + QLatin1Char('=') + Literal(g, nuevo, destino.Fields(i).Type());
                }
            }
            m_db.CierraRecordset(fuente);
            if (!cambios.isEmpty()) {
                sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + cambios.join(QStringLiteral(", ")) + W;
                g.EjecutaConsultaSQL(sentencia);
                if (rechazada())
                    return false;
            }
        }
        g.CierraRecordset(destino);
    }
    if (transaccion.Abierta() && !transaccion.Confirmar()) {
        Reportar(sentencia, Tabla, QStringLiteral("No se confirmo la transaccion."), 0);
        return false;
    }
    return true;
}

void Replicacion::ActualizaGEmpresas(QString Tabla, int Operacion, const QString& Clave1, const QString& Clave2,
                                     const QString& Clave3, const QString& Clave4, const QString& Clave5,
                                     const QString& Clave6, const QString& Filtro)
{
    Tabla = QuitarAdmin(Tabla);
    const QStringList claves = {Clave1, Clave2, Clave3, Clave4, Clave5, Clave6};
    const QString W = Condicion(Tabla, claves, Filtro);
    if (W.isEmpty()) {
        // Without a key or a filter every row of every target would change.
        ui::MsgBox(QStringLiteral("No se replica la tabla ") + Tabla + QStringLiteral(": falta la clave de la fila."),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("Atención"));
        return;
    }
    const Clase* clase = nullptr;
    for (const Clase& c : kClases)
        if (c.tablas.contains(Tabla, Qt::CaseInsensitive))
            clase = &c;
    const bool configuracion = Tabla.compare(QStringLiteral("TA_CONFIGURACION"), Qt::CaseInsensitive) == 0;

    struct PuntoVenta {
        QString codigo, descripcion, servidor, base;
    };
    std::vector<PuntoVenta> puntos;
    if (clase || configuracion) {
        ado::Recordset tpv;
        m_db.AbrirRecordset(
            QStringLiteral("SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO "), tpv);
        for (; Abierto(tpv) && !tpv.EOF_(); tpv.MoveNext()) {
            const auto texto = [&](const char* c) {
                return gUtilidades().ValorATexto(tpv.Fields(QString::fromLatin1(c)).Value());
            };
            if (clase && !configuracion && tpv.Fields(QString::fromLatin1(clase->bandera)).Value().toBool())
                continue;
            puntos.push_back({texto("Codigo"), texto("Descripcion"), texto("Server"), texto("Dbname")});
        }
        m_db.CierraRecordset(tpv);
    }
    for (const PuntoVenta& p : puntos) {
        const Credenciales::Login login = Credenciales::BaseDatos(p.base);
        if (!ModGlobal::ConexionBaseRemota(p.servidor, p.base, login.usuario, login.password, p.codigo, QString(),
                                           Variant(true))) {
            ui::MsgBox(QStringLiteral("No se pudo conectar al Punto de ventas ") + p.descripcion, ui::vbInformation,
                       QStringLiteral("Aviso al operador"));
            continue;
        }
        gDBRemota().gCnn.Close();
        gDBRemota().gOpenFlag = false;
        ConectarEmpresaGrupo(ModGlobal::ExtraerServidor(p.servidor.trimmed()), p.base);
        Replicar(Tabla, Operacion, QStringLiteral("111"), W);
    }
    if (ReplicaTabla(Tabla)) {
        ConectarEmpresaGrupo(Cfg(QStringLiteral("GRP_Server")), Cfg(QStringLiteral("GRP_Base")));
        Replicar(Tabla, Operacion, Cfg(QStringLiteral("GRP_Tipos")), W);
    }
}

void ActualizaGEmpresas(const QString& Tabla, int Operacion, const QString& Clave1, const QString& Clave2,
                        const QString& Clave3, const QString& Clave4, const QString& Clave5, const QString& Clave6,
                        const QString& Filtro)
{
    // The main connection object may be released and made again between calls:
    // each replication takes the current one, with a target connection of its own.
    Replicacion replicacion(gDB(), [](const QString& clave, QString* aux) {
        QString a;
        const QString v = ModGlobal::Cfg(clave, a);
        if (aux)
            *aux = a;
        return v;
    });
    replicacion.ActualizaGEmpresas(Tabla, Operacion, Clave1, Clave2, Clave3, Clave4, Clave5, Clave6, Filtro);
}

} // namespace ModGruposEmp
