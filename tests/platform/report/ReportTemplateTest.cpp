// Template files: where they are found, how they are read, and the statement a
// print builds from a template and a selection.
#include "ReportErrorOf.h"
#include "TestPaths.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportFolders.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportTemplate.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The template uses every declaration once: page size, four margins, a default font, "no-data
// skip" and a query block closed by "end query". It also has a table with its qualifier, a formula
// with doubled quotes, a descending sort, a group on a column, a detail section with each item
// kind and a group footer that sums KG. In text, {col|mask} prints a column through a mask,
// {@name} a formula and {{ a literal brace.
const char* kSmall = R"(# a small template
page 100 150
margins 2 3 4 5
font "DejaVu Serif" 11
no-data skip
query
SELECT d.ID, d.KG
FROM V_MV_TROPA_CUARTEODESP d;
end query
table V_MV_TROPA_CUARTEODESP d
formula TITULO "Pieza ""A"""
sort -{V_MV_TROPA_CUARTEODESP.ID}
group g ID
section detail height=20 new-page-after
  text 1 2 30 6 "Peso {KG|0.000} de {@TITULO}, {{literal}}" size=14 bold align=right wrap
  field 1 10 30 6 ID format="00000" suppress-zero
  line 0 19 100 19 width=0.5
  box 0 0 100 20
  barcode 10 0 50 10 "C{ID}" code128 human-readable
end section
section group-footer g height=5
  field 0 0 20 5 sum:KG format="0.0"
end section
)";

// A failed ASSERT here returns only from this helper, so the calling test carries on.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(TemplateFolder, AcceptsOnlyPlainNamesAndIgnoresLetterCase)
{
    struct Case { const char* name; bool plain; };
    const Case cases[] = {
        {"RP_TROPA_CUARTEO.RPT", true},
        {"V_MV_ETIQUETA_CUARTEO_10X15.rpt", true},
        {"etiqueta con blancos.rpt", true},
        {"", false},
        {"  ", false},
        {"..", false},
        {"../RP_TROPA_CUARTEO.RPT", false},
        {"a..b.rpt", false},
        {"sub/RP.RPT", false},
        {"C:\\prog\\RP.RPT", false},
        {"C:RP.RPT", false},
        {"/etc/passwd", false},
        {"RP\n.RPT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainTemplateName(QString::fromUtf8(c.name)), c.plain) << c.name;

    // Callers name a template by the program folder and its file name; only the name counts.
    EXPECT_EQ(templateFileName(QStringLiteral("C:\\Program Files\\Planta\\RP_TROPA_CUARTEO.RPT")),
              QStringLiteral("RP_TROPA_CUARTEO.RPT"));
    EXPECT_EQ(templateFileName(QStringLiteral("/opt/planta/\\V_MV_ETIQUETA_CUARTEO_10X15.rpt")),
              QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15.rpt"));
    EXPECT_EQ(templateFileName(QStringLiteral("RP_TROPA_CUARTEO")), QStringLiteral("RP_TROPA_CUARTEO"));
    // ".." comes back as it is. Refusing it is left to isPlainTemplateName and findTemplate.
    EXPECT_EQ(templateFileName(QStringLiteral("/otra/carpeta/..")), QStringLiteral(".."));

    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("RP_TROPA_CUARTEO.RPT")), "x");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeFile(dir.filePath(QStringLiteral("sub/OTRO.RPT")), "x");
    // The name is matched against the folder's files ignoring letter case, and the path comes back
    // spelled as on disk.
    EXPECT_EQ(findTemplate(dir.path(), QStringLiteral("rp_tropa_cuarteo.rpt")), dir.filePath(QStringLiteral("RP_TROPA_CUARTEO.RPT")));
    EXPECT_EQ(errorOf([&] { findTemplate(dir.path(), QStringLiteral("RP_TROPA_CUARTEO")); }), TemplateNotFound)
        << "no extension is guessed";
    // Names with a separator raise TemplateName, even when the file they point at exists. A bare
    // name that matches no file, or that names a folder, raises TemplateNotFound instead.
    EXPECT_EQ(errorOf([&] { findTemplate(dir.path(), QStringLiteral("sub/OTRO.RPT")); }), TemplateName);
    EXPECT_EQ(errorOf([&] { findTemplate(dir.path() + QStringLiteral("/sub"), QStringLiteral("../RP_TROPA_CUARTEO.RPT")); }),
              TemplateName);
    EXPECT_EQ(errorOf([&] { findTemplate(dir.path(), QStringLiteral("sub")); }), TemplateNotFound) << "folders are not templates";
}

TEST(TemplateFile, ReadsEveryDeclaration)
{
    // The second argument is the file name that error descriptions quote.
    const ReportTemplate t = ReportTemplate::parse(QString::fromUtf8(kSmall), QStringLiteral("SMALL.RPT"));
    EXPECT_EQ(t.pageSize, QSizeF(100, 150));
    EXPECT_EQ(t.margins, QMarginsF(2, 3, 4, 5));
    EXPECT_EQ(t.fontFamily, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(t.fontSize, 11);
    // "no-data skip" sets printWhenEmpty to false.
    EXPECT_FALSE(t.printWhenEmpty);
    // The query lines are joined with newlines.
    EXPECT_EQ(t.query, QStringLiteral("SELECT d.ID, d.KG\nFROM V_MV_TROPA_CUARTEODESP d")) << "the closing ; is dropped";
    // Table and formula lookups ignore letter case, while the qualifier keeps its spelling.
    ASSERT_TRUE(t.table(QStringLiteral("v_mv_tropa_cuarteodesp")));
    EXPECT_EQ(t.table(QStringLiteral("V_MV_TROPA_CUARTEODESP"))->qualifier, QStringLiteral("d"));
    ASSERT_TRUE(t.formula(QStringLiteral("titulo")));
    EXPECT_EQ(t.formula(QStringLiteral("TITULO"))->value, QStringLiteral("Pieza \"A\""));
    ASSERT_EQ(t.sortFields.size(), 1u);
    EXPECT_TRUE(t.sortFields[0].descending);
    ASSERT_EQ(t.groups.size(), 1u);
    EXPECT_EQ(t.groups[0].columns, QStringList{QStringLiteral("ID")});

    const Section* detail = t.section(SectionKind::Detail);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->height, 20);
    EXPECT_TRUE(detail->newPageAfter);
    ASSERT_EQ(detail->items.size(), 5u);
    const LayoutItem& text = detail->items[0];
    EXPECT_EQ(text.rect, QRectF(1, 2, 30, 6));
    EXPECT_EQ(text.style.size, 14);
    EXPECT_TRUE(text.style.bold);
    EXPECT_TRUE(text.style.wrap);
    EXPECT_EQ(text.style.align, 0x0002);
    // The text splits into five parts: "Peso ", column KG with mask 0.000, " de ", formula TITULO,
    // and ", {literal}", where each doubled brace has become one.
    ASSERT_EQ(text.parts.size(), 5u);
    EXPECT_EQ(text.parts[0].text, QStringLiteral("Peso "));
    EXPECT_EQ(text.parts[1].kind, TextPart::Kind::Column);
    EXPECT_EQ(text.parts[1].text, QStringLiteral("KG"));
    EXPECT_EQ(text.parts[1].mask, QStringLiteral("0.000"));
    EXPECT_EQ(text.parts[3].kind, TextPart::Kind::Formula);
    EXPECT_EQ(text.parts[4].text, QStringLiteral(", {literal}"));
    // A field item's format= becomes the mask of its single column part, and suppress-zero sets
    // the item's flag.
    EXPECT_EQ(detail->items[1].parts[0].mask, QStringLiteral("00000"));
    EXPECT_TRUE(detail->items[1].suppressZero);
    EXPECT_EQ(detail->items[2].kind, LayoutItem::Kind::Line);
    // A line is given as x1 y1 x2 y2 and stored as a rectangle from (0,19) to (100,19), so
    // bottomRight() is its end point.
    EXPECT_EQ(detail->items[2].rect.bottomRight(), QPointF(100, 19));
    EXPECT_EQ(detail->items[2].lineWidth, 0.5);
    EXPECT_EQ(detail->items[4].kind, LayoutItem::Kind::Barcode);
    EXPECT_TRUE(detail->items[4].humanReadable);
    // Group names ignore case, since "g" is declared and "G" finds it. sum:KG becomes a Sum part.
    EXPECT_EQ(t.section(SectionKind::GroupFooter, QStringLiteral("G"))->items[0].parts[0].kind, TextPart::Kind::Sum);
    // KG and ID are each read by two items, yet each appears only once in the list.
    EXPECT_EQ(t.columnsUsed(), (QStringList{QStringLiteral("ID"), QStringLiteral("KG")}));
}

TEST(TemplateFile, RefusesFaultsNamingTheLine)
{
    const QString head = QStringLiteral("page 100 150\nquery\nSELECT 1 AS ID\nend query\ntable T t\n");
    struct Case { QString text; int line; const char* reason; };
    // Some faults are reported where they are noticed, not where they sit. A missing page size is
    // reported at the last line. A "?" in the query is reported at "end query", and an unclosed
    // query or section is reported at its opening line. A section taller than the 150-high page is
    // refused.
    const std::vector<Case> cases = {
        {QStringLiteral("query\nSELECT 1\nend query\n"), 3, "falta el tamaño de página"},
        {QStringLiteral("page 100\n"), 1, "no lleva esa cantidad"},
        {QStringLiteral("page cien 150\n"), 1, "no es un número"},
        {QStringLiteral("page 100 150\n"), 1, "falta la consulta"},
        {QStringLiteral("page 100 150\nquery\nSELECT 1\n"), 2, "falta \"end query\""},
        {QStringLiteral("page 100 150\nquery\nSELECT * FROM T WHERE a = ?\nend query\n"), 4, "no puede llevar \"?\""},
        {head + QStringLiteral("pagina 1\n"), 6, "no se reconoce \"pagina\""},
        {head + QStringLiteral("table T u\n"), 6, "ya está declarada"},
        {head + QStringLiteral("table T-1 u\n"), 6, "table lleva"},
        {head + QStringLiteral("sort {U.ID}\n"), 6, "no está declarada con table"},
        {head + QStringLiteral("sort {T.ID} desc\n"), 6, "sobra texto"},
        {head + QStringLiteral("formula X sin\n"), 6, "formula lleva"},
        {head + QStringLiteral("section detail\nend section\n"), 6, "height="},
        {head + QStringLiteral("section cuerpo height=5\nend section\n"), 6, "no hay secciones"},
        {head + QStringLiteral("section group-header g height=5\nend section\n"), 6, "no está declarado"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"x\"\n"), 6, "falta \"end section\""},
        {head + QStringLiteral("section detail height=5\nend section\nsection detail height=5\nend section\n"), 8, "ya está declarada"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 \"x\"\nend section\n"), 7, "no es un número"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10\nend section\n"), 7, "faltan medidas"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 x\nend section\n"), 7, "texto entre comillas"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"{ID\"\nend section\n"), 7, "falta \"}\""},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"a}b\"\nend section\n"), 7, "sin \"{\""},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"{@NADA}\"\nend section\n"), 7, "no está declarada"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"{#hoy}\"\nend section\n"), 7, "valor especial"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"{a b}\"\nend section\n"), 7, "no es un nombre"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"x\" align=middle\nend section\n"), 7, "align admite"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"x\" grande\nend section\n"), 7, "no se admite la opción"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 0 5 \"x\"\nend section\n"), 7, "positivos"},
        {head + QStringLiteral("section detail height=5\nbarcode 0 0 10 5 \"x\" qr\nend section\n"), 7, "barcode no admite"},
        {head + QStringLiteral("section detail height=5\ncircle 0 0 10 5\nend section\n"), 7, "dentro de una sección"},
        {head + QStringLiteral("section detail height=5\ntext 0 0 10 5 \"sin cierre\nend section\n"), 7, "comilla de cierre"},
        {head + QStringLiteral("section detail height=151\nend section\n"), 6, "no cabe en la página"},
    };
    for (const auto& c : cases) {
        QString description;
        EXPECT_EQ(errorOf([&] { ReportTemplate::parse(c.text, QStringLiteral("MALO.RPT")); }, &description), TemplateInvalid)
            << c.text.toStdString();
        EXPECT_TRUE(description.startsWith(QStringLiteral("Reporte MALO.RPT, línea %1: ").arg(c.line)))
            << c.text.toStdString() << " -> " << description.toStdString();
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.reason))) << description.toStdString();
    }
}

TEST(TemplateFile, TheShippedTemplatesRead)
{
    const QString folder = testpaths::sourceDir() + QStringLiteral("/reports");
    // The file is found ignoring letter case, and it must load without error.
    const ReportTemplate label = ReportTemplate::load(findTemplate(folder, QStringLiteral("v_mv_etiqueta_cuarteo_10x15.RPT")));
    EXPECT_EQ(label.pageSize, QSizeF(100, 150));
    EXPECT_TRUE(label.table(QStringLiteral("V_MV_TROPA_CUARTEODESP")));
    const ReportTemplate sheet = ReportTemplate::load(findTemplate(folder, QStringLiteral("RP_TROPA_CUARTEO.rpt")));
    EXPECT_EQ(sheet.pageSize, QSizeF(210, 297));
    EXPECT_TRUE(sheet.table(QStringLiteral("V_MV_TROPA_AUX")));
    EXPECT_EQ(sheet.groups.size(), 1u);
}

TEST(ReportQuery, PutsTheSelectionInAsParameters)
{
    const ReportTemplate t = ReportTemplate::parse(QString::fromUtf8(kSmall), QStringLiteral("SMALL.RPT"));
    // Each selection table is matched to its declared table ignoring case and written with its
    // qualifier, d. Field names keep the caller's spelling. Values become "?" parameters in term
    // order.
    const auto selection = RecordSelection::parse(QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=12 and {v_mv_tropa_cuarteodesp.TC}='O''K'"));
    ReportQuery q = buildReportQuery(t, selection, t.sortFields);
    // With no {selection} marker in the query, the condition is added as a WHERE clause, then
    // ORDER BY with the qualifier and DESC for a descending field.
    EXPECT_EQ(q.sql, QStringLiteral("SELECT d.ID, d.KG\nFROM V_MV_TROPA_CUARTEODESP d\nWHERE d.id = ? AND d.TC = ?\nORDER BY d.ID DESC"));
    ASSERT_EQ(q.parameters.size(), 2u);
    EXPECT_EQ(q.parameters[0], Variant(qint64(12)));
    EXPECT_EQ(q.parameters[1], Variant(QStringLiteral("O'K")));
    // inlineParameters writes each value as a literal, doubling quotes inside text.
    EXPECT_EQ(inlineParameters(q.sql, q.parameters),
              QStringLiteral("SELECT d.ID, d.KG\nFROM V_MV_TROPA_CUARTEODESP d\nWHERE d.id = 12 AND d.TC = 'O''K'\nORDER BY d.ID DESC"));

    // No selection, the caller's sort: no condition, the caller's order.
    q = buildReportQuery(t, RecordSelection{}, {*SortField::parse(QStringLiteral("{V_MV_TROPA_CUARTEODESP.KG}"))});
    EXPECT_EQ(q.sql, QStringLiteral("SELECT d.ID, d.KG\nFROM V_MV_TROPA_CUARTEODESP d\nORDER BY d.KG"));

    // A selection on a table the template does not offer is refused, not run.
    QString description;
    // A selection or sort on a table the template does not declare raises SelectionInvalid, and
    // the description names the table.
    EXPECT_EQ(errorOf([&] { buildReportQuery(t, RecordSelection::parse(QStringLiteral("{TA_USUARIOS.id}=1")), {}); }, &description),
              SelectionInvalid);
    EXPECT_TRUE(description.contains(QStringLiteral("TA_USUARIOS")));
    EXPECT_EQ(errorOf([&] { buildReportQuery(t, {}, {*SortField::parse(QStringLiteral("{X.ID}"))}); }), SelectionInvalid);
}

TEST(ReportQuery, PlacesTheConditionAtTheMarker)
{
    // Where the query holds a {selection} marker, the condition goes there in parentheses, so it
    // binds as one unit with the surrounding AND.
    ReportTemplate t = ReportTemplate::parse(
        QStringLiteral("page 10 10\nquery\nSELECT a.x, COUNT(*) AS n FROM A a WHERE a.y = 1 AND {selection} GROUP BY a.x\nend query\ntable A a\n"),
        QStringLiteral("M.RPT"));
    EXPECT_EQ(buildReportQuery(t, RecordSelection::parse(QStringLiteral("{A.z}=1 and {A.w}=2")), {}).sql,
              QStringLiteral("SELECT a.x, COUNT(*) AS n FROM A a WHERE a.y = 1 AND (a.z = ? AND a.w = ?) GROUP BY a.x"));
    // With no selection the marker becomes 1 = 1, so the query stays valid.
    EXPECT_EQ(buildReportQuery(t, {}, {}).sql, QStringLiteral("SELECT a.x, COUNT(*) AS n FROM A a WHERE a.y = 1 AND 1 = 1 GROUP BY a.x"));
}

TEST(ReportQuery, ASelectionUsedTwiceGetsItsValuesForEachUse)
{
    // The marker is matched in any letter case.
    ReportTemplate t = ReportTemplate::parse(
        QStringLiteral("page 10 10\nquery\nSELECT a.x FROM A a WHERE {selection} UNION SELECT a.x FROM A a WHERE {SELECTION}\n"
                       "end query\ntable A a\n"),
        QStringLiteral("M.RPT"));
    // Each use of the marker gets its own copy of the values, four parameters for two uses.
    // Otherwise inlineParameters would refuse the count.
    const ReportQuery q = buildReportQuery(t, RecordSelection::parse(QStringLiteral("{A.z}=1 and {A.w}='b'")), {});
    EXPECT_EQ(inlineParameters(q.sql, q.parameters),
              QStringLiteral("SELECT a.x FROM A a WHERE (a.z = 1 AND a.w = 'b') UNION SELECT a.x FROM A a WHERE (a.z = 1 AND a.w = 'b')"));
}

TEST(ReportQuery, InlinesEveryKindOfValueAsALiteral)
{
    // Integers, doubles and Money print as numbers: fromScaled(125000) prints 12.5. Text is quoted
    // with inner quotes doubled, and null prints NULL.
    const std::vector<Variant> values = {Variant(qint64(-5)), Variant(2.5), Variant(Money::fromScaled(125000)),
                                         Variant(QStringLiteral("a?'b")), Variant::null(), Variant(QStringLiteral("?"))};
    EXPECT_EQ(inlineParameters(QStringLiteral("? ? ? ? ? ?"), values), QStringLiteral("-5 2.5 12.5 'a?''b' NULL '?'"))
        << "a ? inside a value is never taken for a marker";
    // Fewer values than markers, or more, raises DataFailed.
    EXPECT_EQ(errorOf([] { inlineParameters(QStringLiteral("? ?"), {Variant(1)}); }), DataFailed);
    EXPECT_EQ(errorOf([] { inlineParameters(QStringLiteral("?"), {Variant(1), Variant(2)}); }), DataFailed);
}
