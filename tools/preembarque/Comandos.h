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

// The command that `nome` calls, by its name or an old spelling's; nullptr for none.
const Comando* comandoChamado(const QString& nome);

// The program's own option besides --ajuda, before any subcommand: --versao (--version).
QList<QCommandLineOption> opcoesPrograma();

// "Uso: preembarque COMANDO [opções]", every subcommand's usage line with what it is for, and
// the old spellings still accepted.
QString usoPrograma();

} // namespace pe::ferramenta
