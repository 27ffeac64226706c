// Loading a run into the screen: the input pieces are replayed through the same
// steps the operator uses to bring a piece in, then the recorded output pieces
// fill the grid.
#include "frmCuartDesp.h"
#include "controls/CeldasGrilla.h"
#include "controls/ColorVB.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "stations/comun/MarcasStock.h"
#include "platform/runtime/Format.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include <QGroupBox>
#include <QHash>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <array>
#include <cstring>
#include <unordered_map>

namespace {

struct ColumnaGrilla {
    const char* titulo;
    int twips;
    const char* campo; // column of the output row shown in it
};

const ColumnaGrilla kColumnas[] = {
    {"Sec", 500, "secuencia"},          {"Articulo", 3000, "IdArticulo"},
    {"Kg", 1000, "kg"},                 {"IDTROPA", 600, "idtropa"},
    {"idPlanilla", 600, "IdPLanilla"},  {"TC", 600, "TC"},
    {"IdComprobante", 2000, "IdComprobante"}, {"FechaElaboracion", 1200, "FechaElaboracion"},
    {"fechaalta", 1200, "fechaalta"},   {"id", 1200, "ID"},
    {"Observaciones", 3200, "observaciones"},
};
constexpr int kNumColumnas = 11;
constexpr int kColumnaIdComprobante = 6;
constexpr int kColumnaFechaElaboracion = 7;
constexpr int kFilasMaximas = 32767; // the row counter is a 16-bit number

// Dates print the same when their date and time of day are the same. Two local
// times of the same instant are: compared so without working out their dates.
bool mismaFecha(const Variant& a, const Variant& b)
{
    if (a.type() != Variant::Date || b.type() != Variant::Date)
        return false;
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    if (x.timeSpec() == Qt::LocalTime && y.timeSpec() == Qt::LocalTime && x == y)
        return true;
    return x.date() == y.date() && x.time() == y.time();
}

// Values that print the same text: equal whole numbers or dates.
bool mismoTexto(const Variant& a, const Variant& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Variant::Long: return a.toLong() == b.toLong();
    case Variant::Date: return mismaFecha(a, b);
    default: return false;
    }
}

// A column's texts during one reload. A value that repeats the previous row's
// (the run's lot, sheet and production date do on every row) keeps its text,
// and a weight printed before is not printed again: a scale gives a few
// thousand different weights at most, and printing one costs more than the rest
// of its row. The text is lent until the column's next value.
class TextosColumna {
public:
    QStringView de(const Variant& v)
    {
        if (v.type() == Variant::Double || v.type() == Variant::Currency) {
            quint64 clave = 0;
            if (v.type() == Variant::Double) {
                const double d = v.toDouble();
                std::memcpy(&clave, &d, sizeof clave);
            } else {
                clave = quint64(v.toMoney().scaled());
            }
            QHash<quint64, QString>& vistos = v.type() == Variant::Double ? m_reales : m_importes;
            auto hit = vistos.constFind(clave);
            if (hit == vistos.cend() && vistos.size() < kPesosGuardados)
                hit = vistos.insert(clave, OperatorText(v));
            if (hit != vistos.cend())
                return *hit;
            m_valor = Variant();
            m_texto = OperatorText(v);
            return m_texto;
        }
        if (v.type() != Variant::Long && v.type() != Variant::Date) {
            m_valor = Variant();
            m_texto = OperatorText(v); // text is the value itself
            return m_texto;
        }
        if (!mismoTexto(v, m_valor)) {
            m_texto = OperatorText(v);
            m_valor = v;
        }
        return m_texto;
    }

private:
    static constexpr qsizetype kPesosGuardados = 8192;
    Variant m_valor;
    QString m_texto;
    QHash<quint64, QString> m_reales;   // by the number's bits
    QHash<quint64, QString> m_importes; // by the scaled amount
};

// An article's grid cell, "code - description", made once per code as stored.
struct CeldaArticulo {
    QString guardado; // the code as stored (right-aligned)
    QString codigo;   // trimmed; empty for a row without article
    QString celda;    // null until the description was read
};

// The article cells of one reload, found by the stored code: a run names a few
// dozen articles over thousands of rows.
class CeldasArticulo {
public:
    CeldaArticulo& de(const QString& guardado)
    {
        const auto [hit, nueva] = m_porCodigo.try_emplace(guardado);
        if (nueva)
            hit->second = CeldaArticulo{guardado, guardado.trimmed(), QString()};
        return hit->second; // stays in place as the map grows
    }

private:
    std::unordered_map<QString, CeldaArticulo> m_porCodigo;
};

} // namespace

QString frmCuartDesp::ColumnasGrilla()
{
    // The shown columns are all a reload reads.
    QString lista;
    for (const ColumnaGrilla& c : kColumnas)
        lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(c.campo);
    return lista;
}

void frmCuartDesp::inicializaGrid()
{
    // The rows kept from before go first, so only the row that stays is cleared.
    MSFlexGrid5->setCols(11);
    MSFlexGrid5->setRows(2);
    MSFlexGrid5->Clear();
    // The design widths, widened where the heading or a date and time would
    // not be readable at the screen's font.
    const int fechaHora = MSFlexGrid5->AnchoTexto(QStringLiteral("00/00/0000 00:00:00"));
    for (int c = 0; c < 11; ++c) {
        const QString titulo = QString::fromLatin1(kColumnas[c].titulo);
        MSFlexGrid5->setTextMatrix(0, c, titulo);
        int pixeles = std::max(kColumnas[c].twips / GrillaFlex::kTwipsPorPixel, MSFlexGrid5->AnchoTexto(titulo) + 16);
        if (c == 7 || c == 8)
            pixeles = std::max(pixeles, fechaHora + 12);
        MSFlexGrid5->setColWidth(c, pixeles * GrillaFlex::kTwipsPorPixel);
    }
}

void frmCuartDesp::CargarTropasPreparadas()
{
    // The load is a wait: the pieces are replayed through the screen's own
    // fields while window events run between them, so the operator's input to
    // the screen is refused until the run is on show ("Salir" closes it after).
    kit::Espera espera;
    InicializaListV();
    if (Edita)
        return;
    ado::Recordset rs;
    // Only the run's own pieces: a packing order of the same number holds others.
    marcas().AbrirTomadas(MarcasStock::Tabla::Stock, campo(QStringLiteral("IdPreparacion"))->text().trimmed(), rs);
    QLineEdit* pieza = txtfields[0];
    // The pieces come back into the run that already holds them.
    struct Reproduccion {
        bool& bandera;
        explicit Reproduccion(bool& b) : bandera(b) { bandera = true; }
        ~Reproduccion() { bandera = false; }
    } reproduccion(m_reproduciendo);
    while (!rs.EOF_()) {
        const Variant tropa = rs.Fields(QStringLiteral("idtropa")).Value();
        const Variant planilla = rs.Fields(QStringLiteral("IdPLanilla")).Value();
        const Variant secuencia = rs.Fields(QStringLiteral("secuencia")).Value();
        const Variant lado = rs.Fields(QStringLiteral("lado")).Value();
        // A stock row with an empty value cannot name its slaughter-list row: it
        // replays as a piece without key (reported once) and the load goes on.
        const bool completa = !tropa.isNull() && !planilla.isNull() && !secuencia.isNull() && !lado.isNull();
        pieza->setText(completa ? obtieneClaveRomaneo(tropa.toDouble(), planilla.toDouble(), secuencia.toDouble(),
                                                      lado.toString())
                                : QString());
        CmdCargar_Click();
        CmdOtro_Click();
        kit::Espera::Bombear();
        rs.MoveNext();
    }
}

void frmCuartDesp::cargaTropa()
{
    // The grid fills while the statements let window events run: a wait, as
    // the input pieces' load.
    kit::Espera espera;
    int filas = 0;
    ado::Recordset rs;
    CeldasArticulo articulos; // one description lookup per article, not per row
    CeldaArticulo* articulo = nullptr; // the row's, in `articulos`
    bool hayFilas = false;

    // A run holds thousands of pieces: the values are read in place, by their
    // place in the select list (the grid's columns, in order), and a value that
    // repeats the previous row's is not printed again.
    std::array<TextosColumna, kNumColumnas> textos;
    auto valor = [&](int columna) -> const Variant& { return rs.ValueAt(columna); };
    auto texto = [&](int columna) { return textos[size_t(columna)].de(valor(columna)); };
    std::array<QStringView, kNumColumnas> celdas; // a row's texts on their way to the grid
    QLineEdit* fechaCampo = nullptr;
    Variant fechaEscrita; // the production date this load last wrote to the date field

    auto fila = [&]() -> std::vector<Step> {
        return {
            [&] {
                const Variant& fecha = valor(kColumnaFechaElaboracion);
                // A row without production date leaves the date field as it is.
                if (fecha.isNull() || (fechaCampo && mismaFecha(fecha, fechaEscrita)))
                    return;
                if (!fechaCampo)
                    fechaCampo = campo(QStringLiteral("FECHA"));
                fechaCampo->setText(Format(fecha, QStringLiteral("dd/mm/yyyy")));
                fechaEscrita = fecha;
            },
            [&] {
                articulo = &articulos.de(OperatorText(valor(1)));
            },
            [&] {
                if (articulo->codigo.isEmpty())
                    return; // a row without article takes no grid row
                if (filas >= kFilasMaximas)
                    throw RuntimeError(ErrorEstandar::Desbordamiento, objectName());
                const int n = ++filas;
                celdas[0] = texto(0);
                MSFlexGrid5->setRow(n);
                MSFlexGrid5->setCol(1);
                MSFlexGrid5->setCellAlignment(1);
                if (articulo->celda.isNull())
                    articulo->celda = articulo->codigo + QStringLiteral(" - ")
                                      + gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo->codigo,
                                                         QStringLiteral("Descripcion"), QStringLiteral("idArticulo"))
                                            .toString();
                celdas[1] = articulo->celda;
                for (int c = 2; c < kNumColumnas; ++c)
                    celdas[size_t(c)] = texto(c);
                const bool tomada = !QStringView(celdas[kColumnaIdComprobante]).trimmed().isEmpty();
                // The row's texts go into the grid in one pass.
                MSFlexGrid5->celdas().setTextosFila(n - 1, celdas.data(), kNumColumnas);
                // A piece the packing station took shows red; the last cell ends
                // white, as it always has.
                if (tomada) {
                    for (int c = 0; c < MSFlexGrid5->Cols(); ++c) {
                        MSFlexGrid5->setCol(c);
                        MSFlexGrid5->setCellBackColor(kRojo);
                    }
                }
                MSFlexGrid5->setCellBackColor(kBlanco);
                MSFlexGrid5->setRows(MSFlexGrid5->Rows() + 1);
            },
            [&] { rs.MoveNext(); },
        };
    };

    runSteps(ErrorMode::Dialog, &frmCuartDesp::dialogoError, {
        [&] { PesadaRegistrada = false; },
        [&] { inicializaGrid(); },
        [&] { cargarArticulos(); },
        [&] { MSFlexGrid5->setRows(2); },
        [&] {
            qint64 numero = 0;
            if (!numeroPreparacion(&numero))
                throw RuntimeError(ErrorEstandar::TiposNoCoinciden, objectName())
                    .ConDetalle(QStringLiteral("la orden de produccion '") + campo(QStringLiteral("IdPreparacion"))->text()
                                + QStringLiteral("' no es un numero"));
            static const QString columnas = ColumnasGrilla();
            preparacion().AbrirPiezas(numero, rs, columnas);
        },
        [&] { hayFilas = !rs.EOF_(); },
        [&] {
            // The grid is redrawn once, when the rows are in.
            GrillaFlex::Llenado llenado(*MSFlexGrid5);
            const std::vector<Step> pasos = fila();
            const ErrorHandler dialogo = &frmCuartDesp::dialogoError;
            while (hayFilas && !rs.EOF_())
                if (!runSteps(ErrorMode::Dialog, dialogo, pasos).completed)
                    throw LeaveProcedure{};
        },
        [&] { LblCantidad->setText(QStringLiteral("0")); },
        [&] {
            if (Edita)
                return;
            ListVTropas->setEnabled(true);
            FrmFaena->setEnabled(true);
            FrmBalanza->setEnabled(true);
            AsignarDatos();
        },
        [&] {
            if (LstProductos->count() == 0)
                cargarArticulos();
        },
    });
}
