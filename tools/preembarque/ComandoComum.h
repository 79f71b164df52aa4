#pragma once
// What every subcommand shares: opening the session of a login text file, and turning any
// error into one line on standard error with a non-zero exit status.

#include <QString>
#include <QStringList>

#include <functional>

class QCommandLineParser;

namespace pe {
class TGlobal_Library;
}

namespace pe::ferramenta {

// Opens the session connection of `sessao` with the login text in the file `arquivoLogin`
// (NAME=VALUE lines, as the host hands them to the module).
void abrirSessao(TGlobal_Library& sessao, const QString& arquivoLogin);

// Parses `argumentos` (the program name, the subcommand, its options) into `parser`. Returns
// false when --help was asked for and printed.
bool lerOpcoes(QCommandLineParser& parser, const QStringList& argumentos);

// Writes `conteudo` to standard output, past the stdio buffer; throws pe::Erro naming the
// cause when a write fails (a full disk, a closed output).
void gravarSaidaPadrao(const QByteArray& conteudo);

// Runs a subcommand's body: an error becomes the line "preembarque <nome>: <message>" on standard
// error and the exit status 1.
int executarComando(const char* nome, const std::function<int()>& corpo);

} // namespace pe::ferramenta
