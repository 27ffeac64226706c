#pragma once
// The text of one INI file as the suite's stores keep it: "[section]" lines and
// "key=value" lines, sections and keys matched in any letter case, the first
// match winning. Every line it does not change (comments, blank lines, lines it
// cannot read) is written back as it was, in its place.
#include <QString>
#include <QStringList>
#include <optional>

class PerfilIni {
public:
    PerfilIni() = default;
    // Reads UTF-8, or Latin-1 when the bytes are not UTF-8 (files from older stations).
    static PerfilIni desdeBytes(const QByteArray& contenido);
    QByteArray aBytes() const; // UTF-8, with the line ending the file used

    // The stored value: blanks around it removed, and one pair of surrounding
    // double quotes removed (written around values that begin or end in a blank).
    std::optional<QString> valor(const QString& seccion, const QString& clave) const;
    // Replaces the key's line, or adds the key at the end of its section, or adds
    // the section at the end of the file. The caller checks the names
    // (seccionValida, claveValida) and that the value holds no line break.
    void escribir(const QString& seccion, const QString& clave, const QString& valor);

    // Names that a line can hold and read back as the same name.
    static bool seccionValida(const QString& seccion);
    static bool claveValida(const QString& clave);

private:
    struct Ubicacion {
        qsizetype seccion = -1; // line of the "[section]" header
        qsizetype fin = -1;     // one past the section's last line
        qsizetype clave = -1;   // line of the key, -1 when missing
    };
    Ubicacion buscar(const QString& seccion, const QString& clave) const;

    QStringList m_lineas;
    QString m_finDeLinea = QStringLiteral("\n");
};
