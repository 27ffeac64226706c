// The replicated tables' key map against the list written down apart from the code.
#include "articles/DatosClaveTabla.h"
#include "TestPaths.h"
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

using ModGruposEmp::ClavesTabla;

TEST(DatosClaveTabla, EveryTableOfTheWrittenListGetsItsKeyColumnsInOrder)
{
    QFile f(testpaths::dataFile(QStringLiteral("articles/claves_tablas.tsv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int filas = 0;
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (linea.trimmed().isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        QStringList partes = linea.split(QLatin1Char('\t'));
        const QString tabla = partes.takeFirst();
        // Exact comparison: a derived column keeps the caller's letters.
        EXPECT_EQ(ClavesTabla(tabla).join(QLatin1Char('|')), partes.join(QLatin1Char('|'))) << tabla.toStdString();
        ++filas;
    }
    EXPECT_GT(filas, 140);
}

TEST(DatosClaveTabla, EightTextsEmptyPastTheLastKeyAndEveryOneClearedForAnUnknownTable)
{
    QString c[8];
    ModGruposEmp::DatosClaveTabla(QStringLiteral("MV_APLICACION"), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    EXPECT_EQ(c[7], QStringLiteral("IDCOMPROBANTE_PRINT"));
    ModGruposEmp::DatosClaveTabla(QStringLiteral("ta_menu"), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    EXPECT_EQ(c[1], QStringLiteral("Clave"));
    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE(c[i].isEmpty()) << i;
    ModGruposEmp::DatosClaveTabla(QStringLiteral("V_TA_TPV"), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    for (const QString& s : c)
        EXPECT_TRUE(s.isEmpty());
}
