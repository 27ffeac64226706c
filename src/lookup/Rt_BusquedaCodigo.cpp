/*
 * Opens the code search list for a text field. MostrarBusquedaCodigo skips tags that never get a
 * list, then places the search widget near the field and sizes it. It starts the search with the
 * field's text and puts the widget's CodigoAnt into the field.
 */
#include "Rt_BusquedaCodigo.h"
#include "BusquedaCodigo.h"
#include <QLineEdit>
#include <QStringList>

namespace Rt_BusquedaCodigo {

namespace {

constexpr int kTwipsPorPixel = 15;
// At 15 twips a pixel: 3900 twips are 260 px and 2295 are 153 px; kArriba rounds 20 twips up to 2
// px.
constexpr int kAncho = 3900 / kTwipsPorPixel;
constexpr int kAnchoFecha = 2295 / kTwipsPorPixel;
// 20 twips above the field.
constexpr int kArriba = (20 + kTwipsPorPixel - 1) / kTwipsPorPixel;

// Space, digits, letters, the numeric keypad and F1 to F11, Delete and Backspace.
bool abreLista(int k)
{
    return k == 32 || (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 96 && k <= 122) || k == 46 || k == 8;
}

} // namespace

bool TagSinLista(const QString& tag)
{
    static const QStringList recortados = {QStringLiteral("TA_CODIGOSPOSTALES"), QStringLiteral("ZONA")};
    static const QStringList otros = {
        QStringLiteral("V_MA_PRECIOSCAB"), QStringLiteral("CLASEPR"),         QStringLiteral("VT_MAPINFO_CALLES"),
        QStringLiteral("MAPINFO_LOCALIDADES"), QStringLiteral("MAPINFO_LOCALIDADESCP"), QStringLiteral("AP_COMPROBANTES"),
        QStringLiteral("NROPRCOSTO"),      QStringLiteral("REC"),             QStringLiteral("OT_E"),
        QStringLiteral("MA_CUENTASSUC"),
    };
    // Only the first two tags are compared trimmed: "ZONA " gets no list, but "REC " still can.
    return recortados.contains(tag.trimmed(), Qt::CaseInsensitive) || otros.contains(tag, Qt::CaseInsensitive);
}

void MostrarBusquedaCodigo(BusquedaCodigo& Busqueda, QLineEdit& Texto, int KeyCode, const QString& Modo)
{
    // The field's Tag is written back at the end as it is read here. The Vt_TA_Cpte rename only
    // changes the local copy used for the lookup.
    const QString guardado = Texto.property("Tag").toString();
    if (TagSinLista(guardado))
        return;
    QString tag = guardado;
    if (tag.compare(QStringLiteral("Vt_TA_Cpte"), Qt::CaseInsensitive) == 0)
        tag = QStringLiteral("V_TA_Cpte");

    if (abreLista(KeyCode) && !Busqueda.isVisible() && Busqueda.BusquedaDisponible(tag)) {
        QPoint lugar;
        QWidget* contenedor = Busqueda.parentWidget();
        // Mode "0" maps the field into the top-level window, 2 px higher, then into the container
        // if that is not the window. Mode "1" uses the field's own position. Any other mode leaves
        // (0, 0).
        if (Modo == QLatin1String("0") && contenedor)
            lugar = Texto.mapTo(contenedor->window(), QPoint(0, 0)) - QPoint(0, kArriba);
        else if (Modo == QLatin1String("1"))
            lugar = Texto.pos() - QPoint(0, kArriba);
        if (Modo == QLatin1String("0") && contenedor && contenedor != contenedor->window())
            lugar = contenedor->mapFrom(contenedor->window(), lugar);
        Busqueda.move(lugar);
        // A field wider than 260 px sets the width. Otherwise FECHA gets 153 px and every other
        // tag 260; the height is ten field heights.
        const int ancho = Texto.width() > kAncho ? Texto.width()
                                                 : (tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0
                                                        ? kAnchoFecha
                                                        : kAncho);
        Busqueda.resize(ancho, Texto.height() * 10);
        Busqueda.show();
        Busqueda.raise();
        Busqueda.setFocus();
        if (Busqueda.Tabla.isEmpty())
            Busqueda.Tabla = tag.contains(QStringLiteral("FIS_"), Qt::CaseInsensitive) ? tag.mid(4) : tag;
        Busqueda.Buscar = Texto.text();
        Busqueda.Busqueda();
        Texto.setText(Busqueda.CodigoAnt());
        Busqueda.show();
    }
    Texto.setProperty("Tag", guardado);
}

} // namespace Rt_BusquedaCodigo
