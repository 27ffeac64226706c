#include "ModExportarExcel.h"
#include "GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "platform/ado/ReadCut.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/ui/Dialogs.h"
#include "platform/suite/widgets/Espera.h"
#include "startup/Dll_Display.h"
#include "startup/widgets/DibujarPorcentaje.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <xlsxwriter.h>
#include <vector>

namespace ModExportarExcel {

namespace {


// One workbook in the shared layout, written row by row.
class Libro {
public:
    explicit Libro(const QString& destino) : m_destino(destino), m_temporal(destino + QStringLiteral(".tmp"))
    {
        QFile::remove(m_temporal);
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE;
        m_ruta = QFile::encodeName(m_temporal);
        m_libro = workbook_new_opt(m_ruta.constData(), &opciones);
        if (m_libro)
            m_hoja = workbook_add_worksheet(m_libro, nullptr);
        if (m_libro)
            workbook_add_worksheet(m_libro, nullptr); // two sheets, as the suite's exports always had
    }
    ~Libro()
    {
        if (m_libro) {
            workbook_close(m_libro);
            QFile::remove(m_temporal);
        }
    }
    bool valido() const { return m_hoja != nullptr; }

    lxw_format* formato(const QString& numero, int relleno = 0, bool negrita = false)
    {
        const QString clave = numero + QLatin1Char('|') + QString::number(relleno) + QLatin1Char('|') + QString::number(negrita);
        if (lxw_format* f = m_formatos.value(clave))
            return f;
        lxw_format* f = workbook_add_format(m_libro);
        format_set_font_size(f, 11);
        if (!numero.isEmpty())
            format_set_num_format(f, numero.toUtf8().constData());
        if (relleno)
            format_set_bg_color(f, lxw_color_t(relleno));
        if (negrita)
            format_set_bold(f);
        m_formatos.insert(clave, f);
        return f;
    }

    // Title and subtitle rows, the header row and the widths (twips / 90).
    void Encabezado(const QString& titulo, const QString& subtitulo, const QStringList& titulos, const std::vector<long>& anchos)
    {
        lxw_format* rojo = workbook_add_format(m_libro);
        format_set_bold(rojo);
        format_set_font_color(rojo, 0xFF0000);
        format_set_font_size(rojo, 16); // title and subtitle stand out of the 11-point sheet
        const int n = int(titulos.size());
        for (int i = 0; i < int(anchos.size()); ++i)
            worksheet_set_column(m_hoja, lxw_col_t(i), lxw_col_t(i), double(anchos[size_t(i)]) / 90.0, nullptr);
        if (!titulo.isEmpty()) {
            texto(m_fila, 1, titulo, rojo);
            texto(m_fila, std::max(n - 1, 0), ModGlobal::FechaServidor().toString(QStringLiteral("dd/MM")), rojo);
            ++m_fila;
        }
        if (!subtitulo.isEmpty()) {
            texto(m_fila, 0, subtitulo, rojo);
            ++m_fila;
        }
        lxw_format* cabecera = workbook_add_format(m_libro);
        format_set_bold(cabecera);
        format_set_font_color(cabecera, 0xFFFFFF);
        format_set_bg_color(cabecera, 0x0000FF);
        format_set_border(cabecera, LXW_BORDER_THIN);
        format_set_font_size(cabecera, 11);
        for (int i = 0; i < n; ++i)
            texto(m_fila, i, titulos[i], cabecera);
        m_filaEncabezado = m_fila;
        ++m_fila;
    }

    void texto(long fila, int col, const QString& t, lxw_format* f = nullptr)
    {
        worksheet_write_string(m_hoja, lxw_row_t(fila), lxw_col_t(col), t.toUtf8().constData(), f);
    }
    void numero(long fila, int col, double v, lxw_format* f) { worksheet_write_number(m_hoja, lxw_row_t(fila), lxw_col_t(col), v, f); }
    void vacio(long fila, int col, lxw_format* f) { worksheet_write_blank(m_hoja, lxw_row_t(fila), lxw_col_t(col), f); }
    void fecha(long fila, int col, const QDateTime& d, lxw_format* f)
    {
        lxw_datetime v{d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                       d.time().second() + d.time().msec() / 1000.0};
        worksheet_write_datetime(m_hoja, lxw_row_t(fila), lxw_col_t(col), &v, f);
    }
    void formula(long fila, int col, const QString& texto, lxw_format* f)
    {
        worksheet_write_formula(m_hoja, lxw_row_t(fila), lxw_col_t(col), texto.toUtf8().constData(), f);
    }

    long fila() const { return m_fila; }           // 0-based next row
    void avanzar() { ++m_fila; }
    long filaEncabezado() const { return m_filaEncabezado; }

    // Closes the workbook and puts it in place of the target; false when writing failed.
    bool Cerrar()
    {
        const lxw_error e = workbook_close(m_libro);
        m_libro = nullptr;
        if (e != LXW_NO_ERROR) {
            QFile::remove(m_temporal);
            return false;
        }
        QFile::remove(m_destino);
        if (!QFile::rename(m_temporal, m_destino)) {
            QFile::remove(m_temporal);
            return false;
        }
        return true;
    }

private:
    QString m_destino, m_temporal;
    QByteArray m_ruta;
    lxw_workbook* m_libro = nullptr;
    lxw_worksheet* m_hoja = nullptr;
    QMap<QString, lxw_format*> m_formatos;
    long m_fila = 0;
    long m_filaEncabezado = 0;
};

QString destinoDe(const QString& ElNombre)
{
    if (!ElNombre.trimmed().isEmpty())
        return ElNombre;
    return QDir::temp().filePath(QStringLiteral("Exportacion_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmsszzz"))
                                 + QStringLiteral(".xlsx"));
}

// Whether the desktop names a program for workbooks. Where its database can be
// asked (xdg-mime), an empty answer means the opener would start and open
// nothing; elsewhere the opener's own answer decides.
bool hayProgramaParaLibros()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString consulta = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (consulta.isEmpty())
        return true;
    QProcess p;
    p.start(consulta, {QStringLiteral("query"), QStringLiteral("default"),
                       QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
        return true;
    }
    return !p.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

// Opens the workbook with the desktop's program. Where nothing opens it, the
// operator learns where it was written (as a sheet printed without a printer
// does) and may open its folder.
void abrir(const QString& archivo)
{
    if (hayProgramaParaLibros() && gEntorno().EjecutarDocumento(0, QStringLiteral("open"), archivo, QString(), QString(), 3) > 32)
        return;
    const int respuesta =
        ui::MsgBox(QStringLiteral("No hay un programa instalado para abrir planillas. La planilla se guardó en %1\n\n"
                                  "¿Desea abrir la carpeta?")
                       .arg(QDir::toNativeSeparators(archivo)),
                   ui::vbYesNo | ui::vbInformation, QStringLiteral("Exportar a Excel"));
    if (respuesta == ui::vbYes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(archivo).absolutePath()));
}

void avisarExcedido()
{
    ui::MsgBox(QStringLiteral("La exportación supera la última fila de una hoja de cálculo (") + QString::number(kUltimaFilaHoja)
                   + QStringLiteral(" filas) y se detuvo. No se escribió el archivo."),
               ui::vbExclamation, QStringLiteral("Exportar a Excel"));
}

bool esNumero(long t)
{
    switch (t) {
    case 2: case 3: case 4: case 5: case 6: case 11: case 14: case 16: case 17: case 18: case 19: case 20: case 21:
    case 131: case 139:
        return true;
    default:
        return false;
    }
}

bool esFecha(long t) { return t == 135 || t == 133 || t == 7 || t == 134; }

// A number as the grid shows it: "1.234,50" (regional), "12.50" (from the
// statement), "-3"; texts with leading zeros ("00123") stay texts.
std::optional<double> numeroDeTexto(const QString& t)
{
    static const QRegularExpression regional(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    static const QRegularExpression punto(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (t.isEmpty())
        return std::nullopt;
    const QString sinSigno = t.startsWith(u'-') ? t.mid(1) : t;
    if (sinSigno.size() > 1 && sinSigno.startsWith(u'0') && sinSigno[1].isDigit())
        return std::nullopt;
    if (regional.match(t).hasMatch() && (t.contains(u',') || t.count(u'.') != 1 || t.section(u'.', 1).size() == 3))
        return QString(t).remove(u'.').replace(u',', u'.').toDouble();
    if (punto.match(t).hasMatch())
        return t.toDouble();
    return std::nullopt;
}

std::optional<QDateTime> fechaDeTexto(const QString& t)
{
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace

QString LetraColumna(int indice)
{
    const QStringList letras = QStringLiteral("A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,AA,AB,AC,AD,AE,AF,AG,AH,AI,AJ,"
                                              "AK,AL,AM,AN,AO,AP,AQ,AR,AS,AT,AU,AV,AW,AX,AY,AZ")
                                   .split(QLatin1Char(','));
    return indice >= 0 && indice < letras.size() ? letras[indice] : QString();
}

QString ColumnaHoja(int indice)
{
    QString r;
    for (int n = indice + 1; n > 0; n = (n - 1) / 26)
        r.prepend(QChar(u'A' + (n - 1) % 26));
    return r;
}

Resultado ExportarSentencia(DB_Dll& db, const QString& Sentencia, bool Preview, const QString& ElTitulo, const QString& ElTitulo1,
                            const QString& ElNombre, const QString& CamposTotaliza,
                            const std::function<bool(long, long)>& avance, const std::function<void(bool)>& escrito)
{
    ado::Recordset rs;
    // The engine reads the whole result before the first row is written: the
    // operator's cancel is asked while it reads, and stops it there.
    bool cancelado = false;
    {
        ado::ReadCut corte([&avance] { return avance && avance(0, 0); });
        db.AbrirRecordset(Sentencia, rs);
        cancelado = corte.cut();
    }
    if (rs.State() == 0 || db.gCnn.Errors().Count() > 0)
        return Resultado::Fallo; // the connection object showed why
    if (rs.EOF_() && !cancelado) { // a read stopped before its first row still ends as a cancelled export
        db.CierraRecordset(rs);
        return Resultado::SinFilas;
    }
    // Columns named ID are left out of the sheet: captions, data and totals.
    const ado::Fields campos = rs.Fields();
    std::vector<int> columnas;
    QStringList titulos;
    std::vector<long> anchos, tipos;
    for (int i = 0; i < campos.Count(); ++i) {
        const ado::Field f = campos.Item(i);
        if (f.Name().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        columnas.push_back(i);
        titulos << f.Name();
        anchos.push_back(std::max<long>(f.DefinedSize(), 500));
        tipos.push_back(f.Type());
    }
    const QString destino = destinoDe(ElNombre);
    Libro libro(destino);
    if (!libro.valido())
        return Resultado::Fallo;
    libro.Encabezado(ElTitulo, ElTitulo1, titulos, anchos);
    const long total = rs.RecordCount();
    long posicion = 0;
    // A read the operator stopped writes none of its rows: the export stops at once.
    while (!cancelado && !rs.EOF_()) {
        if (libro.fila() >= kUltimaFilaHoja) {
            db.CierraRecordset(rs);
            avisarExcedido();
            return Resultado::Excedido;
        }
        ++posicion;
        if (avance && avance(posicion, total)) {
            cancelado = true;
            break;
        }
        const long fila = libro.fila();
        const int relleno = (fila + 1) % 2 == 1 ? 0xC0C0C0 : 0; // odd sheet rows grey
        for (size_t j = 0; j < columnas.size(); ++j) {
            const Variant v = campos.Item(columnas[j]).Value();
            const long t = tipos[j];
            const int c = int(j);
            if (esNumero(t)) {
                lxw_format* f = libro.formato(t == 131 || t == 6 ? QStringLiteral("#,##0.00") : QString(), relleno);
                if (v.isNull() || v.isEmpty())
                    libro.vacio(fila, c, f);
                else
                    libro.numero(fila, c, v.toDouble(), f);
            } else if (esFecha(t) && !v.isNull() && !v.isEmpty()) {
                const QDateTime d = v.toDateTime();
                const bool soloDia = d.time() == QTime(0, 0) || titulos[c].compare(QLatin1String("FhUltimoCosto"), Qt::CaseInsensitive) == 0;
                libro.fecha(fila, c, soloDia ? QDateTime(d.date(), QTime(0, 0)) : d,
                            libro.formato(soloDia ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm:ss"), relleno));
            } else {
                const QString texto = v.isNull() || v.isEmpty() ? QString() : v.toString().trimmed();
                lxw_format* f = libro.formato(QStringLiteral("@"), relleno);
                if (texto.isEmpty())
                    libro.vacio(fila, c, f);
                else
                    libro.texto(fila, c, texto, f);
            }
        }
        libro.avanzar();
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
    // A cancel is answered at once: the progress goes before the rows written so
    // far are saved, which takes a while on a long sheet.
    bool avisado = false;
    const auto avisar = [&] {
        if (escrito && !avisado)
            escrito(cancelado);
        avisado = true;
    };
    if (cancelado)
        avisar();
    if (!cancelado && !CamposTotaliza.isEmpty() && libro.fila() > libro.filaEncabezado() + 1) {
        // Every data row, from the first under the header to the last.
        const long primera = libro.filaEncabezado() + 2, ultima = libro.fila();
        for (const QString& nombre : CamposTotaliza.split(QLatin1Char(',')))
            for (int j = 0; j < int(titulos.size()); ++j)
                if (titulos[j].compare(nombre, Qt::CaseInsensitive) == 0) {
                    const QString l = ColumnaHoja(j);
                    libro.formula(libro.fila(), j,
                                  QStringLiteral("=SUM(") + l + QString::number(primera) + QLatin1Char(':') + l + QString::number(ultima)
                                      + QLatin1Char(')'),
                                  libro.formato(QString(), 0, true));
                }
    }
    if (!libro.Cerrar())
        return Resultado::Fallo;
    // A cancelled export ends as any other: the sheet written so far is shown, or
    // kept under its name; the caller's progress display has said it was cancelled.
    avisar();
    if (Preview || ElNombre.trimmed().isEmpty())
        abrir(destino);
    return Resultado::Escrito;
}

void ExportarExcelPorRS(const QString& Sentencia, int Preview, const QString& ElTitulo, const QString& ElTitulo1,
                        const QString& ElNombre, QLabel* PicMsg, int, const QString& CamposTotaliza)
{
    // The export is a wait: window events run between rows and the operator's
    // input to the windows on screen is refused; Esc stops it, as the sign's
    // "Cancelar" does (the sign shows after the wait began: it takes clicks).
    bool parar = false;
    kit::Espera espera({QString(), [&parar] { parar = true; }, {}});
    Dll_Display& cartel = gCartel();
    if (!PicMsg)
        cartel.CartelInicio(QStringLiteral("Exportando a Excel"), 1);
    long ultimo = -1;
    QElapsedTimer redibujo;
    const auto avance = [&](long posicion, long total) {
        if (posicion == 0) { // the rows are still being read: asked every few hundred rows
            kit::Espera::Bombear();
            if (PicMsg)
                return parar;
            // The sign's lines are drawn again a few times a second, not at every ask.
            if (!redibujo.isValid() || redibujo.hasExpired(200)) {
                redibujo.start();
                bool cancelado = false;
                cartel.CartelMostrar(cancelado, Variant(QStringLiteral("Exportando a Excel")),
                                     Variant(QStringLiteral("Espere Por Favor")), Variant(QStringLiteral("Leyendo los datos...")));
            }
            return parar || cartel.ventana().cancelado();
        }
        const long paso = std::max<long>(1, total / 100);
        if (posicion != 1 && posicion != total && posicion - ultimo < paso) {
            // Between two drawings of a long export the operator's cancel is
            // still seen every few hundred rows.
            if (posicion % ado::ReadCut::kRowsBetweenAsks != 0)
                return false;
            kit::Espera::Bombear();
            return parar || (!PicMsg && cartel.ventana().cancelado());
        }
        ultimo = posicion;
        if (PicMsg) {
            qint32 color = 255;
            QString texto = ElTitulo + QStringLiteral(" Leidos: ") + QString::number(posicion) + QStringLiteral(" DE ")
                          + QString::number(total) + QStringLiteral(" Avance: ");
            ModGlobal::DibujarPorcentaje(*PicMsg, Variant(total > 0 ? posicion * 100.0 / total : 0.0), color, texto);
            kit::Espera::Bombear();
            return parar;
        }
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, Variant(QStringLiteral("Exportando a Excel")), Variant(QStringLiteral("Espere Por Favor")),
                             Variant(QString::number(posicion) + QStringLiteral(" de ") + QString::number(total)));
        return cancelado || parar;
    };
    // The sign closes before the workbook is shown, cancelled or not.
    const auto cerrarCartel = [&](bool) {
        if (!PicMsg)
            cartel.CartelCerrar();
    };
    ExportarSentencia(gDB(), Sentencia, Preview != 0, ElTitulo, ElTitulo1, ElNombre, CamposTotaliza, avance, cerrarCartel);
    cerrarCartel(false);
}

void ExportaExcelHFlexGrid(GrillaFlex& Grilla, int Preview, const QString& ElTitulo, const QString& ElTitulo1, int ColFecha1,
                           int ColFecha2, int ColFecha3, const QString& ElNombre)
{
    std::vector<int> columnas;
    QStringList titulos;
    std::vector<long> anchos;
    for (int c = 0; c < Grilla.Cols(); ++c) {
        const int ancho = Grilla.ColWidthTwips(c);
        if (ancho > 50) {
            columnas.push_back(c);
            titulos << Grilla.TextMatrix(0, c);
            anchos.push_back(ancho);
        }
    }
    if (long(Grilla.Rows()) > kUltimaFilaHoja - 3) {
        avisarExcedido();
        return;
    }
    const QString destino = destinoDe(ElNombre);
    Libro libro(destino);
    if (!libro.valido())
        return;
    libro.Encabezado(ElTitulo, ElTitulo1, titulos, anchos);
    const auto esFechaColumna = [&](int c) { return c + 1 == ColFecha1 || c + 1 == ColFecha2 || c + 1 == ColFecha3; };
    for (int g = 1; g < Grilla.Rows(); ++g) {
        const long fila = libro.fila();
        for (int j = 0; j < int(columnas.size()); ++j) {
            const QString t = Grilla.TextMatrix(g, columnas[size_t(j)]).trimmed();
            if (t.isEmpty())
                continue;
            const std::optional<QDateTime> d = fechaDeTexto(t);
            if (d) {
                const bool soloDia = d->time() == QTime(0, 0);
                libro.fecha(fila, j, *d, libro.formato(soloDia ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm:ss")));
            } else if (const std::optional<double> n = esFechaColumna(j) ? std::nullopt : numeroDeTexto(t)) {
                libro.numero(fila, j, *n, nullptr);
            } else {
                libro.texto(fila, j, t, libro.formato(QStringLiteral("@")));
            }
        }
        libro.avanzar();
    }
    if (libro.Cerrar() && (Preview || ElNombre.trimmed().isEmpty()))
        abrir(destino);
}

} // namespace ModExportarExcel
