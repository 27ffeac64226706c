#include "Field.h"
#include "FieldValue.h"
#include "RecordsetState.h"

namespace ado {

using detail::raise;

namespace {
const detail::ColumnInfo& column(const detail::RecordsetState& s, int index)
{
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kFieldSource);
    return s.data.columns[size_t(index)];
}
}

QString Field::Name() const { return column(*m_rs, m_index).name; }
long Field::Type() const { return column(*m_rs, m_index).type; }
long Field::DefinedSize() const { return column(*m_rs, m_index).definedSize; }
int Field::Precision() const { return column(*m_rs, m_index).precision; }
int Field::NumericScale() const { return column(*m_rs, m_index).scale; }

long Field::ActualSize() const
{
    const Variant v = Value();
    if (v.isNull())
        return 0;
    if (v.type() == Variant::String)
        return long(v.toString().size());
    return DefinedSize();
}

Variant Field::Value() const
{
    column(*m_rs, m_index);
    return m_rs->currentRow()[size_t(m_index)];
}

Variant Field::OriginalValue() const
{
    const detail::RecordsetState& s = *m_rs;
    column(s, m_index);
    if (s.editMode == adEditAdd)
        return Variant::null();
    if (!s.liveAt(s.cur))
        raise(adErrNoCurrentRecord, detail::kFieldSource);
    return s.data.rows[size_t(s.cur)][size_t(m_index)];
}

void Field::setValue(const Variant& value)
{
    detail::RecordsetState& s = *m_rs;
    const detail::ColumnInfo& col = column(s, m_index);
    if (s.lockType == adLockReadOnly || s.baseTable.isEmpty())
        raise(adErrFeatureNotAvailable, detail::kFieldSource);
    if (col.baseColumn.isEmpty() || col.baseTable.compare(s.baseTable, Qt::CaseInsensitive) != 0)
        raise(hresult::MultipleStep, detail::kFieldSource); // a computed column or one of another table
    Variant converted;
    if (!detail::toFieldValue(value, col.type, &converted))
        raise(hresult::MultipleStep, detail::kFieldSource);
    if (s.editMode == adEditNone) {
        if (!s.liveAt(s.cur))
            raise(adErrNoCurrentRecord, detail::kFieldSource);
        s.edit = s.data.rows[size_t(s.cur)];
        s.assigned.assign(s.data.columns.size(), false);
        s.editMode = adEditInProgress;
    }
    s.edit[size_t(m_index)] = converted;
    s.assigned[size_t(m_index)] = true;
}

long Fields::Count() const
{
    if (!m_rs->open)
        detail::raiseClosed(m_rs->openFailed, detail::kFieldSource);
    return long(m_rs->data.columns.size());
}

Field Fields::Item(int index) const
{
    if (index < 0 || index >= Count())
        raise(adErrItemNotFound, detail::kFieldsSource);
    return Field(m_rs, index);
}

Field Fields::Item(const QString& name) const
{
    Count();
    const int index = m_rs->indexOf(name);
    if (index < 0)
        raise(adErrItemNotFound, detail::kFieldsSource);
    return Field(m_rs, index);
}

bool Fields::contains(const QString& name) const { return m_rs->open && m_rs->indexOf(name) >= 0; }

} // namespace ado
