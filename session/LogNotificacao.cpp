/*
 * Appends single messages to a text file that changes by day, and picks the folder it lives in.
 * pastaLog() finds the running executable and leaves the choice to escolherPastaLog(), which falls
 * back on pastaEstadoLog(). gravarNotificacao() takes the folder and the moment from its caller
 * and keeps nothing between calls: the file is opened and closed for each message.
 */
#include "session/LogNotificacao.h"

#include "base/PastasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringConverter>

#include <unistd.h>

namespace pe {

namespace {

// The locale's separators: the first non-digit of its short date and of its time.
QString separador(const QString& exemplo, QChar padrao) {
    // Letters and spaces are skipped as well as digits, so a date written "3 Feb 2001" has no
    // separator and `padrao` is used.
    for (const QChar c : exemplo)
        if (!c.isDigit() && !c.isLetter() && !c.isSpace())
            return QString(c);
    return QString(padrao);
}

QString dataHora(const QDateTime& agora) {
    const QLocale local;
    const QString data =
        separador(local.toString(QDate(2001, 2, 3), QLocale::ShortFormat), QLatin1Char('/'));
    const QString hora =
        separador(local.toString(QTime(4, 5, 6), QLocale::ShortFormat), QLatin1Char(':'));
    // The separators stand inside quotes, so the format takes them literally: with "/" and ":" the
    // result reads like 03/02/2001 04:05:06.
    return agora.toString(QStringLiteral("dd'%1'MM'%1'yyyy HH'%2'mm'%2'ss").arg(data, hora));
}

} // namespace

QString pastaLog() {
    const QString executavel = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return escolherPastaLog(QFileInfo(executavel).absolutePath());
}

QString escolherPastaLog(const QString& pastaExecutavel) {
    const QString aoLado = pastaExecutavel + QStringLiteral("/LogPDV/");
    // mkpath() also succeeds on a folder that already exists, which says nothing about writing in
    // it; access() asks that separately.
    if (QDir().mkpath(aoLado) && ::access(QFile::encodeName(aoLado).constData(), W_OK) == 0)
        return aoLado;
    return pastaEstadoLog();
}

QString pastaEstadoLog() {
    return xdg::pastaBase("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/preembarque/LogPDV/");
}

void gravarNotificacao(const QString& pasta, const QDateTime& agora, const QString& msg,
                       const QString& nome) {
    if (!QDir().mkpath(pasta))
        return;
    // A given `nome` replaces the whole prefix and nothing is put between it and the date: "Caixa"
    // on 3 February 2001 gives "Caixa010203.txt".
    const QString prefixo = nome.isEmpty() ? QStringLiteral("Notificacoes_") : nome;
    const QString caminho = QDir(pasta).filePath(
        prefixo + agora.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"));
    QString texto;
    if (msg.contains(QLatin1String("INICIO")))
        texto = msg + QStringLiteral("\r\n");
    else if (msg.contains(QLatin1String("FIM")))
        texto = msg + QStringLiteral("\r\n\r\n");
    else
        texto = dataHora(agora) + QStringLiteral(" - ") + msg + QStringLiteral("\r\n");

    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        throw ErroEntradaSaida(QStringLiteral("não foi possível abrir o log %1: %2")
                                   .arg(caminho, arquivo.errorString()));
    auto codificador = QStringEncoder(QStringConverter::System);
    const QByteArray bytes = codificador.encode(texto);
    // Compared in encoded bytes, not characters. The flush pushes out QFile's buffer, so that a
    // full disk is noticed here.
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw ErroEntradaSaida(QStringLiteral("não foi possível gravar o log %1: %2")
                                   .arg(caminho, arquivo.errorString()));
    arquivo.close();
    // close() returns nothing; its failure shows only in error().
    if (arquivo.error() != QFileDevice::NoError)
        throw ErroEntradaSaida(QStringLiteral("não foi possível fechar o log %1").arg(caminho));
}

} // namespace pe
