// The case-insensitive search of texts gives Qt's own answer, on ASCII
// texts and on texts whose other characters fold to ASCII letters.
#include "platform/runtime/TextoSinMayusculas.h"
#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(TextoSinMayusculas, AnswersAsQtCaseInsensitiveSearch)
{
    const struct {
        const char16_t* texto;
        const char16_t* buscado;
    } casos[] = {
        {u"BEGIN TRANSACTION\r\nSelect max(secuencia)", u"BEGIN TRAN"},
        {u"begin tran", u"BEGIN TRAN"},
        {u"BEGIN  TRAN", u"BEGIN TRAN"},
        {u"INSERT INTO X VALUES ('@admin_')", u"@Admin_"},
        {u"a @ b @x @ADMIN_c", u"@admin_"}, // the word's first character stands before the match too
        {u"SELECT 1", u"@Admin_"},
        {u"\uFF20admin_", u"@ADMIN_"}, // the wide @ is another character
        {u"create table t; drop table u", u"DROP"},
        {u"DRO", u"DROP"},
        {u"xxDROPx", u"drop"},
        {u"DDROP", u"DROP"},
        {u"", u"DROP"},
        {u"abc", u""},
        {u"[]^_`{", u"{"},
        {u"@", u"`"}, // '@' and '`' differ by 32 but are no letters
        // Characters outside ASCII: the long s and the Kelvin sign fold to s and k.
        {u"COMMIT TRAN\u017F", u"TRANS"},
        {u"\u212Aey", u"KEY"},
        {u"descripci\u00F3n DROP", u"DROP"},
        {u"DROP \u00F3", u"DROP"},
        {u"se\u00F1al", u"SE\u00D1AL"},
        {u"\u00F1", u"x"},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf16(c.texto);
        const QString buscado = QString::fromUtf16(c.buscado);
        EXPECT_EQ(ContieneSinMayusculas(texto, buscado), texto.contains(buscado, Qt::CaseInsensitive))
            << texto.toStdString() << " / " << buscado.toStdString();
        for (qsizetype desde : {0, 1})
            EXPECT_EQ(IndiceSinMayusculas(texto, buscado, desde), texto.indexOf(buscado, desde, Qt::CaseInsensitive))
                << texto.toStdString() << " / " << buscado.toStdString() << " from " << desde;
    }
}

} // namespace
