#pragma once
// The run-time's standard errors: each number with the program's text for it.
// Whoever raises one takes its text from here (through RuntimeError's
// constructor), so an error reads the same wherever it comes from.
#include <QString>

enum class ErrorEstandar : long {
    ArgumentoNoValido = 5,         // a call or argument the procedure cannot take
    Desbordamiento = 6,            // a number beyond its type's range
    SubindiceFueraDeIntervalo = 9, // an index outside a list
    DivisionPorCero = 11,
    TiposNoCoinciden = 13,         // a value that is not of the type asked for
    UsoNoValidoDeNull = 94,        // Null where a value is needed
    ElementoDeMatrizInexistente = 340, // a control array has no member of that name
    ValorDePropiedadNoValido = 380, // a value a control's property does not take
    ObjetoRequerido = 424,         // a value where an object is needed
    ClaveYaAsociada = 457,         // a dictionary's key given twice
    ClaveNoUnica = 35602,          // a collection's key given twice
};

// The program's text for the error.
QString TextoErrorEstandar(ErrorEstandar numero);
