// The file-dialog filter "desc|pattern|...||" in Qt's "desc (pattern);;..." form.
#include "dialogs.h"

#include <QStringList>

// Fields are taken in pairs once empty ones at the end are dropped:
// "Pictures|*.bmp;*.gif|All|*.*||" becomes "Pictures (*.bmp *.gif);;All (*.*)".
QString qtFilterFrom(const QString& vbFilter) {
    QStringList parts = vbFilter.split(QLatin1Char('|'));
    while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString desc = parts[i];
        QString pattern = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        QStringList globs = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& g : globs) g = g.trimmed();
        globs.removeAll(QString());
        // A pattern of only blanks and semicolons matches everything, as does a last description
        // without a pattern.
        if (globs.isEmpty()) globs << QStringLiteral("*");
        out << desc + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}
