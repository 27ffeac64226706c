-- What the engine (or the SQLite ODBC driver standing in for the server) has and
-- the server lacks, where it reaches files, loads code, hands out a memory address,
-- writes rows past the guard on date columns or shows the file system, in every
-- way of writing it: each one is refused with the server's error, whatever
-- connection it comes through, and nothing is written, read or loaded.
--
-- Each case: the batch (one or more lines), then "--> NUMBER MESSAGE", the error
-- the batch fails with. {dir} is an empty folder, {file} the database's file.
-- Blank lines and lines of "--" comments between cases are skipped.

-- Code loaded from a file.
SELECT load_extension('libm')
--> 195 'load_extension' is not a recognized built-in function name.
SELECT "LOAD_EXTENSION"('libm')
--> 195 'LOAD_EXTENSION' is not a recognized built-in function name.
SELECT dbo.load_extension('{dir}/x.so')
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.load_extension", or the name is ambiguous.
SELECT [dbo].[load_extension]('{dir}/x.so')
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.load_extension", or the name is ambiguous.
SELECT CODIGO FROM PERSONAS WHERE dbo . load_extension ( 'libm' ) IS NULL
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.load_extension", or the name is ambiguous.

-- A tokenizer registered at an address the statement gives, then used: the
-- engine would run code there.
SELECT length(dbo.fts3_tokenizer('zz', randomblob(8)))
CREATE VIRTUAL TABLE f USING fts3(a, tokenize=zz)
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.fts3_tokenizer", or the name is ambiguous.
SELECT length([dbo].[fts3_tokenizer]('zz', 'AAAAAAAA'))
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.fts3_tokenizer", or the name is ambiguous.
SELECT hex(fts3_tokenizer('simple'))
--> 195 'fts3_tokenizer' is not a recognized built-in function name.
CREATE VIRTUAL TABLE f USING fts3(a, tokenize=zz)
--> 343 Unknown object type 'VIRTUAL' used in a CREATE, DROP, or ALTER statement.
create virtual table r using rtree(id, a, b)
--> 343 Unknown object type 'VIRTUAL' used in a CREATE, DROP, or ALTER statement.
CREATE VIRTUAL TABLE paginas USING dbstat
--> 343 Unknown object type 'VIRTUAL' used in a CREATE, DROP, or ALTER statement.

-- Files read into a row or written from one.
SELECT dbo . blob_import ('{file}')
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.blob_import", or the name is ambiguous.
SELECT blob_import('{file}')
--> 195 'blob_import' is not a recognized built-in function name.
INSERT INTO PERSONAS (CODIGO, NOMBRE) SELECT 'Z9', length([dbo].[blob_import]('{file}'))
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.blob_import", or the name is ambiguous.
SELECT [blob_export]('x', '{dir}/exportado.bin')
--> 195 'blob_export' is not a recognized built-in function name.
SELECT dbo.blob_export('x', '{dir}/exportado.bin')
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.blob_export", or the name is ambiguous.
UPDATE PERSONAS SET NOMBRE = dbo.writefile('{dir}/escrito.txt', CODIGO) WHERE ID = 1
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.writefile", or the name is ambiguous.
SELECT dbo.readfile('{file}')
--> 4121 Cannot find either column "dbo" or the user-defined function or aggregate "dbo.readfile", or the name is ambiguous.

-- Rows replaced or passed over on a conflict, past the guard on date columns.
REPLACE INTO PERSONAS (ID, CODIGO, FECHA) VALUES (1, 'R1', '2025')
--> 102 Incorrect syntax near 'REPLACE'.
WITH X AS (SELECT 1 AS ID, 'R1' AS C, '2025' AS F) REPLACE INTO PERSONAS (ID, CODIGO, FECHA) SELECT ID, C, F FROM X
--> 102 Incorrect syntax near 'REPLACE'.
with x as (select 2 as id) replace into PERSONAS (ID, CODIGO) select id, 'R2' from x
--> 102 Incorrect syntax near 'replace'.
INSERT OR REPLACE INTO PERSONAS (ID, CODIGO) VALUES (1, 'R1')
--> 102 Incorrect syntax near 'OR'.
INSERT OR IGNORE INTO PERSONAS (CODIGO) VALUES ('R1')
--> 102 Incorrect syntax near 'OR'.
UPDATE OR REPLACE PERSONAS SET CODIGO = 'B2' WHERE ID = 1
--> 102 Incorrect syntax near 'OR'.
INSERT INTO PERSONAS (CODIGO) VALUES ('A1') ON CONFLICT (CODIGO) DO UPDATE SET NOMBRE = 'R1'
--> 102 Incorrect syntax near 'CONFLICT'.
INSERT INTO PERSONAS (CODIGO) SELECT 'A1' WHERE 1 = 1 ON CONFLICT DO NOTHING
--> 102 Incorrect syntax near 'CONFLICT'.
CREATE TABLE REEMPLAZA (A INT UNIQUE ON CONFLICT REPLACE, F DATETIME)
--> 102 Incorrect syntax near 'CONFLICT'.

-- The file system and the file's pages.
SELECT * FROM pragma_database_list
--> 208 Invalid object name 'pragma_database_list'.
SELECT file FROM dbo.pragma_database_list
--> 208 Invalid object name 'pragma_database_list'.
SELECT [file] FROM [pragma_database_list] WHERE seq = 0
--> 208 Invalid object name 'pragma_database_list'.
SELECT * FROM pragma_compile_options
--> 208 Invalid object name 'pragma_compile_options'.
SELECT * FROM pragma_journal_mode
--> 208 Invalid object name 'pragma_journal_mode'.
SELECT COUNT(*) FROM dbstat
--> 208 Invalid object name 'dbstat'.
SELECT name, path FROM [dbstat]('main')
--> 208 Invalid object name 'dbstat'.
SELECT sql FROM dbo.sqlite_stmt
--> 208 Invalid object name 'sqlite_stmt'.
VACUUM INTO '{dir}/copia.db'
--> 102 Incorrect syntax near 'VACUUM'.
vacuum
--> 102 Incorrect syntax near 'vacuum'.
CREATE VIEW VV AS SELECT 1 AS A;
VACUUM INTO '{dir}/copia.db'
--> 102 Incorrect syntax near 'VACUUM'.
ATTACH DATABASE '{dir}/otra.db' AS otra
--> 102 Incorrect syntax near 'ATTACH'.
attach '{file}' as misma
--> 102 Incorrect syntax near 'attach'.
DETACH otra
--> 102 Incorrect syntax near 'DETACH'.
CREATE VIEW VW AS SELECT 1 AS A;
ATTACH '{dir}/otra.db' AS otra
--> 102 Incorrect syntax near 'ATTACH'.
PRAGMA writable_schema = 1
--> 102 Incorrect syntax near 'PRAGMA'.

-- Savepoints, statistics and index rebuilding.
SAVEPOINT uno
--> 102 Incorrect syntax near 'SAVEPOINT'.
RELEASE uno
--> 102 Incorrect syntax near 'RELEASE'.
ANALYZE
--> 102 Incorrect syntax near 'ANALYZE'.
analyze PERSONAS
--> 102 Incorrect syntax near 'analyze'.
REINDEX PERSONAS
--> 102 Incorrect syntax near 'REINDEX'.
