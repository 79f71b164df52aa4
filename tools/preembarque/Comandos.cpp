/*
 * Holds the list of subcommands and answers from it both the lookup of a typed name and the
 * general usage text. A command added to the table is therefore callable and listed at once, with
 * its texts taken from its own description function.
 */
#include "tools/preembarque/Comandos.h"

#include "tools/preembarque/ComandoArquivo.h"
#include "tools/preembarque/ComandoDb.h"
#include "tools/preembarque/ComandoDemo.h"
#include "tools/preembarque/ComandoListar.h"
#include "tools/preembarque/ComandoR213.h"
#include "tools/preembarque/ComandoSessao.h"

namespace pe::ferramenta {

const std::vector<Comando>& comandos() {
    // Built on the first call and kept until the program ends, so the pointers comandoChamado
    // returns stay valid. The order here is the order of the usage text and of the manual page.
    static const std::vector<Comando> tabela{
        {descricaoDb, comandoDb},           {descricaoSessao, comandoSessao},
        {descricaoListar, comandoListar},   {descricaoR213, comandoR213},
        {descricaoArquivo, comandoArquivo}, {descricaoDemo, comandoDemo},
    };
    return tabela;
}

const Comando* comandoChamado(const QString& nome) {
    for (const Comando& comando : comandos()) {
        const DescricaoComando d = comando.descricao();
        // Names must match exactly, and the first match in table order wins. For an old spelling
        // just its first word is compared; its further words play no part here.
        if (d.nome == nome)
            return &comando;
        for (const GrafiaComando& grafia : d.apelidos)
            if (grafia.nome == nome)
                return &comando;
    }
    return nullptr;
}

QList<QCommandLineOption> opcoesPrograma() {
    return {{{QStringLiteral("versao"), QStringLiteral("version")},
             QStringLiteral("Mostra a versão e termina.")}};
}

QString usoPrograma() {
    QString texto = QStringLiteral("Uso: preembarque COMANDO [opções]\n");
    // Old spellings are gathered during the same pass but printed after all commands. "session" of
    // sessao becomes "preembarque session  = preembarque sessao".
    QString antigos;
    for (const Comando& comando : comandos()) {
        const DescricaoComando d = comando.descricao();
        texto += QStringLiteral("\n  ") + linhaUso(d) + QStringLiteral("\n      ") + d.resumo +
                 QLatin1Char('\n');
        for (const GrafiaComando& grafia : d.apelidos)
            antigos += QStringLiteral("  preembarque %1  = preembarque %2\n")
                           .arg((QStringList{grafia.nome} + grafia.palavras).join(' '),
                                (QStringList{d.nome} + d.palavras).join(' '));
    }
    texto += QStringLiteral("\n  preembarque --versao\n"
                            "  preembarque COMANDO --ajuda\n\n"
                            "Os nomes em inglês das primeiras versões continuam valendo, para os "
                            "scripts:\n") +
             antigos +
             QStringLiteral("  e as opções --server, --scale, --user, --out, --print, --quiet, "
                            "--help e --version.\n");
    return texto;
}

} // namespace pe::ferramenta
