#pragma once
// The paged grid on the program's connection gDB: statements with joins or
// groupings load whole (without the column chooser and the sorting), numeric
// columns show two decimals, the key joins the list only when missing. It adds
// per-page totals, the final totals line, the current-cell highlight, the search
// box's placeholder and the query export of the filtered statement.
#include "GrillaPaginada.h"

class DB_Dll;
class QLabel;

class CvDbGrid : public GrillaPaginada {
    Q_OBJECT
public:
    // On the connection it is given; gDB when none. It never releases it.
    explicit CvDbGrid(QWidget* parent = nullptr, DB_Dll* db = nullptr);

    bool pPintaFilaSel = false;
    QString pCamposTotalizar;
    QString gCamposSum;
    QString gOperacion;
    QString gColumnaTotalF;
    QString gLeyendaTot;
    bool gTotalFinal = false;
    quint32 gColorTot = 0;
    bool gPintarFila = false;
    int prevRow = 0;

    QLabel* LblTotalReg;

    // Programs for which the "Excel" key runs the grid's own export (a setting of
    // the suite; empty here, so the query export runs).
    static QStringList& ProgramasExportacionPropia();

    void setConString(const QString& texto) override;
    void LoadCvDBGrid() override;
    // Blanks the control and gives it the configured skin.
    void Inicializa() override;
    // Reads the skin number of the workstation and database into gNroSkin and
    // gives `formulario` its sheet when the window holds a child named
    // "SkinFramework1" (the grid holds one); a window without it keeps its look.
    void CargarSkin(QWidget* formulario);
    void AsignarOrdinal() override;
    void TotalizadorFinal();
    static int IndexColGrid(const QString& Titulo, const GrillaFlex& Grid);
    // The grid's own export of a statement, its progress drawn in PicMsg and
    // stopped by the cancel button.
    void ExportarExcelPorRsOSCX(const QString& Sql, bool Preview = true, const QString& ElTitulo = QString(),
                                const QString& ElTitulo1 = QString(), const QString& ElNombre = QString(),
                                QLabel* PicMsg = nullptr, int cantHojas = 0, const QString& CamposTotaliza = QString());
    void ProgressBar(QLabel& picture, double Percent, qint32 Color = 0xFF0000, const QString& Mensaje = QString());

    static const QString kTextoBuscar; // "Ingrese el texto a buscar..."

protected:
    void ExportarExcel() override;
    void Disponer() override { DisponerBarras({1600, 720, 100, 600, false}); }
    void AlEntrarCelda() override;
    void TeclaLateral(int KeyCode) override;
    void AlEnfocarEdicion(bool enfocada) override;
    bool LeeOcultarOrdenar() const override { return false; } // saved, never read back
    bool CajaBuscarVacia() const override;
    void TerminarBusqueda() override;
    void MostrarBusqueda(const QString& texto) override;
    void MostrarTotalRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int m_filasTotales = 0; // totals rows this control appended to the page
};
