#pragma once
// Apache PDFBox Preflight as Debian ships it (libpdfbox2-java): the PDF/A-1b validator the
// tests trust rather than our own reading of the standard. One file per run.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pe::teste {

struct ValidacaoPdfA {
    bool valido = false;
    QString relatorio; // the validator's words, to show when a case fails
};

inline ValidacaoPdfA validarPdfA(const QString& caminho) {
    const QString java = QStringLiteral("/usr/share/java/");
    QStringList classes;
    for (const char* jar : {"preflight.jar", "pdfbox2.jar", "fontbox2.jar", "xmpbox.jar",
                            "commons-logging.jar", "javax.activation.jar", "jaxb-api.jar"})
        classes << java + QLatin1String(jar);
    QProcess validador;
    validador.setProcessChannelMode(QProcess::MergedChannels);
    validador.start(QStringLiteral("java"),
                    {QStringLiteral("-cp"), classes.join(QLatin1Char(':')),
                     QStringLiteral("org.apache.pdfbox.preflight.Validator_A1b"), caminho});
    if (!validador.waitForFinished(120000))
        return {false, QStringLiteral("o validador não rodou: %1").arg(validador.errorString())};
    const QString saida = QString::fromUtf8(validador.readAll());
    return {validador.exitStatus() == QProcess::NormalExit && validador.exitCode() == 0 &&
                saida.contains(QStringLiteral("is a valid PDF/A-1b file")),
            saida.left(2000)};
}

} // namespace pe::teste
