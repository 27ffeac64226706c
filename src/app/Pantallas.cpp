#include "Pantallas.h"
#include "PantallaClientes.h"
#include "stations/empaque/frmEmpaque2024.h"
#include "articles/FrmArtAlta.h"
#include "controls/TablaPlanilla.h"
#include "controls/frmPlanillaDatos.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ui/Dialogs.h"
#include "startup/IniciarAplicacion.h"
#include <QApplication>

namespace app {

namespace {

// The packing station: its load runs the start-up with the parameter string.
int abrirEmpaque(const LineaComandos& linea)
{
    frmEmpaque2024 pantalla;
    pantalla.Form_Load(linea.parametros);
    pantalla.show();
    return QApplication::exec();
}

// The data sheet over the table named by "@ParametroAdicional".
int AbrirPlanilla(const LineaComandos& linea)
{
    ModGlobal::IniciarAplicacion(false, linea.parametros);
    const TablaPlanilla t = ElegirTablaPlanilla(gDB(), gParametroAdicional);
    if (t.tabla.isEmpty()) {
        ui::MsgBox(QStringLiteral("La tabla ") + gParametroAdicional.trimmed() + QStringLiteral(" no existe en la base de datos."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Planilla de Datos"));
        return 1;
    }
    frmPlanillaDatos planilla;
    planilla.Sql = t.Sentencia();
    planilla.PrimaryKey = t.clave;
    planilla.show();
    return QApplication::exec();
}

// The article screen as its own program: it stays open for the next article
// after each save; Esc ends it.
int AbrirArticulos(const LineaComandos& linea)
{
    ModGlobal::IniciarAplicacion(false, linea.parametros);
    FrmArtAlta articulos;
    articulos.DesdeConsulta = true;
    articulos.show();
    return QApplication::exec();
}

// One row per screen or action; the function lives beside the screen's layer
// include above. Keep the names lower-case.
constexpr Pantalla kPantallas[] = {
    {"", nullptr}, // placeholder: the table is never empty
    {"empaque", abrirEmpaque},
    {"planilla", AbrirPlanilla},
    {"clientes", AbrirClientes},
    {"proveedores", AbrirProveedores},
    {"articulos", AbrirArticulos},
};

} // namespace

LineaComandos LineaComandos::Leer(const QStringList& argumentos)
{
    LineaComandos l;
    QStringList resto;
    for (const QString& a : argumentos) {
        if (a.startsWith(QStringLiteral("--pantalla=")))
            l.pantalla = a.mid(int(sizeof("--pantalla=")) - 1).trimmed();
        else if (a.startsWith(QStringLiteral("--")) && a.contains(QLatin1Char('=')))
            l.opciones << a;
        else
            resto << a;
    }
    l.parametros = resto.join(QLatin1Char(' '));
    return l;
}

QString LineaComandos::Opcion(const QString& nombre) const
{
    const QString prefijo = QStringLiteral("--") + nombre + QLatin1Char('=');
    for (const QString& o : opciones)
        if (o.startsWith(prefijo))
            return o.mid(prefijo.size());
    return QString();
}

bool LineaComandos::Tiene(const QString& nombre) const
{
    const QString prefijo = QStringLiteral("--") + nombre + QLatin1Char('=');
    for (const QString& o : opciones)
        if (o.startsWith(prefijo))
            return true;
    return false;
}

std::span<const Pantalla> Pantallas()
{
    std::span<const Pantalla> todas(kPantallas);
    return todas.subspan(1); // without the placeholder
}

const Pantalla* BuscarPantalla(const QString& nombre)
{
    for (const Pantalla& p : Pantallas())
        if (nombre.compare(QLatin1String(p.nombre), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace app
