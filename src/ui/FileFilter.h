#pragma once

#include <string_view>

#include <QStringList>

// The core's file-dialog filter "Label|pattern|Label|pattern||" as Qt's name
// filters, one "Label (patterns)" per pair; several patterns of one pair are
// separated by ';' in the core and by ' ' in Qt. A label that already ends with
// its patterns in parentheses is kept as it is. Empty pairs are skipped; a
// label without patterns matches every file.
QStringList QtNameFilters(std::string_view filter);
