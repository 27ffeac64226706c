#include "MascarasConsultas.h"
#include "platform/runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

QByteArray campoFijo(const QString& texto, int largo)
{
    QByteArray bytes = texto.toLatin1().left(largo);
    return bytes + QByteArray(largo - bytes.size(), ' ');
}

struct Mascara {
    const char* nombre;
    const char* tabla;
    const char* campos;
};
constexpr Mascara kPredeterminadas[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

} // namespace

QByteArray RegistroMascaraConsulta::aBytes() const
{
    return campoFijo(Nombre, 100) + campoFijo(Tabla, 100) + campoFijo(Campos, 500) + campoFijo(Where, 500) + "\r\n";
}

bool RegistroMascaraConsulta::desdeBytes(const QByteArray& bytes, RegistroMascaraConsulta& registro)
{
    if (bytes.size() != kLargo)
        return false;
    registro.Nombre = QString::fromLatin1(bytes.mid(0, 100));
    registro.Tabla = QString::fromLatin1(bytes.mid(100, 100));
    registro.Campos = QString::fromLatin1(bytes.mid(200, 500));
    registro.Where = QString::fromLatin1(bytes.mid(700, 500));
    return true;
}

namespace {

QString limpiar(QString texto)
{
    texto.remove(QChar(0));
    texto.remove(QChar(0xFF));
    return texto.trimmed();
}

} // namespace

QString RegistroMascaraConsulta::TablaLimpia() const
{
    return limpiar(Tabla);
}

QString RegistroMascaraConsulta::WhereLimpio() const
{
    return limpiar(Where);
}

QString RutaSinDistinguirMayusculas(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.exists())
        return ruta;
    const QDir carpeta = info.dir();
    const QStringList nombres = carpeta.entryList(QDir::Files | QDir::Hidden);
    for (const QString& nombre : nombres)
        if (nombre.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return carpeta.filePath(nombre);
    return ruta;
}

bool LeerMascarasConsultas(const QString& ruta, const std::function<bool(const RegistroMascaraConsulta&)>& usar)
{
    QFile archivo(RutaSinDistinguirMayusculas(ruta));
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    RegistroMascaraConsulta registro;
    for (;;) {
        const QByteArray bytes = archivo.read(RegistroMascaraConsulta::kLargo);
        if (!RegistroMascaraConsulta::desdeBytes(bytes, registro))
            return true;
        if (usar(registro))
            return true;
    }
}

AjustesConsulta& gAjustesConsulta()
{
    static AjustesConsulta ajustes;
    return ajustes;
}

namespace ModGlobal {

void AgregarMascaraConsulta(const QString& ruta, const RegistroMascaraConsulta& registro)
{
    const QString real = RutaSinDistinguirMayusculas(ruta);
    QLockFile cerrojo(real + QStringLiteral(".lock"));
    cerrojo.setStaleLockTime(30000);
    cerrojo.tryLock(10000); // a stale or unwritable lock never keeps a mask from being added
    QFile archivo(real);
    const auto fallo = [&] {
        return RuntimeError(75, QStringLiteral("No se puede escribir el archivo ") + ruta + QStringLiteral(": ")
                                    + archivo.errorString(),
                            QStringLiteral("CrearMascarasConsultas"));
    };
    if (!archivo.open(QIODevice::ReadWrite))
        throw fallo();
    const qint64 posicion = (archivo.size() / RegistroMascaraConsulta::kLargo) * RegistroMascaraConsulta::kLargo;
    const QByteArray bytes = registro.aBytes();
    if (!archivo.seek(posicion) || archivo.write(bytes) != bytes.size() || !archivo.flush())
        throw fallo();
}

void CrearMascarasConsultas()
{
    const QString ruta = gAjustesConsulta().gRutaMascaraConsultas;
    for (const Mascara& m : kPredeterminadas) {
        RegistroMascaraConsulta registro;
        registro.Nombre = QString::fromLatin1(m.nombre).trimmed();
        registro.Tabla = QString::fromLatin1(m.tabla);
        registro.Campos = QString::fromLatin1(m.campos).trimmed();
        AgregarMascaraConsulta(ruta, registro);
    }
}

} // namespace ModGlobal
