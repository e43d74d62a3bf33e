/*
 * Translates Unix file modes and dot names into attribute bits and finds directory entries by
 * wildcard. Reading and setting attributes both start from modeOf, so both follow symbolic links
 * and fail when stat does. FindFiles looks up a plain name directly, walks the folder for a
 * wildcard, and in both cases lets isAdmitted decide on the entry.
 */
#include <os/file_attributes.h>

#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>

namespace os {
namespace {

std::optional<mode_t> modeOf(const QString& path)
{
    struct stat status = {};
    // A null character would end the C string early, and stat would look at a different file.
    if (path.contains(QChar::Null) || stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mode;
}

bool isHidden(const QString& name)
{
    return name.startsWith(u'.') && name != u"." && name != u"..";
}

// Only the last * is ever retried, which keeps the work within the product of the two lengths.
bool matches(const QVector<uint>& pattern, const QVector<uint>& name)
{
    int patternAt = 0;
    int afterStar = -1;
    int starEnd = 0;
    for (int nameAt = 0; nameAt < name.size();) {
        // Yields 0 past the end of the pattern, which equals no character of a file name.
        const uint wanted = pattern.value(patternAt);
        if (wanted == '*') {
            afterStar = ++patternAt;
            starEnd = nameAt;
        } else if (wanted == '?' || wanted == name[nameAt]) {
            ++patternAt;
            ++nameAt;
        } else if (afterStar >= 0) {
            // Lets the last star take one more character and starts again behind it. For "a*c" and
            // "abcac" the first c matches too early, so the star grows until it covers "bca".
            patternAt = afterStar;
            nameAt = ++starEnd;
        } else {
            return false;
        }
    }
    return std::all_of(pattern.begin() + patternAt, pattern.end(), [](uint rest) { return rest == '*'; });
}

// The bits only widen the search: a visible plain file passes whatever they are, and a hidden
// directory needs both.
bool isAdmitted(const QFileInfo& entry, std::uint32_t attributes)
{
    return (!isHidden(entry.fileName()) || (attributes & FileAttribute::Hidden))
           && (!entry.isDir() || (attributes & FileAttribute::Directory));
}

} // namespace

std::optional<std::uint32_t> GetFileAttributes(const QString& path)
{
    const std::optional<mode_t> mode = modeOf(path);
    if (!mode)
        return std::nullopt;
    // cleanPath drops a trailing slash, so "x/.cfg/" is judged by ".cfg" and not by an empty name.
    return (*mode & S_IWUSR ? 0 : FileAttribute::ReadOnly)
           | (isHidden(QFileInfo(QDir::cleanPath(path)).fileName()) ? FileAttribute::Hidden : 0)
           | (S_ISDIR(*mode) ? FileAttribute::Directory : 0);
}

bool SetFileAttributes(const QString& path, std::uint32_t attributes)
{
    const std::optional<mode_t> mode = modeOf(path);
    if (!mode)
        return false;
    // Setting ReadOnly takes the write permission from everybody, clearing it gives it back to the
    // owner alone: 0664 becomes 0444 and then 0644.
    const mode_t wanted =
        attributes & FileAttribute::ReadOnly ? *mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : *mode | S_IWUSR;
    // The mask removes the file type, which st_mode carries besides the permissions.
    return chmod(QFile::encodeName(path).constData(), wanted & ALLPERMS) == 0;
}

QStringList FindFiles(const QString& pattern, std::uint32_t attributes)
{
    const QFileInfo wanted(pattern);
    const QString name = wanted.fileName();
    if (name.isEmpty() || pattern.contains(QChar::Null))
        return {};
    if (!name.contains(u'*') && !name.contains(u'?')) {
        // exists follows a link, so a link whose target is missing is found only through
        // isSymLink.
        const bool found = (wanted.exists() || wanted.isSymLink()) && isAdmitted(wanted, attributes);
        return found ? QStringList(name) : QStringList();
    }

    // Whole code points let ? stand for one character even where UTF-16 needs two units.
    const QVector<uint> characters = name.toUcs4();
    QStringList names;
    QDirIterator entries(wanted.path(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (matches(characters, entries.fileName().toUcs4()) && isAdmitted(entries.fileInfo(), attributes))
            names.append(entries.fileName());
    }
    names.sort();
    return names;
}

} // namespace os
