/*
 * Builds the default print-to-file path without creating or checking the file itself.
 */
#include "framework/report/ArquivoImpressao.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pe::relatorio {

QString arquivoImpressaoPadrao() {
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // isDir also turns down a plain file at that path.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    return QDir(pasta).filePath(QStringLiteral("Report.pdf"));
}

} // namespace pe::relatorio
