#pragma once
// The table of subcommands: the program dispatches on it and the manual page is written from it,
// so the two cannot tell different stories.

#include "tools/preembarque/ComandoComum.h"

#include <vector>

namespace pe::ferramenta {

struct Comando {
    DescricaoComando (*descricao)();
    int (*executar)(const QStringList& argumentos); // the program name, the subcommand, the rest
};

const std::vector<Comando>& comandos();

// The program's own option besides --help, before any subcommand: --version.
QList<QCommandLineOption> opcoesPrograma();

// "Uso: preembarque COMANDO [opções]" followed by every subcommand's usage line.
QString usoPrograma();

} // namespace pe::ferramenta
