#include "CodProvincia.h"
#include "data/DB_Dll.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QHash>

namespace ModCuitAFIP {

namespace {

// The registry's province numbers and names, and the TA_ESTADOS code of each.
struct Provincia {
    const char* numero;
    std::initializer_list<const char*> nombres;
    const char* codigo;
};

const Provincia kProvincias[] = {
    {"0", {"Ciudad Autónoma de Buenos Aires", "Ciudad Autonoma de Buenos Aires", "CIUDAD AUTONOMA BUENOS AIRES"}, "0"},
    {"1", {"Buenos Aires"}, "1"},
    {"2", {"Catamarca"}, "3"},
    {"3", {"Córdoba", "Cordoba"}, "4"},
    {"4", {"Corrientes"}, "5"},
    {"5", {"Entre Ríos", "Entre Rios"}, "2"},
    {"6", {"Jujuy"}, "9"},
    {"7", {"Mendoza"}, "12"},
    {"8", {"La Rioja"}, "11"},
    {"9", {"Salta"}, "15"},
    {"10", {"San Juan"}, "17"},
    {"11", {"San Luis"}, "18"},
    {"12", {"Santa Fe"}, "21"},
    {"13", {"Santiago del Estero"}, "19"},
    {"14", {"Tucumán", "Tucuman"}, "22"},
    {"16", {"Chaco"}, "6"},
    {"17", {"Chubut"}, "7"},
    {"18", {"Formosa"}, "8"},
    {"19", {"Misiones"}, "13"},
    {"20", {"Neuquén", "Neuquen"}, "14"},
    {"21", {"La Pampa"}, "10"},
    {"22", {"Río Negro", "Rio Negro"}, "16"},
    {"23", {"Santa Cruz"}, "20"},
    {"24", {"Tierra del Fuego"}, "23"},
};

QString traducir(const QString& prov)
{
    for (const Provincia& p : kProvincias) {
        if (prov.compare(QString::fromUtf8(p.numero), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(p.codigo);
        for (const char* nombre : p.nombres)
            if (prov.compare(QString::fromUtf8(nombre), Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(p.codigo);
    }
    return QString();
}

bool existeCodigo(DB_Dll& db, const QString& codigo)
{
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_ESTADOS WHERE LTRIM(CODIGO)=") + db.SQLValue(Variant(codigo)), rs,
                      nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    const bool hay = rs.State() != 0 && !rs.EOF_();
    db.CierraRecordset(rs);
    return hay;
}

} // namespace

QString CodProvincia(DB_Dll& db, const QString& prov)
{
    if (prov.size() > 3) {
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("select * from TA_ESTADOS where [DESCRIPCION] = ") + db.SQLValue(Variant(prov)),
                          rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
        if (rs.State() != 0 && !rs.EOF_()) {
            const QString codigo = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Codigo")).Value()).trimmed();
            db.CierraRecordset(rs);
            return codigo;
        }
        db.CierraRecordset(rs);
    }
    const QString codigo = traducir(prov);
    if (codigo.isEmpty())
        return QString();
    if (existeCodigo(db, codigo))
        return codigo;
    if (codigo.size() == 1 && existeCodigo(db, QLatin1Char('0') + codigo))
        return QLatin1Char('0') + codigo;
    return QString();
}

} // namespace ModCuitAFIP
