#pragma once
// A produced PDF read through the poppler tools: its page count, its text and its pictures.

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

// The pictures drawn on one page (from 1), as pdfimages lists them; -1 when it cannot be read.
inline int imagensPdf(const QString& caminho, int pagina) {
    const QString lista =
        executar(QStringLiteral("pdfimages"),
                 {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(pagina),
                  QStringLiteral("-l"), QString::number(pagina), caminho});
    if (lista.startsWith(QStringLiteral("<falhou")))
        return -1;
    // Two heading lines, then one line a picture (a soft mask counts on a line of its own).
    return static_cast<int>(lista.split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

} // namespace pe::teste
