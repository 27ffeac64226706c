/*
 * Reads tokens from one text through a cursor, m_pos, which every reading method moves forward.
 * Each public reader first skips whitespace, then either consumes its token and moves past it or
 * calls refuse. refuse hands fail the m_what prefix, the reason, the 1-based position and the
 * whole text. Callers read in grammar order, and atEnd tells whether anything but blanks remains.
 */
#include "TextReader.h"
#include <QRegularExpression>

namespace report {

bool TextReader::atEnd()
{
    skipBlanks();
    return m_pos >= m_text.size();
}

QString TextReader::identifier()
{
    skipBlanks();
    // \G anchors the match at m_pos, so the name must begin exactly there rather than further on
    // in the text.
    static const QRegularExpression re(QStringLiteral("\\G[A-Za-z_][A-Za-z0-9_]*"));
    const auto m = re.match(m_text, m_pos);
    if (!m.hasMatch())
        refuse(QStringLiteral("se esperaba un nombre"));
    m_pos = m.capturedEnd();
    return m.captured(0);
}

FieldRef TextReader::fieldRef()
{
    skipBlanks();
    if (!take(QLatin1Char('{')))
        refuse(QStringLiteral("se esperaba {Tabla.Campo}"));
    // The first closing brace after the opening one ends the reference. Blanks inside are allowed:
    // "{ Tabla . Campo }" gives Tabla and Campo after trimming.
    const qsizetype close = m_text.indexOf(QLatin1Char('}'), m_pos);
    if (close < 0)
        refuse(QStringLiteral("falta la llave de cierre"));
    const QString inner = m_text.mid(m_pos, close - m_pos).trimmed();
    const QStringList parts = inner.split(QLatin1Char('.'));
    if (parts.size() != 2 || !isPlainIdentifier(parts[0].trimmed()) || !isPlainIdentifier(parts[1].trimmed()))
        refuse(QStringLiteral("{%1} no es de la forma {Tabla.Campo}").arg(inner));
    m_pos = close + 1;
    return {parts[0].trimmed(), parts[1].trimmed()};
}

void TextReader::expect(QChar c, const QString& reason)
{
    skipBlanks();
    if (!take(c))
        refuse(reason);
}

QString TextReader::quotedText()
{
    skipBlanks();
    if (!take(QLatin1Char('\'')))
        refuse(QStringLiteral("se esperaba un texto entre comillas simples"));
    QString out;
    while (m_pos < m_text.size()) {
        const QChar c = m_text[m_pos++];
        if (c != QLatin1Char('\'')) {
            out += c;
            continue;
        }
        if (take(QLatin1Char('\''))) // a doubled quote stands for one
            out += c;
        else
            return out;
    }
    // Reached only when the text ends inside the quotes.
    refuse(QStringLiteral("falta la comilla de cierre"));
}

Variant TextReader::numberOrText()
{
    skipBlanks();
    if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\''))
        return quotedText();
    // The lookahead refuses a number run into letters, digits, underscore or another point, so
    // "12abc" and "1.2.3" are refused instead of yielding 12 or 1.2.
    static const QRegularExpression number(QStringLiteral("\\G[+-]?\\d+(\\.\\d+)?(?![\\w.])"));
    const auto m = number.match(m_text, m_pos);
    if (!m.hasMatch())
        refuse(QStringLiteral("se esperaba un número o un texto entre comillas simples"));
    m_pos = m.capturedEnd();
    const QString digits = m.captured(0);
    // Group 1 is the fraction: "2.50" becomes the double 2.5, while "250" stays an integer.
    if (m.capturedLength(1) > 0)
        return Variant(digits.toDouble());
    bool ok = false;
    const qint64 whole = digits.toLongLong(&ok);
    // toLongLong fails beyond the qint64 range, for example on 9223372036854775808.
    if (!ok)
        refuse(QStringLiteral("el número %1 es demasiado grande").arg(digits));
    return Variant(whole);
}

bool TextReader::takeWord(const QString& word)
{
    skipBlanks();
    // Built on each call because the word varies. Escaping makes its characters literal, and
    // (?!\w) keeps takeWord("AND") from matching the start of "ANDERSON".
    const QRegularExpression re(QStringLiteral("\\G%1(?!\\w)").arg(QRegularExpression::escape(word)),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(m_text, m_pos);
    if (!m.hasMatch())
        return false;
    m_pos = m.capturedEnd();
    return true;
}

void TextReader::refuse(const QString& reason) const
{
    // m_pos + 1 turns the cursor into a 1-based position for the operator.
    fail(m_number, QStringLiteral("%1 no es válida (%2, en la posición %3): %4")
                       .arg(m_what, reason)
                       .arg(m_pos + 1)
                       .arg(m_text));
}

bool TextReader::take(QChar c)
{
    if (m_pos < m_text.size() && m_text[m_pos] == c) {
        ++m_pos;
        return true;
    }
    return false;
}

void TextReader::skipBlanks()
{
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
        ++m_pos;
}

} // namespace report
