/*
 * Sends a report to a CUPS queue as a PDF. imprimirNaFila clamps the page range, writes those
 * pages to a temporary folder and hands the file to enviarParaFila, which opens a connection,
 * looks up the queue, collects its options and submits the job. Failures are thrown as Erro, and
 * owners on the stack release the CUPS resources on either way out.
 */
#include "framework/report/FilaImpressao.h"

#include "base/Erros.h"
#include "framework/report/Desenho.h"

#include <QTemporaryDir>

#include <cups/cups.h>

#include <memory>

namespace pe::relatorio {

namespace {

struct FechaConexao {
    void operator()(http_t* conexao) const { httpClose(conexao); }
};

struct LiberaDestino {
    void operator()(cups_dest_t* destino) const { cupsFreeDests(1, destino); }
};

// Owns the option list. cupsAddOption may move it, so count and pointer are updated together;
// copying is barred because two owners would free the same list twice.
struct Opcoes {
    int quantas = 0;
    cups_option_t* lista = nullptr;
    Opcoes() = default;
    Opcoes(const Opcoes&) = delete;
    Opcoes& operator=(const Opcoes&) = delete;
    ~Opcoes() { cupsFreeOptions(quantas, lista); }
};

QString ultimoErro() {
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

QString enviarParaFila(const QString& arquivoPdf, const QString& fila, const QString& nomeTrabalho,
                       int copias) {
    // One connection for the whole job: libcups would otherwise report an unreachable
    // scheduler as a missing queue.
    const std::unique_ptr<http_t, FechaConexao> conexao(httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
    if (!conexao)
        throw Erro(QStringLiteral("impressão não enviada: o CUPS em %1 não responde")
                       .arg(QString::fromUtf8(cupsServer())));
    const QByteArray nome = fila.toUtf8();
    const std::unique_ptr<cups_dest_t, LiberaDestino> destino(
        cupsGetNamedDest(conexao.get(), fila.isEmpty() ? nullptr : nome.constData(), nullptr));
    if (!destino) {
        // A CUPS error other than not-found is reported in its own words; the rest means an
        // unknown queue or no default.
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
            cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            throw Erro(QStringLiteral("impressão não enviada: %1").arg(ultimoErro()));
        throw Erro(fila.isEmpty() ? QStringLiteral("nenhuma impressora padrão configurada")
                                  : QStringLiteral("impressora desconhecida: %1").arg(fila));
    }
    Opcoes opcoes;
    for (int i = 0; i < destino->num_options; ++i)
        opcoes.quantas = cupsAddOption(destino->options[i].name, destino->options[i].value,
                                       opcoes.quantas, &opcoes.lista);
    // Added last so that it replaces a copies value among the queue's own options.
    opcoes.quantas = cupsAddOption("copies", QByteArray::number(copias).constData(), opcoes.quantas,
                                   &opcoes.lista);
    const int trabalho =
        cupsPrintFile2(conexao.get(), destino->name, arquivoPdf.toUtf8().constData(),
                       nomeTrabalho.toUtf8().constData(), opcoes.quantas, opcoes.lista);
    if (trabalho == 0)
        throw Erro(QStringLiteral("impressão não enviada: %1").arg(ultimoErro()));
    return QStringLiteral("%1-%2").arg(QString::fromUtf8(destino->name)).arg(trabalho);
}

QString imprimirNaFila(const ListaPaginas& paginas, const Definicao& definicao,
                       const PedidoImpressao& pedido) {
    if (paginas.empty())
        throw Erro(QStringLiteral("impressão não enviada: o relatório não tem páginas"));
    const int ultima = static_cast<int>(paginas.size());
    // Pages count from 1 here and zero or less means no limit: of 10 pages, 3 to 20 prints 3 to
    // 10, and 8 to 5 prints only 8.
    const int de = qBound(1, pedido.primeiraPagina > 0 ? pedido.primeiraPagina : 1, ultima);
    const int ate = qBound(de, pedido.ultimaPagina > 0 ? pedido.ultimaPagina : ultima, ultima);
    // The folder and its PDF are removed when this function returns, so the submission must finish
    // reading the file before then.
    const QTemporaryDir pasta;
    if (!pasta.isValid())
        throw Erro(QStringLiteral("impressão não enviada: não foi possível criar a pasta "
                                  "temporária (%1)")
                       .arg(pasta.errorString()));
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    gravarPdf(paginas, definicao, arquivo, de - 1, ate - 1);
    return enviarParaFila(arquivo, pedido.fila, definicao.nomeTrabalho, qMax(1, pedido.copias));
}

} // namespace pe::relatorio
