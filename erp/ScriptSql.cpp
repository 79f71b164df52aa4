/*
 * Gathers lines until one ends in a semicolon outside a dollar-quoted body, then keeps that piece
 * without its semicolon unless it holds nothing but comments.
 */
#include "erp/ScriptSql.h"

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
        // An odd count of $$ opens or closes a body; a body opened and closed on one line counts 2
        // and changes nothing.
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
    // The last statement may come without a semicolon.
    if (!soComentario(atual))
        comandos << atual.trimmed();
    return comandos;
}

} // namespace pe::erp
