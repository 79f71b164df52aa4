/*
 * Archives a period's sheets into a folder, or checks such a folder against its manifest. executar
 * parses the arguments and picks one of the two paths; arquivar validates the request, opens the
 * session and hands arquivarPeriodo three callbacks: progress, a stop question and warnings. The
 * stop question reads a flag set by a signal handler that is installed only for the length of the
 * run. Failures travel as exceptions up to executarComando, which turns them into a message and an
 * exit status, so a returned 0 means that the chosen path ran to its end.
 */
#include "tools/preembarque/ComandoArquivo.h"

#include "base/Erros.h"
#include "reports/arquivo/ArquivoPeriodo.h"
#include "session/Global_Library.h"
#include "tools/preembarque/Progresso.h"

#include <QCommandLineParser>

#include <csignal>
#include <cstdio>

namespace pe::ferramenta {

using namespace pe::arquivo;

namespace {

// sig_atomic_t is a type that a signal handler may write, and volatile makes each poll read it
// afresh.
volatile std::sig_atomic_t interrompido = 0;

// Sets the flag and nothing else, because few operations are allowed inside a signal handler. C
// linkage matches the function type sigaction takes.
extern "C" void pedirInterrupcao(int) {
    interrompido = 1;
}

// While it lives, Ctrl-C, SIGTERM and SIGHUP only ask the run to stop after the sheet it is
// writing, so every file in the folder is whole and the manifest says which they are.
class InterrupcaoOrdenada {
public:
    InterrupcaoOrdenada() {
        // Cleared before the handlers go in, so a signal left over from an earlier run does not
        // stop this one at once.
        interrompido = 0;
        struct sigaction acao {};
        acao.sa_handler = pedirInterrupcao;
        sigemptyset(&acao.sa_mask);
        // SA_RESTART resumes many blocking system calls after the handler returns, so Ctrl-C in
        // the middle of a file write does not make that write fail with EINTR.
        acao.sa_flags = SA_RESTART;
        for (int i = 0; i < 3; ++i)
            sigaction(sinais[i], &acao, &anteriores_[i]);
    }
    // Puts back the handlers found at construction, also when the run ends by an exception; from
    // then on the signals act as they did before.
    ~InterrupcaoOrdenada() {
        for (int i = 0; i < 3; ++i)
            sigaction(sinais[i], &anteriores_[i], nullptr);
    }
    // A copy's destructor would restore the old handlers while the original still counts on its
    // own.
    InterrupcaoOrdenada(const InterrupcaoOrdenada&) = delete;
    InterrupcaoOrdenada& operator=(const InterrupcaoOrdenada&) = delete;

private:
    // Index i here pairs with anteriores_[i]. Another signal needs both array sizes and both loop
    // bounds raised from 3.
    static constexpr int sinais[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction anteriores_[3]{};
};

// An absent option gives nullopt, meaning no filter, while a present one must be a whole number:
// "12" gives 12.0, and "12.5" or an empty value is a usage error.
std::optional<double> numeroOpcional(const QCommandLineParser& parser, const QString& opcao) {
    if (!parser.isSet(opcao))
        return std::nullopt;
    bool ok = false;
    const qlonglong numero = parser.value(opcao).toLongLong(&ok);
    if (!ok)
        throw ErroUso(
            QStringLiteral("--%1 não é um número inteiro: %2").arg(opcao, parser.value(opcao)));
    // Codes travel as double, which holds whole numbers exactly up to 2^53.
    return static_cast<double>(numero);
}

int verificar(const QString& pasta) {
    // The differences are collected first and written in one go below; the folder is named in the
    // summary only when there are none.
    const ResultadoVerificacao resultado = verificarArquivo(pasta);
    QByteArray saida;
    for (const Divergencia& d : resultado.divergencias) {
        const char* tipo = d.tipo == Divergencia::Alterado   ? "alterado"
                           : d.tipo == Divergencia::Faltando ? "faltando"
                           : d.tipo == Divergencia::Link     ? "link"
                           : d.tipo == Divergencia::Especial ? "não é um arquivo comum"
                                                             : "fora do manifesto";
        saida += QByteArray(tipo) + ": " + d.caminho.toUtf8() + '\n';
    }
    if (!resultado.divergencias.isEmpty()) {
        // The list goes to standard output before the throw, whose message goes to standard error
        // with status 1; a script can thus read the list by itself.
        gravarSaidaPadrao(saida);
        throw Erro(QStringLiteral("%1 arquivo(s) não conferem com o manifesto")
                       .arg(resultado.divergencias.size()));
    }
    gravarSaidaPadrao(QStringLiteral("%1: %2 folhas, %3 arquivos conferem com o manifesto\n")
                          .arg(pasta)
                          .arg(resultado.folhas)
                          .arg(resultado.arquivos)
                          .toUtf8());
    return 0;
}

// Everything that can be wrong in the arguments is checked before the session opens, so a usage
// error costs no login.
int arquivar(const QCommandLineParser& parser) {
    for (const char* opcao : {"login", "pasta"})
        if (!parser.isSet(QLatin1String(opcao)))
            throw ErroUso(QStringLiteral("falta --%1").arg(QLatin1String(opcao)));
    PedidoArquivo pedido;
    pedido.pasta = parser.value(QStringLiteral("pasta"));
    pedido.de = dataDaOpcao(parser, QStringLiteral("de"));
    pedido.ate = dataDaOpcao(parser, QStringLiteral("ate"));
    // Equal dates pass and archive a single day.
    if (pedido.ate < pedido.de)
        throw ErroUso(QStringLiteral("--ate antes de --de"));
    pedido.empresa = numeroOpcional(parser, QStringLiteral("empresa"));
    pedido.destino = numeroOpcional(parser, QStringLiteral("destino"));

    TGlobal_Library sessao;
    abrirSessao(sessao, parser.value(QStringLiteral("login")));

    // Installed after the login, so Ctrl-C while connecting still ends the program at once. From
    // here a signal only raises the flag that the second callback reports.
    const InterrupcaoOrdenada interrupcao;
    Progresso progresso(QStringLiteral("preembarque arquivo"));
    const ResultadoArquivo resultado = arquivarPeriodo(
        sessao, pedido,
        [&progresso](int k, int total, const r213::EmbarqueR213& e) {
            // The ids are doubles, and the cast keeps them readable: as a double, 1234567 would
            // print as 1.23457e+06.
            progresso.mostrar(QStringLiteral("folha %1 de %2: empresa %3, %4, destino %5")
                                  .arg(k)
                                  .arg(total)
                                  .arg(static_cast<qlonglong>(e.codigoEmpresa))
                                  .arg(e.data.toString(QStringLiteral("dd/MM/yyyy")))
                                  .arg(static_cast<qlonglong>(e.idDestinoAbate)));
        },
        [] { return interrompido != 0; },
        [](const QString& linha) { avisar(descricaoArquivo(), linha); });
    // An interrupted run ends as an error, so its status is not 0. With 10 sheets in the period, 3
    // written now and 2 kept from before, the message says 5 of 10.
    if (resultado.interrompido)
        throw Erro(QStringLiteral("interrompido: %1 de %2 folhas estão no arquivo; rode de novo "
                                  "com os mesmos argumentos para completá-lo")
                       .arg(resultado.gravadas + resultado.mantidas)
                       .arg(resultado.folhas));
    // A person at a terminal sees where the run ended; a script reads the exit status.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    progresso.concluir(
        QStringLiteral("%1 %2 de %3 a %4 em %5 (gravadas agora: %6; já completas: "
                       "%7)")
            .arg(resultado.folhas)
            .arg(resultado.folhas == 1 ? QStringLiteral("folha") : QStringLiteral("folhas"),
                 pedido.de.toString(formato), pedido.ate.toString(formato), pedido.pasta)
            .arg(resultado.gravadas)
            .arg(resultado.mantidas));
    return 0;
}

int executar(const QStringList& argumentos) {
    QCommandLineParser parser;
    // false means that the help was printed, which counts as success.
    if (!lerOpcoes(parser, descricaoArquivo(), argumentos))
        return 0;
    if (parser.isSet(QStringLiteral("verificar"))) {
        // --verificar needs no login and takes its folder as its own value, so each archiving
        // option beside it is refused instead of being ignored. The general options, such as the
        // quiet one, remain allowed.
        for (const char* opcao : {"login", "de", "ate", "pasta", "empresa", "destino"})
            if (parser.isSet(QLatin1String(opcao)))
                throw ErroUso(QStringLiteral("--verificar não se combina com --%1")
                                  .arg(QLatin1String(opcao)));
        return verificar(parser.value(QStringLiteral("verificar")));
    }
    return arquivar(parser);
}

} // namespace

// The parser, the help text and the message prefix all draw on this description. An option asked
// about with isSet or value must be listed here, since QCommandLineParser treats an undeclared
// name as not set and only logs a warning.
DescricaoComando descricaoArquivo() {
    return {
        QStringLiteral("arquivo"),
        {},
        QStringLiteral("--login ARQUIVO --de DD/MM/AAAA --ate DD/MM/AAAA --pasta PASTA "
                       "[--empresa N] [--destino N] | --verificar PASTA"),
        QStringLiteral("Guarda os R213 de um período para auditoria e confere o que guardou."),
        QStringLiteral(
            "Arquiva um período: para cada empresa permitida ao usuário, data de faturamento e "
            "destino com pedidos, grava o R213 (todos os pedidos) em PDF/A-1b e em JSON em "
            "PASTA/<empresa>/<aaaa-mm-dd>/R213_<empresa>_<aaaammdd>_<destino>.pdf e .json, e "
            "depois PASTA/SHA256SUMS e PASTA/MANIFESTO.json. Cada arquivo só aparece completo; "
            "interrompido, rodar de novo com os mesmos argumentos mantém o que está inteiro e "
            "grava só o que falta. Termina com 0 só quando todas as folhas do período estão na "
            "pasta. --verificar confere cada arquivo com o manifesto e lista, um por linha, os "
            "alterados, os que faltam e os que não estão no manifesto (saída 1 quando há "
            "algum)."),
        {
            {QStringLiteral("login"), QStringLiteral("Texto de login (linhas NOME=VALOR)."),
             QStringLiteral("ARQUIVO")},
            {QStringLiteral("de"),
             QStringLiteral("Primeira data de faturamento (dia, mês e ano, como em --data)."),
             QStringLiteral("DD/MM/AAAA")},
            {QStringLiteral("ate"), QStringLiteral("Última data de faturamento."),
             QStringLiteral("DD/MM/AAAA")},
            {QStringLiteral("pasta"), QStringLiteral("Pasta do arquivo (criada se não existe)."),
             QStringLiteral("PASTA")},
            {QStringLiteral("empresa"), QStringLiteral("Só esta empresa."), QStringLiteral("N")},
            {QStringLiteral("destino"), QStringLiteral("Só este destino de abate."),
             QStringLiteral("N")},
            {QStringLiteral("verificar"),
             QStringLiteral("Confere o arquivo em PASTA com o seu manifesto."),
             QStringLiteral("PASTA")},
        },
        {},
    };
}

// Capturing argumentos by reference holds because executarComando runs the body before it returns.
int comandoArquivo(const QStringList& argumentos) {
    return executarComando(
        descricaoArquivo(), [&argumentos] { return executar(argumentos); });
}

} // namespace pe::ferramenta
