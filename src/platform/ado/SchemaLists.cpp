#include "SchemaLists.h"
#include "Enums.h"

namespace ado::detail {

namespace {

ColumnInfo listColumn(const char* name, long type, long size = 0)
{
    ColumnInfo c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.definedSize = size ? size : (type == adVarWChar ? 128 : (type == adBoolean ? 2 : 4));
    return c;
}

} // namespace

std::vector<ColumnInfo> tableListColumns()
{
    return {listColumn("TABLE_CATALOG", adVarWChar), listColumn("TABLE_SCHEMA", adVarWChar),
            listColumn("TABLE_NAME", adVarWChar), listColumn("TABLE_TYPE", adVarWChar),
            listColumn("TABLE_GUID", adGUID, 16), listColumn("DESCRIPTION", adVarWChar),
            listColumn("TABLE_PROPID", adInteger), listColumn("DATE_CREATED", adDBTimeStamp, 16),
            listColumn("DATE_MODIFIED", adDBTimeStamp, 16)};
}

std::vector<ColumnInfo> columnListColumns()
{
    return {listColumn("TABLE_CATALOG", adVarWChar), listColumn("TABLE_SCHEMA", adVarWChar),
            listColumn("TABLE_NAME", adVarWChar), listColumn("COLUMN_NAME", adVarWChar),
            listColumn("ORDINAL_POSITION", adInteger), listColumn("COLUMN_HASDEFAULT", adBoolean),
            listColumn("COLUMN_DEFAULT", adVarWChar, 255), listColumn("IS_NULLABLE", adBoolean),
            listColumn("DATA_TYPE", adSmallInt, 2), listColumn("CHARACTER_MAXIMUM_LENGTH", adInteger),
            listColumn("CHARACTER_OCTET_LENGTH", adInteger), listColumn("NUMERIC_PRECISION", adSmallInt, 2),
            listColumn("NUMERIC_SCALE", adSmallInt, 2), listColumn("COLLATION_NAME", adVarWChar)};
}

std::vector<ColumnInfo> keyListColumns()
{
    return {listColumn("TABLE_CATALOG", adVarWChar), listColumn("TABLE_SCHEMA", adVarWChar),
            listColumn("TABLE_NAME", adVarWChar), listColumn("COLUMN_NAME", adVarWChar),
            listColumn("ORDINAL", adInteger), listColumn("PK_NAME", adVarWChar)};
}

} // namespace ado::detail
