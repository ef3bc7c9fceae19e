// The process's current folder, which decides where a report with a bare name goes:
// entering a folder reports the operating system's error as an input/output fault.
#pragma once

#include <QString>

// The current folder as the operating system writes it.
QString CurrentFolder();

// Makes path the current folder; throws feedzone::IoFault with errno on failure.
void EnterFolder(const QString& path);
