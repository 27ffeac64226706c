#pragma once
// The database file an engine connection has open, asked before each commit
// whether it is still the file at the connection's path, whole. Another program
// may delete, move or replace the file (a copy renamed over it, a link re-pointed
// at another file, another file system mounted over the folder), or empty it or
// write over it in place (the same file, other bytes). The connection would go on
// writing its journal beside the file it opened and report every change as saved,
// while nobody opens that file again or the journal no longer belongs to what the
// file holds: the changes would be lost unseen. Both backends that reach a local
// file through the engine (the embedded one and the SQLite ODBC driver's) ask the
// same question and tell the answer as the same lost connection (ErrorMap.h), also
// for a statement that fails on such a file: the engine reads an emptied or
// foreign file as damaged, but the damage is not in the file the connection
// opened, and that file may well come back whole.
//
// The watch also decides what the connection's close does with the journal (the
// write-ahead log and its shared index beside the file), which other processes
// may be using: see closing().
#include "LogFit.h"
#include <sqlite3.h>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

struct stat;

namespace ado::sqlite {

class WatchedFile {
public:
    // From the connection's opening on (the file as the connection found it).
    // `named` is the file's path as the program names it, a link in it followed
    // at every look (empty: the path the engine opened).
    void watch(sqlite3* db, const std::string& named = {});
    void forget() { *this = WatchedFile(); }

    // The file at the path is another one or none, or the open file was emptied
    // or written over: it begins with other bytes than the engine's header (other
    // than zeros: a header not written yet, below), its header's change counter
    // or schema cookie went back, or its bytes are no longer those the engine left
    // in it (in WAL mode the engine writes the file only in a
    // checkpoint: bytes that changed while no checkpoint ran were written by
    // another program, e.g. a copy written over it in place). The file's size and
    // times are never taken for its bytes: they only tell when to read the bytes
    // again (a program that sets the time, or rewrites a byte with its own value,
    // writes nothing else). A file whose bytes could not be read, or that changed
    // while nothing told whether the engine changed them, is undecided(): lost
    // too, as nothing is written into what may be another file, but its journal
    // is kept with it. Once lost it stays lost until watched anew. Cheap enough
    // for every commit: a look at the path and at the shared index; the file's
    // header is read, and the file whole, only when its size or times changed or
    // a checkpoint came since the last look.
    // A file met in the middle of another program's write (empty, shorter than a
    // database header, a header of zero bytes, or shorter than the pages its own
    // header counts where the engine cannot leave it so: pagesTell(), WholeFile.h)
    // is evidence of nothing: unfinished(), lost for this connection as
    // undecided() is, its journal kept with it, and what this connection knew of
    // the file is handed to the next connection of the program on that file (see
    // closing()), which looks again from there: the file's own bytes back fit the
    // journal, other bytes are judged as above.
    bool lost();
    bool wasLost() const { return m_loss != Loss::None; }
    // Lost because the station could not tell whether another program wrote the
    // file (its journal stays with it for plant IT), not on evidence.
    bool undecided() const { return m_loss == Loss::Undecided || m_loss == Loss::Unfinished; }
    // Lost because the file was met in the middle of another program's write.
    bool unfinished() const { return m_loss == Loss::Unfinished; }
    // Found emptied or written over: at the opening, only by a connection that
    // took up what the program knew of a file met unfinished (its journal is set
    // aside as it closes, and a connection opened then starts one of its own).
    bool overwritten() const { return m_loss == Loss::Overwritten; }
    // The journal the engine writes is no longer the one at the path: at the
    // opening, one set aside by another station while this connection read the
    // file (the connection is opened again, with the journal at the path).
    bool journalReplaced() const { return m_loss == Loss::JournalReplaced; }
    bool watching() const { return m_db != nullptr; }
    // A statement failed as the engine fails on a damaged file: a file short of
    // the pages its own header counts was met in the middle of another program's
    // write (unfinished), whatever a checkpoint left behind; so was a file that
    // the look just made (lost()) found written since the look before, though
    // whole again now (a copy of its own bytes that ended between the failed
    // read and the look). Damage is known only on a file nobody wrote between
    // two looks. True when the file is lost so.
    bool unfinishedRead();

    // Just before the connection closes. What the engine does at a close: when it
    // finds itself the last connection on the file (an exclusive lock on the file
    // it opened) and the file is still at its path, it copies the journal into
    // that file, marks the journal's pages copied in the shared index, and removes
    // the journal and the index by their names beside the path. Those names may
    // meanwhile serve other processes that do not have this file open: a station
    // that opened the copy renamed over this file took the journal files it found
    // at the path. So:
    // - the file still at its journal's path: the engine closes as it would, but
    //   removes nothing while another process has the index mapped, or while the
    //   journal files at the path are not the ones this connection used;
    // - the file moved elsewhere, still named: the journal is copied into the file
    //   the connection holds, when nobody wrote into it since this connection's
    //   last commit (else it may hold what the users of a file put at the path
    //   wrote; the station that wrote last copies it as it closes), and removed
    //   from the old path once nobody uses it and all of it is in the file;
    // - the file deleted or replaced (no name left): nothing is copied into it.
    //   Unless the file now at the path is its own bytes, the file is kept beside
    //   the path with its journal as a pair first; the journal stays with the file
    //   at the path only when that file is the file's own bytes, and goes aside
    //   as the pair's otherwise (settleGoneFile);
    // - undecided (the file changed and the station could not tell who wrote
    //   it): nothing is copied into it and nothing is removed or set aside: the
    //   journal stays at the path with the file, for plant IT;
    // - unfinished (the file met in the middle of another program's write): as
    //   undecided, and what the connection knew of the file (its header's
    //   counters, its bytes' fingerprint under the checkpoints' record, its
    //   journal) is kept for the program's next connection on the file, which
    //   starts its watch from there when it finds the same file and journal;
    // - the file emptied or written over (the same file at the path, other
    //   bytes, which the file's own bytes show): nothing is copied into it (into
    //   a file written over it would leave neither what the other program wrote
    //   nor a database). The journal was kept on the older bytes: it goes from
    //   the path at once, even while other stations' old connections use it, so
    //   that a station connecting again reads the file as it is and starts a
    //   journal of its own (see setJournalAside), and the station says so on its
    //   standard error, as a close shows no box. Only the journal this
    //   connection used is set aside, told by its identity as it is moved, while
    //   no connection of another process can start on the file (a journal begun
    //   by a station that connected again after setting this one aside is put
    //   back, never renamed);
    // - the journal at the path no longer the one this connection used (set aside
    //   so, or removed): left as it is.
    void closing();

    // Once the connection lost because its file went from the path (deleted or
    // replaced) has its transaction rolled back: what went is kept at once, as
    // closing() would keep it (settleGoneFile), so that a station killed or left
    // idle after the refusal holds nothing back from the stations on the file
    // put there. Once per connection.
    void keepWhatWent();

    // A file put at `path` while connections of another process still have the
    // file that went open: they keep the journal beside the path mapped (its
    // shared index) while none holds the engine's lock on the file there. The
    // journal is still that file's until one of them judges it (settleGoneFile,
    // at its next commit or close): a connection that opened the file now would
    // read it under that journal, and write into it. Not so for a file whose
    // journal a connection of this program judged the file's own (it stays
    // with it).
    static bool journalOfAnotherFile(const std::string& path);

private:
    // JournalReplaced: the journal at the path is no longer the one the connection
    // writes (set aside by a station that found the file written over, or removed).
    // Undecided: the file's bytes changed, or could not be read, while nothing
    // told whether a checkpoint wrote them.
    // Unfinished: the file was met in the middle of another program's write.
    enum class Loss { None, Moved, Overwritten, JournalReplaced, Undecided, Unfinished };
    // `mayStartAnew` false: a new checkpoints' record is not read as a new
    // starting point (a closing connection makes no further look).
    Loss check(bool mayStartAnew = true);
    Loss judge(bool mayStartAnew);
    // The file as the file system knows it, whatever name reaches it.
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
        bool known = false;
        bool operator==(const FileId& o) const { return known && o.known && device == o.device && inode == o.inode; }
    };
    static FileId idOf(const std::string& path);
    static FileId idOf(int descriptor); // a regular file's, or none
    bool reaches(const std::string& path) const; // the path reaches the open file, asked now
    // `atPath`: what the engine's path reaches now (null: nothing).
    bool movedNow(const struct stat* atPath) const;
    // Notes the journal files the engine uses beside the file (once each: the
    // engine keeps them while the connection is open), by the engine's own handle
    // of its log where it can be read (m_handlesTold).
    void noteJournals();
    // The write-ahead log the engine writes for this connection, told by its own
    // handle: Open with its identity; None while the engine has none open;
    // Untold when its handle cannot be read.
    struct EngineLog {
        enum State { Untold, None, Open } state = Untold;
        FileId id;
    };
    EngineLog engineLog() const;
    // Each journal file at the path is the one the connection used, or none.
    bool journalsOursOrNone() const;
    // Both are there, the ones the connection uses.
    bool journalsOurs() const;
    // The index the connection uses has no name any more (set aside or removed).
    bool indexUnlinked();
    void removeJournals() const;
    // The file the connection holds has no name left: what is kept of it and
    // what becomes of its journal (see closing()); settleHeld() with the
    // engine's writer and checkpoint locks held.
    void settleGoneFile();
    void settleHeld();
    // What the file at the path (`atPath`, a descriptor of it) is to the file
    // that went and its log (LogFit.h): DoesNot also for a file written while
    // it was read, or one that could not be read.
    LogFit judgeGoneFile(int atPath) const;
    // The log was not begun anew since this connection last looked.
    bool logKept() const;
    // The log's last frame, as the shared index tells (0: none).
    std::uint32_t logFrames() const;
    // Some connection is on the file `descriptor` reaches (`ours`: one of this
    // process's keeps that descriptor).
    static bool othersOnFile(int descriptor, bool ours);
    // The engine's handle of the log it writes (null: none).
    sqlite3_file* engineLogFile() const;
    // The journal at the path judged the file's own with the file now there
    // (journalOfAnotherFile).
    void noteJournalStays() const;
    // Moves the journal file `suffix` beside the path away when it is still the
    // one `id` names, told as it is moved: to `aside` (a free name is found from
    // it on), or removed (`aside` empty). One that is not is put back. Returns the
    // name it went to ("" when nothing was moved).
    std::string takeAway(const char* suffix, const FileId& id, const std::string& aside) const;
    // A lock on the file that keeps every connection of another process from
    // starting to read it (the engine's pending byte: a reader takes its shared
    // lock only while nobody holds that byte), and so from beginning a journal
    // beside it: taken here (Ours, given back by unfence()), or found held by
    // another process's connection that waits for this one (Theirs).
    // Asked and taken through `descriptor`, one of this process's on the file
    // at the path.
    enum class Fence { None, Ours, Theirs };
    static Fence fenceNewReaders(int descriptor);
    static void unfence(int descriptor);
    // The file the connection holds still has a name somewhere.
    bool stillNamed() const;
    // The log the engine has open still has a name somewhere.
    bool logStillNamed() const;
    // A link stands at the engine's path (which it resolved when opening).
    bool pathLinked() const;
    // Every frame of the log is copied into the file (as the shared index tells).
    bool logCopied() const;
    // The engine's writer lock on the shared index taken (waiting for another
    // connection's transaction) or given back.
    bool holdWriteLock(bool take) const;
    void copyLogIntoMovedFile();
    // Every commit and checkpoint of every connection on the file held off while
    // it lives (the writer and checkpoint locks of the shared index, waiting for
    // a transaction or checkpoint under way), this connection's own transaction
    // rolled back first. Either lock may not be had: `writes`, `checkpoints`.
    struct LogHeld {
        explicit LogHeld(const WatchedFile& watch);
        ~LogHeld();
        LogHeld(const LogHeld&) = delete;
        LogHeld& operator=(const LogHeld&) = delete;
        bool writes = false;
        bool checkpoints = false;

    private:
        const WatchedFile& m_watch;
    };
    // The file moved from the path, nothing put there (keepWhatWent): copies of
    // it and its journal kept as a pair, the journal left where it is.
    void keepMovedFile();
    // Copies of the file and its log (read through the engine's handles) kept as
    // a pair; its name, or empty. ...Once: only when the log holds frames and no
    // pair holds a copy of it as it stands yet (logCopyKept).
    std::string keepCopies() const;
    std::string keepCopiesOnce() const;
    // A pair already kept holds a copy of the log as it stands.
    bool logCopyKept() const;
    // The open file's name now, as the system tells it (empty if it cannot).
    std::string nameOfOpenFile() const;
    // The regular file at the engine's path (a link there is none).
    FileId idAtPath() const;
    // The journal goes aside (see closing()): the file written over in place.
    void setJournalAside();
    // Why a journal goes aside, said on the standard error.
    enum class Aside { WrittenOver, Replaced, Deleted };
    // With the engine's writer lock held; `fenceOn` a descriptor of the file new
    // readers would open at the path (-1: none there).
    // Returns the name the journal went to ("" when it was removed as empty, or
    // left where it was).
    std::string putJournalAside(Aside why, int fenceOn);
    // A copy of `file` beside the path, under a name of this process's own
    // (`what` tells which file it is), read with the checkpoint lock held; ""
    // when it could not be made.
    std::string keepCopy(sqlite3_file* file, const char* what) const;
    // Names a file and a journal kept as a pair, under the first ending neither
    // has (`demo.db.apartadoN`, `demo.db-wal.apartadoN`; either may be ""), and
    // returns the name the file (else the journal) took.
    std::string keepPair(const std::string& file, const std::string& journal) const;
    // Names the copy of the file that went after the journal set aside with it
    // (`journalAside`, "" when the journal held no frame); returns its name.
    std::string nameKeptBytes(const std::string& kept, const std::string& journalAside) const;

    // Where the write-ahead log stood after a commit: its last frame and the salt
    // it was begun with (a new salt: begun anew, so written since).
    struct LogMark {
        std::uint32_t frames = 0;
        std::uint32_t salt[2] = {};
        bool known = false;
        bool operator==(const LogMark& o) const
        {
            return known && o.known && frames == o.frames && salt[0] == o.salt[0] && salt[1] == o.salt[1];
        }
    };
    LogMark logMark(std::uint32_t frames) const;
    LogMark logMarkNow() const;

    // The checkpoints' record in the shared index: the log's salt, how far a
    // checkpoint set out to copy it into the file and how far it was copied.
    struct Checkpoints {
        std::uint32_t salt[2] = {};
        std::uint32_t toCopy = 0;
        std::uint32_t copied = 0;
        bool known = false;
        std::uint32_t logEnd = 0; // the log's last frame (no part of the record: every commit moves it)
        bool settled() const { return known && toCopy == copied; } // no checkpoint under way
        // Every frame of the log is in the file. A checkpoint that stopped short
        // of the log's end (a reader still on an older state) copies no page whose
        // last frame is past where it stopped: such a page may lie beyond the
        // file's end while page 1, copied, already counts it. Only a file whose
        // whole log was copied must hold every page its header counts.
        bool wholeInFile() const { return settled() && copied == logEnd; }
        bool operator==(const Checkpoints& o) const
        {
            return known && o.known && salt[0] == o.salt[0] && salt[1] == o.salt[1] && toCopy == o.toCopy && copied == o.copied;
        }
    };
    static Checkpoints checkpointsIn(const volatile std::uint32_t* index);
    // The file's size and the times of its last write and last change (of its
    // bytes, mode or links): what tells that its bytes are worth reading again.
    struct FileState {
        off_t size = 0;
        struct timespec modified {};
        struct timespec changed {};
        bool known = false;
        bool operator==(const FileState& o) const
        {
            return known && o.known && size == o.size && modified.tv_sec == o.modified.tv_sec
                && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
                && changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    static FileState stateAt(const std::string& path);
    static FileState stateOf(int descriptor);
    // The file's bytes as the engine left them, read under a checkpoints' record:
    // while the record stays the same no checkpoint wrote the file.
    struct Fingerprint {
        Checkpoints record;
        std::uint64_t hash = 0;
        off_t size = 0; // the file's size then: no checkpoint under the same record changes it
        bool zeroTail = false; // its last page held zero bytes only (WholeFile.h, lastPageUnwritten)
        bool known = false;
    };
    // The file's bytes read with the engine's checkpoint lock held, so that no
    // checkpoint of any connection writes them meanwhile; the record read under
    // the same lock.
    // Unfinished: the file was cut or written while it was read, or is short of
    // what its own header counts.
    struct Reading {
        enum State { Read, Busy, Unreadable, Unfinished } state = Busy; // Busy: a checkpoint held the lock
        Fingerprint print;
    };
    Reading readBytes() const;
    // Whether a file in WAL mode short of the pages its header counts (as found
    // `now`, under `record`) can be no state the engine left it in.
    bool pagesTell(const Checkpoints& record, const FileState& now) const;
    // The file met in the middle of another program's write (WholeFile.h), asked
    // with the engine's checkpoint lock held, so that no checkpoint writes it
    // meanwhile; nullopt when short of its own header's pages while a checkpoint
    // may be writing it (the lock could not be had, or one was left half-done).
    std::optional<bool> unfinishedNow() const;
    // What this connection knew of the file, handed to the program's next
    // connection on it (closing() of an unfinished file), and taken up by it
    // (watch()) when it finds the same file and journal.
    void handOver() const;
    void takeOver();
    struct Known {
        FileId file, wal, shm;
        std::uint32_t counter = 0;
        std::uint32_t schema = 0;
        Fingerprint print;
    };
    struct HandOvers; // the program's, by the file's path
    static HandOvers& handOvers();
    // What the file's bytes say, asked when its state or the checkpoints' record
    // changed since the last look (`before` and `after` read around the look at
    // the file): a new record is a new starting point (the bytes read again,
    // nothing decided); under the same record, bytes other than the ones read
    // there were written by another program.
    Loss judgeBytes(const Checkpoints& before, const FileState& file, const Checkpoints& after, bool mayStartAnew);
    // After each commit of this connection (the engine's own checkpoint after a
    // commit done here in its place).
    static int committed(void* self, sqlite3* db, const char* schema, int frames);

    sqlite3* m_db = nullptr;
    sqlite3_file* m_main = nullptr; // the engine's handle of the file (read through it, never a second one)
    std::string m_named; // the file's path as the program names it
    std::string m_path;  // the file's path as the engine opened it (its journal files beside it)
    FileId m_file;       // the file the connection opened
    FileId m_wal;        // the write-ahead log beside it (path-wal) the engine writes
    FileId m_shm;        // and its shared-memory index (path-shm)
    // The engine's handles of its files can be read for their descriptors (the
    // main file's gave the file the connection opened).
    bool m_handlesTold = false;
    // The log the engine writes is no longer the one at the path (its index then
    // not noted).
    bool m_logElsewhere = false;
    int m_indexFd = -1;  // a descriptor the engine keeps on that index (never closed here)
    // The connection may write, on a file in WAL mode (its header says so): it
    // keeps its journal in a write-ahead log with a shared index, once it has
    // read the file.
    bool m_writer = false;
    bool m_walMode = false;
    bool logged() const { return m_writer && m_shm.known; }
    LogMark m_lastCommit; // the log as this connection's last commit left it (at the opening: as found)
    // The file was seen with its header. A file the connection found empty gets
    // its header with its first commit (in WAL mode, only at the first checkpoint).
    bool m_headed = false;
    // The highest change counter and schema cookie seen in the file's header on
    // the disk (neither goes back under the engine's own work).
    std::uint32_t m_counter = 0;
    std::uint32_t m_schema = 0;
    // The file's bytes at the last starting point, and its state at the last
    // look that could tell.
    Fingerprint m_bytes;
    FileState m_fileState;
    Loss m_loss = Loss::None;
    // What went from the path was kept already (keepWhatWent).
    bool m_kept = false;
    // ... as copies, the file still named elsewhere (keepMovedFile).
    bool m_copiedMoved = false;
    // The last look found the file's size, times or checkpoints' record other
    // than at the look before.
    bool m_writtenSinceLook = false;
};

} // namespace ado::sqlite
