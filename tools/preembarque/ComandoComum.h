#pragma once
// What every subcommand shares: its description (one table for --help and the manual page),
// option parsing, opening the session of a login text file, and the exit status convention:
// 0 done, 1 a failure (one line on standard error), 2 a wrong call (the line, then the help).

#include "base/Erros.h"

#include <QCommandLineOption>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCommandLineParser;

namespace pe {
class TGlobal_Library;
}

namespace pe::ferramenta {

// Another spelling of a subcommand, kept for the scripts that use it ("db create").
struct GrafiaComando {
    QString nome;
    QStringList palavras;
};

// A subcommand as its --help and the manual page tell it. Its names and options are Portuguese;
// each option's further names (QCommandLineOption's) and the `apelidos` are the English
// spellings the first versions had, still accepted.
struct DescricaoComando {
    QString nome;         // "banco"
    QStringList palavras; // the words that must follow the name ("criar")
    QString sinopse;      // the options, as the usage line shows them
    QString resumo;       // what it is for, one line: the help's first
    QString descricao;    // what it does, one paragraph
    QList<QCommandLineOption> opcoes;
    QList<GrafiaComando> apelidos;
};

// Options every subcommand takes besides its own: --quiet and --help.
QList<QCommandLineOption> opcoesGerais();

// "preembarque banco criar --servidor S ...": the usage line of `comando`, without "uso:".
QString linhaUso(const DescricaoComando& comando);

// The help of `comando`: what it is for, the usage line, the description and every option with
// its default and its other names. Called by an old spelling, the usage line shows that one.
QString textoAjuda(const DescricaoComando& comando);

// `comando` under the spelling its call used (argument 1 of the last lerOpcoes): its own name
// and words, or those of one of its `apelidos`.
DescricaoComando comoChamado(const DescricaoComando& comando);

// "--scale" when the call spelled the option `nome` so, else "--" + `nome`: a message names an
// option as the person typed it.
QString opcaoDigitada(const QCommandLineParser& parser, const QString& nome);

// The date of the option `nome`, read as the windows read a typed date (lerData). Throws
// ErroUso naming the option and the forms it takes.
QDate dataDaOpcao(const QCommandLineParser& parser, const QString& nome);

// A wrong call: unknown or missing option, malformed value. Exit status 2.
class ErroUso : public Erro {
public:
    using Erro::Erro;
};

// --silencioso (--quiet): no progress and no informative line; errors are still reported.
bool silencioso();

// Parses `argumentos` (the program name, the subcommand, its words and options) into `parser`
// by the table of `comando`. Returns false when --help was asked for and printed. Throws
// ErroUso for a wrong call.
bool lerOpcoes(QCommandLineParser& parser, const DescricaoComando& comando,
               const QStringList& argumentos);

// Opens the session connection of `sessao` with the login text in the file `arquivoLogin`
// (NAME=VALUE lines, as the host hands them to the module).
void abrirSessao(TGlobal_Library& sessao, const QString& arquivoLogin);

// Writes `conteudo` to standard output, past the stdio buffer; throws pe::Erro naming the
// cause when a write fails (a full disk, a closed output).
void gravarSaidaPadrao(const QByteArray& conteudo);

// A warning that does not stop the command: "preembarque <nome>: <linha>" on standard error, also
// with --quiet.
void avisar(const DescricaoComando& comando, const QString& linha);

// Runs a subcommand's body: an error becomes the line "preembarque <nome>: <message>" on
// standard error and the exit status 1; a wrong call adds the help and gives 2.
int executarComando(const DescricaoComando& comando, const std::function<int()>& corpo);

} // namespace pe::ferramenta
