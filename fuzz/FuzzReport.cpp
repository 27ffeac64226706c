// The report grammars: the first byte chooses a template, a record selection
// (built into the query of a template that uses the selection twice and written
// inline), a sort field, a formula text or a log-on text; the rest is the text.
// Texts outside a grammar must be refused with an error object.
#include "platform/report/FormulaText.h"
#include "platform/report/LogOnText.h"
#include "platform/report/RecordSelection.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportTemplate.h"
#include "platform/runtime/RuntimeError.h"
#include <cstdint>

namespace {

const report::ReportTemplate& selectionTemplate()
{
    static const report::ReportTemplate tpl = [] {
        report::ReportTemplate t;
        t.name = QStringLiteral("fuzz");
        t.query = QStringLiteral("SELECT A.X FROM A WHERE {selection} UNION SELECT A.X FROM A WHERE {selection}");
        t.tables.push_back({QStringLiteral("A"), QStringLiteral("A")});
        t.tables.push_back({QStringLiteral("B"), QStringLiteral("B")});
        return t;
    }();
    return tpl;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 5) {
        case 0: {
            const report::ReportTemplate tpl = report::ReportTemplate::parse(text, QStringLiteral("fuzz"));
            (void)tpl.columnsUsed();
            break;
        }
        case 1: {
            const report::ReportQuery q = report::buildReportQuery(selectionTemplate(), report::RecordSelection::parse(text), {});
            (void)report::inlineParameters(q.sql, q.parameters);
            break;
        }
        case 2:
            (void)report::SortField::parse(text);
            break;
        case 3:
            (void)report::FormulaText::parse(text);
            break;
        default:
            (void)report::LogOn::parse(text).masked();
            (void)report::maskLogOnText(text);
            break;
        }
    } catch (const RuntimeError&) {
    }
    return 0;
}
