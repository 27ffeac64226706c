/*
 * Turns a template and its fetched rows into pages of positioned items. layOutReport first checks
 * that the rows return every column the template reads and that each row is complete, then hands
 * the work to a Layouter. The Layouter walks the records once, placing report, group, detail and
 * footer sections from top to bottom. It starts a new page when a section does not fit or the
 * previous section asked for a break. Each placed item gets its text through resolve, which reads
 * the current record, group sums and counts, formula values and the page number; the total page
 * count is only known at the end, so it is written as a mark and replaced in a last pass over all
 * pages.
 */
#include "ReportLayout.h"
#include "ReportErrors.h"
#include "platform/runtime/Format.h"

namespace report {

namespace {

// Stands for the page count until every page is known.
const QChar kPagesMark(0xE000);

// A mask counts as a date mask when it has no digit placeholder ("0" or "#") and has a day or year
// letter in either case: "dd/mm/yyyy" qualifies, "#,##0.00" does not.
bool isDateMask(const QString& mask)
{
    return !mask.contains(QLatin1Char('0')) && !mask.contains(QLatin1Char('#'))
           && (mask.contains(QLatin1Char('d'), Qt::CaseInsensitive) || mask.contains(QLatin1Char('y'), Qt::CaseInsensitive));
}

// True for Null, Empty, blank text, or a numeric value equal to a default Money; a non-blank text
// that is not numeric counts as something and is printed.
bool isZeroOrNothing(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return true;
    if (v.type() == Variant::String)
        return v.toString().trimmed().isEmpty();
    return v.isNumeric() && v.toMoney() == Money();
}

// The records a header or footer sums over: its group, or the whole report.
struct Range {
    int first = 0;
    int last = -1; // inclusive; empty when last < first
};

// Holds the state of one layout run: the report being built, the vertical cursor on the current
// page, a break requested by the last section, and the last record placed. startPage, place, put
// and finishPage all write to the last page of m_out, so a page must be started before anything is
// placed on it.
class Layouter {
public:
    Layouter(const ReportTemplate& tpl, const RowSet& rows, const QHash<QString, QString>& formulas, const QDate& today)
        : m_tpl(tpl), m_rows(rows), m_formulas(formulas), m_today(today)
    {
        m_out.title = tpl.name;
        m_out.pageSize = tpl.pageSize;
        m_out.records = int(rows.rows.size());
        m_pageHeader = tpl.section(SectionKind::PageHeader);
        m_pageFooter = tpl.section(SectionKind::PageFooter);
        // The body is the band between the page header, which sits under the top margin, and the
        // page footer, which sits over the bottom margin. For example, a 100 mm page with 5 mm
        // margins and a 10 mm header and footer has a body running from 15 to 85.
        m_bodyTop = tpl.margins.top() + (m_pageHeader ? m_pageHeader->height : 0);
        m_bodyBottom = tpl.pageSize.height() - tpl.margins.bottom() - (m_pageFooter ? m_pageFooter->height : 0);
    }

    LaidOutReport run();

private:
    void startPage(int record);
    void finishPage();
    void place(const Section* section, int record, Range scope);
    void put(const Section& section, double top, int record, Range scope);
    QString resolve(const LayoutItem& item, int record, Range scope) const;
    Variant sum(const QString& column, Range scope) const;
    Variant count(const QString& column, Range scope) const;
    QString groupKey(std::size_t group, int record) const;

    const ReportTemplate& m_tpl;
    const RowSet& m_rows;
    const QHash<QString, QString>& m_formulas;
    QDate m_today;
    LaidOutReport m_out;
    const Section* m_pageHeader = nullptr;
    const Section* m_pageFooter = nullptr;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_cursor = 0;
    bool m_breakPending = false;
    int m_lastRecord = -1; // last record placed, for the page footer's values
};

// Joins the text of each of the group's columns for the record with a separator character, so two
// records are in the same instance of the group exactly when their keys are equal. The column
// indexes are not checked here; layOutReport has already made sure every group column is in the
// rows.
QString Layouter::groupKey(std::size_t group, int record) const
{
    QStringList key;
    for (const auto& column : m_tpl.groups[group].columns)
        key << m_rows.rows[record][m_rows.columnIndex(column)].toString();
    return key.join(QChar(0x1F));
}

LaidOutReport Layouter::run()
{
    const int n = int(m_rows.rows.size());
    // With no records and printWhenEmpty false the result has no pages at all; with printWhenEmpty
    // true the header and footer sections still print with no record.
    if (n == 0 && !m_tpl.printWhenEmpty)
        return m_out;
    const Range all{0, n - 1};
    const std::size_t groups = m_tpl.groups.size();

    // Where each record's group instance ends, per group level.
    std::vector<std::vector<int>> groupEnd(groups, std::vector<int>(n));
    std::vector<int> changeLevel(n, 0); // outermost group that starts at the record
    // changeLevel[i] is the outermost group whose key differs from the previous record, and every
    // inner group restarts with it. If no key changes, the level stays at the group count, so no
    // header is placed. Record 0 gets 0 and so starts every group. Example with groups A, B and
    // keys (a1,b1), (a1,b2), (a2,b2): 0, 1, 0.
    for (int i = 0; i < n; ++i) {
        std::size_t level = groups;
        for (std::size_t g = 0; g < groups && i > 0; ++g)
            if (groupKey(g, i) != groupKey(g, i - 1)) {
                level = g;
                break;
            }
        changeLevel[i] = i == 0 ? 0 : int(level);
    }
    // Filled from the last record backwards: a record ends its instance of group g when it is the
    // last record or the next one restarts g or an outer group (changeLevel[i+1] <= g); otherwise
    // it shares the end of the next record. For the example above, the ends are 1, 1, 2 for A and
    // 0, 1, 2 for B.
    for (std::size_t g = 0; g < groups; ++g)
        for (int i = n - 1; i >= 0; --i)
            groupEnd[g][i] = (i == n - 1 || changeLevel[i + 1] <= int(g)) ? i : groupEnd[g][i + 1];

    // The first page opens before the report header. With no records, record -1 makes every column
    // part print nothing.
    startPage(n > 0 ? 0 : -1);
    place(m_tpl.section(SectionKind::ReportHeader), n > 0 ? 0 : -1, all);
    // Where the current instance of each group began, so that its footer's sums and counts cover
    // the whole instance.
    std::vector<int> groupStart(groups, 0);
    for (int i = 0; i < n; ++i) {
        // Headers are placed from the level that changed inwards. Each one gets the scope of its
        // whole instance, so a group header can already show its group's totals.
        for (std::size_t g = std::size_t(changeLevel[i]); g < groups; ++g) {
            groupStart[g] = i;
            place(m_tpl.section(SectionKind::GroupHeader, m_tpl.groups[g].name), i, {i, groupEnd[g][i]});
        }
        place(m_tpl.section(SectionKind::Detail), i, {i, i});
        // Footers close from the innermost group outwards and stop at the first group that does
        // not end here. An outer group can end only where every inner group ends too, so nothing
        // further out can end after that point.
        for (std::size_t g = groups; g-- > 0;) {
            if (groupEnd[g][i] != i)
                break;
            place(m_tpl.section(SectionKind::GroupFooter, m_tpl.groups[g].name), i, {groupStart[g], i});
        }
    }
    m_breakPending = false; // a page break after the last record would leave an empty page
    place(m_tpl.section(SectionKind::ReportFooter), n > 0 ? n - 1 : -1, all);
    finishPage();

    // Only now is the page count known; every item's text has the mark swapped for it, so
    // "{#pages}" on a three-page report prints "3" on each page.
    const QString pages = QString::number(m_out.pages.size());
    for (auto& page : m_out.pages)
        for (auto& item : page.items)
            item.text.replace(kPagesMark, pages);
    return m_out;
}

void Layouter::startPage(int record)
{
    // The page header is put at the top margin rather than at the cursor, with the whole row set
    // as its scope; the cursor then moves to the top of the body.
    m_out.pages.emplace_back();
    if (m_pageHeader)
        put(*m_pageHeader, m_tpl.margins.top(), record, {0, int(m_rows.rows.size()) - 1});
    m_cursor = m_bodyTop;
}

void Layouter::finishPage()
{
    // The page footer is put at the bottom of the body, with the values of the last record placed
    // so far; if no record has been placed it gets -1 and its column parts print nothing.
    if (m_pageFooter)
        put(*m_pageFooter, m_bodyBottom, m_lastRecord, {0, int(m_rows.rows.size()) - 1});
}

void Layouter::place(const Section* section, int record, Range scope)
{
    if (!section)
        return;
    // A section overflows when its bottom would pass the body bottom, with a small tolerance for
    // rounding. The second test keeps a page whose body is still empty from being closed, so a
    // section is never pushed off a blank page.
    const bool full = m_cursor + section->height > m_bodyBottom + 1e-6 && m_cursor > m_bodyTop + 1e-6;
    if (m_breakPending || full) {
        finishPage();
        startPage(record);
        m_breakPending = false;
    }
    // A page break is only opened when a section arrives, which is why run clears a pending break
    // before the report footer.
    put(*section, m_cursor, record, scope);
    m_cursor += section->height;
    // Only real records update m_lastRecord, so the report header and footer, placed with -1 when
    // there are no rows, never clear the page footer's values.
    if (record >= 0)
        m_lastRecord = record;
    m_breakPending = section->newPageAfter;
}

void Layouter::put(const Section& section, double top, int record, Range scope)
{
    // Item rectangles are relative to the section's top-left corner; here they are shifted by the
    // left margin and by the section's top on the page.
    const QPointF origin(m_tpl.margins.left(), top);
    auto& items = m_out.pages.back().items;
    for (const auto& item : section.items) {
        PageItem out;
        out.kind = item.kind;
        out.rect = item.rect.translated(origin);
        out.style = item.style;
        // An empty family or a size of zero or less falls back to the template's font, so every
        // item leaves here with both set.
        if (out.style.family.isEmpty())
            out.style.family = m_tpl.fontFamily;
        if (out.style.size <= 0)
            out.style.size = m_tpl.fontSize;
        out.lineWidth = item.lineWidth;
        out.humanReadable = item.humanReadable;
        if (item.kind == LayoutItem::Kind::Text || item.kind == LayoutItem::Kind::Barcode)
            out.text = resolve(item, record, scope);
        if (item.kind == LayoutItem::Kind::Barcode) {
            if (out.text.isEmpty())
                continue; // nothing to code (no record): no symbol rather than an error
            out.bars = code128Bars(out.text);
        }
        items.push_back(std::move(out));
    }
}

// Builds the text by joining the parts in order. A Column part prints nothing without a record
// (-1). A Formula part is looked up by its upper-case name. A Page part prints the number of pages
// started so far, which is the number of the current page. A Pages part writes the mark that run
// later replaces.
QString Layouter::resolve(const LayoutItem& item, int record, Range scope) const
{
    QString text;
    for (const auto& part : item.parts) {
        switch (part.kind) {
        case TextPart::Kind::Literal:
            text += part.text;
            break;
        case TextPart::Kind::Column:
            if (record >= 0)
                text += valueText(m_rows.rows[record][m_rows.columnIndex(part.text)], part.mask, item.suppressZero);
            break;
        case TextPart::Kind::Formula:
            text += valueText(Variant(m_formulas.value(part.text.toUpper())), part.mask, item.suppressZero);
            break;
        case TextPart::Kind::Sum:
            text += valueText(sum(part.text, scope), part.mask, item.suppressZero);
            break;
        case TextPart::Kind::Count:
            text += valueText(count(part.text, scope), part.mask, item.suppressZero);
            break;
        case TextPart::Kind::Page:
            text += QString::number(m_out.pages.size());
            break;
        case TextPart::Kind::Pages:
            text += kPagesMark;
            break;
        case TextPart::Kind::Today:
            // Today uses a day/month/year mask when the part gives none, and it is never
            // suppressed.
            text += valueText(Variant(m_today), part.mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : part.mask, false);
            break;
        }
    }
    return text;
}

// Adds the column as Money over scope.first through scope.last inclusive; an empty scope (last <
// first) returns a default Money.
Variant Layouter::sum(const QString& column, Range scope) const
{
    const int c = m_rows.columnIndex(column);
    Money total;
    for (int i = scope.first; i <= scope.last; ++i)
        total = total + m_rows.rows[i][c].toMoney();
    return Variant(total);
}

// Counts the records whose value is not Null, not Empty and not blank text; a zero still counts.
Variant Layouter::count(const QString& column, Range scope) const
{
    const int c = m_rows.columnIndex(column);
    qint64 n = 0;
    for (int i = scope.first; i <= scope.last; ++i) {
        const Variant& v = m_rows.rows[i][c];
        if (!v.isNull() && !v.isEmpty() && !(v.type() == Variant::String && v.toString().trimmed().isEmpty()))
            ++n;
    }
    return Variant(n);
}

} // namespace

// Suppression is tested before any mask, so a suppressed zero prints nothing whatever its mask.
// With no mask the value's own text is used. A text value under a date mask is parsed as a date
// first so it formats like one; if parsing fails, the text goes to Format unchanged.
QString valueText(const Variant& value, const QString& mask, bool suppressZero)
{
    if (suppressZero && isZeroOrNothing(value))
        return QString();
    if (mask.isEmpty())
        return value.toString();
    QDateTime date;
    if (value.type() == Variant::String && isDateMask(mask) && parseDate(value.toString().trimmed(), &date))
        return Format(Variant(date), mask);
    return Format(value, mask);
}

// Both checks run before any page exists, so bad data fails the whole report at once. The
// row-length check also keeps every index the Layouter reads inside its row.
LaidOutReport layOutReport(const ReportTemplate& tpl, const RowSet& rows, const QHash<QString, QString>& formulas,
                           const QDate& today)
{
    for (const QString& column : tpl.columnsUsed())
        if (rows.columnIndex(column) < 0)
            fail(DataFailed, QStringLiteral("El reporte %1 usa la columna %2, que su consulta no devuelve")
                                 .arg(tpl.name, column));
    for (const auto& row : rows.rows)
        if (row.size() != std::size_t(rows.columns.size()))
            fail(DataFailed, QStringLiteral("La consulta del reporte %1 devolvió una fila incompleta").arg(tpl.name));
    return Layouter(tpl, rows, formulas, today).run();
}

} // namespace report
