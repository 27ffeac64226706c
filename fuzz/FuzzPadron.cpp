// The tax agency's replies: the first byte chooses the registry's reply mapped into
// a taxpayer's fields, the login reply mapped into an access ticket, or the XML
// tree alone searched for every name the clients read; the rest is the reply body.
// Any body must end in fields or an error text, never a crash, however it nests.
#include "customers/NodoXml.h"
#include "customers/WSAA.h"
#include "customers/WSSrPadronA5.h"
#include "platform/net/HttpClient.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray cuerpo(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: {
        static net::HttpClient http;
        ModCuitAFIP::WSSrPadronA5 padron(http, QString());
        if (!padron.LeerRespuesta(cuerpo, 200) && padron.Error.isEmpty())
            __builtin_trap(); // a refused reply always says why
        break;
    }
    case 1: {
        QString error;
        const ModCuitAFIP::TicketAcceso t = ModCuitAFIP::WSAA::TicketDeRespuesta(cuerpo, 200, error);
        if (!t.valido() && error.isEmpty())
            __builtin_trap();
        break;
    }
    default: {
        QString error;
        const ModCuitAFIP::NodoXml raiz = ModCuitAFIP::NodoXml::Leer(cuerpo, &error);
        std::vector<const ModCuitAFIP::NodoXml*> todos;
        for (const char* nombre : {"Fault", "personaReturn", "datosGenerales", "idImpuesto", "loginCmsReturn"}) {
            (void)raiz.Texto(QString::fromLatin1(nombre));
            raiz.Todos(QString::fromLatin1(nombre), todos);
        }
        const ModCuitAFIP::NodoXml copia = raiz; // copied and destroyed as deep as it was read
        (void)copia.Buscar(QStringLiteral("token"));
        break;
    }
    }
    return 0;
}
