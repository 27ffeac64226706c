#pragma once
// What only the quartering station corrects on one recorded output piece,
// without widgets: its weight, article, remark, lot and sheet ("Reimprimir/
// Modificar"). Deleting a piece and edit mode's write-back are both stations'
// (stations/comun/CorreccionEstacion.h). A piece the packing station took is
// never changed: the statement itself refuses it (RegistroPesada::CondicionSinEmpacar).
#include "data/Rechazo.h"
#include <QString>
#include <optional>

class DB_Dll;

class CorreccionCuarteo {
public:
    CorreccionCuarteo(DB_Dll& db, QString usuario);

    // "Pieza no disponible" for the piece shown as `articulo`; `accion` is
    // "modificar" or "eliminar".
    static Rechazo AvisoEmpacada(const QString& articulo, const QString& accion);

    // Stores the weight, the article of `articulo`, the remark (blank: NULL) and,
    // when given, the lot and sheet of piece `id`; nullopt when stored.
    std::optional<Rechazo> ModificarPieza(qint64 id, const QString& pesoTexto, const QString& articulo,
                                          const QString& observaciones, std::optional<qint64> planilla,
                                          std::optional<qint64> tropa);

private:
    DB_Dll& m_db;
    QString m_usuario;
};
