/*
 * Tests the system-environment singleton: machine and identity names, a writable work folder, and
 * which targets EjecutarDocumento hands on to be opened. A QObject slot registered for every
 * scheme records the URLs instead of launching anything, so the test can count and inspect what
 * would have opened.
 */
#include "platform/suite/EntornoSistema.h"
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Stands in for the system's handlers: records what would have been opened.
class Abridor : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    // Reached by QDesktopServices through its slot name, which is why the class has Q_OBJECT,
    // public slots and the .moc include at the end.
    void abrir(const QUrl& url) { abiertas << url; }
};
}

TEST(EntornoSistema, NamesAndWorkFolder)
{
    EXPECT_FALSE(gEntorno().NombreMaquina().isEmpty());
    EXPECT_FALSE(gEntorno().NombreIdentidad().isEmpty());
    const QString carpeta = gEntorno().CarpetaTrabajo();
    QFile prueba(carpeta + QStringLiteral("/prueba_escritura.tmp"));
    ASSERT_TRUE(prueba.open(QIODevice::WriteOnly)) << carpeta.toStdString();
    prueba.remove();
}

TEST(EntornoSistema, EjecutarDocumentoOpensOnlyAddressesAndExistingFiles)
{
    Abridor abridor;
    for (const char* esquema : {"https", "http", "mailto", "file", "javascript", "smb"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &abridor, "abrir");
    QTemporaryDir dir;
    const QString ayuda = dir.filePath(QStringLiteral("ayuda.chm"));
    // An empty file is enough for the path to count as existing.
    QFile(ayuda).open(QIODevice::WriteOnly);

    struct Caso { QString archivo; long resultado; };
    const Caso casos[] = {
        {"https://www.example.com/search?q=carne+vacuna", 42},
        {"mailto:planta@example.com", 42},
        {ayuda, 42},
        {"file://" + ayuda, 42},
        {dir.filePath("no_existe.pdf"), 2},
        {"", 2},
        {"javascript:alert(1)", 31},
        {"smb://servidor/recurso", 31},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(gEntorno().EjecutarDocumento(0, "", c.archivo, "", "", 1), c.resultado) << c.archivo.toStdString();

    ASSERT_EQ(abridor.abiertas.size(), 4);
    EXPECT_EQ(abridor.abiertas[0].query(), QStringLiteral("q=carne+vacuna"));
    EXPECT_EQ(abridor.abiertas[2], QUrl::fromLocalFile(ayuda));
    // Removing the handlers keeps later tests from being routed to this local object once it is
    // gone.
    for (const char* esquema : {"https", "http", "mailto", "file", "javascript", "smb"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
}

#include "EntornoSistemaTest.moc"
