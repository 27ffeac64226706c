#pragma once
// Runs small scripts written as JSON: a list whose texts are copied to the output
// and whose objects are commands, one per member ("alert", "input", "switch",
// "set", "get", "if", "return"). Any other command is only written into the
// output as "<%KEY(arguments)%>" for the host to read; nothing here executes it,
// and a script reads no file, database, process or network. Named variables live
// as long as the object. Failures are RuntimeError 424 (a value that must be an
// object is not) or 13 (a parameter of the wrong kind); the object stays usable.
#include "JsonValue.h"
#include <QHash>
#include <QString>

class cJSONScript {
public:
    static constexpr int kMaxAnidamiento = 40;

    // The script's output; a script the reader does not accept shows the reader's
    // error text ("Parser Error") and gives "".
    QString Eval(const QString& sJSON);
    // One node run, or one value turned into text.
    QString ExecCommand(const JsonValue& valor);

private:
    QString ejecutarComandos(const JsonValue& nodo);
    QString evaluar(const JsonValue& parametros, const QString& nombre);

    int m_profundidad = 0;
    QHash<QString, QString> m_variables;
};
