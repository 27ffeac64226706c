// The grid's cells against a plain table: every change a screen makes (texts one
// by one or a row at once, rows and columns added and taken away, a sort, a
// clear) leaves the texts and colours a table of strings would hold.
#include "controls/CeldasGrilla.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The reference model: rows of texts, a parallel grid of colours where 0 means none was set, and
// the column count used to size new rows.
struct Tabla {
    std::vector<QStringList> filas;
    std::vector<std::vector<quint32>> colores;
    int columnas = 0;
};

// Sizes are checked with ASSERT first so the cell loops never index past the reference. Each cell
// is then read three ways: through texto, through the model's DisplayRole and through color;
// rowCount must equal filas.
void comparar(const CeldasGrilla& g, const Tabla& t, const char* paso)
{
    SCOPED_TRACE(paso);
    ASSERT_EQ(g.filas(), int(t.filas.size()));
    ASSERT_EQ(g.columnas(), t.columnas);
    EXPECT_EQ(g.rowCount(), g.filas());
    for (int f = 0; f < g.filas(); ++f)
        for (int c = 0; c < g.columnas(); ++c) {
            EXPECT_EQ(g.texto(f, c), t.filas[size_t(f)][c]) << f << "," << c;
            EXPECT_EQ(g.data(g.index(f, c), Qt::DisplayRole).toString(), t.filas[size_t(f)][c]) << f << "," << c;
            EXPECT_EQ(g.color(f, c), t.colores[size_t(f)][size_t(c)]) << f << "," << c;
        }
}

TEST(CeldasGrilla, CadaCambioDejaLoQueUnaTablaTendria)
{
    CeldasGrilla g;
    Tabla t;
    // Pads or trims every reference row to n texts, and new colour cells start at 0, which is what
    // the grid is expected to give added columns.
    auto columnas = [&](int n) {
        g.setColumnas(n);
        t.columnas = n;
        for (QStringList& f : t.filas) {
            while (f.size() < n)
                f << QString();
            while (f.size() > n)
                f.removeLast();
        }
        for (auto& c : t.colores)
            c.resize(size_t(n), 0);
    };
    // New rows are empty texts and zero colours sized to the current column count; shrinking drops
    // rows from the end.
    auto filas = [&](int n) {
        g.setFilas(n);
        t.filas.resize(size_t(n), QStringList(QList<QString>(t.columnas)));
        t.colores.resize(size_t(n), std::vector<quint32>(size_t(t.columnas), 0));
    };
    auto texto = [&](int f, int c, const QString& s) {
        g.setTexto(f, c, s);
        t.filas[size_t(f)][c] = s;
    };
    auto color = [&](int f, int c, quint32 v) {
        g.setColor(f, c, v);
        t.colores[size_t(f)][size_t(c)] = v;
    };

    // The steps run in order on one grid, each building on the state the previous one left, and
    // the check after each step names the step that failed.
    const struct {
        const char* paso;
        std::function<void()> cambio;
    } pasos[] = {
        {"columns and rows", [&] { columnas(3); filas(4); }},
        {"texts one by one", [&] {
             texto(0, 0, QStringLiteral("b"));
             texto(0, 2, QStringLiteral("tercera"));
             texto(0, 1, QStringLiteral("medio"));
             texto(2, 1, QStringLiteral("x"));
             // A text with accented letters checks that texts are kept exactly as given.
             texto(3, 2, QStringLiteral("Á ñ"));
         }},
        {"a middle text longer, shorter, emptied", [&] {
             // The same cell made longer, then shorter, then empty must hold only the last value.
             texto(0, 1, QStringLiteral("mucho mas largo"));
             texto(0, 1, QStringLiteral("m"));
             texto(0, 0, QString());
         }},
        {"a row at once, fewer texts than columns", [&] {
             std::vector<QString> fila = {QStringLiteral("a"), QStringLiteral("uno")};
             // Two texts for a three-column row; the reference leaves the third cell empty.
             g.setTextosFila(1, std::move(fila));
             t.filas[1] = QStringList{QStringLiteral("a"), QStringLiteral("uno"), QString()};
         }},
        {"colours", [&] { color(1, 0, 0xFF); color(3, 2, 0xFFFFFF); }},
        {"a row put in and one taken out", [&] {
             // The new row lands at 1 and pushes the rest down, so removing row 3 afterwards takes
             // out what was row 2 before the insert.
             g.insertarFila(1);
             t.filas.insert(t.filas.begin() + 1, QStringList(QList<QString>(3)));
             t.colores.insert(t.colores.begin() + 1, std::vector<quint32>(3, 0));
             texto(1, 2, QStringLiteral("nueva"));
             g.quitarFila(3);
             t.filas.erase(t.filas.begin() + 3);
             t.colores.erase(t.colores.begin() + 3);
         }},
        {"more columns, then fewer", [&] {
             // Widening to 5 and then narrowing to 2 drops the texts just written in columns 3 and
             // 4.
             columnas(5);
             texto(2, 4, QStringLiteral("quinta"));
             texto(2, 3, QStringLiteral("cuarta"));
             columnas(2);
         }},
        {"sorted by the first column", [&] {
             g.sort(0);
             std::vector<int> orden(t.filas.size());
             for (size_t i = 0; i < orden.size(); ++i)
                 orden[i] = int(i);
             // The reference sorts row numbers stably and case-insensitively on column 0, moving
             // texts and colours together, so rows with equal or empty first cells keep their
             // relative order.
             std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
                 return t.filas[size_t(a)][0].compare(t.filas[size_t(b)][0], Qt::CaseInsensitive) < 0;
             });
             Tabla o = t;
             for (size_t i = 0; i < orden.size(); ++i) {
                 o.filas[i] = t.filas[size_t(orden[i])];
                 o.colores[i] = t.colores[size_t(orden[i])];
             }
             t = o;
         }},
        {"rows added while filling, written at once", [&] {
             // Rows added and a row written between iniciarLlenado and terminarLlenado must show
             // once filling ends; this form of setTextosFila takes an array and a count, here 2.
             g.iniciarLlenado();
             filas(6);
             const QStringView fila[] = {u"llenada", u"ok"};
             g.setTextosFila(5, fila, 2);
             t.filas[5] = QStringList{QStringLiteral("llenada"), QStringLiteral("ok")};
             g.terminarLlenado();
         }},
        {"fewer rows, then more", [&] { filas(2); filas(4); }},
        {"cleared", [&] {
             // limpiar empties every text and colour but keeps the row and column counts.
             g.limpiar();
             for (QStringList& f : t.filas)
                 for (QString& s : f)
                     s.clear();
             for (auto& c : t.colores)
                 std::fill(c.begin(), c.end(), 0);
         }},
    };
    for (const auto& p : pasos) {
        p.cambio();
        comparar(g, t, p.paso);
    }
}

} // namespace
