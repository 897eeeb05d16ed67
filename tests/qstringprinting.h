#pragma once

#include <QString>

#include <ostream>

// Readable texts in GoogleTest's failure output: a QString is printed as its
// text in quotes rather than as bytes (found by argument-dependent lookup).
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
