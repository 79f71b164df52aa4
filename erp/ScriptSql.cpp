#include "erp/ScriptSql.h"

#include "framework/Erros.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace pe::erp {

namespace {

bool soComentario(const QString& comando) {
    const auto linhas = comando.split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        const QString t = linha.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--")))
            return false;
    }
    return true;
}

} // namespace

QStringList dividirComandos(const QString& texto) {
    QStringList comandos;
    QString atual;
    bool emDolar = false;
    const auto linhas =
        QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        if (linha.count(QLatin1String("$$")) % 2 == 1)
            emDolar = !emDolar;
        atual += linha + QLatin1Char('\n');
        const QString fim = linha.trimmed();
        if (!emDolar && fim.endsWith(QLatin1Char(';')) && !fim.startsWith(QLatin1String("--"))) {
            QString comando = atual.trimmed();
            comando.chop(1);
            if (!soComentario(comando))
                comandos << comando;
            atual.clear();
        }
    }
    if (!soComentario(atual))
        comandos << atual.trimmed();
    return comandos;
}

void executarScript(QSqlDatabase banco, const QString& texto) {
    const QStringList comandos = dividirComandos(texto);
    for (const QString& comando : comandos) {
        QSqlQuery q(banco);
        if (!q.exec(comando)) {
            QString linha;
            for (const QString& l : comando.split(QLatin1Char('\n')))
                if (!l.trimmed().startsWith(QLatin1String("--"))) {
                    linha = l.trimmed();
                    break;
                }
            throw Erro(q.lastError().text() + QStringLiteral(" (em: ") + linha + QLatin1Char(')'));
        }
    }
}

QString lerRecurso(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Comando SQL não encontrado: %1").arg(caminho));
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace pe::erp
