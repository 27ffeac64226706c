#pragma once
// Equivalent articles of an article lookup (the panel beside the clicked row) and
// the missing-stock report (F12). Codes and descriptions enter the statements only
// as quoted literals.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class DB_Dll;

struct ArticuloSimilar {
    QString IdArticulo;   // trimmed
    QString Descripcion;
    QString Stock;        // the number as plain text
    QString Abreviada;
    QString Marca;
    QString CodigoProveedor;
};

class ArticulosSimilares {
public:
    explicit ArticulosSimilares(DB_Dll& db);

    // The article code as stored: right-aligned in 25.
    static QString Codigo25(const QString& codigo);
    QString SentenciaHay(const QString& codigo) const;
    QString SentenciaSimilares(const QString& codigo) const;
    QString SentenciaFaltante(const QString& fechaHora, const QString& codigo, const QString& descripcion,
                              const QString& usuario) const;

    // True when some equivalence row names the article on either side.
    bool TieneSimilares(const QString& codigo);
    // The other articles of its equivalence rows, each once, at most 50.
    std::vector<ArticuloSimilar> Cargar(const QString& codigo);
    // Writes the report row; the server's description when it was refused.
    std::optional<QString> InformarFaltante(const QString& codigo, const QString& descripcion, const QString& usuario);

private:
    DB_Dll& m_db;
};
