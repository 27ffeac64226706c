/*
 * Reads one formula text into its name and value, checking the whole text against NAME='value'.
 */
#include "FormulaText.h"
#include "TextReader.h"

namespace report {

std::optional<FormulaText> FormulaText::parse(const QString& text)
{
    TextReader reader(text, QStringLiteral("La fórmula"), FormulaInvalid);
    // A blank text sets no formula at this position.
    if (reader.atEnd())
        return std::nullopt;
    FormulaText formula;
    formula.name = reader.identifier();
    reader.expect(QLatin1Char('='), QStringLiteral("se esperaba = después del nombre"));
    formula.value = reader.quotedText();
    if (!reader.atEnd())
        reader.refuse(QStringLiteral("sobra texto después del valor"));
    return formula;
}

} // namespace report
