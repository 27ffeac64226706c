#include "OtherNames.h"
#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace ado::sqlite {

namespace {

struct Mount {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;  // what of its file system is mounted
    std::string point; // where
};

// The mount table writes a space, tab, newline or backslash in a path as \ooo.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isdigit(static_cast<unsigned char>(text[i + 2])) && std::isdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<Mount> mounts()
{
    std::vector<Mount> found;
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (!(fields >> id >> parent >> device >> root >> point))
            continue;
        Mount m;
        if (std::sscanf(device.c_str(), "%u:%u", &m.major, &m.minor) != 2)
            continue;
        m.root = unescaped(root);
        m.point = unescaped(point);
        found.push_back(std::move(m));
    }
    return found;
}

std::string canonical(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool isFile(const std::string& path, const struct stat& file)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && sameFile(st, file);
}

// `path` is `base` or lies below it, by whole names.
bool below(const std::string& path, const std::string& base)
{
    if (base == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, base.size(), base) == 0 && (path.size() == base.size() || path[base.size()] == '/');
}

// A mount of the file alone onto another path (its mount point is a file).
std::optional<OtherName> mountedName(const std::string& self, const struct stat& file)
{
    const std::vector<Mount> table = mounts();
    for (const Mount& m : table) {
        // A file system mounted from its root holds more than one file.
        if (m.root == "/" || !isFile(m.point, file))
            continue;
        if (m.point != self)
            return OtherName{m.point};
        // This path is the mount: the file's name on its own file system is
        // where that file system is mounted, and the root below it.
        for (const Mount& from : table) {
            if (&from == &m || from.major != m.major || from.minor != m.minor || !below(m.root, from.root))
                continue;
            const std::string rest = m.root.substr(from.root == "/" ? 0 : from.root.size());
            const std::string name = (from.point == "/" ? std::string() : from.point) + rest;
            if (name != self && isFile(name, file))
                return OtherName{name};
        }
        return OtherName{};
    }
    return std::nullopt;
}

// Another name of a file with more than one link, among the files other
// processes have open (a station on the other name has it open) and in the
// file's own folder; "" when neither shows one.
OtherName linkedName(const std::string& self, const struct stat& file)
{
    if (DIR* processes = ::opendir("/proc")) {
        std::string found;
        while (const dirent* p = ::readdir(processes)) {
            if (!std::isdigit(static_cast<unsigned char>(p->d_name[0])))
                continue;
            const std::string folder = std::string("/proc/") + p->d_name + "/fd";
            DIR* fds = ::opendir(folder.c_str());
            if (!fds)
                continue;
            while (const dirent* f = ::readdir(fds)) {
                if (f->d_name[0] == '.')
                    continue;
                const std::string link = folder + '/' + f->d_name;
                char target[PATH_MAX];
                const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
                // Sockets, pipes and the like name no path; a name since removed says so.
                if (n <= 0 || target[0] != '/')
                    continue;
                const std::string name(target, std::size_t(n));
                constexpr std::string_view kRemoved = " (deleted)";
                if (name == self || (name.size() > kRemoved.size() && name.compare(name.size() - kRemoved.size(), kRemoved.size(), kRemoved) == 0))
                    continue;
                struct stat st {};
                if (::stat(link.c_str(), &st) == 0 && sameFile(st, file)) {
                    found = name;
                    break;
                }
            }
            ::closedir(fds);
            if (!found.empty())
                break;
        }
        ::closedir(processes);
        if (!found.empty())
            return OtherName{found};
    }
    const std::size_t slash = self.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : self.substr(0, slash == 0 ? 1 : slash);
    if (DIR* beside = ::opendir(folder.c_str())) {
        std::string found;
        while (const dirent* e = ::readdir(beside)) {
            const std::string name = (folder == "/" ? std::string() : folder) + '/' + e->d_name;
            struct stat st {};
            if (name != self && ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && sameFile(st, file)) {
                found = name;
                break;
            }
        }
        ::closedir(beside);
        if (!found.empty())
            return OtherName{found};
    }
    return OtherName{};
}

} // namespace

std::optional<OtherName> otherNameOf(const std::string& path)
{
    struct stat file {};
    if (path.empty() || ::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    const std::string self = canonical(path);
    if (std::optional<OtherName> mounted = mountedName(self, file))
        return mounted;
    if (file.st_nlink > 1)
        return linkedName(self, file);
    return std::nullopt;
}

QString secondNameRefusal(const QString& file)
{
    const std::optional<OtherName> other = otherNameOf(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    if (!other)
        return QString();
    if (other->path.empty())
        return QStringLiteral("the file %1 has a second name (a link), which could not be found: each name keeps a "
                              "journal of its own").arg(file);
    return QStringLiteral("the file %1 is also reached as %2: each name keeps a journal of its own")
        .arg(file, QFile::decodeName(other->path.c_str()));
}

} // namespace ado::sqlite
