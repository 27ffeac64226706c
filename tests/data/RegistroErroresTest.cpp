// The two error handlers: the dialog they show, the answer they return and the
// line they append to "CVERR.LOG".
#include "TestDialogs.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"
#include "data/TratarError.h"
#include "platform/suite/EntornoSistema.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class Entorno {
public:
    // Records whether the variable existed and its old value before overwriting it. This lets the
    // destructor tell "unset" apart from "set to empty".
    Entorno(const char* nombre, const QByteArray& valor) : m_nombre(nombre), m_tenia(qEnvironmentVariableIsSet(nombre))
    {
        m_antes = qgetenv(nombre);
        qputenv(nombre, valor);
    }
    ~Entorno()
    {
        // A variable that did not exist before is removed again, not left set to an empty value.
        if (m_tenia)
            qputenv(m_nombre, m_antes);
        else
            qunsetenv(m_nombre);
    }

private:
    const char* m_nombre;
    bool m_tenia;
    QByteArray m_antes;
};

// Reads the whole file as Latin-1, the single-byte coding the log is written in. A file that
// cannot be opened reads as "<missing>", so an absent log fails comparisons visibly instead of
// looking empty.
QString LeerLatin1(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll());
}

// Each test gets a fresh temporary folder, and TEMP is saved and emptied for it; tests that want
// the log there set TEMP themselves. Members are destroyed in reverse order, so TEMP is restored
// before the folder is deleted.
class RegistroErroresTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    Entorno tempVar{"TEMP", QByteArray()};
    TestDialogs dlg;
    // The global handler's log path when TEMP points at the temporary folder.
    QString registroTemp() const { return temp.path() + QStringLiteral("/CVERR.LOG"); }
};

TEST_F(RegistroErroresTest, TratarErrorShowsTheErrorAndAppendsTheAnsweredLine)
{
    // TEMP is padded with blanks on both sides; the log still lands in the folder, so the handler
    // trims the variable first.
    qputenv("TEMP", (QStringLiteral("  ") + temp.path() + QStringLiteral(" ")).toLocal8Bit());
    // The description has blanks around it, and the box shows it trimmed.
    const RuntimeError error(-2147217865, QStringLiteral("  Invalid object name 'X'. "), QStringLiteral("Proveedor"));

    dlg.expectMessage(ui::vbIgnore);
    EXPECT_EQ(ModGlobal::TratarError(error, 18, QStringLiteral("CargarDatos")), ui::vbIgnore);
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.shown()[0].text, QStringLiteral("Ha ocurrido el Siguiente Error (-2147217865) Invalid object name 'X'."));
    // The title is the source, " - ", the routine, then " Aviso al operador!!! - 2 ". The style 18
    // (Abort/Retry/Ignore plus Critical) reaches the box unchanged.
    EXPECT_EQ(dlg.shown()[0].title, QStringLiteral("Proveedor - CargarDatos Aviso al operador!!! - 2 "));
    EXPECT_EQ(dlg.shown()[0].style, 18);

    const QString linea = LeerLatin1(registroTemp());
    // The line holds the date month first, the time, "Rutina: - " and the routine, "Mensaje" and
    // the box text, then "Respondió : " and the answer word, ending in CRLF.
    const QRegularExpression forma(QStringLiteral(
        R"(^(\d\d)-(\d\d)-(\d{4}) \d\d:\d\d:\d\d Rutina: - CargarDatos Mensaje Ha ocurrido el Siguiente Error \(-2147217865\) Invalid object name 'X'\. Respondió : Ignorar\r\n$)"));
    const auto m = forma.match(linea);
    ASSERT_TRUE(m.hasMatch()) << linea.toStdString();
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(m.captured(1).toInt(), hoy.month()) << "month first";
    EXPECT_EQ(m.captured(2).toInt(), hoy.day());

    // A second report appends; nothing is rewritten.
    dlg.expectMessage(ui::vbRetry);
    ModGlobal::TratarError(error, 18, QStringLiteral("CargarDatos"));
    // Two CRLF-terminated lines after two reports: the second is appended.
    EXPECT_EQ(LeerLatin1(registroTemp()).count(QStringLiteral("\r\n")), 2);
}

TEST_F(RegistroErroresTest, AnswerWordsAndTheLineWithoutRoutine)
{
    struct Caso {
        int respuesta;
        QString palabra;
    };
    // The standard message-box answers 2 to 7 map to Spanish words. OK (1) and any unknown code
    // such as 0 give an empty word.
    const Caso casos[] = {{1, QString()},
                          {2, QStringLiteral("Cancelar")},
                          {3, QStringLiteral("Abortar")},
                          {4, QStringLiteral("Reintentar")},
                          {5, QStringLiteral("Ignorar")},
                          {6, QStringLiteral("Sí")},
                          {7, QStringLiteral("No")},
                          {0, QString()}};
    for (const Caso& c : casos)
        EXPECT_EQ(RegistroErrores::PalabraRespuesta(c.respuesta), c.palabra) << c.respuesta;

    const QDateTime momento(QDate(2026, 3, 5), QTime(7, 8, 9));
    // With no routine, the line reads "Rutina:  Mensaje", with two blanks and no " - ". The moment
    // 5 March 2026 07:08:09 is written as "03-05-2026 07:08:09".
    EXPECT_EQ(RegistroErrores::LineaRegistro(momento, QString(), QStringLiteral("Ha ocurrido el Siguiente Error (5) "), 6),
              QStringLiteral("03-05-2026 07:08:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) Respondió : Sí"));

    // Yes/No buttons: the caller only knows 4 and 5, but the log names the answer.
    qputenv("TEMP", temp.path().toLocal8Bit());
    dlg.expectMessage(ui::vbYes);
    // Called without a routine: the title has no " - routine" part, and an empty description
    // leaves the text ending in "(5) ".
    EXPECT_EQ(ModGlobal::TratarError(RuntimeError(5, QString(), QStringLiteral("Src")), ui::vbYesNo), ui::vbYes);
    EXPECT_EQ(dlg.shown().back().title, QStringLiteral("Src Aviso al operador!!! - 2 "));
    EXPECT_EQ(dlg.shown().back().text, QStringLiteral("Ha ocurrido el Siguiente Error (5) "));
    EXPECT_TRUE(LeerLatin1(registroTemp()).endsWith(QStringLiteral(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) Respondió : Sí\r\n")));
    QFile bytes(registroTemp());
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    // "ó" and "í" are stored as the single bytes 0xF3 and 0xED, not as UTF-8 pairs.
    EXPECT_TRUE(bytes.readAll().contains("Respondi\xf3 : S\xed")) << "single-byte code page";
}

TEST_F(RegistroErroresTest, ErrorZeroShowsAndWritesNothing)
{
    qputenv("TEMP", temp.path().toLocal8Bit());
    // Error number 0 returns 0 and shows no box.
    EXPECT_EQ(ModGlobal::TratarError(RuntimeError(0, QStringLiteral("nada"))), 0);
    EXPECT_TRUE(dlg.shown().empty());
    EXPECT_EQ(LeerLatin1(registroTemp()), QString()) << "the global handler leaves an empty log behind";

    DB_Dll db;
    db.gLogErr = temp.path() + QStringLiteral("/objeto.log");
    // The object's handler also returns 0 for error 0, and unlike the global one it creates no
    // file.
    EXPECT_EQ(db.TratamientoErrores(RuntimeError(0, QStringLiteral("nada"))), 0);
    EXPECT_FALSE(QFile::exists(db.gLogErr)) << "the object's handler touches nothing";
}

TEST_F(RegistroErroresTest, WithoutTempTheLogGoesToTheWorkFolder)
{
    QTemporaryDir datos;
    Entorno xdg("XDG_DATA_HOME", datos.path().toLocal8Bit());
    // A TEMP of blanks counts as unset, so the log falls back to the work folder. The work folder
    // lies under XDG_DATA_HOME, pointed here at a temporary folder.
    qputenv("TEMP", "   ");
    const QString trabajo = gEntorno().CarpetaTrabajo();
    ASSERT_TRUE(trabajo.startsWith(datos.path())) << trabajo.toStdString();
    // CarpetaRegistroGlobal always ends with a slash, so the log name is appended straight to it.
    EXPECT_EQ(ModGlobal::CarpetaRegistroGlobal(), trabajo + QLatin1Char('/'));

    dlg.expectMessage(ui::vbAbort);
    ModGlobal::TratarError(RuntimeError(13, QStringLiteral("Type mismatch"), QStringLiteral("Src")), 18, QStringLiteral("X"));
    EXPECT_TRUE(LeerLatin1(trabajo + QStringLiteral("/CVERR.LOG")).contains(QStringLiteral("Respondió : Abortar")));
}

// The object's handler logs to CVERR.LOG in the program folder, and its title ends in "- 5 "
// rather than "- 2 ". Once setArchivoErrores has been called, it writes to exactly that file
// instead.
TEST_F(RegistroErroresTest, TheObjectsHandlerWritesToItsOwnLog)
{
    DB_Dll db;
    FijarCarpetaPrograma(temp.path());
    dlg.expectMessage(ui::vbRetry);
    EXPECT_EQ(db.TratamientoErrores(RuntimeError(3709, QStringLiteral("closed"), QStringLiteral("ADODB.Recordset")), 18,
                                    QStringLiteral("AbrirRecordset")),
              ui::vbRetry);
    EXPECT_EQ(dlg.shown()[0].title, QStringLiteral("ADODB.Recordset - AbrirRecordset Aviso al operador!!! - 5 "));
    EXPECT_TRUE(LeerLatin1(temp.path() + QStringLiteral("/CVERR.LOG")).contains(QStringLiteral("Rutina: - AbrirRecordset Mensaje")));

    db.setArchivoErrores(Variant(temp.path() + QStringLiteral("/sub.txt")));
    dlg.expectMessage(ui::vbIgnore);
    db.TratamientoErrores(RuntimeError(1, QStringLiteral("x")));
    EXPECT_TRUE(LeerLatin1(temp.path() + QStringLiteral("/sub.txt")).endsWith(QStringLiteral("Respondió : Ignorar\r\n")))
        << "exactly the path set, no folder logic";
    // Clears the program folder so later tests do not write into this temporary folder, which is
    // deleted when the test ends.
    FijarCarpetaPrograma(QString());
}

TEST_F(RegistroErroresTest, PasswordsNeverReachTheBoxOrTheLog)
{
    qputenv("TEMP", temp.path().toLocal8Bit());
    // Passwords appear in the description and in the source alike; both must be masked in the box
    // text, the title and the log.
    const RuntimeError error(-2147467259, QStringLiteral("Cannot open PROVIDER=SQLOLEDB;Server=x;UId=u;Pwd=Secreto1;"),
                             QStringLiteral("Password = Secreto2; provider"));
    dlg.expectMessage(ui::vbAbort);
    ModGlobal::TratarError(error);
    const QString todo = dlg.shown()[0].text + dlg.shown()[0].title + LeerLatin1(registroTemp());
    EXPECT_FALSE(todo.contains(QStringLiteral("Secreto"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("Pwd=****")));
}

// Matching ignores case for the keys pwd, password, userpassword, passwd and "Database Password".
// The value up to the next semicolon becomes "****", and blanks after "=" are dropped. A braced
// value is masked through its closing brace, with "}}" counting as text, so semicolons inside it
// do not end it. "pwd" or "password" appearing elsewhere, as a value or inside another word, is
// left alone.
TEST(OcultarClaves, HidesEveryFormOfPasswordKeyAndWholeBracedValues)
{
    const struct {
        const char* texto;
        const char* oculto;
    } casos[] = {
        {"Server=x;UId=u;Pwd=s1;", "Server=x;UId=u;Pwd=****;"},
        {"DSN=demo; UID=demo; PWD=s1", "DSN=demo; UID=demo; PWD=****"},
        {"User Id=u;Password=s1;", "User Id=u;Password=****;"},
        {"UserPassword = s1; x=1", "UserPassword =****; x=1"},
        {"USERPASSWORD=s1", "USERPASSWORD=****"},
        {"passwd=s1;PASSWD=s2", "passwd=****;PASSWD=****"},
        {"Jet OLEDB:Database Password=s1;", "Jet OLEDB:Database Password=****;"},
        {"Driver={FreeTDS};PWD={s;1}};x};UID=u", "Driver={FreeTDS};PWD=****;UID=u"},
        {"Pwd = {s}1};Server=x", "Pwd =****;Server=x"},
        {"UId=pwdless;Server=password", "UId=pwdless;Server=password"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RegistroErrores::OcultarClaves(QString::fromUtf8(c.texto)), QString::fromUtf8(c.oculto)) << c.texto;
}

} // namespace
