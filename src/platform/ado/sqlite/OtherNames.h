#pragma once
// A database file reached under a second name: a hard link in another folder, or
// the file alone mounted onto another path (a bind mount of one file, as a
// container's one-file volume is). The engine keeps a file's journal and its
// shared index beside the name it was opened by, so stations on two names keep
// two journals of one file, each blind to the other's, and the last checkpoint
// writes one over the other: what the other recorded is lost. A connection that
// may write refuses such a file as it opens. (A folder linked or mounted whole
// gives one journal: the names beside the file are the same files.)
#include <QString>
#include <optional>
#include <string>

namespace ado::sqlite {

struct OtherName {
    std::string path; // the other name, "" when it could not be found
};

// The second name of the file at `path`, nullopt when the file has only this one.
// A bind mount is known by the mount table (/proc/self/mountinfo: a mount whose
// mount point is the file itself, and the mount of the same file system the file
// was taken from); a hard link by the file's link count, its other name looked
// for among the files other processes have open (/proc/*/fd) and in the file's
// own folder.
std::optional<OtherName> otherNameOf(const std::string& path);

// Why a connection that may write refuses `file` (as the program names it), in
// the engine's words that the operator reads in Spanish (TextoErrorBase.h): the
// reason of the opening's error, naming both paths. "" when the file has one name.
QString secondNameRefusal(const QString& file);

} // namespace ado::sqlite
