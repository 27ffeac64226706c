#include "MenuExes.h"
#include "CadenaParametros.h"
#include "GlobalesInicio.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/ui/Dialogs.h"
#include <QFileInfo>
#include <QProcess>

namespace ModGlobal {

QString RutaProgramaSuite(const QString& programa)
{
    QString nombre = programa;
    if (nombre.contains(QLatin1String("SHELL"), Qt::CaseInsensitive))
        nombre = nombre.mid(6);
    // Only the file name counts: whatever folder the caller wrote, the program
    // comes from the program folder.
    nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nombre = nombre.section(QLatin1Char('/'), -1).trimmed();
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        return QString();
    return CarpetaPrograma() + nombre;
}

void MenuExes(const QString& programa, QString& parametroAdicional, qint64& idProceso)
{
    QString ruta;
    QString argumentos;
    runSteps(ErrorMode::Dialog, ManejadorTratarError(QStringLiteral("MenuExes")),
             {
                 [&] {
                     if (const qsizetype blanco = parametroAdicional.indexOf(QLatin1Char(' ')); blanco >= 0)
                         parametroAdicional = parametroAdicional.mid(blanco + 1);
                 },
                 [&] {
                     argumentos = CadenaParametros::FormaLanzamiento(gDB().gServidor, gDB().gDBName, gUsuarioActual,
                                                                     parametroAdicional, gCaja);
                 },
                 [&] {
                     ruta = RutaProgramaSuite(programa);
                     const QFileInfo archivo(ruta);
                     if (ruta.isEmpty() || !archivo.isFile() || !archivo.isExecutable())
                         throw LeaveProcedure{}; // not installed at this station: nothing to start
                 },
                 [&] {
                     qint64 id = 0;
                     if (!QProcess::startDetached(ruta, {argumentos}, CarpetaPrograma(), &id) || id == 0)
                         throw RuntimeError(53, QStringLiteral("No se pudo iniciar el programa ") + ruta,
                                            QStringLiteral("MenuExes"));
                     idProceso = id;
                 },
                 [&] {
                     if (idProceso == 0)
                         ui::MsgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                                    ui::vbCritical, QStringLiteral("Atención"));
                 },
             });
}

} // namespace ModGlobal
