/*
 * Reads the record selection and the sort field texts into field references and typed values, and
 * checks that table and field names are plain identifiers. Each piece of text is read by a
 * TextReader that throws SelectionInvalid at the first fault.
 */
#include "RecordSelection.h"
#include "TextReader.h"
#include <QRegularExpression>

namespace report {

bool isPlainIdentifier(const QString& text)
{
    // Anchored at both ends, so the whole text must be the identifier. It is built once and shared
    // by every call.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(text).hasMatch();
}

RecordSelection RecordSelection::parse(const QString& text)
{
    TextReader reader(text, QStringLiteral("La selección de registros"), SelectionInvalid);
    RecordSelection selection;
    if (reader.atEnd())
        return selection;
    // After each term the text must either end or go on with "and" and another term.
    for (;;) {
        SelectionTerm term;
        term.ref = reader.fieldRef();
        reader.expect(QLatin1Char('='), QStringLiteral("solo se admite la comparación con ="));
        term.value = reader.numberOrText();
        selection.terms.push_back(std::move(term));
        if (reader.atEnd())
            return selection;
        if (!reader.takeWord(QStringLiteral("and")))
            reader.refuse(QStringLiteral("solo se admite \"and\" entre condiciones"));
    }
}

std::optional<SortField> SortField::parse(const QString& text)
{
    // A text that is only spaces counts as blank.
    QString body = text.trimmed();
    if (body.isEmpty())
        return std::nullopt;
    SortField sort;
    // The sign is removed before the reader starts, so the reader sees only the field reference.
    // "+" is read the same as no sign: "-{Lote.Fecha}" sorts by Lote.Fecha descending.
    if (body.startsWith(QLatin1Char('+')) || body.startsWith(QLatin1Char('-'))) {
        sort.descending = body.startsWith(QLatin1Char('-'));
        body.remove(0, 1);
    }
    TextReader reader(body, QStringLiteral("El campo de orden"), SelectionInvalid);
    sort.ref = reader.fieldRef();
    if (!reader.atEnd())
        reader.refuse(QStringLiteral("sobra texto después del campo"));
    return sort;
}

} // namespace report
