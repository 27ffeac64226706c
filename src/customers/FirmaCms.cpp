#include "FirmaCms.h"
#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace ModCuitAFIP {

namespace {

template <typename T, void (*Liberar)(T*)>
struct Borrador {
    void operator()(T* p) const { Liberar(p); }
};
using Bio = std::unique_ptr<BIO, Borrador<BIO, BIO_free_all>>;
using Certificado = std::unique_ptr<X509, Borrador<X509, X509_free>>;
using Clave = std::unique_ptr<EVP_PKEY, Borrador<EVP_PKEY, EVP_PKEY_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Borrador<CMS_ContentInfo, CMS_ContentInfo_free>>;

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Bio bioDe(const QByteArray& datos)
{
    return Bio(BIO_new_mem_buf(datos.constData(), int(datos.size())));
}

} // namespace

Firma FirmarCms(const QByteArray& contenido, const QString& rutaCertificado, const QString& rutaClave)
{
    Firma r;
    const QByteArray pemCert = leer(rutaCertificado);
    Bio bc = bioDe(pemCert);
    Certificado cert(PEM_read_bio_X509(bc.get(), nullptr, nullptr, nullptr));
    if (!cert) {
        r.error = QStringLiteral("El certificado (.crt) no es un certificado PEM valido");
        return r;
    }
    QByteArray pemClave = leer(rutaClave);
    Bio bk = bioDe(pemClave);
    Clave clave(PEM_read_bio_PrivateKey(bk.get(), nullptr, nullptr, nullptr));
    pemClave.fill('\0');
    if (!clave) {
        ERR_clear_error();
        r.error = QStringLiteral("La clave privada (.key) no es una clave PEM valida o tiene contraseña");
        return r;
    }
    if (X509_check_private_key(cert.get(), clave.get()) != 1) {
        ERR_clear_error();
        r.error = QStringLiteral("La clave privada (.key) no corresponde al certificado (.crt)");
        return r;
    }
    Bio datos = bioDe(contenido);
    Cms cms(CMS_sign(cert.get(), clave.get(), nullptr, datos.get(), CMS_BINARY | CMS_NOSMIMECAP));
    Bio salida(BIO_new(BIO_s_mem()));
    if (!cms || i2d_CMS_bio(salida.get(), cms.get()) != 1) {
        ERR_clear_error();
        r.error = QStringLiteral("No se pudo firmar el pedido de acceso");
        return r;
    }
    char* p = nullptr;
    const long n = BIO_get_mem_data(salida.get(), &p);
    r.cms = QByteArray(p, int(n));
    return r;
}

QString HuellaCertificado(const QString& rutaCertificado)
{
    const QByteArray datos = leer(rutaCertificado);
    return datos.isEmpty() ? QString()
                           : QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
}

} // namespace ModCuitAFIP
