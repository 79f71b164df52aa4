#include "tools/preembarque/ComandoR213.h"

#include "framework/ArquivoSaida.h"
#include "framework/Erros.h"
#include "reports/DadosR213.h"
#include "reports/ExportaR213.h"
#include "reports/layout/LayoutR213.h"
#include "session/Global_Library.h"
#include "tools/preembarque/ComandoComum.h"

#include <QCommandLineParser>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

namespace pe::ferramenta {

namespace {

double numero(const QCommandLineParser& parser, const QString& opcao) {
    bool ok = false;
    const qlonglong numero = parser.value(opcao).toLongLong(&ok);
    if (!ok)
        throw Erro(
            QStringLiteral("--%1 não é um número inteiro: %2").arg(opcao, parser.value(opcao)));
    return static_cast<double>(numero);
}

double numeroObrigatorio(const QCommandLineParser& parser, const QString& opcao) {
    if (!parser.isSet(opcao))
        throw Erro(QStringLiteral("falta --%1").arg(opcao));
    return numero(parser, opcao);
}

void gravar(const QString& caminho, const QByteArray& conteudo) {
    if (caminho == QLatin1String("-")) {
        gravarSaidaPadrao(conteudo);
        return;
    }
    ArquivoSaida arquivo(caminho);
    arquivo.dispositivo().write(conteudo);
    arquivo.confirmar();
}

bool listaContem(const QList<r213::Linha>& linhas, const QString& coluna, double chave) {
    for (const r213::Linha& linha : linhas)
        if (linha.valor(coluna).toDouble() == chave)
            return true;
    return false;
}

// The one output the call asks for: data (--json, --csv) or paper (--pdf, --print).
QString saidaPedida(const QCommandLineParser& parser) {
    QStringList pedidas;
    for (const char* nome : {"json", "csv", "pdf", "print"})
        if (parser.isSet(QLatin1String(nome)))
            pedidas << QLatin1String(nome);
    if (pedidas.size() != 1)
        throw Erro(QStringLiteral(
            "use uma saída: --json ARQUIVO, --csv ARQUIVO, --pdf ARQUIVO ou --print"));
    return pedidas.first();
}

int executar(const QStringList& argumentos) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("O R213 de um embarque: dados em JSON ou CSV, ou o relatório em PDF ou "
                       "na impressora."));
    parser.addOptions({
        {QStringLiteral("login"), QStringLiteral("Texto de login (linhas NOME=VALOR)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("empresa"), QStringLiteral("Código da empresa."), QStringLiteral("N")},
        {QStringLiteral("data"), QStringLiteral("Data de faturamento, DD/MM/AAAA."),
         QStringLiteral("data")},
        {QStringLiteral("destino"), QStringLiteral("Destino de abate."), QStringLiteral("N")},
        {QStringLiteral("pedido"), QStringLiteral("Pedido (0: todos)."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("json"), QStringLiteral("Grava JSON (- para a saída padrão)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("csv"), QStringLiteral("Grava CSV (- para a saída padrão)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("pdf"), QStringLiteral("Grava o relatório em PDF."),
         QStringLiteral("arquivo")},
        {QStringLiteral("print"), QStringLiteral("Imprime na impressora padrão.")},
    });
    if (!lerOpcoes(parser, argumentos))
        return 0;
    const QString saida = saidaPedida(parser);
    if (!parser.isSet(QStringLiteral("login")))
        throw Erro(QStringLiteral("falta --login"));

    r213::ParametrosR213 parametros;
    parametros.codigoEmpresa = numeroObrigatorio(parser, QStringLiteral("empresa"));
    if (!parser.isSet(QStringLiteral("data")))
        throw Erro(QStringLiteral("falta --data"));
    parametros.data =
        QDate::fromString(parser.value(QStringLiteral("data")), QStringLiteral("dd/MM/yyyy"));
    if (!parametros.data.isValid())
        throw Erro(QStringLiteral("data inválida (use DD/MM/AAAA): %1")
                       .arg(parser.value(QStringLiteral("data"))));
    parametros.idDestinoAbate = numeroObrigatorio(parser, QStringLiteral("destino"));
    parametros.sequencialPedido = numero(parser, QStringLiteral("pedido"));

    TGlobal_Library sessao;
    abrirSessao(sessao, parser.value(QStringLiteral("login")));
    Conexao& conexao = sessao.DBXConnection();
    if (!listaContem(r213::listaEmpresas(conexao), QStringLiteral("CODIGO_EMPRESA"),
                     parametros.codigoEmpresa))
        throw Erro(QStringLiteral("empresa desconhecida ou não permitida: %1")
                       .arg(parser.value(QStringLiteral("empresa"))));
    if (!listaContem(r213::listaDestinos(conexao), QStringLiteral("ID_DESTINO_ABATE"),
                     parametros.idDestinoAbate))
        throw Erro(QStringLiteral("destino desconhecido: %1")
                       .arg(parser.value(QStringLiteral("destino"))));

    r213::DadosR213 dados(conexao);
    if (saida == QLatin1String("pdf")) {
        r213::gerarPdfR213(dados, parametros, parser.value(saida));
        return 0;
    }
    if (saida == QLatin1String("print")) {
        const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
        if (padrao.isNull())
            throw Erro(QStringLiteral("nenhuma impressora padrão configurada"));
        QPrinter impressora(padrao, QPrinter::HighResolution);
        r213::imprimirR213(dados, parametros, impressora);
        return 0;
    }
    const QList<r213::LinhaImpressa> linhas = dados.executar(parametros);
    if (linhas.isEmpty())
        std::fputs("preembarque r213: nenhum embarque encontrado\n", stderr);
    gravar(parser.value(saida), saida == QLatin1String("json") ? r213::paraJson(linhas).toJson()
                                                               : r213::paraCsv(linhas));
    return 0;
}

} // namespace

int comandoR213(const QStringList& argumentos) {
    return executarComando("r213", [&argumentos] { return executar(argumentos); });
}

} // namespace pe::ferramenta
