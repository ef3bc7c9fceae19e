/*
 * Reads and changes the process's current folder, turning a failed change into an IoFault that
 * carries errno.
 */
#include "working_folder.h"

#include "run/io_fault.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

QString CurrentFolder()
{
    return QDir::currentPath();
}

void EnterFolder(const QString& path)
{
    if (::chdir(QFile::encodeName(path).constData()) != 0) {
        throw feedzone::IoFault(errno);
    }
}
