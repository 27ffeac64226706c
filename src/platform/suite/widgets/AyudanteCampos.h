#pragma once
// The suite's entry-field component: finds a member of a control array by its
// data-field name, fills and empties entry fields, and decides what the keys of
// an entry field do. Control arrays and their "Index" and "DataField" properties
// are described in platform/suite/ArregloControles.h; key codes are the classic
// ones of platform/suite/CodigosTecla.h (translate Qt's with teclas::desdeQt).
#include "platform/runtime/Variant.h"
#include "platform/suite/ArregloControles.h"
#include <QString>
#include <utility>
#include <vector>

class QWidget;

class AyudanteCampos {
public:
    // One row of a recordset: column name and value, in column order. Column names
    // match in any letter case. The data layer turns a recordset's current row
    // into this (or adds an overload taking the recordset that does so).
    using FilaCampos = std::vector<std::pair<QString, Variant>>;

    // The index of the member whose data field equals `nombre` in any letter case;
    // -1 when none does. The optional argument is accepted as callers pass it.
    template <typename Arreglo>
    int CampoPorNombre(const QString& nombre, const Arreglo& controles, const Variant& = Variant()) const
    {
        return campoPorNombre(nombre, arreglo::miembros(controles));
    }
    // The same, also stored in `indice`.
    template <typename Arreglo>
    int CampoPorNombre(const QString& nombre, const Arreglo& controles, const Variant& opcional, int& indice) const
    {
        indice = CampoPorNombre(nombre, controles, opcional);
        return indice;
    }

    // Fills each member from the row's column named by its data field (Null as
    // ""); a member without data field, or whose column the row lacks, is left as it is.
    template <typename Arreglo>
    void CargarCampos(const Arreglo& controles, const FilaCampos& fila) const
    {
        cargarCampos(arreglo::miembros(controles), fila);
    }

    // Empties the form's text fields (line edits, text boxes, the text of editable
    // combo boxes). Lists to choose from and check boxes keep their state.
    void LimpiarCampos(QWidget* formulario, const Variant& = Variant(), const Variant& = Variant(),
                       const Variant& = Variant()) const;
    // Readies a field to be typed over: its text is selected.
    void PrepararCampo(QWidget* campo, const Variant& = Variant()) const;

    // Enter confirms a field, and so do Esc, Up and Down, which the grid's cell
    // editor handles after confirming.
    bool EsTeclaConfirmar(int codigoTecla) const;
    // Moves the focus from the current field: Enter and Down to the next field,
    // Up to the previous one; other keys leave it. The overload on a variable sets
    // it to 0 when the focus moved, so the key does nothing more.
    void SiguienteCampo(const Variant& codigoTecla) const;
    void SiguienteCampo(int& codigoTecla) const;
    // The typed-character handling of an entry field: Enter and line feed are
    // dropped (set to 0), so a field neither beeps nor takes a line break.
    void FiltrarTecla(QWidget* campo, int& codigoCaracter) const;
    // A text whose first character is the workstation's decimal separator.
    QString SeparadorDecimal() const;

private:
    int campoPorNombre(const QString& nombre, const std::vector<QObject*>& controles) const;
    void cargarCampos(const std::vector<QObject*>& controles, const FilaCampos& fila) const;
    bool moverFoco(int codigoTecla) const;
};

// The program-wide instance, created on first use.
AyudanteCampos& gAyudanteCampos();
