#pragma once
// A formula text the callers hand the report control: NAME='value', the value's
// quotes doubled inside. The template names the formulas it prints; a formula
// text gives one of them its value for this print.
#include <QString>
#include <optional>

namespace report {

struct FormulaText {
    QString name;
    QString value;

    // nullopt for a blank text (a position the caller left empty); throws
    // FormulaInvalid for anything else that is not NAME='value'.
    static std::optional<FormulaText> parse(const QString& text);
};

} // namespace report
