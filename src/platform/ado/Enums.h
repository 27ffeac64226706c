#pragma once
// The ADO constants callers pass and test, with ADO's own values, so code written
// against ADO reads the same here (adOpenForwardOnly = 0, adVarChar = 200 ...).

namespace ado {

enum CursorTypeEnum : long {
    adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3
};

enum LockTypeEnum : long {
    adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};

enum CursorLocationEnum : long { adUseNone = 1, adUseServer = 2, adUseClient = 3 };

enum ObjectStateEnum : long { adStateClosed = 0, adStateOpen = 1 };

enum EditModeEnum : long { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };

enum CommandTypeEnum : long {
    adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8,
    adExecuteNoRecords = 128
};

enum IsolationLevelEnum : long {
    adXactUnspecified = -1, adXactReadUncommitted = 256, adXactReadCommitted = 4096,
    adXactRepeatableRead = 65536, adXactSerializable = 1048576
};

enum SchemaEnum : long { adSchemaColumns = 4, adSchemaTables = 20, adSchemaPrimaryKeys = 28 };

// Field type codes (Field::Type) and schema DATA_TYPE codes.
enum DataTypeEnum : long {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6,
    adDate = 7, adBSTR = 8, adBoolean = 11, adDecimal = 14, adTinyInt = 16, adUnsignedTinyInt = 17,
    adBigInt = 20, adGUID = 72, adBinary = 128, adChar = 129, adWChar = 130, adNumeric = 131,
    adDBDate = 133, adDBTime = 134, adDBTimeStamp = 135, adVarChar = 200, adLongVarChar = 201,
    adVarWChar = 202, adLongVarWChar = 203, adVarBinary = 204, adLongVarBinary = 205
};

// Errors ADO itself raises (never put in the connection's Errors collection).
enum ErrorValueEnum : long {
    adErrInvalidArgument = 3001, adErrNoCurrentRecord = 3021, adErrIllegalOperation = 3219,
    adErrFeatureNotAvailable = 3251, adErrItemNotFound = 3265, adErrObjectClosed = 3704,
    adErrObjectOpen = 3705, adErrProviderNotFound = 3706, adErrInvalidConnection = 3709
};

// Error numbers (HRESULTs) a provider failure is raised with; the server's own
// number is the Error's NativeError.
namespace hresult {
enum : long {
    Fail = -2147467259,               // unspecified failure; also a lost or refused link
    IntegrityViolation = -2147217873, // duplicate key, reference, NULL, CHECK
    NoSuchTable = -2147217865,        // unknown object
    ErrorsInCommand = -2147217900,    // unknown column, syntax
    CantConvertValue = -2147217913,   // conversion failed
    DataOverflow = -2147217833,       // value too long for its column
    Timeout = -2147217871,            // time-out waiting (locks)
    RowNotFound = -2147217864,        // updatable recordset: row changed or deleted meanwhile
    MultipleStep = -2147217887,       // a field value that the column cannot take
    CantFetchBackward = -2147217884   // a forward-only recordset asked to move back
};
}

} // namespace ado
