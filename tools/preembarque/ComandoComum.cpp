/*
 * Gives the subcommands their common parts: option parsing, help built from a description, the
 * session, output and the mapping of exceptions to exit statuses. executarComando wraps a
 * command's body, and within that body lerOpcoes has to come first: it records the typed name, the
 * option list and the quiet flag in static state. comoChamado, opcaoDigitada, silencioso and the
 * error path read that state afterwards. It describes one call at a time and has no locking; an
 * error thrown before the recording is reported under the command's current name.
 */
#include "tools/preembarque/ComandoComum.h"

#include "base/LeituraData.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"
#include "session/LoginConexao.h"

#include <QCommandLineParser>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace pe::ferramenta {

namespace {

// Written by lerOpcoes and read through silencioso(); it stays false when parsing fails on the
// first call.
bool modoSilencioso = false;

// What the last call typed: the subcommand's name and the options it parsed with, so that
// messages and the help speak as the call did.
QString& nomeChamado() {
    static QString nome;
    return nome;
}
bool& chamadoPorApelido() {
    static bool apelido = false;
    return apelido;
}
QList<QCommandLineOption>& opcoesDaChamada() {
    static QList<QCommandLineOption> opcoes;
    return opcoes;
}

const QString opcaoSilencio = QStringLiteral("silencioso");

// One letter takes one dash: "q" gives "-q" and "quiet" gives "--quiet".
QString comTracos(const QString& nome) {
    return (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
}

// "--servidor S" or "-q, --silencioso": the one-letter name and the first long one; the others
// are the old spellings, which the description names.
QString nomesOpcao(const QCommandLineOption& opcao) {
    QStringList nomes;
    bool longo = false;
    for (const QString& nome : opcao.names()) {
        // exchange returns the previous value, so the first long name passes and later ones are
        // skipped; one-letter names never reach it. Names q, silencioso, quiet give "-q,
        // --silencioso".
        if (nome.size() > 1 && std::exchange(longo, true))
            continue;
        nomes << comTracos(nome);
    }
    QString texto = nomes.join(QStringLiteral(", "));
    if (!opcao.valueName().isEmpty())
        texto += QLatin1Char(' ') + opcao.valueName();
    return texto;
}

// "--server" for `--servidor`'s old spelling; empty when it has none.
QString outrosNomes(const QCommandLineOption& opcao) {
    QStringList nomes;
    bool longo = false;
    // The complement of nomesOpcao: the same test keeps what that one drops, here "--quiet". The
    // order in which an option declares its names therefore decides which long one is current.
    for (const QString& nome : opcao.names())
        if (nome.size() > 1 && std::exchange(longo, true))
            nomes << comTracos(nome);
    return nomes.join(QStringLiteral(", "));
}

// `texto` broken into lines of at most 79 columns, each after `recuo` blanks but the first,
// which continues where the caller's line stands at column `recuo`.
QString quebrarLinhas(const QString& texto, qsizetype recuo) {
    constexpr qsizetype largura = 79;
    QString saida;
    qsizetype coluna = recuo;
    for (const QString& palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. At column 68 a 10-letter word ends at 79 and fits;
        // at 69 it would reach 80 and moves down. The first word of a line is placed without a
        // test, so a word wider than the room left overflows instead of looping.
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
    // Other dialects have no such mark and are not queried.
    if (avisado || conexao.dialeto() != Dialeto::Postgres)
        return;
    Consulta marca = Consulta::doRecurso(conexao, QStringLiteral("/session"),
                                         QStringLiteral("IgualdadeNumericaMarcada"));
    marca.executar();
    // No row counts as nothing to report. avisado is set only when the warning is printed, so a
    // marked database is asked again at the next session.
    if (!marca.proxima() || marca.valor(0).toBool())
        return;
    avisado = true;
    std::fputs("preembarque: o banco não tem a igualdade numérica marcada LEAKPROOF e os "
               "relatórios leem tabelas inteiras; um superusuário deve executar nele: "
               "ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) LEAKPROOF;\n",
               stderr);
}

} // namespace

// Added to each command's own options by both lerOpcoes and textoAjuda, so parser and help agree.
QList<QCommandLineOption> opcoesGerais() {
    return {
        {{QStringLiteral("q"), opcaoSilencio, QStringLiteral("quiet")},
         QStringLiteral("Não mostra progresso nem linhas informativas; erros continuam na "
                        "saída de erro.")},
        {{QStringLiteral("h"), QStringLiteral("ajuda"), QStringLiteral("help")},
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
    // The widest name column sets the layout. If it is 20, names are padded to 22 after 2 blanks
    // and the descriptions start at column 24, which is the largura + 4 passed to quebrarLinhas.
    qsizetype largura = 0;
    for (const QCommandLineOption& opcao : todas)
        largura = qMax(largura, nomesOpcao(opcao).size());
    // Usage shows the spelling that was typed, and the line after it names the current one when
    // they differ.
    const DescricaoComando chamado = comoChamado(comando);
    QString texto = comando.resumo + QStringLiteral("\n\nUso: ") + linhaUso(chamado);
    if (chamado.nome != comando.nome)
        texto += QStringLiteral("\n     (nome antigo de: preembarque %1)")
                     .arg((QStringList{comando.nome} + comando.palavras).join(' '));
    texto += QStringLiteral("\n\n") + quebrarLinhas(comando.descricao, 0) +
             QStringLiteral("\n\nOpções:\n");
    for (const QCommandLineOption& opcao : todas) {
        QString descricao = opcao.description();
        if (!opcao.defaultValues().isEmpty())
            descricao += QStringLiteral(" (padrão: %1)").arg(opcao.defaultValues().join(' '));
        if (const QString outros = outrosNomes(opcao); !outros.isEmpty())
            descricao += QStringLiteral(" Também %1.").arg(outros);
        texto += QStringLiteral("  ") + nomesOpcao(opcao).leftJustified(largura + 2) +
                 quebrarLinhas(descricao, largura + 4) + QLatin1Char('\n');
    }
    return texto;
}

// Matches the recorded name against the old spellings and returns a copy with that name and its
// words. Without a match, or before lerOpcoes has run, the description comes back unchanged.
DescricaoComando comoChamado(const DescricaoComando& comando) {
    for (const GrafiaComando& grafia : comando.apelidos) {
        if (grafia.nome != nomeChamado())
            continue;
        DescricaoComando chamado = comando;
        chamado.nome = grafia.nome;
        chamado.palavras = grafia.palavras;
        return chamado;
    }
    return comando;
}

// Gives the option as the user knows it, for use in messages: if --quiet was typed, asking for
// "silencioso" gives "--quiet". An option not typed takes its first old name in a call by an old
// command name, else `nome` itself.
QString opcaoDigitada(const QCommandLineParser& parser, const QString& nome) {
    const QStringList digitadas = parser.optionNames();
    for (const QCommandLineOption& opcao : opcoesDaChamada()) {
        if (!opcao.names().contains(nome))
            continue;
        for (const QString& digitada : digitadas)
            if (opcao.names().contains(digitada))
                return comTracos(digitada);
        // Not typed: a call that spelled the command the old way reads the old option name.
        if (const QString antigo = outrosNomes(opcao); chamadoPorApelido() && !antigo.isEmpty())
            return antigo.section(QStringLiteral(", "), 0, 0);
    }
    return comTracos(nome);
}

// The option is mandatory here: both its absence and an unreadable date are usage errors, so a
// returned date is valid.
QDate dataDaOpcao(const QCommandLineParser& parser, const QString& nome) {
    if (!parser.isSet(nome))
        throw ErroUso(QStringLiteral("falta --%1").arg(nome));
    const QDate data = lerData(parser.value(nome));
    if (!data.isValid())
        throw ErroUso(QStringLiteral("data inválida em --%1: %2 (use dia, mês e ano: DD/MM/AAAA, "
                                     "D/M/AA, DD-MM-AAAA, DD.MM.AAAA ou DDMMAAAA)")
                          .arg(nome, parser.value(nome)));
    return data;
}

bool silencioso() {
    return modoSilencioso;
}

bool lerOpcoes(QCommandLineParser& parser, const DescricaoComando& comando,
               const QStringList& argumentos) {
    // Recorded before anything can throw, so that even a parse error is shown under the typed
    // name. This line must precede the next, because comoChamado reads it; with no subcommand the
    // value is empty.
    nomeChamado() = argumentos.value(1);
    chamadoPorApelido() = comoChamado(comando).nome != comando.nome;
    opcoesDaChamada() = comando.opcoes + opcoesGerais();
    parser.addOptions(opcoesDaChamada());
    // parse() skips the first entry as the program name. The subcommand is removed so that it does
    // not turn up among the positional arguments.
    QStringList semSubcomando = argumentos;
    if (semSubcomando.size() > 1)
        semSubcomando.removeAt(1);
    if (!parser.parse(semSubcomando))
        throw ErroUso(parser.errorText());
    modoSilencioso = parser.isSet(opcaoSilencio);
    // Answered before the positional check, so help works without the command's further words.
    if (parser.isSet(QStringLiteral("ajuda"))) {
        std::fputs(qUtf8Printable(textoAjuda(comando)), stdout);
        return false;
    }
    // The words of the spelling the call chose: "db create" or "banco criar", never a mix.
    const QStringList palavras = comoChamado(comando).palavras;
    const QStringList posicionais = parser.positionalArguments();
    // Each positional must equal the word expected at its place. With the single word "create",
    // "db create x" is refused at x, and a bare "db" gets past this loop to the check below, which
    // names "create" as missing.
    for (qsizetype i = 0; i < posicionais.size(); ++i)
        if (i >= palavras.size() || posicionais.at(i) != palavras.at(i))
            throw ErroUso(QStringLiteral("argumento inesperado: %1").arg(posicionais.at(i)));
    if (posicionais.size() < palavras.size())
        throw ErroUso(QStringLiteral("falta %1").arg(palavras.at(posicionais.size())));
    return true;
}

void abrirSessao(TGlobal_Library& sessao, const QString& arquivoLogin) {
    abrirComArquivoLogin(sessao.DBXConnection(), arquivoLogin);
    // Needs the open connection, as it may run a query on it.
    avisarSemIgualdadeNumericaMarcada(sessao.DBXConnection());
}

void gravarSaidaPadrao(const QByteArray& conteudo) {
    // write() bypasses the stdio buffer; without the flush, text printed earlier could come out
    // after this content.
    std::fflush(stdout);
    qsizetype feito = 0;
    while (feito < conteudo.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, conteudo.constData() + feito,
                                  static_cast<size_t>(conteudo.size() - feito));
        // A signal that arrived before any byte was written; the same piece is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would repeat without end, so it is reported as EIO.
        if (n <= 0)
            throw Erro(QStringLiteral("não foi possível gravar na saída padrão: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO))));
        // A write may take only a part: if 4 of 10 bytes go out, the next round offers the
        // remaining 6.
        feito += n;
    }
}

void avisar(const DescricaoComando& comando, const QString& linha) {
    QString texto = linha;
    // Keeps a warning to one line even when its text holds several.
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs(qUtf8Printable(QStringLiteral("preembarque %1: %2\n").arg(comando.nome, texto)),
               stderr);
}

// Returns the body's own status, 2 for a usage error and 1 for any other exception, so no
// exception of the body gets past this point. Messages go to standard error, leaving standard
// output to the command's results.
int executarComando(const DescricaoComando& comando, const std::function<int()>& corpo) {
    std::optional<QString> mensagem;
    bool uso = false;
    try {
        return corpo();
    } catch (const ErroUso& erro) {
        mensagem = erro.mensagem();
        uso = true;
    } catch (...) {
        // textoDoErro gives no text for an error that is to end silently; uso stays false here, so
        // the help is not added.
        mensagem = textoDoErro(std::current_exception());
    }
    // A silent abort ends the command without a message.
    if (!mensagem)
        return 1;
    // One line, whatever the server's message holds.
    mensagem->replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString texto =
        QStringLiteral("preembarque %1: %2\n").arg(comoChamado(comando).nome, *mensagem);
    // Only a usage error brings the help along, since other failures are not cured by different
    // arguments.
    if (uso)
        texto += QLatin1Char('\n') + textoAjuda(comando);
    std::fputs(qUtf8Printable(texto), stderr);
    return uso ? 2 : 1;
}

} // namespace pe::ferramenta
