/*
 * Looks up one taxpayer in the tax agency's registry. consultaPadronContribuyentesAFIP checks the
 * settings and the certificate, key and authority files, gets a login ticket from WSAA and asks
 * WSSrPadronA5 with it. It maps the reply into DatosPadron, turning the VAT marks into a code
 * through CondicionIva. Each failure comes back as a DatosPadron with Error set, built by falla.
 * While a query runs, g_enCurso points at its HTTP client, so Cancelar can abort it and
 * Consultando can report it; the pointer is cleared on every return. NumeroParaPadron is a
 * separate check of what the user typed.
 */
#include "ModCuitAFIP.h"
#include "WSAA.h"
#include "WSSrPadronA5.h"
#include "data/CarpetaPrograma.h"
#include "platform/net/HttpClient.h"
#include "startup/Configuracion.h"
#include "startup/DocumentoCUIT.h"
#include <QFile>
#include <QFileInfo>

namespace ModCuitAFIP {

namespace {

// Points at the client of the query in progress and is null otherwise; only
// consultaPadronContribuyentesAFIP sets and clears it.
net::HttpClient* g_enCurso = nullptr;

// A setting with surrounding blanks removed, so a value of only spaces counts as empty.
QString ajuste(const char* clave)
{
    return ModGlobal::Cfg(QLatin1String(clave)).trimmed();
}

// The configured path, or the named file in the program folder when the setting is blank.
QString rutaOPrograma(const char* clave, const char* archivo)
{
    const QString r = ajuste(clave);
    return r.isEmpty() ? CarpetaPrograma() + QLatin1String(archivo) : r;
}

// Drops dashes, spaces and slashes, so "20-12345678-9" becomes "20123456789"; dots are kept.
QString sinSeparadores(QString t)
{
    return t.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
}

// A failed result whose text TextoFalla cuts to at most 300 characters.
DatosPadron falla(const QString& texto)
{
    DatosPadron d;
    d.Error = true;
    d.TextoError = TextoFalla(texto);
    return d;
}

} // namespace

bool NumeroParaPadron(const QString& tipeado)
{
    // Dots are removed only for counting: "12.345.678" has 8 characters and is checked as type
    // "3", while "20-12345678-9" has 13 and is checked as type "1". The typed text itself, dots
    // included, goes to ValidarCUIT.
    const QString tipo = QString(tipeado).remove(QLatin1Char('.')).size() == 8 ? QStringLiteral("3") : QStringLiteral("1");
    return ModGlobal::ValidarCUIT(tipeado, tipo);
}

QString CondicionIva(const QString& imp_iva, const QString& Monotributo)
{
    // Case-insensitive membership test, so "ac" matches "AC".
    const auto es = [](const QString& v, std::initializer_list<const char*> valores) {
        for (const char* x : valores)
            if (v.compare(QLatin1String(x), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (es(imp_iva, {"AC", "S"}))
        return QStringLiteral("1");
    // Not registered: "2" when the simplified-regime mark is also "NI" or "N", else "5"; for
    // example "N" with "S" gives "5".
    if (es(imp_iva, {"NI", "N"}))
        return es(Monotributo, {"NI", "N"}) ? QStringLiteral("2") : QStringLiteral("5");
    if (es(imp_iva, {"EX"}))
        return QStringLiteral("4");
    // Any other mark, an empty one included, gives "1".
    return QStringLiteral("1");
}

void Cancelar()
{
    // Does nothing when no query is running.
    if (g_enCurso)
        g_enCurso->abort();
}

bool Consultando()
{
    return g_enCurso != nullptr;
}

DatosPadron consultaPadronContribuyentesAFIP(const QString& cuit)
{
    // No built-in hosts: a blank setting means the service is not configured.
    const QString servidorLogin = ajuste("ServidorWSAA");
    const QString servidorPadron = ajuste("ServidorPadronAFIP");
    if (servidorLogin.isEmpty() || servidorPadron.isEmpty())
        return falla(QStringLiteral("El servicio de padron de AFIP no esta configurado (ServidorWSAA, ServidorPadronAFIP)"));

    const QString certificado = rutaOPrograma("rutaCertificadoFE", "Certificado.crt");
    const QString clave = rutaOPrograma("rutaClavePrivadaFE", "CPrivada.key");
    const QString autoridad = rutaOPrograma("rutaCertificadoAutCertificanteFE", "afip_ca_info.crt");
    if (!QFileInfo(certificado).isFile())
        return falla(QStringLiteral("La ruta informada del certificado (.crt) es incorrecta, verifiquelo y vuelva a intentarlo"));
    if (!QFileInfo(clave).isFile())
        return falla(QStringLiteral("La ruta de la clave privada (.key) informada es incorrecta, verifiquelo y vuelva a intentarlo"));
    if (!QFileInfo(autoridad).isFile())
        return falla(QStringLiteral("La ruta informada del certificado de la autoridad certificante(.crt) es incorrecta, "
                                    "verifiquelo y vuelva a intentarlo"));
    // The key is refused while group or other read bits are set, before anything is signed or
    // sent.
    if (QFile(clave).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        return falla(QStringLiteral("La clave privada (.key) puede ser leida por otros usuarios: quite esos permisos y vuelva a intentarlo"));

    // The requesting tax id is read through CfgCV, not through the same settings call as the hosts
    // and paths.
    const QString solicitante = sinSeparadores(ModGlobal::CfgCV(QStringLiteral("CuitSistemas")).trimmed());
    if (solicitante.isEmpty())
        return falla(QStringLiteral("No esta configurado el CUIT que consulta el padron (CuitSistemas)"));
    const QString consultado = sinSeparadores(cuit);

    // The client lives on this stack frame; Fin's destructor clears g_enCurso on every return, so
    // the pointer does not outlive the client.
    net::HttpClient http;
    g_enCurso = &http;
    struct Fin {
        ~Fin() { g_enCurso = nullptr; }
    } fin;
    const QString servicio = QString::fromLatin1(kServicioPadron);
    // At most two rounds, and the second runs only after the registry reported an expired ticket
    // in the first.
    for (int intento = 0; intento < 2; ++intento) {
        // Autenticar may hand back a kept ticket without a request; after Olvidar nothing is kept,
        // so the second round logs in anew.
        WSAA login(http, autoridad);
        const TicketAcceso ticket = login.Autenticar(servicio, certificado, clave, servidorLogin);
        if (!ticket.valido()) {
            DatosPadron d = falla(login.Error);
            // Cancelado is derived from the error text alone: it is set when that text contains
            // "cancelado" in any case.
            d.Cancelado = login.Error.contains(QStringLiteral("cancelado"), Qt::CaseInsensitive);
            return d;
        }
        WSSrPadronA5 padron(http, autoridad);
        padron.SetTicketAcceso(ticket);
        padron.Cuit = solicitante;
        padron.Conectar(servidorPadron);
        if (!padron.Consultar(consultado)) {
            // An expired ticket is dropped and a new login tried once.
            if (padron.Vencido && intento == 0) {
                WSAA::Olvidar(servicio, certificado, clave, servidorLogin);
                continue;
            }
            DatosPadron d = falla(padron.Error);
            d.Cancelado = padron.Error.contains(QStringLiteral("cancelado"), Qt::CaseInsensitive);
            return d;
        }
        DatosPadron d;
        d.Denominacion = padron.Denominacion;
        d.Direccion = padron.Direccion;
        d.Localidad = padron.Localidad;
        d.cod_postal = padron.cod_postal;
        d.Provincia = padron.Provincia;
        // The registry's marks become a code here; for example imp_iva "EX" gives "4".
        d.CondicionIva = CondicionIva(padron.imp_iva, padron.Monotributo);
        return d;
    }
    return falla(QStringLiteral("Padron AFIP: el ticket de acceso vencio"));
}

} // namespace ModCuitAFIP
