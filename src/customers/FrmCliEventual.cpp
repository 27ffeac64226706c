#include "FrmCliEventual.h"
#include "CodProvincia.h"
#include "ModCuitAFIP.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "lookup/BusquedaCodigo.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/suite/widgets/FabricaControles.h"
#include "platform/ui/Dialogs.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/Configuracion.h"
#include "startup/DocumentoCUIT.h"
#include "startup/widgets/CentrarAlAbrir.h"
#include "startup/widgets/PreparacionPantalla.h"
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The entry fields in screen (and Tab) order.
struct DefinicionCampo {
    int indice;
    const char* campo;
    const char* titulo;
    int largo;
    const char* tag;
    const char* ayuda;
};

const DefinicionCampo kCampos[] = {
    {4, "NUMERO_DOCUMENTO", "CUIT / DNI", 13, "", "Número de Documento"},
    {0, "CONTACTO", "Nombre", 150, "", ""},
    {7, "FANTASIA", "Fantasia", 150, "", ""},
    {1, "CALLE", "Domicilio", 150, "", "Calle"},
    {2, "LOCALIDAD", "Localidad", 150, "", "Localidad"},
    {8, "CPOSTAL", "CP", 4, "ta_codigospostales", ""},
    {6, "PROVINCIA", "Codigo Prov.", 4, "TA_ESTADOS", ""},
    {3, "IVA", "Cond. de IVA:", 4, "TA_CONDIVA", "Condición de I.V.A."},
    {5, "DOCUMENTOTIPO", "Tipo Doc.", 4, "TA_TIPODOCUMENTO", ""},
    {9, "MAIL", "E - MAIL.........:", 150, "", "EMAIL"},
    {10, "FAX", "Tel / Celular..:", 150, "", "Celular"},
};

// Detail label beside a code field: its index in lblDetalle.
int detalleDe(const QString& campo)
{
    if (campo.compare(QStringLiteral("PROVINCIA"), Qt::CaseInsensitive) == 0)
        return 1;
    if (campo.compare(QStringLiteral("IVA"), Qt::CaseInsensitive) == 0)
        return 3;
    if (campo.compare(QStringLiteral("DOCUMENTOTIPO"), Qt::CaseInsensitive) == 0)
        return 0;
    return -1;
}

constexpr int kAltoFila = 26;
constexpr int kIzquierda = 12;
constexpr int kXCampo = 130;
constexpr int kLineasProceso = 5;

} // namespace

const QStringList FrmCliEventual::kProgramasVenta = {};

FrmCliEventual::FrmCliEventual(QWidget* parent) : QDialog(parent), FormularioKit(static_cast<QWidget&>(*this))
{
    construir();
}

void FrmCliEventual::construir()
{
    setObjectName(QStringLiteral("FrmCliEventual"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Cliente | Cliente Eventual"));
    txtfields.assign(std::size(kCampos), nullptr);
    m_pendiente.assign(std::size(kCampos), false);
    int y = 12;
    QWidget* anterior = nullptr;
    for (const DefinicionCampo& d : kCampos) {
        QLabel* titulo = kit::Etiqueta(this, "lblLabels", QString::fromUtf8(d.titulo), QRect(kIzquierda, y + 3, 115, 20));
        titulo->setProperty(arreglo::kIndice, d.indice);
        lblLabels.push_back(titulo);
        const bool codigo = d.largo == 4;
        QLineEdit* t = kit::Caja(this, "txtfields", QRect(kXCampo, y, codigo ? 70 : 330, 22));
        t->setProperty(arreglo::kIndice, d.indice);
        t->setProperty(arreglo::kCampoDatos, QString::fromLatin1(d.campo));
        t->setProperty("Tag", QString::fromLatin1(d.tag));
        t->setMaxLength(d.largo);
        if (*d.ayuda)
            t->setToolTip(QString::fromUtf8(d.ayuda));
        txtfields[std::size_t(d.indice)] = t;
        // A refusal of the name or the tax id is a check of the text alone: it goes
        // as soon as the text passes, typed, pasted or set, whether or not the field
        // is validated again. A code field's goes when its validation accepts it.
        if (!codigo)
            connect(t, &QLineEdit::textChanged, this, [this, t] {
                if (t == m_campoRechazado && valorAceptado(t))
                    mostrarProceso(QStringLiteral("..."));
            });
        if (anterior)
            setTabOrder(anterior, t);
        anterior = t;
        const int detalle = detalleDe(QString::fromLatin1(d.campo));
        if (detalle >= 0) {
            QLabel* l = kit::Dato(this, "lblDetalle", QRect(kXCampo + 80, y, 250, 22));
            l->setProperty(arreglo::kIndice, detalle);
            l->setProperty("Tag", QString::fromLatin1(d.tag));
            l->setText(QStringLiteral("..."));
            lblDetalle[std::size_t(detalle)] = l;
        }
        y += kAltoFila;
    }
    y += 8;
    CmdEventual = kit::Boton(this, "CmdEventual", QStringLiteral("[F3] Cliente Eventual"), QRect(kIzquierda, y, 150, 30));
    CmdAceptar = kit::Boton(this, "CmdAceptar", QStringLiteral("[F2] Cliente Habitual"), QRect(kIzquierda + 155, y, 150, 30));
    cmdConsultar = kit::Boton(this, "cmdConsultar", QStringLiteral("[F5]  Consultar"), QRect(kIzquierda + 310, y, 100, 30));
    CmdCancelar = kit::Boton(this, "CmdCancelar", QStringLiteral("[ESC] &Cancelar"), QRect(kIzquierda + 415, y, 100, 30));
    y += 36;
    // The line shows the registry's failures, up to 300 characters (about four lines
    // of its width; one more for where the words break), whole and as written.
    LblProceso = kit::Etiqueta(this, "LblProceso", QStringLiteral("..."), QRect(kIzquierda, y, 515, 22));
    LblProceso->setAlignment(Qt::AlignCenter);
    LblProceso->setWordWrap(true);
    LblProceso->setTextFormat(Qt::PlainText);
    LblProceso->setFixedHeight(kLineasProceso * LblProceso->fontMetrics().lineSpacing() + 4);
    y += LblProceso->height() + 6;
    CmdValidaCuit = kit::Boton(this, "CmdValidaCuit", QStringLiteral("[F7] &Obtener Datos AFIP"), QRect(kIzquierda, y, 200, 28));
    CmdConstancia = kit::Boton(this, "CmdConstancia", QStringLiteral("Descargar constancia inscripcion"),
                               QRect(kIzquierda + 210, y, 305, 28));
    setTabOrder(anterior, CmdEventual);
    setTabOrder(CmdEventual, CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, CmdValidaCuit);
    setTabOrder(CmdValidaCuit, cmdConsultar);
    setTabOrder(cmdConsultar, CmdConstancia);
    setFixedSize(540, y + 40);

    BusquedaCodigo1 = new BusquedaCodigo(this);
    connect(BusquedaCodigo1, &BusquedaCodigo::Elegido, this, [this] { BusquedaCodigo1_Elegido(); });
    connect(BusquedaCodigo1, &BusquedaCodigo::TextoBuscado, this, [this](const QString& t) {
        if (m_actual >= 0)
            txtfields[std::size_t(m_actual)]->setText(t);
    });
    connect(BusquedaCodigo1, &BusquedaCodigo::Cerrado, this, [this] {
        if (m_actual >= 0)
            txtfields[std::size_t(m_actual)]->setFocus();
    });

    conectarAtendidos({
        {CmdAceptar, [this] { CmdAceptar_Click(); }},
        {CmdEventual, [this] { CmdEventual_Click(); }},
        {CmdValidaCuit, [this] { CmdValidaCuit_Click(); }},
        {cmdConsultar, [this] { Consultar(); }},
        {CmdConstancia, [this] { CmdConstancia_Click(); }},
    });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // During a wait (a save waiting for the lock) "Cancelar" closes the screen
    // once the wait is over, as the window manager's close does.
    kit::Espera::CierraSuVentana(CmdCancelar);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QLineEdit* FrmCliEventual::Campo(const QString& nombre) const
{
    return campoPorDatosSiHay(txtfields, nombre);
}

QWidget* FrmCliEventual::campoActivo() const
{
    return m_actual >= 0 ? txtfields[std::size_t(m_actual)] : nullptr;
}

void FrmCliEventual::setVisible(bool visible)
{
    if (visible)
        ModGlobal::CentrarAlAbrir(*this);
    QDialog::setVisible(visible);
}

void FrmCliEventual::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
}

void FrmCliEventual::Form_Load()
{
    ModGlobal::AsignarIconoYEstilo(this);
    QLineEdit* iva = Campo(QStringLiteral("IVA"));
    iva->setText(QStringLiteral("1"));
    CampoValida(iva);
    BusquedaCodigo1->hide();
    if (EsDesdeMaestro) {
        setWindowTitle(QStringLiteral("Cliente | Cliente Eventual"));
        CmdEventual->setText(QStringLiteral("[F3] Cliente Eventual"));
        CmdAceptar->setText(QStringLiteral("[F2] Aceptar"));
        CmdEventual->setEnabled(false);
        CmdEventual->hide();
        return;
    }
    if (esCliente) {
        setWindowTitle(QStringLiteral("Cliente | Cliente Eventual"));
        CmdEventual->setText(QStringLiteral("[F3] Cliente Eventual"));
        CmdAceptar->setText(QStringLiteral("[F2] Cliente Habitual"));
    } else {
        setWindowTitle(QStringLiteral("Carga de Datos de Proveedores"));
        CmdEventual->setText(QStringLiteral("[F3] Proveedor Eventual"));
        CmdAceptar->setText(QStringLiteral("[F2] Proveedor Habitual"));
    }
    CmdEventual->setVisible(true);
    CmdEventual->setEnabled(true);
    if (esCliente)
        SoloEventuales();
    if (kProgramasVenta.contains(NombreEjecutable(), Qt::CaseInsensitive))
        CmdAceptar->setEnabled(false);
}

void FrmCliEventual::SoloEventuales()
{
    if (ModGlobal::Cfg(QStringLiteral("AltaClientesSoloEventuales")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0) {
        CmdAceptar->setEnabled(false);
        m_campoRechazado = nullptr;
        m_aceptaRechazado = nullptr;
        LblProceso->setText(QStringLiteral("segun configuracion NO PERMITIDO ALTA DE CLIENTE HABITUAL"));
    }
}

void FrmCliEventual::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // The setting is read again when the operator comes back to the window; a
    // return during a wait (a save waiting for the lock) reads it after the wait.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && m_cargado && esCliente && !EsDesdeMaestro)
        kit::Espera::Despues(this, [this] {
            if (isActiveWindow())
                SoloEventuales();
        });
}

void FrmCliEventual::mostrarProceso(const QString& texto)
{
    m_campoRechazado = nullptr;
    m_aceptaRechazado = nullptr;
    LblProceso->setText(texto);
    LblProceso->repaint();
}

void FrmCliEventual::mostrarRechazo(QLineEdit* campo, const QString& texto, bool (*acepta)(const QString&))
{
    mostrarProceso(texto);
    m_campoRechazado = campo;
    m_aceptaRechazado = acepta;
}

bool FrmCliEventual::valorAceptado(QLineEdit* campo) const
{
    if (m_aceptaRechazado)
        return m_aceptaRechazado(campo->text());
    if (campo == Campo(QStringLiteral("CONTACTO")))
        return !campo->text().trimmed().isEmpty();
    if (campo == Campo(QStringLiteral("NUMERO_DOCUMENTO")))
        return ModGlobal::ValidarCUIT(campo->text(), Campo(QStringLiteral("DOCUMENTOTIPO"))->text().trimmed());
    return !m_fallo; // a code field: its own validation just ran
}

DatosCuenta FrmCliEventual::datosTipeados() const
{
    const auto v = [this](const char* n) { return Campo(QLatin1String(n))->text(); };
    return {v("CONTACTO"), v("FANTASIA"), v("CALLE"),         v("CPOSTAL"),          v("LOCALIDAD"), v("PROVINCIA"),
            v("IVA"),      v("DOCUMENTOTIPO"), v("NUMERO_DOCUMENTO"), v("FAX"), v("MAIL")};
}

bool FrmCliEventual::datosValidos()
{
    const auto rechazar = [this](QLineEdit* campo, const QString& texto) {
        mostrarRechazo(campo, texto);
        enfocarRechazado(campo);
        return false;
    };
    QLineEdit* contacto = Campo(QStringLiteral("CONTACTO"));
    if (contacto->text().trimmed().isEmpty())
        return rechazar(contacto, QStringLiteral("Debe ingresar el nombre"));
    for (const char* nombre : {"PROVINCIA", "IVA", "DOCUMENTOTIPO"}) {
        QLineEdit* c = Campo(QLatin1String(nombre));
        CampoValida(c);
        if (m_fallo) {
            enfocarRechazado(c);
            return false;
        }
    }
    QLineEdit* numero = Campo(QStringLiteral("NUMERO_DOCUMENTO"));
    if (!ModGlobal::ValidarCUIT(numero->text(), Campo(QStringLiteral("DOCUMENTOTIPO"))->text().trimmed()))
        return rechazar(numero, QStringLiteral("El Cuit Informado no es válido!"));
    return true;
}

void FrmCliEventual::CmdAceptar_Click()
{
    if (!CmdAceptar->isEnabled())
        return;
    if (!EsDesdeMaestro) {
        if (!datosValidos())
            return;
        // A refused or failed creation keeps the screen open for a correction.
        if (!(esCliente ? AgregarCliente(false) : AgregarProveedor(false)))
            return;
        avisarCuenta(gCodigo, m_cuentaCreada);
    }
    Aceptar = true;
    hide();
}

void FrmCliEventual::CmdEventual_Click()
{
    if (!CmdEventual->isEnabled() || !CmdEventual->isVisible())
        return;
    const QString clave = esCliente ? QStringLiteral("CUENTACONSUMIDORFINAL") : QStringLiteral("CUENTAPROVEEDORESVARIOS");
    const QString guardada = ModGlobal::Cfg(clave).trimmed();
    if (guardada.isEmpty()) {
        // Stored only once the account is committed (or found by the typed tax id).
        if (!(esCliente ? AgregarCliente(true) : AgregarProveedor(true)))
            return;
        ModGlobal::GrabaDfg(clave, Variant(gCodigo), QString(), false, QStringLiteral("DATOS"), true, false);
        avisarCuenta(gCodigo, m_cuentaCreada);
        gCodigo.clear();
    } else {
        avisarCuenta(guardada, false);
    }
    Aceptar = true;
    hide();
}

void FrmCliEventual::CmdCancelar_Click()
{
    Aceptar = false;
    done(QDialog::Rejected);
    close();
}

void FrmCliEventual::reject()
{
    // Esc while the registry is asked: the request stops first.
    ModCuitAFIP::Cancelar();
    CmdCancelar_Click();
}

bool FrmCliEventual::agregar(bool proveedor, bool automatico)
{
    CuentasClienteProveedor cuentas(gDB(), gTituloClientes, gTituloProveedores);
    const ResultadoCuenta r = proveedor ? cuentas.AgregarProveedor(datosTipeados(), automatico)
                                        : cuentas.AgregarCliente(datosTipeados(), automatico);
    if (r.rechazo)
        r.rechazo->Mostrar();
    if (r.codigo.isEmpty())
        return false;
    gCodigo = r.codigo;
    m_cuentaCreada = r.creada;
    return true;
}

void FrmCliEventual::avisarCuenta(const QString& codigo, bool creada)
{
    const QString nombre =
        gUtilidades()
            .ValorATexto(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("DESCRIPCION"),
                                          QStringLiteral("Codigo"), Variant(8), QString(), true, true))
            .trimmed();
    QString texto = (creada ? QStringLiteral("Se dio de alta ") : QStringLiteral("Se usa "))
                    + (esCliente ? QStringLiteral("el cliente ") : QStringLiteral("el proveedor ")) + codigo.trimmed();
    if (!nombre.isEmpty())
        texto += QStringLiteral(" - ") + nombre;
    ui::MsgBox(texto, ui::vbInformation, QStringLiteral("Atencion"));
}

bool FrmCliEventual::AgregarCliente(bool ConsFinal)
{
    return agregar(false, ConsFinal);
}

bool FrmCliEventual::AgregarProveedor(bool ProveedoresVarios)
{
    return agregar(true, ProveedoresVarios);
}

QString FrmCliEventual::UltimoClienteProveedor(const QString& Titulo, bool EsProveedor)
{
    return CuentasClienteProveedor(gDB(), gTituloClientes, gTituloProveedores).UltimoClienteProveedor(Titulo, EsProveedor);
}

QString FrmCliEventual::CodProvincia(const QString& prov)
{
    return ModCuitAFIP::CodProvincia(gDB(), prov);
}

bool FrmCliEventual::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && objeto == (QApplication::focusWidget() ? QApplication::focusWidget() : this)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The screen sees these keys first; the focused control still gets them.
        switch (tecla->key()) {
        case Qt::Key_F2: atender([this] { CmdAceptar_Click(); }); break;
        case Qt::Key_F3: atender([this] { CmdEventual_Click(); }); break;
        case Qt::Key_F5:
            atender([this] {
                if (BusquedaCodigo1->isVisible() && m_actual >= 0)
                    txtfields[std::size_t(m_actual)]->setText(BusquedaCodigo1->CodigoActual());
                Consultar();
            });
            return true;
        case Qt::Key_F7: atender([this] { CmdValidaCuit_Click(); }); break;
        default: break;
        }
    }
    EventosCampo eventos;
    eventos.gotFocus = [this](int i) { txtfields_GotFocus(i); };
    eventos.lostFocus = [this](int i) {
        // Into the field's own list is not leaving the field.
        QWidget* foco = QApplication::focusWidget();
        if (!(foco && BusquedaCodigo1->isAncestorOf(foco)))
            txtfields_Validate(i);
        txtfields_LostFocus(i);
    };
    eventos.keyDown = [this](int i, int codigo, int shift) { txtfields_KeyDown(i, codigo, shift); };
    eventos.keyPress = [this](int i, int& caracter) { txtfields_KeyPress(i, caracter); };
    eventos.keyUp = [this](int i, int codigo, int shift) { txtfields_KeyUp(i, codigo, shift); };
    eventos.escDeLaPantalla = true; // Esc belongs to the cancel button
    if (despacharCampo(objeto, evento, txtfields, eventos))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
