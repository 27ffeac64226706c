#pragma once
// The Argentine tax number (CUIT, and the labour number CUIL that shares its
// check digit) and the document types of TA_TIPODOCUMENTO that name them.
#include <QString>

namespace ModGlobal {

// The trimmed code of the first document type described as a CUIT ("CUIT",
// "CUIT.", "C.U.I.T.", "C.U.I.T", any letter case, blanks around ignored); "" when none.
QString CodigoTipoDocCUIT();

// True when the document type of that code is a CUIT or CUIL type.
bool EsTipoDocCUIT(const QString& tipoDoc);

// True when the number passes the check digit: after "-", "/", "." and blanks are
// removed it must be exactly eleven digits whose sum weighted 5,4,3,2,7,6,5,4,3,2,1
// is a multiple of 11.
bool CuitValido(const QString& numero);

// A number of a CUIT or CUIL type must pass CuitValido; other types are not checked.
bool ValidarCUIT(const QString& numero, const QString& tipoDoc);

} // namespace ModGlobal
