/*
 * Ties the paged grid to the DB_Dll it owns, opening that connection only when it is first needed,
 * checks each statement before loading and exports the page on screen. Both setConString and
 * LoadCvDBGrid open the connection only while gOpenFlag is clear, so a second connection string
 * given after it has opened is ignored.
 */
#include "CvDbGridUDB.h"
#include "ModExportarExcel.h"
#include "data/DB_Dll.h"
#include "platform/ui/Dialogs.h"

CvDbGridUDB::CvDbGridUDB(QWidget* parent) : GrillaPaginada(parent), m_dbGrilla(std::make_unique<DB_Dll>())
{
    setObjectName(QStringLiteral("CvDbGridUDB"));
    // The motor is built only after m_dbGrilla exists, because it receives the grid's own
    // connection rather than gDB.
    m_motor = std::make_unique<MotorGrilla>(*m_dbGrilla, CaraGrilla{false, false});
}

CvDbGridUDB::~CvDbGridUDB() = default;

void CvDbGridUDB::setConString(const QString& texto)
{
    if (!m_dbGrilla->gOpenFlag)
        m_dbGrilla->OpenServerADODB(false, 3, texto, true, true);
}

void CvDbGridUDB::LoadCvDBGrid()
{
    atender([this] {
        if (!m_dbGrilla->gOpenFlag)
            m_dbGrilla->OpenServerADODB(false, 3, pConnString, true, true);
        const SentenciaGrilla partes = SentenciaGrilla::Separar(m().mSql);
        const QString segunda = QStringLiteral("\nDe persistir el inconveniente comuníquese con el administrador del sistema.");
        // A refused statement ends the load before mSql or the page is touched. When a statement
        // has both a join and a grouping, the message names JOIN.
        if (partes.tieneJoin || partes.tieneGroupBy) {
            ui::MsgBox(QStringLiteral("El objeto CvDbGrid no admite la palabra reservada ''")
                           + (partes.tieneJoin ? QStringLiteral("JOIN") : QStringLiteral("GROUP BY"))
                           + QStringLiteral("'' dentro de la sentencia SQL de selección.") + segunda,
                       ui::vbInformation, QStringLiteral("Aviso al Usuario"));
            return;
        }
        m().mSql += QLatin1Char(' ');
        CargarDesdeSentencia();
    }, "CargarPaginas");
}

void CvDbGridUDB::ExportarExcel() { ModExportarExcel::ExportaExcelHFlexGrid(*MSFlexGrid1, 1, QString(), QString(), -1, -1, -1); }
