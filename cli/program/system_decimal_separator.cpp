#include "cli/program/system_decimal_separator.h"

#include <QLocale>
#include <QString>

namespace feedzone::cli {

char SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() != 1 || point.front().unicode() > 0x7F) {
        return '.';
    }
    return point.front().toLatin1();
}

} // namespace feedzone::cli
