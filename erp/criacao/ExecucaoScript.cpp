/*
 * Runs a creation script statement by statement and reads script texts from resources. The first
 * failure throws; earlier statements stay applied unless the caller's transaction is rolled back.
 */
#include "erp/criacao/ExecucaoScript.h"

#include "base/Erros.h"
#include "erp/MensagemBanco.h"
#include "erp/ScriptSql.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace pe::erp {

void executarScript(QSqlDatabase banco, const QString& texto) {
    const QStringList comandos = dividirComandos(texto);
    for (const QString& comando : comandos) {
        QSqlQuery q(banco);
        if (!q.exec(comando)) {
            QString linha;
            // Comment lines above the statement are skipped, so the message quotes its first other
            // line.
            for (const QString& l : comando.split(QLatin1Char('\n')))
                if (!l.trimmed().startsWith(QLatin1String("--"))) {
                    linha = l.trimmed();
                    break;
                }
            throw Erro(mensagemDe(q.lastError()) + QStringLiteral(" (em: ") + linha +
                       QLatin1Char(')'));
        }
    }
}

// The bytes are taken as UTF-8, so resource files must be saved that way.
QString lerRecurso(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Comando SQL não encontrado: %1").arg(caminho));
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace pe::erp
