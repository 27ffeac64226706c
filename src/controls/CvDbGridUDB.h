#pragma once
// The paged grid on a connection of its own (DBGrilla, opened from pConnString):
// it refuses statements with joins or groupings, appends the key to every column
// list and exports the page it shows.
#include "GrillaPaginada.h"
#include <memory>

class DB_Dll;

class CvDbGridUDB : public GrillaPaginada {
    Q_OBJECT
public:
    explicit CvDbGridUDB(QWidget* parent = nullptr);
    ~CvDbGridUDB() override;

    void setConString(const QString& texto) override;
    void LoadCvDBGrid() override;
    DB_Dll& DBGrilla() const { return *m_dbGrilla; }

protected:
    void ExportarExcel() override;
    // The grid W - 100 wide and H - 1000 - status bar high, under the filter bar;
    // the command bar right under the grid: the two bars share the 1000 twips.
    void Disponer() override { DisponerBarras({1000, 0, 0, 0, true}); }
    QString RutinaVisible(const char*) const override { return QString(); }

private:
    std::unique_ptr<DB_Dll> m_dbGrilla;
};
