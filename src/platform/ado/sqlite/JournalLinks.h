#pragma once
// The files the engine keeps beside a database file (its write-ahead log, the log's
// shared index, a rollback journal) are its own. One that is a link, planted or
// left by a copy, would have the engine read and write another file: a symbolic
// link the file it points to, a hard link the file that shares its contents
// (whatever the engine writes into its journal lands in that file, and a journal
// removed at a close leaves it there). Both routes to a local file refuse such a
// file as they open it, and so a journal that is still another file's.
#include <QString>

namespace ado::sqlite {

// Why `file` cannot be opened, in the engine's words that the operator reads in
// Spanish (TextoErrorBase.h): the reason of the opening's error. "" when none of
// the files beside it is a link.
QString journalLinkRefusal(const QString& file);

// The same for a file put at the path while stations still have the file it
// replaced open, whose journal is still that file's (WatchedFile::
// journalOfAnotherFile): "" when the journal beside it may be read with it.
QString journalOfAnotherFileRefusal(const QString& file);

} // namespace ado::sqlite
