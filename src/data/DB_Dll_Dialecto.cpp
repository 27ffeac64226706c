// Rewriting statements on their way to the database: restricted views for users
// who are not administrators, and the Oracle dialect.
#include "CarpetaPrograma.h"
#include "DB_Dll.h"
#include "DialectoOracle.h"
#include "platform/ado/KeptErrors.h"
#include "GlobalesSesion.h"
#include "MarcadorAdmin.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QStringAlgorithms>

namespace {

// Replaces `tabla` by `vista` wherever it stands as a whole name outside quoted
// literals. A marked name ("@Admin_" + name) is not a whole name, so it is left.
QString Redirigir(const QString& texto, const QString& tabla, const QString& vista)
{
    return gUtilidades().ReemplazarTabla(texto, tabla, vista);
}

bool ContieneEnLista(const QStringList& lista, const QString& nombre)
{
    return lista.contains(nombre, Qt::CaseInsensitive);
}

} // namespace

// Whether `texto` may hold a restricted object's name or the marker, in any
// letter case: each name holds "_" followed by one of kTrasGuion's words, the
// marker is "@ADMIN_". Only ASCII is compared here; a text with other characters
// (whose case folding could match too) is taken as maybe holding them.
bool DB_Dll::PuedeNombrarRestringidos(const QString& texto)
{
    // Every statement passes here: the quick searches for the few characters that
    // matter settle most of them.
    if (!QtPrivate::isAscii(texto))
        return true;
    const char16_t* t = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    const auto mayuscula = [&](qsizetype i) {
        const char16_t c = i < n ? t[i] : char16_t(0);
        return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    };
    const auto sigue = [&](qsizetype desde, const char* palabra) {
        for (qsizetype k = 0; palabra[k]; ++k)
            if (mayuscula(desde + k) != char16_t(palabra[k]))
                return false;
        return true;
    };
    static constexpr const char* kTrasGuion[] = {"CUENTAS", "CAJAS", "DEPOSITO", "ASIENTOS", "FAMILIAS"};
    for (qsizetype i = texto.indexOf(u'_'); i >= 0; i = texto.indexOf(u'_', i + 1)) {
        const char16_t primera = mayuscula(i + 1); // most underscores settle on this letter
        for (const char* palabra : kTrasGuion)
            if (char16_t(palabra[0]) == primera && sigue(i + 1, palabra))
                return true;
    }
    for (qsizetype i = texto.indexOf(u'@'); i >= 0; i = texto.indexOf(u'@', i + 1))
        if (sigue(i + 1, "ADMIN_"))
            return true;
    return false;
}

QString DB_Dll::SS_TSinonimos(const QString& Sql)
{
    // Most statements name none of the restricted objects and carry no marker:
    // one pass over the text settles that before any rewriting. Every step below
    // leaves such a statement exactly as it is (each redirect needs its name, the
    // marker steps need the marker), so the answer is the same, only sooner. A
    // name redirected below must end in a word PuedeNombrarRestringidos knows.
    if (!PuedeNombrarRestringidos(Sql))
        return Sql;
    if (gEsAdmin)
        return MarcadorAdmin::Quitar(Sql);
    if (!gConfidencialidad && Sql.contains(QStringLiteral("MV_ASIENTOS"), Qt::CaseInsensitive))
        return MarcadorAdmin::Quitar(Sql);

    QString s = Redirigir(Sql, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"));
    // A caller that marks any name reads the accounts table itself, everywhere in
    // the statement.
    if (MarcadorAdmin::Contiene(s)) {
        s = MarcadorAdmin::Reemplazar(s, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        s = MarcadorAdmin::Reemplazar(s, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
    }
    const QString programa = NombreEjecutable();
    if (!ContieneEnLista(ProgramasSinDepositoRestringido(), programa))
        s = Redirigir(s, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"));
    s = Redirigir(s, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"));
    if (!ContieneEnLista(ProgramasSinFamiliasRestringidas(), programa))
        s = Redirigir(s, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"));
    s = Redirigir(s, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"));
    s = Redirigir(s, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"));
    s = Redirigir(s, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"));
    return MarcadorAdmin::Quitar(s);
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor)
{
    if (!gConnString.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive))
        return Valor;
    return DialectoOracle::Traducir(Valor);
}

QString DB_Dll::FiltraSentenciaOracle(QString& Sentencia)
{
    if (DialectoOracle::SeDescarta(Sentencia))
        Sentencia.clear();
    return Sentencia;
}

QString DB_Dll::EjecutaScriptOracle(QString& Sentencia, long& RecordsAffected)
{
    // Sentencia is consumed piece by piece: when a piece fails, the caller's
    // variable still begins with it, so repeating the step goes on from there.
    DialectoOracle::NormalizarScript(Sentencia);
    QString pieza;
    int siguiente = -1;
    bool transaccionPropia = false;
    // A script that stops inside the transaction it began rolls it back, so the
    // shared connection is never left holding it; the failure itself stays in
    // the error collection for the caller.
    struct Deshacer {
        ado::Connection& cn;
        bool& abierta;
        ~Deshacer()
        {
            if (!abierta)
                return;
            ado::KeptErrors guardados(cn.Errors());
            try {
                cn.RollbackTrans();
            } catch (const std::exception&) {
            }
        }
    } deshacer{gCnn, transaccionPropia};
    while (DialectoOracle::SiguientePieza(Sentencia, pieza, siguiente)) {
        if (pieza.compare(QStringLiteral("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            gCnn.BeginTrans();
            transaccionPropia = true;
        } else if (pieza.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0) {
            gCnn.CommitTrans();
            transaccionPropia = false;
        } else if (pieza.compare(QStringLiteral("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            gCnn.RollbackTrans();
            transaccionPropia = false;
        } else {
            QString traducida = ORACLE_Dicc(pieza);
            if (!FiltraSentenciaOracle(traducida).trimmed().isEmpty()) {
                long filas = 0;
                gCnn.Execute(traducida, &filas, -1);
                if (filas > 0)
                    RecordsAffected += filas;
            }
        }
        Sentencia = siguiente < 0 ? QString() : Sentencia.mid(siguiente);
        if (siguiente < 0)
            break;
    }
    transaccionPropia = false; // the script ran to its end: what it left open is the caller's
    if (gCnn.Errors().Count() == 1 && gCnn.Errors()[0].Number() == 265929)
        gCnn.Errors().Clear();
    return QString();
}
