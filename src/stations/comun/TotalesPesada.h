#pragma once
// The totals of a station's grid against the piece it was weighed from: the
// piece's weight, the weights of the grid's rows added, and what is left (the
// piece minus the sum), each as the operator reads a weight.
#include <QString>
#include <QStringList>

struct TotalesPesada {
    QString pieza;      // the piece's weight (its leading number)
    QString suma;       // the rows' weights added; a row with no number adds 0
    QString diferencia; // piece minus sum
    bool negativa = false; // more was weighed than the piece had

    static TotalesPesada Calcular(const QString& pieza, const QStringList& pesos);
};
