#pragma once
// A produced PDF read through the poppler tools: its page count and its text.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pe::teste {

inline QString executar(const QString& programa, const QStringList& argumentos) {
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return QStringLiteral("<falhou: %1>").arg(programa);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

inline int paginasPdf(const QString& caminho) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(executar(QStringLiteral("pdfinfo"), {caminho}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString textoPdf(const QString& caminho, int pagina = 0) {
    QStringList argumentos{QStringLiteral("-layout")};
    if (pagina > 0)
        argumentos << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l")
                   << QString::number(pagina);
    return executar(QStringLiteral("pdftotext"), argumentos << caminho << QStringLiteral("-"));
}

} // namespace pe::teste
