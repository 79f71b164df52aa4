#pragma once
// A hot standby or a transaction pooler in front of the test cluster, started by its script
// (scripts/pg-test-standby.sh, scripts/pgbouncer-test.sh) and stopped when the object ends.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pe::teste {

class ServidorAuxiliar {
public:
    // Runs `script start argumentos...`; the test's run ends with the script's message when it
    // fails. `pasta` is what `script stop` is given.
    ServidorAuxiliar(const QString& script, const QStringList& argumentos, const QString& pasta)
        : script_(script), pasta_(pasta) {
        QProcess p;
        p.start(QStringLiteral("bash"), QStringList{script_, QStringLiteral("start")} + argumentos);
        p.waitForFinished(180000);
        const QString saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            qFatal("%s: %s", qPrintable(script_), p.readAllStandardError().constData());
        porta_ = QUrl(saida).port();
    }
    ~ServidorAuxiliar() {
        QProcess p;
        p.start(QStringLiteral("bash"), {script_, QStringLiteral("stop"), pasta_});
        p.waitForFinished(60000);
    }
    ServidorAuxiliar(const ServidorAuxiliar&) = delete;
    ServidorAuxiliar& operator=(const ServidorAuxiliar&) = delete;
    int porta() const { return porta_; }

private:
    QString script_, pasta_;
    int porta_ = -1;
};

} // namespace pe::teste
