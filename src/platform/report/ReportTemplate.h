#pragma once
// A report template: what one label or sheet prints and where. Templates are
// plain-text files of the templates folder (format: reports/README.md); this is
// the structure they are read into.
#include "RecordSelection.h"
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

// One piece of a text or barcode content: a literal, or a value put in at print
// time ({column}, {column|mask}, {@FORMULA}, {sum:column}, {count:column},
// {#page}, {#pages}, {#today|mask}).
struct TextPart {
    enum class Kind { Literal, Column, Formula, Sum, Count, Page, Pages, Today };
    Kind kind = Kind::Literal;
    QString text; // the literal, or the column / formula name
    QString mask; // Format mask; "" prints the value as it is
};

struct TextStyle {
    QString family;   // "" = the template's font
    double size = 0;  // points; 0 = the template's size
    bool bold = false;
    bool italic = false;
    int align = 0x0001; // Qt::AlignLeft, AlignHCenter (0x4) or AlignRight (0x2)
    bool wrap = false;
};

struct LayoutItem {
    enum class Kind { Text, Line, Box, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;                 // mm from the section's top left; a line runs from topLeft to bottomRight
    std::vector<TextPart> parts; // Text and Barcode
    TextStyle style;
    double lineWidth = 0.3;      // mm, Line and Box
    bool suppressZero = false;   // Text: print nothing when the value is 0, Null or empty
    bool humanReadable = false;  // Barcode: the coded text under the bars
    int line = 0;                // line in the template file, for messages
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };

struct Section {
    SectionKind kind = SectionKind::Detail;
    QString group;            // the group of a group header or footer
    double height = 0;        // mm
    bool newPageAfter = false;
    std::vector<LayoutItem> items;
    int line = 0;             // line in the template file, for messages
};

// A group: consecutive records with the same values in `columns`.
struct Group {
    QString name;
    QStringList columns;
};

struct TableAlias {
    QString table;     // the name selections and sort fields use
    QString qualifier; // its name (or alias) in the query
};

struct Formula {
    QString name;
    QString value; // printed unless a formula text of the print gives another
};

struct ReportTemplate {
    QString name;                 // the file name it was read from
    QSizeF pageSize;              // mm
    QMarginsF margins;            // mm
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    bool printWhenEmpty = true;   // false: no record, no page
    QString query;                // SQL Server dialect; "{selection}" marks where the condition goes
    std::vector<TableAlias> tables;
    std::vector<Formula> formulas;
    std::vector<SortField> sortFields;
    std::vector<Group> groups;    // outermost first
    std::vector<Section> sections;

    // Throws TemplateInvalid naming the file, the line and the fault.
    static ReportTemplate parse(const QString& text, const QString& name);
    static ReportTemplate load(const QString& path);

    const TableAlias* table(const QString& name) const;     // letter case ignored
    const Formula* formula(const QString& name) const;      // letter case ignored
    const Section* section(SectionKind kind, const QString& group = QString()) const;
    QStringList columnsUsed() const; // every column an item or group reads
};

} // namespace report
