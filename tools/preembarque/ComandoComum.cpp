#include "tools/preembarque/ComandoComum.h"

#include "session/Consulta.h"
#include "session/Global_Library.h"
#include "session/LoginConexao.h"

#include <QCommandLineParser>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace pe::ferramenta {

namespace {

bool modoSilencioso = false;

const QString opcaoSilencio = QStringLiteral("quiet");

// "--server S" or "-q, --quiet".
QString nomesOpcao(const QCommandLineOption& opcao) {
    QStringList nomes;
    for (const QString& nome : opcao.names())
        nomes << (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
    QString texto = nomes.join(QStringLiteral(", "));
    if (!opcao.valueName().isEmpty())
        texto += QLatin1Char(' ') + opcao.valueName();
    return texto;
}

// `texto` broken into lines of at most 79 columns, each after `recuo` blanks but the first,
// which continues where the caller's line stands at column `recuo`.
QString quebrarLinhas(const QString& texto, qsizetype recuo) {
    constexpr qsizetype largura = 79;
    QString saida;
    qsizetype coluna = recuo;
    for (const QString& palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (coluna > recuo && coluna + 1 + palavra.size() > largura) {
            saida += QLatin1Char('\n') + QString(recuo, QLatin1Char(' '));
            coluna = recuo;
        } else if (coluna > recuo) {
            saida += QLatin1Char(' ');
            ++coluna;
        }
        saida += palavra;
        coluna += palavra.size();
    }
    return saida;
}

// Behind the row policies an index serves a numeric key only when numeric equality is marked
// leakproof, which only a superuser may do: without it every report reads whole tables. Said
// once a run, and the run goes on.
void avisarSemIgualdadeNumericaMarcada(Conexao& conexao) {
    static bool avisado = false;
    if (avisado || conexao.dialeto() != Dialeto::Postgres)
        return;
    Consulta marca = Consulta::doRecurso(conexao, QStringLiteral("/session"),
                                         QStringLiteral("IgualdadeNumericaMarcada"));
    marca.executar();
    if (!marca.proxima() || marca.valor(0).toBool())
        return;
    avisado = true;
    std::fputs("preembarque: o banco não tem a igualdade numérica marcada LEAKPROOF e os "
               "relatórios leem tabelas inteiras; um superusuário deve executar nele: "
               "ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) LEAKPROOF;\n",
               stderr);
}

} // namespace

QList<QCommandLineOption> opcoesGerais() {
    return {
        {{QStringLiteral("q"), opcaoSilencio},
         QStringLiteral("Não mostra progresso nem linhas informativas; erros continuam na "
                        "saída de erro.")},
        {{QStringLiteral("h"), QStringLiteral("help")},
         QStringLiteral("Mostra a ajuda do comando e termina.")},
    };
}

QString linhaUso(const DescricaoComando& comando) {
    QStringList partes{QStringLiteral("preembarque"), comando.nome};
    partes << comando.palavras;
    if (!comando.sinopse.isEmpty())
        partes << comando.sinopse;
    return partes.join(QLatin1Char(' '));
}

QString textoAjuda(const DescricaoComando& comando) {
    const QList<QCommandLineOption> todas = comando.opcoes + opcoesGerais();
    qsizetype largura = 0;
    for (const QCommandLineOption& opcao : todas)
        largura = qMax(largura, nomesOpcao(opcao).size());
    QString texto = QStringLiteral("Uso: ") + linhaUso(comando) + QStringLiteral("\n\n") +
                    quebrarLinhas(comando.descricao, 0) + QStringLiteral("\n\nOpções:\n");
    for (const QCommandLineOption& opcao : todas) {
        QString descricao = opcao.description();
        if (!opcao.defaultValues().isEmpty())
            descricao += QStringLiteral(" (padrão: %1)").arg(opcao.defaultValues().join(' '));
        texto += QStringLiteral("  ") + nomesOpcao(opcao).leftJustified(largura + 2) +
                 quebrarLinhas(descricao, largura + 4) + QLatin1Char('\n');
    }
    return texto;
}

bool silencioso() {
    return modoSilencioso;
}

bool lerOpcoes(QCommandLineParser& parser, const DescricaoComando& comando,
               const QStringList& argumentos) {
    parser.addOptions(comando.opcoes + opcoesGerais());
    QStringList semSubcomando = argumentos;
    if (semSubcomando.size() > 1)
        semSubcomando.removeAt(1);
    if (!parser.parse(semSubcomando))
        throw ErroUso(parser.errorText());
    modoSilencioso = parser.isSet(opcaoSilencio);
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(textoAjuda(comando)), stdout);
        return false;
    }
    const QStringList posicionais = parser.positionalArguments();
    for (qsizetype i = 0; i < posicionais.size(); ++i)
        if (i >= comando.palavras.size() || posicionais.at(i) != comando.palavras.at(i))
            throw ErroUso(QStringLiteral("argumento inesperado: %1").arg(posicionais.at(i)));
    if (posicionais.size() < comando.palavras.size())
        throw ErroUso(QStringLiteral("falta %1").arg(comando.palavras.at(posicionais.size())));
    return true;
}

void abrirSessao(TGlobal_Library& sessao, const QString& arquivoLogin) {
    abrirComArquivoLogin(sessao.DBXConnection(), arquivoLogin);
    avisarSemIgualdadeNumericaMarcada(sessao.DBXConnection());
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

int executarComando(const DescricaoComando& comando, const std::function<int()>& corpo) {
    std::optional<QString> mensagem;
    bool uso = false;
    try {
        return corpo();
    } catch (const ErroUso& erro) {
        mensagem = erro.mensagem();
        uso = true;
    } catch (...) {
        mensagem = textoDoErro(std::current_exception());
    }
    // A silent abort ends the command without a message.
    if (!mensagem)
        return 1;
    // One line, whatever the server's message holds.
    mensagem->replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString texto = QStringLiteral("preembarque %1: %2\n").arg(comando.nome, *mensagem);
    if (uso)
        texto += QLatin1Char('\n') + textoAjuda(comando);
    std::fputs(qUtf8Printable(texto), stderr);
    return uso ? 2 : 1;
}

} // namespace pe::ferramenta
