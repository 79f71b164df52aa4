/*
 * Turns the options of one r213 call into one report of one shipment. The options are checked
 * first and broken ones leave as ErroUso, so a wrong call ends before any session is opened. The
 * session's connection then supplies the lists of companies and destinations, and a code absent
 * from them stops the run with Erro. What remains goes to exactly one output: the layout code for
 * PDF or printer, or the queried rows turned into JSON or CSV. The option table at the end feeds
 * the parser, so its option names and the strings looked up here must stay the same.
 */
#include "tools/preembarque/ComandoR213.h"

#include "base/ArquivoSaida.h"
#include "base/Erros.h"
#include "reports/DadosR213.h"
#include "reports/ExportaR213.h"
#include "reports/layout/LayoutR213.h"
#include "session/CodigoEmpresa.h"
#include "session/Global_Library.h"
#include "tools/preembarque/ComandoComum.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>

namespace pe::ferramenta {

namespace {

// A key of the plant's tables: decimal digits only, no sign (a negative one finds nothing).
double numero(const QCommandLineParser& parser, const QString& opcao) {
    // Fifteen digits at most keep the value below 10^15, where a double still holds each whole
    // number exactly; listaContem relies on that when it compares keys with ==. An empty text
    // fails the pattern too, so an option left out without a default ends in this error.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,15}$"));
    const QString texto = parser.value(opcao);
    if (!digitos.match(texto).hasMatch())
        throw ErroUso(
            QStringLiteral("--%1 não é um número inteiro não negativo: %2").arg(opcao, texto));
    return texto.toDouble();
}

QString obrigatoria(const QCommandLineParser& parser, const QString& opcao) {
    // Asked before the value is parsed, so a missing option is reported as missing and not as a
    // malformed number.
    if (!parser.isSet(opcao))
        throw ErroUso(QStringLiteral("falta --%1").arg(opcao));
    return parser.value(opcao);
}

double empresa(const QCommandLineParser& parser) {
    const QString texto = obrigatoria(parser, QStringLiteral("empresa"));
    // A code that codigoEmpresaDoTexto refuses is a mistake in the call, so its Erro is thrown
    // again as ErroUso with the option's name in front of the message.
    try {
        return codigoEmpresaDoTexto(texto);
    } catch (const Erro& erro) {
        throw ErroUso(QStringLiteral("--empresa: ") + erro.mensagem());
    }
}

void gravar(const QString& caminho, const QByteArray& conteudo) {
    if (caminho == QLatin1String("-")) {
        gravarSaidaPadrao(conteudo);
        return;
    }
    // Confirming comes last, after the whole content was handed to the device; an exception on the
    // way leaves the function without confirmar().
    ArquivoSaida arquivo(caminho);
    arquivo.dispositivo().write(conteudo);
    arquivo.confirmar();
}

// Exact comparison of doubles, which holds for whole-number keys. An empty list gives false, so
// the caller then reports the code as unknown.
bool listaContem(const QList<r213::Linha>& linhas, const QString& coluna, double chave) {
    for (const r213::Linha& linha : linhas)
        if (linha.valor(coluna).toDouble() == chave)
            return true;
    return false;
}

// As lp -n takes it: a whole number from 1 up to the scheduler's usual ceiling.
int numeroCopias(const QCommandLineParser& parser) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,4}$"));
    const QString texto = parser.value(QStringLiteral("copias"));
    // The pattern alone would let 0 through, hence the second test: "0" and "0000" are refused,
    // "0012" gives 12, and "10000" already fails for its five digits.
    if (!digitos.match(texto).hasMatch() || texto.toInt() < 1)
        throw ErroUso(QStringLiteral("--copias deve ser um número de 1 a 9999: %1").arg(texto));
    return texto.toInt();
}

// The one output the call asks for: data (--json, --csv) or paper (--pdf, --print).
QString saidaPedida(const QCommandLineParser& parser) {
    // The strings are option names of descricaoR213. "print" is the second name of --imprimir, and
    // the parser answers for both spellings alike. The name returned here is used again by
    // executar as the key to the option's file.
    QStringList pedidas;
    for (const char* nome : {"json", "csv", "pdf", "print"})
        if (parser.isSet(QLatin1String(nome)))
            pedidas << QLatin1String(nome);
    // No output and two outputs are the same mistake: --json a --pdf b collects two names and is
    // refused, just as a call with none.
    if (pedidas.size() != 1)
        throw ErroUso(QStringLiteral(
            "use uma saída: --json ARQUIVO, --csv ARQUIVO, --pdf ARQUIVO ou --imprimir"));
    return pedidas.first();
}

// The order runs from cheap to costly: options, login, the two lists, then the report itself. Keep
// new option checks above abrirSessao, so that a wrong call never waits for the database.
int executar(const QStringList& argumentos) {
    QCommandLineParser parser;
    // When lerOpcoes returns false there is nothing left to run, and the call counts as a success.
    if (!lerOpcoes(parser, descricaoR213(), argumentos))
        return 0;
    const QString saida = saidaPedida(parser);
    // isSet sees just what was typed, not default values, so the default of 1 for --copias does
    // not trip this check in a --json call.
    if (saida != QLatin1String("print"))
        for (const char* soPapel : {"impressora", "copias"})
            if (parser.isSet(QLatin1String(soPapel)))
                throw ErroUso(QStringLiteral("--%1 só vale com --print").arg(soPapel));
    // Evaluated for each output, even those without copies; when --copias is absent its default
    // "1" passes.
    const int copias = numeroCopias(parser);
    if (!parser.isSet(QStringLiteral("login")))
        throw ErroUso(QStringLiteral("falta --login"));

    r213::ParametrosR213 parametros;
    parametros.codigoEmpresa = empresa(parser);
    parametros.data = dataDaOpcao(parser, QStringLiteral("data"));
    // Called for its exception alone. Without it a missing --destino would reach numero as an
    // empty text and be called a bad number.
    obrigatoria(parser, QStringLiteral("destino"));
    parametros.idDestinoAbate = numero(parser, QStringLiteral("destino"));
    // Needs no presence check, since the option table gives --pedido the default 0, which its help
    // text defines as all orders.
    parametros.sequencialPedido = numero(parser, QStringLiteral("pedido"));

    // Must outlive everything below: conexao is a reference obtained from it, and dados is built
    // on that reference.
    TGlobal_Library sessao;
    abrirSessao(sessao, parser.value(QStringLiteral("login")));
    Conexao& conexao = sessao.DBXConnection();
    // Both codes are looked up before the report runs, so a mistyped one is named in an error and
    // is not mistaken for a shipment without rows. The messages quote the text as typed, not the
    // converted number.
    if (!listaContem(r213::listaEmpresas(conexao), QStringLiteral("CODIGO_EMPRESA"),
                     parametros.codigoEmpresa))
        throw Erro(QStringLiteral("empresa desconhecida ou não permitida: %1")
                       .arg(parser.value(QStringLiteral("empresa"))));
    if (!listaContem(r213::listaDestinos(conexao), QStringLiteral("ID_DESTINO_ABATE"),
                     parametros.idDestinoAbate))
        throw Erro(QStringLiteral("destino desconhecido: %1")
                       .arg(parser.value(QStringLiteral("destino"))));

    r213::DadosR213 dados(conexao);
    // Handed to both paper outputs, which report through it in the name of this command; the data
    // outputs do not use it.
    const auto avisarLogo = [](const QString& linha) { avisar(descricaoR213(), linha); };
    if (saida == QLatin1String("pdf")) {
        // "-" is standard output, as for the data: the file behind the process's own link.
        const QString arquivo = parser.value(saida);
        r213::gerarPdfR213(dados, parametros,
                           arquivo == QLatin1String("-") ? QStringLiteral("/dev/stdout") : arquivo,
                           avisarLogo);
        return 0;
    }
    if (saida == QLatin1String("print")) {
        const QString trabalho = r213::imprimirR213(
            dados, parametros, parser.value(QStringLiteral("impressora")), copias, avisarLogo);
        // As lp ends, so a script can follow the job.
        if (!silencioso())
            std::fputs(qUtf8Printable(
                           QStringLiteral("id da requisição é %1 (1 arquivo(s))\n").arg(trabalho)),
                       stdout);
        return 0;
    }
    // An empty result is no failure. The notice goes to standard error, so it does not mix with
    // data sent to standard output, and the JSON or CSV is still written with status 0.
    const QList<r213::LinhaImpressa> linhas = dados.executar(parametros);
    if (linhas.isEmpty() && !silencioso())
        std::fputs("preembarque r213: nenhum embarque encontrado\n", stderr);
    gravar(parser.value(saida), saida == QLatin1String("json") ? r213::paraJson(linhas).toJson()
                                                               : r213::paraCsv(linhas));
    return 0;
}

} // namespace

// An option given a value name takes a value, and a fourth argument is its default. --imprimir has
// neither, so it is a plain switch, which is why the printer's name needs an option of its own.
DescricaoComando descricaoR213() {
    return {
        QStringLiteral("r213"),
        {},
        QStringLiteral(
            "--login ARQUIVO --empresa N --data DD/MM/AAAA --destino N [--pedido N] "
            "(--json ARQUIVO | --csv ARQUIVO | --pdf ARQUIVO | --imprimir [--impressora NOME] "
            "[--copias N])"),
        QStringLiteral("Tira o R213 de um embarque: imprime, grava em PDF ou exporta os dados."),
        QStringLiteral("O R213 de um embarque: os dados em JSON ou CSV, ou o relatório em PDF ou "
                       "numa impressora. Uma saída por chamada; o arquivo só aparece completo. "
                       "Os códigos de empresa e destino que o login pode usar: preembarque "
                       "listar."),
        {
            {QStringLiteral("login"), QStringLiteral("Texto de login (linhas NOME=VALOR)."),
             QStringLiteral("ARQUIVO")},
            {QStringLiteral("empresa"), QStringLiteral("Código da empresa."), QStringLiteral("N")},
            {QStringLiteral("data"),
             QStringLiteral("Data de faturamento: dia, mês e ano, como na janela (04/12/2026, "
                            "4/12/26, 4-12-2026, 04122026)."),
             QStringLiteral("DD/MM/AAAA")},
            {QStringLiteral("destino"), QStringLiteral("Destino de abate."), QStringLiteral("N")},
            {QStringLiteral("pedido"), QStringLiteral("Pedido (0: todos)."), QStringLiteral("N"),
             QStringLiteral("0")},
            {QStringLiteral("json"),
             QStringLiteral("Grava os dados em JSON (- para a saída padrão)."),
             QStringLiteral("ARQUIVO")},
            {QStringLiteral("csv"),
             QStringLiteral("Grava os dados em CSV, separados por ; (- para a saída padrão)."),
             QStringLiteral("ARQUIVO")},
            {QStringLiteral("pdf"),
             QStringLiteral("Grava o relatório em PDF (- para a saída padrão)."),
             QStringLiteral("ARQUIVO")},
            {{QStringLiteral("imprimir"), QStringLiteral("print")},
             QStringLiteral("Imprime na impressora padrão do computador.")},
            {QStringLiteral("impressora"),
             QStringLiteral("Com --imprimir: outra impressora, pelo nome que a lista de "
                            "impressoras do computador lhe dá."),
             QStringLiteral("NOME")},
            {QStringLiteral("copias"), QStringLiteral("Com --imprimir: quantas cópias."),
             QStringLiteral("N"), QStringLiteral("1")},
        },
    };
}

int comandoR213(const QStringList& argumentos) {
    // executar runs inside executarComando, so the ErroUso and Erro thrown above pass through
    // there.
    return executarComando(
        descricaoR213(), [&argumentos] { return executar(argumentos); });
}

} // namespace pe::ferramenta
