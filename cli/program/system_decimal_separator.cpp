/*
 * Takes Qt's system-locale decimal point as UTF-8 text and lets DecimalSeparatorOf reduce it to
 * one character.
 */
#include "cli/program/system_decimal_separator.h"

#include "model/operating_parameters.h"

#include <QLocale>

namespace feedzone::cli {

char SystemDecimalSeparator()
{
    return DecimalSeparatorOf(QLocale::system().decimalPoint().toUtf8().toStdString());
}

} // namespace feedzone::cli
