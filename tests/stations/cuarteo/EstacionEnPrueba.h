#pragma once
// The station screen started as the program starts it, on a fresh copy of the
// demo database, with scripted dialogs; controls are reached by name (the
// shared part: tests/stations/comun/PantallaEnPrueba.h). The labels shown are
// collected.
//
// The demo: run 2 (lot 1002, sheet 502) is open with output pieces id 9 to 13,
// sequences 1 to 5, all free; run 1 is finished and its pieces 2 and 4 were
// taken by packing order 1. Weight limits 1 and 300 kg.
#include "../comun/PantallaEnPrueba.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

class EstacionEnPrueba : public PantallaEnPrueba<frmCuartDesp> {
protected:
    static QString parametros()
    {
        return QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");
    }

    void SetUp() override
    {
        PantallaEnPrueba::SetUp();
        anterior = report::installPreviewPresenter(
            [this](const report::LaidOutReport& etiqueta) { etiquetas.push_back(etiqueta.records); });
    }

    void TearDown() override
    {
        pantalla.reset();
        report::installPreviewPresenter(anterior);
        PantallaEnPrueba::TearDown();
    }

    frmCuartDesp& abrir(const QString& extra = QString())
    {
        frmCuartDesp& p = mostrar(parametros() + extra);
        // Labels go to the screen, where the test collects them.
        p.chkPantalla->setChecked(true);
        return p;
    }

    // The operator's confirmation: product and weight typed, "Confirma Pesada".
    void confirmar(const QString& producto, const QString& kilos)
    {
        campo(3)->setText(producto);
        campo(2)->clear(); // typing replaces what the field held
        campo(2)->setText(kilos);
        pantalla->CmdAgregar->click();
    }

    long piezasDe(int preparacion)
    {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = %1").arg(preparacion));
    }

    std::vector<int> etiquetas; // the records each label shown printed
    report::PreviewPresenter anterior;
};
