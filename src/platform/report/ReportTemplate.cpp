/*
 * Looks up parts of a parsed template and loads a template from disk. Table, formula and section
 * lookups compare names regardless of letter case and return the first match or nullptr.
 * columnsUsed gathers every column that layout reads, so it can be checked against a row set
 * before anything is printed.
 */
#include "ReportTemplate.h"
#include "ReportErrors.h"
#include <QFile>
#include <QFileInfo>

namespace report {

ReportTemplate ReportTemplate::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(TemplateNotFound, QStringLiteral("No se puede abrir el reporte %1: %2").arg(path, file.errorString()));
    // The file is read as UTF-8 and the template takes the file name without its folder as its
    // name.
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

const TableAlias* ReportTemplate::table(const QString& tableName) const
{
    for (const auto& t : tables)
        if (t.table.compare(tableName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const Formula* ReportTemplate::formula(const QString& formulaName) const
{
    for (const auto& f : formulas)
        if (f.name.compare(formulaName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Page, detail and report sections have an empty group, so the default empty argument finds them
// and never matches a group section.
const Section* ReportTemplate::section(SectionKind kind, const QString& group) const
{
    for (const auto& s : sections)
        if (s.kind == kind && s.group.compare(group, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QStringList ReportTemplate::columnsUsed() const
{
    QStringList columns;
    // A column is kept once under its first spelling; later spellings that differ only in letter
    // case are dropped.
    auto add = [&](const QString& c) {
        if (!columns.contains(c, Qt::CaseInsensitive))
            columns << c;
    };
    for (const auto& g : groups)
        for (const auto& c : g.columns)
            add(c);
    for (const auto& s : sections)
        for (const auto& item : s.items)
            for (const auto& part : item.parts)
                if (part.kind == TextPart::Kind::Column || part.kind == TextPart::Kind::Sum
                    || part.kind == TextPart::Kind::Count)
                    add(part.text);
    return columns;
}

} // namespace report
