#include "tools/preembarque/Comandos.h"

#include "tools/preembarque/ComandoArquivo.h"
#include "tools/preembarque/ComandoDb.h"
#include "tools/preembarque/ComandoDemo.h"
#include "tools/preembarque/ComandoR213.h"
#include "tools/preembarque/ComandoSessao.h"

namespace pe::ferramenta {

const std::vector<Comando>& comandos() {
    static const std::vector<Comando> tabela{
        {descricaoDb, comandoDb},           {descricaoSessao, comandoSessao},
        {descricaoR213, comandoR213},       {descricaoDemo, comandoDemo},
        {descricaoArquivo, comandoArquivo},
    };
    return tabela;
}

QList<QCommandLineOption> opcoesPrograma() {
    return {{QStringLiteral("version"), QStringLiteral("Mostra a versão e termina.")}};
}

QString usoPrograma() {
    QString texto = QStringLiteral("Uso: preembarque COMANDO [opções]\n");
    for (const Comando& comando : comandos())
        texto += QStringLiteral("  ") + linhaUso(comando.descricao()) + QLatin1Char('\n');
    texto += QStringLiteral("  preembarque --version\n"
                            "  preembarque COMANDO --help\n");
    return texto;
}

} // namespace pe::ferramenta
