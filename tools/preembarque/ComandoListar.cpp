/*
 * Lists the companies and slaughter destinations a login can use, with the codes other commands
 * take. executar opens a session from the login file, reads both lists through it and has secao
 * lay each one out as text. The result is built whole in memory and written once, so errors while
 * reading come before any output.
 */
#include "tools/preembarque/ComandoListar.h"

#include "base/TextoVisivel.h"
#include "reports/DadosR213.h"
#include "session/Global_Library.h"

#include <QCommandLineParser>

namespace pe::ferramenta {

namespace {

// A name is the database's: it never moves the terminal's cursor nor breaks the listing's line.
QString umaLinha(const QString& nome) {
    // Line breaks and tabs are replaced here after textoVisivel has run, each by one U+FFFD, so a
    // name with a break in it shows a mark and stays on its row.
    QString texto = textoVisivel(nome);
    for (const QChar quebra : {u'\n', u'\r', u'\t'})
        texto.replace(quebra, QChar(0xFFFD));
    return texto;
}

// One section: its title, then one line per row, the code right-aligned under the widest.
QString secao(const QString& titulo, const QList<r213::Linha>& linhas, const QString& chave,
              const QString& descricao) {
    // The first pass formats the codes and finds the widest, the second pads to it: codes 1, 12
    // and 305 give a width of 3, so 1 is written as two spaces and "1". Format 'f' with no
    // decimals matters because the default would turn 1234567 into 1.23457e+06.
    QStringList codigos;
    qsizetype largura = 0;
    for (const r213::Linha& linha : linhas) {
        codigos << QString::number(linha.valor(chave).toDouble(), 'f', 0);
        largura = qMax(largura, codigos.last().size());
    }
    QString texto = titulo + QLatin1Char('\n');
    // codigos was filled in the order of linhas, so one index serves both.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        texto += QStringLiteral("  ") + codigos.at(i).rightJustified(largura) +
                 QStringLiteral("  ") + umaLinha(linhas.at(i).valor(descricao).toString()) +
                 QLatin1Char('\n');
    if (linhas.isEmpty())
        texto += QStringLiteral("  (nenhum)\n");
    return texto;
}

int executar(const QStringList& argumentos) {
    QCommandLineParser parser;
    if (!lerOpcoes(parser, descricaoListar(), argumentos))
        return 0;
    // Tested after lerOpcoes, so --help works without a login. ErroUso makes it a wrong call, with
    // the help and status 2.
    if (!parser.isSet(QStringLiteral("login")))
        throw ErroUso(QStringLiteral("falta --login"));
    TGlobal_Library sessao;
    abrirSessao(sessao, parser.value(QStringLiteral("login")));
    Conexao& conexao = sessao.DBXConnection();
    // Both lists are read before anything is written: a failure leaves no half listing.
    const QString texto =
        secao(QStringLiteral("Empresas (--empresa):"), r213::listaEmpresas(conexao),
              QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL")) +
        secao(QStringLiteral("Destinos de abate (--destino):"), r213::listaDestinos(conexao),
              QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("DESCRICAO"));
    // Encoded as UTF-8 whatever the locale; a failed write throws, so a cut listing does not end
    // with status 0.
    gravarSaidaPadrao(texto.toUtf8());
    return 0;
}

} // namespace

DescricaoComando descricaoListar() {
    return {
        QStringLiteral("listar"),
        {},
        QStringLiteral("--login ARQUIVO"),
        QStringLiteral("Mostra as empresas e os destinos que o login pode usar, com os códigos."),
        QStringLiteral("Lista as empresas que o usuário do login pode usar e os destinos de "
                       "abate, cada um com o código que --empresa e --destino recebem, as mesmas "
                       "listas que a janela do R213 mostra."),
        {{QStringLiteral("login"), QStringLiteral("Texto de login (linhas NOME=VALOR)."),
          QStringLiteral("ARQUIVO")}},
        {},
    };
}

int comandoListar(const QStringList& argumentos) {
    return executarComando(
        descricaoListar(), [&argumentos] { return executar(argumentos); });
}

} // namespace pe::ferramenta
