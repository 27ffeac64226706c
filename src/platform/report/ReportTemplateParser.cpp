// Reading of the template files. The format is line based (reports/README.md):
// one directive or layout item per line, "#" lines are comments, the query and
// each section are blocks closed by "end query" / "end section".
#include "ReportErrors.h"
#include "ReportTemplate.h"
#include <QRegularExpression>
#include <map>
#include <optional>

namespace report {

namespace {

// One word of a template line: a bare word, a quoted string, or a key=value pair whose value may
// be quoted.
struct Token {
    QString key;   // the part before "=" of key=value; "" otherwise
    QString text;  // the value, or the whole word
    bool quoted = false;
};

// Reads a template text line by line into m_t, then validates the whole. Block readers (readQuery,
// readSection) take over the same line cursor and return after their end line. Each fault goes
// through refuse, which reports m_lineNo.
class TemplateReader {
public:
    // Splitting on "\n" and dropping a trailing "\r" lets files with either line ending read the
    // same.
    TemplateReader(const QString& text, const QString& name) : m_name(name)
    {
        m_lines = text.split(QLatin1Char('\n'));
        for (auto& l : m_lines)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
    }

    ReportTemplate read();

private:
    // Every fault names the file and m_lineNo, so code that reports a fault for another line must
    // set m_lineNo first.
    [[noreturn]] void refuse(const QString& reason) const
    {
        fail(TemplateInvalid, QStringLiteral("Reporte %1, línea %2: %3").arg(m_name).arg(m_lineNo).arg(reason));
    }

    std::vector<Token> tokens(const QString& line) const;
    double number(const Token& t) const;
    double numberAt(const std::vector<Token>& t, std::size_t i) const;
    void expectCount(const std::vector<Token>& t, std::size_t min, std::size_t max) const;

    void readQuery();
    void readSection(const std::vector<Token>& head);
    LayoutItem readItem(const std::vector<Token>& t);
    void readTextOptions(LayoutItem& item, const std::vector<Token>& t, std::size_t from);
    std::vector<TextPart> content(const QString& text);
    TextPart reference(const QString& entry);
    void validate();

    QString m_name;
    QStringList m_lines;
    // Advanced before a line is read, so after a block reader returns, the main loop continues
    // after that block's end line.
    int m_index = 0;  // next line to read
    int m_lineNo = 0; // line being read, counted from 1
    ReportTemplate m_t;
    // Set by the page directive; validate refuses a file without one.
    bool m_pageSet = false;
    std::vector<std::pair<int, QString>> m_formulaUses; // line, formula name
    std::vector<int> m_sortLines;                       // line of each sort field
};

// Splits a line into tokens separated by spaces. A quote also ends a bare word, so abc"x" gives
// two tokens. Keys are lowercased while values and words keep their case. Example: text 0 0 40 5
// "Lote ""A""" size=8 gives six plain tokens, the sixth being Lote "A" marked quoted, and then key
// size with text 8.
std::vector<Token> TemplateReader::tokens(const QString& line) const
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Reads from the opening quote to the closing one; the end of the line before a closing quote
    // is a fault.
    auto quoted = [&](QString& into) {
        ++i; // opening quote
        for (;;) {
            if (i >= n)
                refuse(QStringLiteral("falta la comilla de cierre"));
            const QChar c = line[i++];
            if (c != QLatin1Char('"')) {
                into += c;
            } else if (i < n && line[i] == QLatin1Char('"')) {
                into += c; // "" stands for one quote
                ++i;
            } else {
                return;
            }
        }
    };
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == QLatin1Char('"')) {
            quoted(t.text);
            t.quoted = true;
        } else {
            QString word;
            while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('=') && line[i] != QLatin1Char('"'))
                word += line[i++];
            // An "=" right after a word makes that word the key. An unquoted value runs to the
            // next space and may itself contain "=" or quotes.
            if (i < n && line[i] == QLatin1Char('=')) {
                ++i;
                t.key = word.toLower();
                if (i < n && line[i] == QLatin1Char('"')) {
                    quoted(t.text);
                    t.quoted = true;
                } else {
                    while (i < n && !line[i].isSpace())
                        t.text += line[i++];
                }
            } else {
                t.text = word;
            }
        }
        out.push_back(t);
    }
    return out;
}

// Reads a measure. The conversion always expects a "." decimal point whatever the system language.
// A quoted token is refused even when its text is a valid number.
double TemplateReader::number(const Token& t) const
{
    bool ok = false;
    const double v = t.text.toDouble(&ok);
    if (!ok || t.quoted)
        refuse(QStringLiteral("\"%1\" no es un número (medidas en milímetros, con punto decimal)").arg(t.text));
    return v;
}

double TemplateReader::numberAt(const std::vector<Token>& t, std::size_t i) const
{
    // Also refuses a key=value token where a measure should stand; the message names the line's
    // first word.
    if (i >= t.size() || !t[i].key.isEmpty())
        refuse(QStringLiteral("faltan medidas después de \"%1\"").arg(t[0].text));
    return number(t[i]);
}

// The count includes the directive word itself, so "page 210 297" is three tokens.
void TemplateReader::expectCount(const std::vector<Token>& t, std::size_t min, std::size_t max) const
{
    if (t.size() < min || t.size() > max)
        refuse(QStringLiteral("\"%1\" no lleva esa cantidad de valores").arg(t[0].text));
}

ReportTemplate TemplateReader::read()
{
    m_t.name = m_name;
    while (m_index < m_lines.size()) {
        // Lines are read trimmed here; blank lines and lines starting with "#" are skipped.
        m_lineNo = ++m_index;
        const QString line = m_lines[m_lineNo - 1].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto t = tokens(line);
        // The line is trimmed and not empty, so tokens always returns at least one token here.
        const QString word = t[0].text.toLower();
        if (word == QLatin1String("page")) {
            expectCount(t, 3, 3);
            m_t.pageSize = QSizeF(numberAt(t, 1), numberAt(t, 2));
            if (m_t.pageSize.width() <= 0 || m_t.pageSize.height() <= 0)
                refuse(QStringLiteral("el tamaño de página debe ser positivo"));
            m_pageSet = true;
        } else if (word == QLatin1String("margins")) {
            expectCount(t, 5, 5);
            m_t.margins = QMarginsF(numberAt(t, 1), numberAt(t, 2), numberAt(t, 3), numberAt(t, 4));
        } else if (word == QLatin1String("font")) {
            expectCount(t, 3, 3);
            if (!t[1].quoted)
                refuse(QStringLiteral("el nombre de la fuente va entre comillas"));
            m_t.fontFamily = t[1].text;
            m_t.fontSize = numberAt(t, 2);
        } else if (word == QLatin1String("no-data")) {
            expectCount(t, 2, 2);
            // The value is compared regardless of letter case; anything but skip or print is
            // refused.
            if (t[1].text.compare(QLatin1String("skip"), Qt::CaseInsensitive) == 0)
                m_t.printWhenEmpty = false;
            else if (t[1].text.compare(QLatin1String("print"), Qt::CaseInsensitive) == 0)
                m_t.printWhenEmpty = true;
            else
                refuse(QStringLiteral("no-data admite print o skip"));
        } else if (word == QLatin1String("query")) {
            expectCount(t, 1, 1);
            readQuery();
        } else if (word == QLatin1String("table")) {
            expectCount(t, 3, 3);
            // Both names must be plain identifiers because they are later written into the SQL
            // text; a table may be declared only once, regardless of letter case.
            if (!isPlainIdentifier(t[1].text) || !isPlainIdentifier(t[2].text))
                refuse(QStringLiteral("table lleva el nombre de la tabla y su nombre en la consulta"));
            if (m_t.table(t[1].text))
                refuse(QStringLiteral("la tabla %1 ya está declarada").arg(t[1].text));
            m_t.tables.push_back({t[1].text, t[2].text});
        } else if (word == QLatin1String("formula")) {
            expectCount(t, 3, 3);
            if (!isPlainIdentifier(t[1].text) || !t[2].quoted)
                refuse(QStringLiteral("formula lleva un nombre y su valor entre comillas"));
            if (m_t.formula(t[1].text))
                refuse(QStringLiteral("la fórmula %1 ya está declarada").arg(t[1].text));
            m_t.formulas.push_back({t[1].text, t[2].text});
        } else if (word == QLatin1String("sort")) {
            // The sort entry is the rest of the line after its first four characters, handed whole
            // to SortField::parse; its table is only checked in validate, once every table line
            // has been read.
            const QString entry = line.mid(4).trimmed();
            try {
                const auto sort = SortField::parse(entry);
                if (!sort)
                    refuse(QStringLiteral("sort lleva un campo {Tabla.Campo}"));
                m_t.sortFields.push_back(*sort);
                m_sortLines.push_back(m_lineNo);
            } catch (const RuntimeError& e) {
                if (e.Number() == TemplateInvalid)
                    throw;
                refuse(e.Description());
            }
        } else if (word == QLatin1String("group")) {
            // A group needs a name and at least one column, each a bare plain identifier; its name
            // must differ from earlier groups regardless of letter case.
            if (t.size() < 3 || !isPlainIdentifier(t[1].text))
                refuse(QStringLiteral("group lleva un nombre y las columnas que lo forman"));
            Group g{t[1].text, {}};
            for (std::size_t i = 2; i < t.size(); ++i) {
                if (!isPlainIdentifier(t[i].text) || t[i].quoted || !t[i].key.isEmpty())
                    refuse(QStringLiteral("\"%1\" no es un nombre de columna").arg(t[i].text));
                g.columns << t[i].text;
            }
            for (const auto& other : m_t.groups)
                if (other.name.compare(g.name, Qt::CaseInsensitive) == 0)
                    refuse(QStringLiteral("el grupo %1 ya está declarado").arg(g.name));
            m_t.groups.push_back(g);
        } else if (word == QLatin1String("section")) {
            readSection(t);
        } else {
            refuse(QStringLiteral("no se reconoce \"%1\"").arg(t[0].text));
        }
    }
    validate();
    return m_t;
}

// Collects the lines up to "end query" as they stand, untrimmed, so the SQL keeps its indentation
// and a "#" line inside it is kept as SQL.
void TemplateReader::readQuery()
{
    const int start = m_lineNo;
    QStringList sql;
    while (m_index < m_lines.size()) {
        m_lineNo = ++m_index;
        const QString line = m_lines[m_lineNo - 1];
        if (line.trimmed().compare(QLatin1String("end query"), Qt::CaseInsensitive) == 0) {
            // The lines are joined with newlines, trimmed, and stripped of trailing semicolons, so
            // "SELECT ...;;" ends as "SELECT ...".
            QString text = sql.join(QLatin1Char('\n')).trimmed();
            while (text.endsWith(QLatin1Char(';')))
                text.chop(1);
            if (text.isEmpty())
                refuse(QStringLiteral("la consulta está vacía"));
            // Parameters are the control's own; a "?" in the template would shift them.
            if (text.contains(QLatin1Char('?')))
                refuse(QStringLiteral("la consulta no puede llevar \"?\""));
            m_t.query = text;
            return;
        }
        sql << line;
    }
    // With no end line, the fault is reported at the "query" line rather than at the end of the
    // file.
    m_lineNo = start;
    refuse(QStringLiteral("falta \"end query\""));
}

void TemplateReader::readSection(const std::vector<Token>& head)
{
    // Section kinds are matched after lowercasing the second token.
    static const std::map<QString, SectionKind> kinds = {
        {QStringLiteral("report-header"), SectionKind::ReportHeader},
        {QStringLiteral("page-header"), SectionKind::PageHeader},
        {QStringLiteral("group-header"), SectionKind::GroupHeader},
        {QStringLiteral("detail"), SectionKind::Detail},
        {QStringLiteral("group-footer"), SectionKind::GroupFooter},
        {QStringLiteral("report-footer"), SectionKind::ReportFooter},
        {QStringLiteral("page-footer"), SectionKind::PageFooter},
    };
    if (head.size() < 2)
        refuse(QStringLiteral("section lleva su clase (detail, page-header ...)"));
    const auto kind = kinds.find(head[1].text.toLower());
    if (kind == kinds.end())
        refuse(QStringLiteral("no hay secciones de la clase \"%1\"").arg(head[1].text));
    Section s;
    s.kind = kind->second;
    s.line = m_lineNo;
    std::size_t i = 2;
    // Group sections name their group right after the kind, and that group must be declared
    // earlier in the file.
    if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) {
        if (i >= head.size() || !head[i].key.isEmpty())
            refuse(QStringLiteral("la sección %1 lleva el nombre de su grupo").arg(head[1].text));
        s.group = head[i++].text;
        bool known = false;
        for (const auto& g : m_t.groups)
            known = known || g.name.compare(s.group, Qt::CaseInsensitive) == 0;
        if (!known)
            refuse(QStringLiteral("el grupo %1 no está declarado (group antes de sus secciones)").arg(s.group));
    }
    bool heightSet = false;
    for (; i < head.size(); ++i) {
        if (head[i].key == QLatin1String("height")) {
            s.height = number(head[i]);
            // A later height= replaces an earlier one; a height of zero or less leaves heightSet
            // false, so the section is refused below.
            heightSet = s.height > 0;
        } else if (head[i].key.isEmpty() && head[i].text.compare(QLatin1String("new-page-after"), Qt::CaseInsensitive) == 0) {
            s.newPageAfter = true;
        } else {
            refuse(QStringLiteral("la sección no admite \"%1\"").arg(head[i].text));
        }
    }
    if (!heightSet)
        refuse(QStringLiteral("la sección lleva height=<milímetros>"));
    // One section per kind and group, with the group compared regardless of letter case; a second
    // detail section, for example, is refused.
    if (m_t.section(s.kind, s.group))
        refuse(QStringLiteral("la sección %1 %2 ya está declarada").arg(head[1].text, s.group));

    // Remembered so that a missing "end section" is reported at the section line.
    const int start = m_lineNo;
    while (m_index < m_lines.size()) {
        m_lineNo = ++m_index;
        const QString line = m_lines[m_lineNo - 1].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.compare(QLatin1String("end section"), Qt::CaseInsensitive) == 0) {
            m_t.sections.push_back(std::move(s));
            return;
        }
        // Every non-blank, non-comment line up to "end section" must be an item.
        s.items.push_back(readItem(tokens(line)));
    }
    m_lineNo = start;
    refuse(QStringLiteral("falta \"end section\""));
}

LayoutItem TemplateReader::readItem(const std::vector<Token>& t)
{
    LayoutItem item;
    item.line = m_lineNo;
    const QString word = t[0].text.toLower();
    // Every item starts with four measures: x, y, width and height. A missing measure, or a
    // key=value in its place, fails through numberAt.
    const QRectF rect(numberAt(t, 1), numberAt(t, 2), numberAt(t, 3), numberAt(t, 4));
    if (word == QLatin1String("line") || word == QLatin1String("box")) {
        item.kind = word == QLatin1String("line") ? LayoutItem::Kind::Line : LayoutItem::Kind::Box;
        item.rect = word == QLatin1String("line") ? QRectF(rect.topLeft(), QPointF(rect.width(), rect.height())) : rect;
        for (std::size_t i = 5; i < t.size(); ++i) {
            if (t[i].key != QLatin1String("width"))
                refuse(QStringLiteral("%1 solo admite width=<milímetros>").arg(word));
            item.lineWidth = number(t[i]);
        }
        return item;
    }
    item.rect = rect;
    if (word == QLatin1String("text")) {
        // Text takes quoted content that may hold {} references. Field takes a single unquoted
        // reference without braces, such as "field 0 0 30 5 Total".
        if (t.size() < 6 || !t[5].quoted)
            refuse(QStringLiteral("text lleva x y ancho alto y su texto entre comillas"));
        item.parts = content(t[5].text);
        readTextOptions(item, t, 6);
    } else if (word == QLatin1String("field")) {
        if (t.size() < 6 || t[5].quoted || !t[5].key.isEmpty())
            refuse(QStringLiteral("field lleva x y ancho alto y el valor que muestra"));
        item.parts = {reference(t[5].text)};
        readTextOptions(item, t, 6);
    } else if (word == QLatin1String("barcode")) {
        item.kind = LayoutItem::Kind::Barcode;
        if (t.size() < 6 || !t[5].quoted)
            refuse(QStringLiteral("barcode lleva x y ancho alto y su texto entre comillas"));
        item.parts = content(t[5].text);
        // Barcode options are human-readable, an accepted code128 word, and size=; anything else
        // is refused.
        for (std::size_t i = 6; i < t.size(); ++i) {
            if (t[i].key.isEmpty() && t[i].text.compare(QLatin1String("human-readable"), Qt::CaseInsensitive) == 0)
                item.humanReadable = true;
            else if (t[i].key.isEmpty() && t[i].text.compare(QLatin1String("code128"), Qt::CaseInsensitive) == 0)
                continue; // the only symbology the labels use
            else if (t[i].key == QLatin1String("size"))
                item.style.size = number(t[i]);
            else
                refuse(QStringLiteral("barcode no admite \"%1\"").arg(t[i].text));
        }
    } else {
        refuse(QStringLiteral("no se reconoce \"%1\" dentro de una sección").arg(t[0].text));
    }
    // Only text, field and barcode items reach this check.
    if (item.rect.width() <= 0 || item.rect.height() <= 0)
        refuse(QStringLiteral("el ancho y el alto deben ser positivos"));
    return item;
}

void TemplateReader::readTextOptions(LayoutItem& item, const std::vector<Token>& t, std::size_t from)
{
    for (std::size_t i = from; i < t.size(); ++i) {
        const Token& o = t[i];
        if (o.key == QLatin1String("size")) {
            item.style.size = number(o);
        } else if (o.key == QLatin1String("font")) {
            item.style.family = o.text;
        } else if (o.key == QLatin1String("align")) {
            const QString a = o.text.toLower();
            if (a == QLatin1String("left"))
                item.style.align = 0x0001;
            else if (a == QLatin1String("center"))
                item.style.align = 0x0004;
            else if (a == QLatin1String("right"))
                item.style.align = 0x0002;
            else
                refuse(QStringLiteral("align admite left, center o right"));
        } else if (o.key == QLatin1String("format")) {
            // The parts are read before the options, so format= sets the mask of every non-literal
            // part, replacing any mask given inside the braces.
            for (auto& part : item.parts)
                if (part.kind != TextPart::Kind::Literal)
                    part.mask = o.text;
        } else if (o.key.isEmpty() && o.text.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0) {
            item.style.bold = true;
        } else if (o.key.isEmpty() && o.text.compare(QLatin1String("italic"), Qt::CaseInsensitive) == 0) {
            item.style.italic = true;
        } else if (o.key.isEmpty() && o.text.compare(QLatin1String("wrap"), Qt::CaseInsensitive) == 0) {
            item.style.wrap = true;
        } else if (o.key.isEmpty() && o.text.compare(QLatin1String("suppress-zero"), Qt::CaseInsensitive) == 0) {
            item.suppressZero = true;
        } else {
            // The message names the key of a key=value option, or the word itself otherwise.
            refuse(QStringLiteral("no se admite la opción \"%1\"").arg(o.key.isEmpty() ? o.text : o.key));
        }
    }
}

// Splits a quoted content into literal and reference parts, merging adjacent literal text.
// Example: "Lote {Numero} de {{x}}" gives the literal "Lote ", the column Numero, and the literal
// " de {x}".
std::vector<TextPart> TemplateReader::content(const QString& text)
{
    std::vector<TextPart> parts;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            parts.push_back({TextPart::Kind::Literal, literal, QString()});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only a doubled brace is an escape; any other character may repeat freely.
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && doubled) {
            literal += c; // "{{" and "}}" print one brace
            ++i;
        } else if (c == QLatin1Char('{')) {
            // The reference runs to the first "}" after the "{", so a mask cannot contain "}".
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            if (close < 0)
                refuse(QStringLiteral("falta \"}\" en \"%1\"").arg(text));
            flush();
            parts.push_back(reference(text.mid(i + 1, close - i - 1)));
            i = close;
        } else if (c == QLatin1Char('}')) {
            refuse(QStringLiteral("\"}\" sin \"{\" en \"%1\" (escriba }} para imprimirla)").arg(text));
        } else {
            literal += c;
        }
    }
    flush();
    return parts;
}

// Reads a reference. The name is trimmed, while the mask, everything after the first "|", is kept
// exactly as written. Example: "sum:Importe|#,##0.00" gives a Sum part over Importe with that
// mask.
TextPart TemplateReader::reference(const QString& entryIn)
{
    const qsizetype bar = entryIn.indexOf(QLatin1Char('|'));
    const QString entry = (bar < 0 ? entryIn : entryIn.left(bar)).trimmed();
    TextPart part;
    part.mask = bar < 0 ? QString() : entryIn.mid(bar + 1);
    QString name = entry;
    if (entry.startsWith(QLatin1Char('@'))) {
        part.kind = TextPart::Kind::Formula;
        name = entry.mid(1);
        // Formula uses are only recorded here and checked in validate, because a formula may be
        // declared after the lines that use it.
        m_formulaUses.push_back({m_lineNo, name});
    } else if (entry.startsWith(QLatin1String("sum:"), Qt::CaseInsensitive)) {
        part.kind = TextPart::Kind::Sum;
        name = entry.mid(4);
    } else if (entry.startsWith(QLatin1String("count:"), Qt::CaseInsensitive)) {
        part.kind = TextPart::Kind::Count;
        name = entry.mid(6);
    } else if (entry.startsWith(QLatin1Char('#'))) {
        const QString special = entry.mid(1).toLower();
        if (special == QLatin1String("page"))
            part.kind = TextPart::Kind::Page;
        else if (special == QLatin1String("pages"))
            part.kind = TextPart::Kind::Pages;
        else if (special == QLatin1String("today"))
            part.kind = TextPart::Kind::Today;
        else
            refuse(QStringLiteral("no se conoce el valor especial \"%1\" (#page, #pages, #today)").arg(entry));
        return part;
    } else {
        part.kind = TextPart::Kind::Column;
    }
    // The name must be a plain identifier whatever the kind, so "sum:" or "@" with nothing after
    // it is refused.
    if (!isPlainIdentifier(name))
        refuse(QStringLiteral("\"%1\" no es un nombre de columna o fórmula").arg(entry));
    part.text = name;
    return part;
}

// Runs after every line is read, so it can check what may be declared anywhere in the file: the
// page size, the query, the tables of sort fields and the formulas used. It also checks that each
// section outside the page header and footer fits between them.
void TemplateReader::validate()
{
    // Faults of the whole file are told at its last line.
    m_lineNo = int(m_lines.size());
    while (m_lineNo > 1 && m_lines[m_lineNo - 1].trimmed().isEmpty())
        --m_lineNo;
    const int lastLine = m_lineNo;
    if (!m_pageSet)
        refuse(QStringLiteral("falta el tamaño de página (page <ancho> <alto>)"));
    if (m_t.query.isEmpty())
        refuse(QStringLiteral("falta la consulta (query ... end query)"));
    // Each sort fault is reported at the line of its sort directive, kept in m_sortLines in the
    // same order as the sort fields.
    for (std::size_t i = 0; i < m_t.sortFields.size(); ++i) {
        if (!m_t.table(m_t.sortFields[i].ref.table)) {
            m_lineNo = m_sortLines[i];
            refuse(QStringLiteral("el orden usa la tabla %1, que no está declarada con table").arg(m_t.sortFields[i].ref.table));
        }
    }
    for (const auto& [line, name] : m_formulaUses) {
        if (!m_t.formula(name)) {
            m_lineNo = line;
            refuse(QStringLiteral("la fórmula %1 no está declarada").arg(name));
        }
    }
    // Example: a 297 mm page with 10 mm margins and a 20 mm page header plus 15 mm page footer
    // leaves 242 mm, so a 250 mm detail section is refused at its own line.
    const double bodyHeight = m_t.pageSize.height() - m_t.margins.top() - m_t.margins.bottom();
    double fixed = 0;
    for (const auto& s : m_t.sections)
        if (s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter)
            fixed += s.height;
    for (const auto& s : m_t.sections) {
        if (s.kind != SectionKind::PageHeader && s.kind != SectionKind::PageFooter && fixed + s.height > bodyHeight + 1e-6) {
            m_lineNo = s.line;
            refuse(QStringLiteral("una sección de %1 mm no cabe en la página").arg(s.height));
        }
    }
    // Leaves the cursor at the last line once every check has passed.
    m_lineNo = lastLine;
}

} // namespace

// Each call uses a fresh reader, so nothing carries over from one template to the next.
ReportTemplate ReportTemplate::parse(const QString& text, const QString& name)
{
    return TemplateReader(text, name).read();
}

} // namespace report
