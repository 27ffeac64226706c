// The taxpayer registry over loopback HTTPS: the test makes its own authority,
// the company's certificate and key and a server certificate for 127.0.0.1 with
// OpenSSL; the server checks the signed login request against that authority,
// the service and its times, and answers with replies shaped as the services'.
#include "CuentasDemo.h"
#include "ServidorHttpLocal.h"
#include "TextoQt.h"
#include "customers/FrmCliEventual.h"
#include "customers/ModCuitAFIP.h"
#include "customers/WSAA.h"
#include "customers/NodoXml.h"
#include "data/DB_Dll.h"
#include "startup/Configuracion.h"
#include "startup/ConexionesPrograma.h"
#include "startup/ConfiguracionGlobal.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

// Catches the addresses the program asks the system to open.
class ReceptorUrl : public QObject {
    Q_OBJECT
public:
    // Every URL handed to this receiver, in order of arrival; the certificate-page test reads its
    // size to show that nothing opened while the host setting was empty.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by the name "abrir" given to setUrlHandler, so the slot's
    // name and its single const QUrl& parameter must stay as they are for the lookup to find it.
    void abrir(const QUrl& u) { urls << u; }
};

namespace {

using ModCuitAFIP::NodoXml;

// The credentials that login puts in every ticket and that padron demands back; the F7 test also
// searches the log and the dialog texts for both, so they must stay strings that no other text
// would contain.
const QByteArray kToken = "TOKEN-SECRETO-123";
const QByteArray kSign = "SIGN-SECRETO-456";

// Runs the openssl tool in `carpeta`; the test fails when it does.
void openssl(const QString& carpeta, const QStringList& args)
{
    // Runs the command-line tool as a child process, so it must be on the PATH. An ASSERT failing
    // here only returns from this helper, which is why SetUp checks HasFatalFailure after all the
    // calls.
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral("openssl"), args);
    // waitForFinished gives false both on a 30-second timeout and when the tool cannot start, so a
    // missing binary fails here before the exit code is read.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// An authority and, signed by it, a certificate and key for `nombre` (with
// `san` as its alternative name when given).
void autoridad(const QString& d, const QString& ca)
{
    // Writes <ca>.key and a self-signed <ca>.crt into d; -nodes leaves the key unencrypted, so
    // emitido can pass it as -CAkey without a passphrase.
    openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca + ".key", "-out", ca + ".crt", "-days", "2",
                "-subj", "/CN=" + ca});
}
// Makes a key and a signing request, then has the named authority sign it; -CAcreateserial lets
// "ca" sign the company and server certificates in turn with no serial file prepared.
void emitido(const QString& d, const QString& ca, const QString& nombre, const QString& san = {})
{
    openssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", nombre + ".key", "-out", nombre + ".csr", "-subj",
                "/CN=" + nombre});
    QStringList firma = {"x509", "-req", "-in", nombre + ".csr", "-CA", ca + ".crt", "-CAkey", ca + ".key",
                         "-CAcreateserial", "-out", nombre + ".crt", "-days", "2"};
    if (!san.isEmpty()) {
        QFile ext(QDir(d).filePath(nombre + ".ext"));
        ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
        ext.write(("subjectAltName=" + san + "\n").toUtf8());
        ext.close();
        firma << "-extfile" << nombre + ".ext";
    }
    openssl(d, firma);
    // Only the owner may read or write the key: the program refuses a key that others can read
    // (the settings test loosens these bits to get "puede ser leida por otros"), so without this
    // every query would fail before sending.
    QFile::setPermissions(QDir(d).filePath(nombre + ".key"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The content of a CMS message when its signature verifies against the authority.
std::optional<QByteArray> verificarCms(const QByteArray& der, const QString& rutaCA)
{
    // The memory BIO reads straight from der's buffer and is freed once parsing ends, because the
    // parsed structure no longer needs it.
    BIO* in = BIO_new_mem_buf(der.constData(), int(der.size()));
    CMS_ContentInfo* cms = d2i_CMS_bio(in, nullptr);
    BIO_free(in);
    // Bytes that do not parse as CMS give nullopt, which login answers exactly like a bad
    // signature.
    if (!cms)
        return std::nullopt;
    X509_STORE* store = X509_STORE_new();
    // The store starts empty and gets this one file, so a signer certificate issued by otraca or
    // any other authority cannot chain and verification fails.
    X509_STORE_load_file(store, rutaCA.toLocal8Bit().constData());
    BIO* out = BIO_new(BIO_s_mem());
    // No extra certificates are passed, so the signer certificate must travel inside the message;
    // CMS_BINARY stops line-ending translation, so out receives the signed XML byte for byte.
    const int ok = CMS_verify(cms, nullptr, store, nullptr, out, CMS_BINARY);
    std::optional<QByteArray> r;
    // Only a return of 1 counts as verified; any other value leaves r empty.
    if (ok == 1) {
        char* p = nullptr;
        // p points into out's own memory, so the bytes are copied into a QByteArray before
        // BIO_free releases it.
        const long n = BIO_get_mem_data(out, &p);
        r = QByteArray(p, int(n));
    }
    BIO_free(out);
    X509_STORE_free(store);
    CMS_ContentInfo_free(cms);
    return r;
}

// A SOAP fault whose faultstring is the text as given, unescaped, so callers pass plain text; the
// tests then expect that text inside the program's TextoError, as with "No existe persona con ese
// Id".
QByteArray falla(const QByteArray& texto)
{
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault>"
           "<faultcode>soapenv:Server</faultcode><faultstring>" + texto + "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>";
}

// A getPersonaResponse envelope: generales goes inside datosGenerales, and resto (tax or
// simplified-regime blocks) follows it as a sibling inside personaReturn.
QByteArray persona(const QByteArray& generales, const QByteArray& resto = {})
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<ns2:getPersonaResponse xmlns:ns2=\"http://a5.soap.ws.server.puc.sr/\"><personaReturn>"
           "<datosGenerales>" + generales + "</datosGenerales>" + resto +
           "</personaReturn></ns2:getPersonaResponse></soap:Body></soap:Envelope>";
}

// An empty province or locality leaves its element out entirely; the replies test uses this to
// show the province field falling back to idProvincia, e.g. "3" for ACME SA.
QByteArray domicilio(const QByteArray& direccion, const QByteArray& localidad, const QByteArray& cp, const QByteArray& provincia,
                     const QByteArray& idProvincia)
{
    return "<domicilioFiscal><codPostal>" + cp + "</codPostal>" + (provincia.isEmpty() ? "" : "<descripcionProvincia>" + provincia + "</descripcionProvincia>")
           + "<direccion>" + direccion + "</direccion><idProvincia>" + idProvincia + "</idProvincia>"
           + (localidad.isEmpty() ? "" : "<localidad>" + localidad + "</localidad>") + "</domicilioFiscal>";
}

// One impuesto element per id, e.g. {"11","30"} gives two entries; the description is always "X",
// so only the ids can decide the VAT code.
QByteArray impuestos(std::initializer_list<const char*> ids)
{
    QByteArray r = "<datosRegimenGeneral>";
    for (const char* id : ids)
        r += QByteArray("<impuesto><descripcionImpuesto>X</descripcionImpuesto><idImpuesto>") + id + "</idImpuesto></impuesto>";
    return r + "</datosRegimenGeneral>";
}

// Each test gets fresh certificates, a TLS server on a loopback port serving both routes, settings
// aimed at it and an empty ticket memory, so the server's login count starts at zero.
class Padron : public CuentasDemo {
protected:
    void SetUp() override
    {
        // QTemporaryDir deletes the keys, certificates and any ticket file the program writes
        // there when the fixture is destroyed.
        ASSERT_TRUE(pki.isValid());
        const QString d = pki.path();
        autoridad(d, "ca");
        // The program signs its login request with this certificate and key; login checks that
        // signature against ca.crt.
        emitido(d, "ca", "empresa");
        emitido(d, "ca", "servidor", "IP:127.0.0.1");
        autoridad(d, "otraca");
        // A certificate signed by a second, unrelated authority but valid for the same IP, so the
        // refused-server test differs from the real server only in its issuer.
        emitido(d, "otraca", "intruso", "IP:127.0.0.1");
        // Failures inside the helpers only end the helpers, so this stops SetUp before a server
        // starts with missing files.
        if (HasFatalFailure())
            return;
        servidor = std::make_unique<ServidorHttpLocal>(ServidorHttpLocal::Tls(ruta("servidor.crt"), ruta("servidor.key")));
        ASSERT_TRUE(servidor->iniciar());
        // The handlers capture this and read personas, vencidos, silencio, vidaTicket and
        // respuestaLogin at request time, so a test may change them between queries.
        servidor->responderCon("/ws/services/LoginCms", [this](const ServidorHttpLocal::Pedido& p) { return login(p); });
        servidor->responderCon("/sr-padron/webservices/personaServiceA5",
                               [this](const ServidorHttpLocal::Pedido& p) { return padron(p); });

        // Both services point at the same local server, on the port it picked when started.
        Configurar(QStringLiteral("127.0.0.1:%1").arg(servidor->puerto()));
        // The statistics connection is opened on the fixture's demo database, with the database
        // name as user and password; TearDown closes it.
        DB_Dll& e = gDBEstadisticas();
        e.gServidor = "(local)";
        e.gDBName = conexion.base.name();
        e.gUsuario = conexion.base.name();
        e.gUserPassWord = conexion.base.name();
        e.OpenServerADODB(false, 3, QString(), false, false);
        // Stored with dashes, while padron accepts only cuitRepresentada "30000000007", so the
        // program must drop the separators before sending.
        ModGlobal::GrabaCfgCV("CuitSistemas", Variant(QStringLiteral("30-00000000-7")));
        // Clears the program's in-memory ticket so no earlier test's ticket skips a login;
        // TearDown clears it again.
        ModCuitAFIP::WSAA::OlvidarMemoria();
        gTituloClientes = "110202001";
    }
    void TearDown() override
    {
        ModCuitAFIP::WSAA::OlvidarMemoria();
        // Closes only when State() is nonzero, then clears gOpenFlag so the next SetUp opens the
        // connection afresh.
        if (gDBEstadisticas().gCnn.State() != 0)
            gDBEstadisticas().gCnn.Close();
        gDBEstadisticas().gOpenFlag = false;
        gTituloClientes.clear();
    }

    QString ruta(const QString& archivo) const { return QDir(pki.path()).filePath(archivo); }
    // Rewrites all five settings; the settings test calls it again to undo the previous case, and
    // the refused-server test to aim at another port.
    void Configurar(const QString& servidorAfip)
    {
        ModGlobal::GrabaDfg("rutaCertificadoFE", Variant(ruta("empresa.crt")));
        ModGlobal::GrabaDfg("rutaClavePrivadaFE", Variant(ruta("empresa.key")));
        ModGlobal::GrabaDfg("rutaCertificadoAutCertificanteFE", Variant(ruta("ca.crt")));
        ModGlobal::GrabaDfg("ServidorWSAA", Variant(servidorAfip));
        ModGlobal::GrabaDfg("ServidorPadronAFIP", Variant(servidorAfip));
    }
    // Counts the requests the server recorded for one path, each match adding 1.
    int Pedidos(const QByteArray& ruta) const
    {
        int n = 0;
        for (const auto& p : servidor->pedidos())
            n += p.ruta == ruta;
        return n;
    }
    int Logins() const { return Pedidos("/ws/services/LoginCms"); }

    // The authentication service: the signature verified against the test's
    // authority, the service and the request's times checked.
    ServidorHttpLocal::Respuesta login(const ServidorHttpLocal::Pedido& p)
    {
        ServidorHttpLocal::Respuesta r;
        r.tipo = "text/xml; charset=utf-8";
        // A set respuestaLogin skips every check; only the nesting test sets it.
        if (!respuestaLogin.isEmpty()) {
            r.cuerpo = respuestaLogin;
            return r;
        }
        // The signed request arrives base64-encoded as the text of element in0.
        const QByteArray cms = QByteArray::fromBase64(NodoXml::Leer(p.cuerpo).Texto("in0").toLatin1());
        const auto contenido = verificarCms(cms, ruta("ca.crt"));
        if (!contenido) {
            r.status = 500;
            r.cuerpo = falla("cms.bad: firma invalida");
            return r;
        }
        const NodoXml tra = NodoXml::Leer(*contenido);
        // Two ways to be refused below: a service other than ws_sr_padron_a5, or a request that is
        // not current, i.e. generationTime after now or expirationTime before now.
        const QDateTime desde = QDateTime::fromString(tra.Texto("generationTime"), Qt::ISODate);
        const QDateTime hasta = QDateTime::fromString(tra.Texto("expirationTime"), Qt::ISODate);
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        if (tra.Texto("service") != "ws_sr_padron_a5" || !(desde <= ahora && ahora <= hasta)) {
            r.status = 500;
            r.cuerpo = falla("xml.bad: pedido invalido");
            return r;
        }
        // The ticket lasts vidaTicket seconds from now, 12 hours by default; the renewal test sets
        // 120 so a fresh ticket is already due within five minutes.
        const QString ticket = QStringLiteral("<?xml version=\"1.0\"?><loginTicketResponse version=\"1.0\"><header>"
                                              "<expirationTime>%1</expirationTime></header><credentials><token>%2</token>"
                                              "<sign>%3</sign></credentials></loginTicketResponse>")
                                   .arg(ahora.addSecs(vidaTicket).toString(Qt::ISODate), kToken, kSign);
        // The ticket is HTML-escaped into loginCmsReturn as text, so the program must unescape it
        // and parse it a second time; ticketHondo targets that second parse.
        r.cuerpo = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                   "<loginCmsResponse><loginCmsReturn>" + ticket.toHtmlEscaped().toUtf8()
                   + "</loginCmsReturn></loginCmsResponse></soapenv:Body></soapenv:Envelope>";
        return r;
    }

    // The registry: the ticket and the requesting tax id checked, then the
    // person of the id asked.
    ServidorHttpLocal::Respuesta padron(const ServidorHttpLocal::Pedido& p)
    {
        ServidorHttpLocal::Respuesta r;
        r.tipo = "text/xml; charset=utf-8";
        const NodoXml pedido = NodoXml::Leer(p.cuerpo);
        // Checked before the credentials: with vencidos = 1 only the next request gets the expired
        // fault and the count drops to 0, so the retry after a new login succeeds.
        if (vencidos > 0) {
            --vencidos;
            r.status = 500;
            r.cuerpo = falla("El token ha expirado");
            return r;
        }
        // The token and sign must be those login issued, and the requester the digits of
        // CuitSistemas.
        if (pedido.Texto("token") != kToken || pedido.Texto("sign") != kSign || pedido.Texto("cuitRepresentada") != "30000000007") {
            r.status = 500;
            r.cuerpo = falla("Acceso denegado");
            return r;
        }
        // Set only after the credential checks, so those faults still come promptly; both a found
        // and an unknown person get a reply with this flag.
        r.silencio = silencio;
        const QString id = pedido.Texto("idPersona");
        if (!personas.contains(id)) {
            r.status = 500;
            r.cuerpo = falla("No existe persona con ese Id");
            return r;
        }
        r.cuerpo = personas.value(id);
        return r;
    }

    QTemporaryDir pki;
    std::unique_ptr<ServidorHttpLocal> servidor;
    QHash<QString, QByteArray> personas;
    QByteArray respuestaLogin; // when set, what every login gets
    int vencidos = 0;
    qint64 vidaTicket = 12 * 3600;
    bool silencio = false;
};

// Each row pairs a VAT registration string and a simplified-regime string with the code expected,
// e.g. "AC"/"N" gives "1", "NI"/"S" gives "5", and an unknown "XX" or two empty strings give "1".
TEST(CondicionIvaPadron, RegistrationAndSimplifiedRegimeGiveTheVatCode)
{
    const struct {
        const char* iva;
        const char* monotributo;
        const char* codigo;
    } casos[] = {
        {"AC", "N", "1"}, {"S", "", "1"}, {"EX", "N", "4"}, {"NI", "N", "2"}, {"N", "NI", "2"},
        {"NI", "S", "5"}, {"N", "", "5"},  {"XX", "N", "1"}, {"", "", "1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModCuitAFIP::CondicionIva(c.iva, c.monotributo), c.codigo) << c.iva << "/" << c.monotributo;
}

TEST_F(Padron, RepliesGiveNameAddressProvinceAndVatCode)
{
    // Four persons: taxes 11 and 30; tax 32 without locality or province description; a
    // simplified-regime block; and no tax data at all.
    personas = {
        {"20111111112", persona("<apellido>PEREZ</apellido><nombre>JUAN</nombre>" + domicilio("SARMIENTO 12", "AZUL", "7300", "BUENOS AIRES", "1"),
                                impuestos({"11", "30"}))},
        {"30222222223", persona("<razonSocial>ACME SA</razonSocial>" + domicilio("RUTA 5", "", "5000", "", "3"), impuestos({"32"}))},
        {"20333333334", persona("<apellido>GOMEZ</apellido>" + domicilio("X", "Y", "1", "", "9"),
                                "<datosMonotributo><categoriaMonotributo>A</categoriaMonotributo></datosMonotributo>")},
        {"20444444445", persona("<razonSocial>SIN IVA</razonSocial>" + domicilio("X", "Y", "1", "", "1"))},
    };
    // By the expected rows: surname and given name join with a space, a missing province
    // description leaves idProvincia in its place, and taxes {11,30}, {32}, the simplified regime
    // and no tax data give "1", "4", "5" and "2".
    const struct {
        const char* cuit;
        QStringList campos; // name, address, locality, postal code, province, VAT code
    } casos[] = {
        {"20-11111111-2", {"PEREZ JUAN", "SARMIENTO 12", "AZUL", "7300", "BUENOS AIRES", "1"}},
        {"30 22222222 3", {"ACME SA", "RUTA 5", "", "5000", "3", "4"}},
        {"20/33333333/4", {"GOMEZ", "X", "Y", "1", "9", "5"}},
        {"20444444445", {"SIN IVA", "X", "Y", "1", "1", "2"}},
    };
    for (const auto& c : casos) {
        const ModCuitAFIP::DatosPadron d = ModCuitAFIP::consultaPadronContribuyentesAFIP(c.cuit);
        // ASSERT ends the loop at the first failed query, so later rows are not compared against a
        // broken reply.
        ASSERT_FALSE(d.Error) << d.TextoError.toStdString();
        EXPECT_EQ((QStringList{d.Denominacion, d.Direccion, d.Localidad, d.cod_postal, d.Provincia, d.CondicionIva}), c.campos)
            << c.cuit;
    }
    // Four queries, one login: the ticket from the first query serves the other three.
    EXPECT_EQ(Logins(), 1) << "one login for every query while the ticket lasts";

    // The fault text comes through TextoError.
    const ModCuitAFIP::DatosPadron nadie = ModCuitAFIP::consultaPadronContribuyentesAFIP("20555555556");
    EXPECT_TRUE(nadie.Error);
    EXPECT_TRUE(nadie.TextoError.contains("No existe persona con ese Id"));
}

TEST_F(Padron, TheTicketIsKeptInAnOwnerOnlyFileAndRenewedWhenDueOrExpired)
{
    personas = {{"20111111112", persona("<razonSocial>UNO</razonSocial>" + domicilio("A", "B", "1", "", "1"))}};
    ASSERT_FALSE(ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112").Error);
    const QString archivo = ruta("ticket_ws_sr_padron_a5.txt");
    ASSERT_TRUE(QFile::exists(archivo));
    // Both the group and the others read bits must be clear on the ticket file.
    EXPECT_EQ(QFile(archivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // A new run reads the file: no login.
    ModCuitAFIP::WSAA::OlvidarMemoria();
    // Memory was cleared, so this query can only have taken the ticket from the file.
    ASSERT_FALSE(ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112").Error);
    EXPECT_EQ(Logins(), 1);

    // A file others may read is not used.
    ModCuitAFIP::WSAA::OlvidarMemoria();
    // Adding read for others makes the program ignore the file and log in again, so the count goes
    // to 2.
    QFile::setPermissions(archivo, QFile(archivo).permissions() | QFileDevice::ReadOther);
    ASSERT_FALSE(ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112").Error);
    EXPECT_EQ(Logins(), 2);

    // The service says the ticket expired: one new login, then the answer.
    vencidos = 1;
    // The first padron request gets the expired fault, the program logs in (3) and repeats the
    // request.
    ASSERT_FALSE(ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112").Error);
    EXPECT_EQ(Logins(), 3);

    // A ticket due within five minutes is renewed.
    vidaTicket = 120;
    ModCuitAFIP::WSAA::OlvidarMemoria();
    // With memory and file both gone, the next query logs in and gets a 120-second ticket; that
    // ticket is due within five minutes, so the following query logs in again: 3 + 2 = 5.
    QFile::remove(archivo);
    ASSERT_FALSE(ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112").Error);
    ASSERT_FALSE(ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112").Error);
    EXPECT_EQ(Logins(), 5);
}

TEST_F(Padron, NothingIsSentWithoutItsSettingsAndFailuresSayWhy)
{
    const struct {
        const char* caso;
        std::function<void()> preparar;
        const char* texto;
    } casos[] = {
        {"no host", [] { ModGlobal::GrabaDfg("ServidorWSAA", Variant(QString())); }, "no esta configurado"},
        {"no requesting tax id", [] { ModGlobal::GrabaCfgCV("CuitSistemas", Variant(QStringLiteral(" "))); }, "CuitSistemas"},
        {"no certificate", [] { ModGlobal::GrabaDfg("rutaCertificadoFE", Variant(QStringLiteral("/no/hay.crt"))); },
         "La ruta informada del certificado (.crt) es incorrecta"},
        {"a key others may read", [this] { QFile::setPermissions(ruta("empresa.key"), QFileDevice::ReadOwner | QFileDevice::ReadOther); },
         "puede ser leida por otros"},
    };
    // Each case first restores every setting and the key's permissions, then breaks one thing; the
    // requests list is checked across all cases, so any case that sent something fails that case
    // and every later one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Configurar(QStringLiteral("127.0.0.1:%1").arg(servidor->puerto()));
        ModGlobal::GrabaCfgCV("CuitSistemas", Variant(QStringLiteral("30-00000000-7")));
        // Undoes the loosened permissions left by the key case when cases are reordered or added
        // after it.
        QFile::setPermissions(ruta("empresa.key"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        c.preparar();
        const ModCuitAFIP::DatosPadron d = ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112");
        EXPECT_TRUE(d.Error);
        EXPECT_TRUE(d.TextoError.contains(c.texto)) << d.TextoError.toStdString();
        EXPECT_TRUE(servidor->pedidos().isEmpty());
    }
}

TEST_F(Padron, AServerOfAnotherAuthorityIsRefused)
{
    // Same IP, a key and certificate that otraca issued; the program trusts only ca.crt through
    // its setting, so the handshake must fail.
    ServidorHttpLocal intruso(ServidorHttpLocal::Tls(ruta("intruso.crt"), ruta("intruso.key")));
    ASSERT_TRUE(intruso.iniciar());
    Configurar(QStringLiteral("127.0.0.1:%1").arg(intruso.puerto()));
    const ModCuitAFIP::DatosPadron d = ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112");
    EXPECT_TRUE(d.Error);
    EXPECT_TRUE(intruso.pedidos().isEmpty()) << "no request after a failed handshake";
    // A TLS failure still yields a short message, at most 300 characters.
    EXPECT_LE(d.TextoError.size(), 300);
}

TEST_F(Padron, F7FillsTheFieldsAndKeepsSecretsOutOfBoxesAndTheLog)
{
    personas = {{"20111111112", persona("<razonSocial>ACME SA</razonSocial>" + domicilio("RUTA 5", "", "5000", "Córdoba", "3"),
                                        impuestos({"30"}))}};
    FrmCliEventual f;
    f.esCliente = true;
    f.show();
    QApplication::processEvents();
    // After F7 the typed contact ends in FANTASIA and the registry's name in CONTACTO.
    f.Campo("CONTACTO")->setText("EL TIPEADO");
    f.Campo("NUMERO_DOCUMENTO")->setText("20-11111111-2");
    f.CmdValidaCuit_Click();
    const auto v = [&](const char* n) { return f.Campo(n)->text(); };
    // The reply has no locality, and LOCALIDAD expects the province description upper-cased
    // without its accent; the number is kept as digits only, with DOCUMENTOTIPO "80" and PROVINCIA
    // "4" for idProvincia "3".
    EXPECT_EQ((QStringList{v("FANTASIA"), v("CONTACTO"), v("CALLE"), v("LOCALIDAD"), v("NUMERO_DOCUMENTO"), v("IVA"),
                           v("DOCUMENTOTIPO"), v("PROVINCIA"), v("CPOSTAL")}),
              (QStringList{"EL TIPEADO", "ACME SA", "RUTA 5", "CORDOBA", "20111111112", "1", "80", "4", "5000"}));
    // The detail label keeps the province exactly as the reply gave it, accent included.
    EXPECT_EQ(f.lblDetalle[1]->text(), "Córdoba");
    EXPECT_EQ(f.LblProceso->text(), "...");

    // A second F7 logs in no more; an unknown id shows its reason once and changes nothing.
    f.Campo("NUMERO_DOCUMENTO")->setText("20-55555555-6");
    // Exactly one message box containing "No existe persona" is expected for the next F7.
    dialogos.expectMessage(1, "No existe persona");
    f.CmdValidaCuit_Click();
    // Still one login: the second F7 reuses the ticket from the first.
    EXPECT_EQ(Logins(), 1);
    EXPECT_EQ(dialogos.shown().back().title, "Atencion");
    // The failed lookup leaves the fields as the first F7 set them.
    EXPECT_EQ(v("CONTACTO"), "ACME SA");
    EXPECT_TRUE(f.LblProceso->text().contains("No existe persona"));

    QFile clave(ruta("empresa.key"));
    ASSERT_TRUE(clave.open(QIODevice::ReadOnly));
    // The second line of the PEM file, the first line of key material, is searched for as a piece
    // of the private key.
    const QByteArray lineaClave = clave.readAll().split('\n').value(1);
    QFile log(QDir(conexion.base.folder()).filePath("CVERR.LOG"));
    // A missing log file counts as empty, so the checks below pass when nothing was logged.
    const QByteArray registro = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    for (const QByteArray& secreto : {kToken, kSign, lineaClave}) {
        EXPECT_FALSE(registro.contains(secreto));
        for (const auto& caja : dialogos.shown())
            EXPECT_FALSE(caja.text.toUtf8().contains(secreto));
    }
}

TEST_F(Padron, TheCertificatePageOpensWithTheDigitsOnly)
{
    ReceptorUrl receptor;
    // https URLs go to receptor instead of a browser; the handler is removed after the second
    // click so later tests open nothing.
    QDesktopServices::setUrlHandler("https", &receptor, "abrir");
    FrmCliEventual f;
    f.esCliente = true;
    f.show();
    QApplication::processEvents();
    // An apostrophe among the separators; only the digits may reach the URL.
    f.Campo("NUMERO_DOCUMENTO")->setText("20-11111111'2");
    ModGlobal::GrabaDfg("ServidorConstanciaAFIP", Variant(QString()));
    QTest::mouseClick(f.CmdConstancia, Qt::LeftButton);
    EXPECT_TRUE(receptor.urls.isEmpty()) << "no page without its host";
    EXPECT_TRUE(f.LblProceso->text().contains("ServidorConstanciaAFIP"));

    ModGlobal::GrabaDfg("ServidorConstanciaAFIP", Variant(QStringLiteral("127.0.0.1:9")));
    QTest::mouseClick(f.CmdConstancia, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(receptor.urls.size(), 1);
    // The host setting, then a fixed page path, then the digits as the whole query string.
    EXPECT_EQ(receptor.urls[0].toString(),
              "https://127.0.0.1:9/padron-puc-constancia-internet/ConsultaConstanciaAction.do?20111111112");
}

TEST_F(Padron, WhileF7WaitsOtherKeysDoNothingAndEscStopsItAndCancels)
{
    // silencio holds the registry's reply, keeping F7 waiting inside its request.
    personas = {{"20111111112", persona("<razonSocial>X</razonSocial>")}};
    silencio = true;
    // The account count before, to show that cancelling adds no account.
    const int cuentas = Valor("SELECT count(*) FROM MA_CUENTAS").toInt();
    FrmCliEventual f;
    f.esCliente = true;
    f.show();
    f.activateWindow();
    QApplication::processEvents();
    f.Campo("CONTACTO")->setText("ALGUIEN");
    f.Campo("NUMERO_DOCUMENTO")->setFocus();
    f.Campo("NUMERO_DOCUMENTO")->setText("20-11111111-2");
    // The keys come once the registry has the request (the silent server then keeps
    // F7 waiting), however long a loaded machine takes to get there; Esc must end the
    // wait well before the 15 seconds of silence would.
    QElapsedTimer reloj;
    // The keyClick for F7 below blocks until F7 ends, so this timer, firing every 20 ms in the
    // event loop that F7 runs while it waits, is what sends the keys during the wait.
    QTimer teclas;
    teclas.setInterval(20);
    QObject::connect(&teclas, &QTimer::timeout, &f, [&] {
        // Does nothing until the server has recorded the registry request, however long the login
        // takes.
        if (Pedidos("/sr-padron/webservices/personaServiceA5") == 0)
            return;
        teclas.stop();
        // F2, F3, F5 and F7 sent during the wait must not close the form or start a second
        // request; the final count of 1 checks the latter.
        for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F7})
            QTest::keyClick(QApplication::focusWidget(), k);
        EXPECT_TRUE(f.isVisible());
        // Started just before Esc, so elapsed measures from Esc to F7 returning.
        reloj.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    teclas.start();
    QTest::keyClick(f.Campo("NUMERO_DOCUMENTO"), Qt::Key_F7);
    // reloj is valid only if the timer reached the keys before F7 returned.
    ASSERT_TRUE(reloj.isValid()) << "F7 ended before its request reached the registry";
    EXPECT_LT(reloj.elapsed(), 10000);
    EXPECT_FALSE(f.isVisible());
    // Hidden without Aceptar: Esc cancelled the form rather than accepting it.
    EXPECT_FALSE(f.Aceptar);
    EXPECT_EQ(Valor("SELECT count(*) FROM MA_CUENTAS").toInt(), cuentas);
    EXPECT_EQ(Pedidos("/sr-padron/webservices/personaServiceA5"), 1);
}

TEST_F(Padron, RepliesNestedBeyondAnyRealOneAreRefusedWithoutACrash)
{
    // 300,000 open elements: under the 2 MiB a reply may have, once enough to
    // overflow the stack of a reader that recursed per level.
    const QByteArray hondo = QByteArray("<a>").repeated(300000);
    // The tags are escaped, so the envelope itself is shallow and only the second parse of the
    // ticket meets 200,000 levels.
    const QByteArray ticketHondo = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                                   "<loginCmsResponse><loginCmsReturn>" + QByteArray("&lt;a&gt;").repeated(200000)
                                   + "</loginCmsReturn></loginCmsResponse></soapenv:Body></soapenv:Envelope>";
    const struct {
        const char* caso;
        QByteArray login;   // empty: the service's real login
        QByteArray persona; // the registry's reply
    } casos[] = {
        {"the login reply", hondo, {}},
        {"the ticket inside the login reply", ticketHondo, {}},
        {"the registry's reply", {}, hondo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty login field leaves login doing its real checks; the first two cases replace its
        // reply.
        respuestaLogin = c.login;
        // Reset every time so the id exists in each case; the first two cases never reach the
        // registry.
        personas = {{"20111111112", c.persona}};
        const ModCuitAFIP::DatosPadron d = ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112");
        EXPECT_TRUE(d.Error);
        // Every case must fail with the message naming the 256-element limit and leave no name.
        EXPECT_TRUE(d.TextoError.contains("anida mas de 256 elementos")) << d.TextoError.toStdString();
        EXPECT_TRUE(d.Denominacion.isEmpty());
    }
    // A reply nested as deep as the reader takes is read.
    QByteArray anidada = persona("<razonSocial>HONDA</razonSocial>" + domicilio("A", "B", "1", "", "1"));
    // Envelope, Body, getPersonaResponse, personaReturn and datosGenerales make 5 levels; 240 x
    // elements and razonSocial bring it to 246, within 256.
    anidada.replace("<razonSocial>", QByteArray("<x>").repeated(240) + "<razonSocial>");
    anidada.replace("</razonSocial>", "</razonSocial>" + QByteArray("</x>").repeated(240));
    personas = {{"20111111112", anidada}};
    const ModCuitAFIP::DatosPadron d = ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112");
    ASSERT_FALSE(d.Error) << d.TextoError.toStdString();
    EXPECT_EQ(d.Denominacion, "HONDA");
}

TEST_F(Padron, SilenceEndsAfterFifteenSeconds)
{
    personas = {{"20111111112", persona("<razonSocial>X</razonSocial>")}};
    silencio = true;
    // No reply ever comes, so this call takes about fifteen seconds before the error, which
    // mentions 15.
    const ModCuitAFIP::DatosPadron d = ModCuitAFIP::consultaPadronContribuyentesAFIP("20111111112");
    EXPECT_TRUE(d.Error);
    EXPECT_TRUE(d.TextoError.contains("15")) << d.TextoError.toStdString();
}

} // namespace

#include "PadronAfipTest.moc"
