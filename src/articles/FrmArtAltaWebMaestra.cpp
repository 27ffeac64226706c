// The master catalogue by bar code (rubro, brand and unit resolved to existing
// codes, new ones left in their description boxes for the save to create) and the
// picture by bar code from the picture host.
#include "FrmArtAlta.h"
#include "ColoresPantallaArticulo.h"
#include "CodigosClasificacion.h"
#include "articles/web/ClienteBaseMaestra.h"
#include "articles/web/Rt_ImgThumbs.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/TextoABooleano.h"
#include "data/TratarError.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kNoExiste = QStringLiteral("Actualmente el codigo informado no existe en la base maestra");
} // namespace

QString FrmArtAlta::ObtenerDescMaestra(const QString& Codigo)
{
    bool error = false;
    QString mensaje;
    return ObtenerDescMaestra(Codigo, error, mensaje);
}

QString FrmArtAlta::ObtenerDescMaestra(const QString& Codigo, bool& pError, QString& Mensaje)
{
    QString marcada = ChkBaseMaestra->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (!ModGlobal::TextoABooleano(marcada, true)) {
        Estado(QStringLiteral("Consultando Base Maestra DESACTIVADA..."), ColoresPantallaArticulo::kConsultando);
        return QString();
    }
    Estado(QStringLiteral("Consultando Base Maestra..."), ColoresPantallaArticulo::kConsultando);
    const QString prefijo = ModGlobal::Cfg(QStringLiteral("WSArticulos")).trimmed();
    if (prefijo.isEmpty()) {
        Proceso(QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                           "Configuracion del Sistema, Solapa Articulos"));
        pError = false;
        return QString();
    }
    if (Codigo.trimmed().isEmpty()) {
        Mensaje = QStringLiteral("Debe informar el codigo.");
        ui::MsgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"), ui::vbCritical,
                   QStringLiteral("Aviso al Operador"));
        pError = true;
        return QString();
    }
    Proceso(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"));
    const RespuestaBaseMaestra r = ClienteBaseMaestra(m_http, prefijo).Consultar(Codigo);
    if (r.estado == RespuestaBaseMaestra::Recurrir)
        return ObtenerDescMaestra2025(Codigo, false, QString(), false);
    if (r.estado == RespuestaBaseMaestra::SinDescripcion) {
        ObtenerDescMaestra2025(Codigo, false, QString(), false);
        pError = true;
        Mensaje = kNoExiste;
        Estado(kNoExiste, Qt::white);
        return QString();
    }

    // Existing codes only: a description the table does not have stays in its box
    // with an empty code, and the save creates its row.
    struct Clasificacion { const char* tabla; const char* campo; QString descripcion; };
    const Clasificacion clases[] = {
        {"v_ta_rubros", "IdRubro", r.descRubro},
        {"V_TA_TipoArticulo", "idTipo", r.descMarca},
        {"v_ta_unidad", "IdUnidad", r.descUnidad},
    };
    const std::vector<Step> pasos = {[&] {
        for (const Clasificacion& c : clases) {
            QString descripcion = c.descripcion;
            gUtilidades().QuitarCaracteres(descripcion, QStringLiteral("'"), QStringLiteral("\""), QStringLiteral(","));
            const QString campo = QString::fromLatin1(c.campo);
            const QString codigo = descripcion.trimmed().isEmpty()
                ? QString()
                : CodigosClasificacion(gDB())
                      .CodigoExistente(QString::fromLatin1(c.tabla), descripcion.trimmed())
                      .value_or(QString())
                      .trimmed();
            Campo(campo)->setText(codigo);
            Descripcion(campo)->setText(descripcion);
            const int i = gAyudanteCampos().CampoPorNombre(campo, lblDesc);
            if (i >= 0)
                lblDesc[i]->setText(descripcion);
        }
    }};
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ObtenerDescMaestra")), pasos);
    Estado(QStringLiteral("Encontrado..."), ColoresPantallaArticulo::kEncontrado);
    ObtenerDescMaestra2025(Codigo, false, QString(), true);
    return r.descripcion;
}

void FrmArtAlta::DescargarImagen()
{
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    QString codigo = Campo(QStringLiteral("Codigo"))->text();
    if (codigo.trimmed().isEmpty())
        codigo = ui::InputBox(QStringLiteral("Ingrese el codigo de barras"), QStringLiteral("Codigo de Barra"));
    codigo = codigo.trimmed();
    if (codigo.isEmpty()) {
        lblMensaje->setText(QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
        return;
    }
    Campo(QStringLiteral("Codigo"))->setText(codigo);
    // Named as a pasted picture is: the article's picture until the next save.
    QString carpeta = Rt_ImgThumbs::RutaCompleta(CarpetaImagenes);
    if (carpeta.isEmpty())
        carpeta = CarpetaPrograma();
    const QString archivo = ArchivoImagenTemporal(carpeta);
    QDir().mkpath(QFileInfo(archivo).path());
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    gUtilidades().IndicarEspera(true);
    QString error;
    const ClienteBaseMaestra cliente(m_http, QString(), ConfiguracionInfoProducto::Predeterminada().urlImagenes);
    const bool ok = cliente.DescargarImagenUPC(codigo, archivo, error);
    gUtilidades().IndicarEspera(false);
    if (ok && QFile::exists(archivo)) {
        lblMensaje->setText(QStringLiteral("Imagen descargada con exito..."));
        AsignarFoto(archivo);
        Campo(QStringLiteral("RutaImagen"))->setText(archivo);
    } else {
        lblMensaje->setText(QStringLiteral("No se encontro la imagen para el Codigo ") + codigo);
    }
}
