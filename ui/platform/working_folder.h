// The process's current folder, which decides where a report with a bare name goes,
// and the folders the lists show. A folder is held open, so it can be entered and
// read again however long its path is and whether or not its path may be walked.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

enum class EntryKind { Files, Folders };

class WorkingFolder {
public:
    // The process's current folder. Its path is the one the operating system gives,
    // or where it gives none, the names found going up from the folder as far as
    // they can be read (then the path does not start with "/").
    static WorkingFolder Current();

    bool IsOpen() const { return m_descriptor != nullptr; }
    const QByteArray& Path() const { return m_path; }

    // Makes this folder current; throws std::system_error with errno on failure.
    void Enter() const;

    // Makes the folder at path, absolute or relative to this one, current; throws
    // std::system_error with errno on failure.
    void EnterRelative(const QByteArray& path) const;

    // The names of the visible regular files or folders (links followed), in the
    // order the lists show them; throws std::system_error when it cannot be read.
    std::vector<QByteArray> Entries(EntryKind kind) const;

private:
    struct Descriptor;

    int Fd() const;

    std::shared_ptr<const Descriptor> m_descriptor;
    QByteArray m_path;
};

// A name as the lists show it: bytes that are not UTF-8 become U+FFFD.
QString ShownName(const QByteArray& name);
