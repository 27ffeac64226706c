// The product list: the articles that fit the lot being cut, chosen by the rubro
// of the lot's animal category and the configured article types.
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

Variant frmCuartDesp::cargarArticulos()
{
    QString rubro;
    QString tipo;
    QString filtroRubro;
    QString condicion;
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            rubro = gDB()
                        .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), lblCategoriaTropa->text(), QStringLiteral("IDRUBRO"),
                                    QStringLiteral("IDARTICULO"))
                        .toString()
                        .trimmed();
        },
        [&] {
            if (rubro.compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0) {
                tipo = ModGlobal::Cfg(QStringLiteral("TipoDesposte"));
                filtroRubro = QStringLiteral("O");
                lblTitulo->setText(QStringLiteral("Carga de Desposte"));
            } else if (rubro.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0) {
                tipo = ModGlobal::Cfg(QStringLiteral("TipoCuarteo"));
                filtroRubro = QStringLiteral("B");
                lblTitulo->setText(QStringLiteral("Carga de Cuarteo"));
            } else {
                tipo = ModGlobal::Cfg(QStringLiteral("TipoMenudencias"));
            }
        },
        [&] { setWindowTitle(lblTitulo->text()); },
        [&] {
            tipo = tipo.trimmed();
            if (tipo.isEmpty()) {
                lblArticulos->setText(QStringLiteral("Mostrando Todos los Articulos"));
                return;
            }
            condicion = QStringLiteral(" WHERE IDTIPO=") + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(tipo, Variant(4))));
            lblArticulos->setText(QStringLiteral("Mostrando ")
                                  + gDB().DatosTabla(QStringLiteral("V_TA_TIPOARTICULO"), tipo, QStringLiteral("Descripcion"),
                                                     QStringLiteral("idTIPO"))
                                        .toString());
            if (!filtroRubro.isEmpty())
                condicion += QStringLiteral(" AND IDRUBRO=")
                             + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(filtroRubro, Variant(4))));
        },
        [&] {
            lblArticulos->repaint();
            LstProductos->clear();
        },
        [&] {
            if (tipo.compare(QStringLiteral("MND"), Qt::CaseInsensitive) == 0)
                throw LeaveProcedure{};
        },
        [&] {
            ado::Recordset rs;
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS ") + condicion, rs);
            for (; !rs.EOF_(); rs.MoveNext())
                LstProductos->addItem(
                    gUtilidades().ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value()).trimmed() + QStringLiteral(" - ")
                    + gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Descripcion")).Value()).trimmed());
        },
    });
    return Variant();
}

void frmCuartDesp::LstProductos_Click()
{
    QString item;
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            const QListWidgetItem* actual = LstProductos->currentItem();
            item = actual ? actual->text().left(50).trimmed() : QString();
        },
        [&] {
            const int guion = item.indexOf(QStringLiteral(" - "));
            if (guion < 0)
                throw LeaveProcedure{};
            QLineEdit* categoria = campo(QStringLiteral("categoria"));
            categoria->setText(item.left(guion));
            CampoValida(categoria);
        },
        [&] { enfocar(txtfields[2]); },
    });
}
