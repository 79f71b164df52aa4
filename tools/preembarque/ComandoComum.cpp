#include "tools/preembarque/ComandoComum.h"

#include "framework/Erros.h"
#include "module/LoginConexao.h"
#include "session/Global_Library.h"

#include <QCommandLineParser>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace pe::ferramenta {

void abrirSessao(TGlobal_Library& sessao, const QString& arquivoLogin) {
    abrirComArquivoLogin(sessao.DBXConnection(), arquivoLogin);
}

bool lerOpcoes(QCommandLineParser& parser, const QStringList& argumentos) {
    parser.addHelpOption();
    QStringList semSubcomando = argumentos;
    if (semSubcomando.size() > 1)
        semSubcomando.removeAt(1);
    if (!parser.parse(semSubcomando))
        throw Erro(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return false;
    }
    if (!parser.positionalArguments().isEmpty())
        throw Erro(
            QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first()));
    return true;
}

void gravarSaidaPadrao(const QByteArray& conteudo) {
    std::fflush(stdout);
    qsizetype feito = 0;
    while (feito < conteudo.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, conteudo.constData() + feito,
                                  static_cast<size_t>(conteudo.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Erro(QStringLiteral("não foi possível gravar na saída padrão: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO))));
        feito += n;
    }
}

int executarComando(const char* nome, const std::function<int()>& corpo) {
    QString mensagem;
    try {
        return corpo();
    } catch (const Erro& erro) {
        mensagem = erro.mensagem();
    } catch (const std::exception& erro) {
        mensagem = QString::fromLocal8Bit(erro.what());
    }
    // One line, whatever the server's message holds.
    mensagem.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs(
        qUtf8Printable(QStringLiteral("preembarque %1: %2\n").arg(QLatin1String(nome), mensagem)),
        stderr);
    return 1;
}

} // namespace pe::ferramenta
