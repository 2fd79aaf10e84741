/*
 * Converts the core's pipe-separated filter string into Qt name filters, one pair at a time.
 */
#include "ui/FileFilter.h"

#include "ui/QtText.h"

QStringList QtNameFilters(std::string_view filter) {
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Steps over the parts two at a time and drops a trailing unpaired part. Example: "BMP Files
    // (*.bmp)|*.bmp||" splits into "BMP Files (*.bmp)", "*.bmp", "", "". The first pair stays "BMP
    // Files (*.bmp)" because the label already ends with "(*.bmp)". The second pair is empty and
    // is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed();
        if (label.isEmpty() && patterns.isEmpty()) {
            continue;
        }
        if (patterns.isEmpty()) {
            patterns = QStringLiteral("*");
        }
        const QString suffix = QStringLiteral("(") + patterns + QStringLiteral(")");
        if (label.isEmpty() || label.endsWith(suffix)) {
            filters << (label.isEmpty() ? suffix : label);
        } else {
            filters << label + QLatin1Char(' ') + suffix;
        }
    }
    return filters;
}
