/*
 * Logs in with a login text and prints what the session then knows, as three NAME=VALUE lines on
 * standard output. The session is registered globally before it is opened and unregistered before
 * it is destroyed, because the company and clock lookups are called without a session argument.
 */
#include "tools/preembarque/ComandoSessao.h"

#include "base/Erros.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"
#include "session/Lookups.h"
#include "tools/preembarque/ComandoComum.h"

#include <QCommandLineParser>

#include <cstdio>

namespace pe::ferramenta {

namespace {

int mostrarSessao(const QString& arquivoLogin) {
    TGlobal_Library sessao;
    definirGlobal_Library(&sessao);
    // Declared after sessao and therefore destroyed before it: the global pointer is back to null
    // while the session still exists, also when abrirSessao or a query throws.
    struct Limpeza {
        ~Limpeza() { definirGlobal_Library(nullptr); }
    } limpeza;
    abrirSessao(sessao, arquivoLogin);

    Consulta usuario = Consulta::doRecurso(sessao.DBXConnection(), QStringLiteral("/session"),
                                           QStringLiteral("UsuarioSessao"));
    usuario.executar();
    // The first row must be fetched before its value is read. With no row the name stays empty and
    // the line reads "user=".
    const QString nome = usuario.proxima() ? usuario.valor(0).toString() : QString();
    const int codigo = GetEmpresaAtual();
    const QDateTime relogio = deDiasDelphi(GetDataHoraServidor());
    // One arg() call fills all three places in a single pass, so a user name that contains "%2" is
    // printed as it is and not expanded again.
    const QString saida = QStringLiteral("user=%1\nempresa=%2\nservidor=%3\n")
                              .arg(nome, QString::number(codigo),
                                   relogio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    std::fputs(saida.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

DescricaoComando descricaoSessao() {
    return {
        QStringLiteral("sessao"),
        {},
        QStringLiteral("--login ARQUIVO"),
        QStringLiteral("Confere um texto de login: entra no banco como o módulo entra."),
        QStringLiteral("Abre a sessão do texto de login (papel, idioma, empresa padrão) e mostra "
                       "o usuário, a empresa atual e o relógio do servidor."),
        {{QStringLiteral("login"), QStringLiteral("Texto de login (linhas NOME=VALOR)."),
          QStringLiteral("ARQUIVO")}},
        {{QStringLiteral("session"), {}}},
    };
}

int comandoSessao(const QStringList& argumentos) {
    return executarComando(
        descricaoSessao(),
        [&argumentos] {
            QCommandLineParser parser;
            if (!lerOpcoes(parser, descricaoSessao(), argumentos))
                return 0;
            // Checked before mostrarSessao, so a call without a login text never touches the
            // session.
            if (!parser.isSet(QStringLiteral("login")))
                throw ErroUso(QStringLiteral("falta --login"));
            return mostrarSessao(parser.value(QStringLiteral("login")));
        });
}

} // namespace pe::ferramenta
