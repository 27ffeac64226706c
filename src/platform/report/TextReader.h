#pragma once
// Reads the small grammars of the report control (record selection, sort fields,
// formula texts) left to right. Every refusal names what was expected and where,
// so a caller's typo can be found from the message alone.
#include "RecordSelection.h"
#include "ReportErrors.h"

namespace report {

class TextReader {
public:
    // `what` opens every refusal ("La selección de registros ..."); `number` is the error raised.
    TextReader(QString text, QString what, ErrorNumber number)
        : m_text(std::move(text)), m_what(std::move(what)), m_number(number) {}

    bool atEnd();
    QString identifier();
    FieldRef fieldRef();                 // {Table.Field}
    void expect(QChar c, const QString& reason);
    QString quotedText();                // 'text' with doubled quotes inside
    Variant numberOrText();              // number | 'text'
    bool takeWord(const QString& word);  // a whole word, any letter case

    [[noreturn]] void refuse(const QString& reason) const;

private:
    bool take(QChar c);
    void skipBlanks();

    QString m_text;
    QString m_what;
    ErrorNumber m_number;
    qsizetype m_pos = 0;
};

} // namespace report
