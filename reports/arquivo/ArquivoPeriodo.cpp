/*
 * Builds an archive of report sheets in a folder and checks such a folder against its own
 * manifest. arquivarPeriodo lists the shipments, then takes each one either from disk through
 * folhaMantida or from the database through gravarFolha; both return the same kind of manifest
 * entry, gathered in one array that becomes the manifest and the checksum list at the end. The
 * name from nomeFolha ties a shipment to its files and to its entry in an earlier manifest.
 * verificarArquivo works from the folder alone, without a session, and reuses textoSomas to
 * rebuild the checksum list it expects.
 */
#include "reports/arquivo/ArquivoPeriodo.h"

#include "reports/arquivo/PastaArquivo.h"

#include "Versao.h"
#include "base/ArquivoSaida.h"
#include "base/Erros.h"
#include "framework/report/Desenho.h"
#include "reports/DadosR213.h"
#include "reports/ExportaR213.h"
#include "reports/layout/LayoutR213.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"
#include "session/Lookups.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pe::arquivo {

namespace {

const QString nomeManifesto = QStringLiteral("MANIFESTO.json");
const QString nomeSomas = QStringLiteral("SHA256SUMS");

// Goes through a whole number because QString::number on a double keeps six significant digits:
// 1234567 would come out as 1.23457e+06 and end up in file names. A fraction is cut off.
QString codigo(double numero) {
    return QString::number(static_cast<qlonglong>(numero));
}

// An absent filter is written as JSON null, which keeps it apart from a filter on the number 0.
QJsonValue numeroOuNulo(const std::optional<double>& numero) {
    return numero ? QJsonValue(*numero) : QJsonValue();
}

void gravarArquivo(const QString& caminho, const QByteArray& conteudo) {
    ArquivoSaida arquivo(caminho);
    arquivo.dispositivo().write(conteudo);
    arquivo.confirmar();
}

// The manifest an earlier run left, empty when there is none or it cannot be read.
QJsonObject lerManifesto(const QString& pasta) {
    QFile arquivo(QDir(pasta).filePath(nomeManifesto));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(arquivo.readAll()).object();
}

// A missing or wrongly typed "arquivos" gives an empty array, so callers can loop over it or test
// its size without checking the entry first.
QJsonArray arquivosDaFolha(const QJsonObject& folha) {
    return folha.value(QStringLiteral("arquivos")).toArray();
}

// The pages of a PDF this program wrote: one page object each.
qint64 contarPaginas(const QByteArray& pdf) {
    // The lookahead leaves out the page tree node: "/Type /Page" followed by a line break or a
    // slash counts, "/Type /Pages" does not. Latin-1 turns each byte into one character, so the
    // binary parts of the PDF cannot break the conversion.
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    qint64 n = 0;
    for (auto i = pagina.globalMatch(QString::fromLatin1(pdf)); i.hasNext(); i.next())
        ++n;
    return n;
}

// The entry of a sheet an earlier run wrote, recomputed from its files: only when the earlier
// manifest lists exactly this sheet's two files, inside the folder, and both are regular files
// whose checksums match it. Empty otherwise (the sheet is written again).
QJsonObject folhaMantida(const QString& pasta, const QString& nome, const r213::EmbarqueR213& e,
                         const QJsonObject& anterior) {
    // The comparison goes by position, PDF first and JSON second, the order in which gravarFolha
    // lists them. Changing the order in one place alone would make every sheet be written again.
    const QJsonArray listados = arquivosDaFolha(anterior);
    const QStringList esperados{nome + QStringLiteral(".pdf"), nome + QStringLiteral(".json")};
    if (listados.size() != esperados.size())
        return {};
    QJsonArray arquivos;
    for (qsizetype i = 0; i < esperados.size(); ++i) {
        const QJsonObject a = listados.at(i).toObject();
        if (a.value(QStringLiteral("caminho")).toString() != esperados.at(i))
            return {};
        const QByteArray soma = sha256Regular(QDir(pasta).filePath(esperados.at(i)));
        // The empty checksum is refused on its own: an entry without "sha256" also reads as empty,
        // and the two would otherwise compare equal.
        if (soma.isEmpty() || soma != a.value(QStringLiteral("sha256")).toString().toLatin1())
            return {};
        arquivos.append(QJsonObject{{QStringLiteral("caminho"), esperados.at(i)},
                                    {QStringLiteral("sha256"), QString::fromLatin1(soma)}});
    }
    QFile pdf(QDir(pasta).filePath(esperados.at(0)));
    QFile json(QDir(pasta).filePath(esperados.at(1)));
    if (!pdf.open(QIODevice::ReadOnly) || !json.open(QIODevice::ReadOnly))
        return {};
    // The check rows are counted from the JSON itself: groups with 3 and 2 "registros" give 5, the
    // same sum gravarFolha makes from the rows it read.
    qint64 registros = 0;
    for (const QJsonValue& g :
         QJsonDocument::fromJson(json.readAll()).object().value(QStringLiteral("grupos")).toArray())
        registros += g.toObject().value(QStringLiteral("registros")).toArray().size();
    // The values come from the shipment and the files, not from the earlier entry. Fields and
    // types must stay in step with the entry gravarFolha returns, or a run that changed nothing
    // would no longer find its list equal to the earlier manifest.
    return {
        {QStringLiteral("empresa"), e.codigoEmpresa},
        {QStringLiteral("data"), e.data.toString(Qt::ISODate)},
        {QStringLiteral("destino"), e.idDestinoAbate},
        {QStringLiteral("pedido"), 0},
        {QStringLiteral("paginas"), contarPaginas(pdf.readAll())},
        {QStringLiteral("registros"), registros},
        {QStringLiteral("arquivos"), arquivos},
    };
}

// "sha256sum" lines: the checksum, two blanks, the path relative to the archive's folder.
QByteArray textoSomas(const QJsonArray& folhas) {
    QList<std::pair<QString, QString>> linhas;
    for (const QJsonValue& folha : folhas)
        for (const QJsonValue& a : arquivosDaFolha(folha.toObject()))
            linhas.append({a.toObject().value(QStringLiteral("caminho")).toString(),
                           a.toObject().value(QStringLiteral("sha256")).toString()});
    // Sorted by path, the text does not depend on the order of the sheets, and verificarArquivo
    // can compare it byte for byte.
    std::sort(linhas.begin(), linhas.end());
    QByteArray texto;
    for (const auto& [caminho, soma] : linhas)
        texto += soma.toLatin1() + "  " + QFile::encodeName(caminho) + '\n';
    return texto;
}

QString usuarioSessao(Conexao& conexao) {
    Consulta usuario =
        Consulta::doRecurso(conexao, QStringLiteral("/session"), QStringLiteral("UsuarioSessao"));
    usuario.executar();
    // No row gives an empty name, which goes into the manifest as it is; it does not stop the run.
    return usuario.proxima() ? usuario.valor(0).toString() : QString();
}

// Compares the keys as doubles with exact equality, so a filter of 1.5 does not match company 1.
bool listaContem(const QList<r213::Linha>& linhas, const QString& coluna, double chave) {
    return std::any_of(
        linhas.begin(), linhas.end(),
        [&](const r213::Linha& linha) { return linha.valor(coluna).toDouble() == chave; });
}

// The logo of each company, asked for once on the archive's connection.
class Logos {
public:
    Logos(Conexao& conexao, std::function<void(const QString&)> avisar)
        : conexao_(conexao), avisar_(std::move(avisar)) {}
    // The answer is kept even when it is "no logo". A company with forty sheets and an unusable
    // logo is therefore looked up once and reported once, not forty times.
    std::optional<QImage> de(double empresa) {
        const auto achado = logos_.constFind(empresa);
        if (achado != logos_.constEnd())
            return *achado;
        const std::optional<QImage> logo = r213::logoOuAviso(conexao_, empresa, avisar_);
        logos_.insert(empresa, logo);
        return logo;
    }

private:
    Conexao& conexao_;
    std::function<void(const QString&)> avisar_;
    QHash<double, std::optional<QImage>> logos_;
};

// A file the archive is about to write is new or a regular file: never a link, never a device.
void conferirDestino(const QString& caminho) {
    switch (tipoEntrada(caminho)) {
    case TipoEntrada::Ausente:
    case TipoEntrada::Regular:
        return;
    case TipoEntrada::Link:
        throw Erro(
            QStringLiteral("%1 é um link: o arquivo não grava através de links").arg(caminho));
    case TipoEntrada::Pasta:
    case TipoEntrada::Especial:
        throw Erro(QStringLiteral("%1 não é um arquivo comum").arg(caminho));
    }
}

// Reads one shipment once and writes its PDF and JSON from that read. Returns the manifest
// entry, or an empty object when the shipment prints nothing (no blank sheet is written).
QJsonObject gravarFolha(Conexao& conexao, const QString& pasta, const r213::EmbarqueR213& e,
                        const std::optional<QImage>& logo) {
    // The last value is the order number; 0 takes in every order of the shipment, and the manifest
    // records the same 0 under "pedido".
    const r213::ParametrosR213 parametros{e.codigoEmpresa, e.data, e.idDestinoAbate, 0};
    r213::DadosR213 dados(conexao);
    const QList<r213::LinhaImpressa> linhas = dados.executar(parametros);
    if (linhas.isEmpty())
        return {};

    qsizetype registros = 0;
    for (const r213::LinhaImpressa& linha : linhas)
        registros += linha.registros.size();
    // The report asks for a logo by company, but a sheet has only one, already fetched by the
    // caller; the function hands back that one whatever the number.
    r213::RelatorioR213 relatorio([logo](double) { return logo; });
    relatorio.preparar(linhas, e.codigoEmpresa);
    // The pages are laid out before any folder or file is created, so a failure in the query or
    // the layout leaves nothing of this sheet on disk.
    const relatorio::PaginasProntas paginas = relatorio.ppRelatorio().gerarPaginas();

    const QString nome = nomeFolha(e);
    QDir raiz(pasta);
    // The name carries two folder levels, such as 1/2026-12-04, which must exist before the files
    // are opened.
    criarPastas(pasta, QFileInfo(nome).path());
    // Both destinations are checked before either file is written, so a link in place of the JSON
    // also stops the PDF.
    for (const QString& extensao : {QStringLiteral(".pdf"), QStringLiteral(".json")})
        conferirDestino(raiz.filePath(nome + extensao));
    const relatorio::Definicao& definicao = relatorio.ppRelatorio().definicao();
    relatorio::gravarPdf(*paginas, definicao, raiz.filePath(nome + QStringLiteral(".pdf")));
    gravarArquivo(raiz.filePath(nome + QStringLiteral(".json")), r213::paraJson(linhas).toJson());

    QJsonArray arquivos;
    for (const QString& extensao : {QStringLiteral(".pdf"), QStringLiteral(".json")}) {
        // The checksum is taken from the file on disk, not from the bytes in memory, so the
        // manifest describes what a later check will read.
        const QByteArray soma = sha256Regular(raiz.filePath(nome + extensao));
        if (soma.isEmpty())
            throw Erro(QStringLiteral("Não foi possível ler o arquivo %1 gravado.")
                           .arg(raiz.filePath(nome + extensao)));
        arquivos.append(QJsonObject{{QStringLiteral("caminho"), QString(nome + extensao)},
                                    {QStringLiteral("sha256"), QString::fromLatin1(soma)}});
    }
    return {
        {QStringLiteral("empresa"), e.codigoEmpresa},
        {QStringLiteral("data"), e.data.toString(Qt::ISODate)},
        {QStringLiteral("destino"), e.idDestinoAbate},
        {QStringLiteral("pedido"), 0},
        {QStringLiteral("paginas"), static_cast<qint64>(paginas->size())},
        {QStringLiteral("registros"), static_cast<qint64>(registros)},
        {QStringLiteral("arquivos"), arquivos},
    };
}

} // namespace

// The company fills both places marked %1, the folder and the file name. The result is also the
// key under which arquivarPeriodo looks up earlier sheets, so a change of format makes existing
// sheets count as new.
QString nomeFolha(const r213::EmbarqueR213& e) {
    const QString empresa = codigo(e.codigoEmpresa);
    return QStringLiteral("%1/%2/R213_%1_%3_%4")
        .arg(empresa, e.data.toString(Qt::ISODate), e.data.toString(QStringLiteral("yyyyMMdd")),
             codigo(e.idDestinoAbate));
}

ResultadoArquivo arquivarPeriodo(TGlobal_Library& sessao, const PedidoArquivo& pedido,
                                 const AvisoFolha& aviso, const Interromper& interromper,
                                 const std::function<void(const QString&)>& avisarLogo) {
    Conexao& conexao = sessao.DBXConnection();
    // Both filters are checked before the folder is touched: a mistyped number ends in an error
    // instead of a complete archive with no sheets.
    if (pedido.empresa && !listaContem(r213::listaEmpresas(conexao),
                                       QStringLiteral("CODIGO_EMPRESA"), *pedido.empresa))
        throw Erro(QStringLiteral("empresa desconhecida ou não permitida: %1")
                       .arg(codigo(*pedido.empresa)));
    if (pedido.destino && !listaContem(r213::listaDestinos(conexao),
                                       QStringLiteral("ID_DESTINO_ABATE"), *pedido.destino))
        throw Erro(QStringLiteral("destino desconhecido: %1").arg(codigo(*pedido.destino)));
    if (tipoEntrada(pedido.pasta) == TipoEntrada::Ausente && !QDir().mkpath(pedido.pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta %1: %2")
                       .arg(pedido.pasta, QString::fromLocal8Bit(std::strerror(errno))));
    conferirPasta(pedido.pasta);
    // Held until the function returns, and taken before the earlier manifest is read, so reading,
    // comparing and rewriting all happen under the same lock.
    const TravaPasta trava(pedido.pasta);

    QList<r213::EmbarqueR213> embarques;
    for (const r213::EmbarqueR213& e : r213::listaEmbarques(conexao, pedido.de, pedido.ate))
        if ((!pedido.empresa || *pedido.empresa == e.codigoEmpresa) &&
            (!pedido.destino || *pedido.destino == e.idDestinoAbate))
            embarques.append(e);

    const QJsonObject manifestoAnterior = lerManifesto(pedido.pasta);
    QHash<QString, QJsonObject> anteriores;
    for (const QJsonValue& folha : manifestoAnterior.value(QStringLiteral("folhas")).toArray()) {
        const QJsonObject f = folha.toObject();
        const QJsonArray arquivos = arquivosDaFolha(f);
        if (arquivos.isEmpty())
            continue;
        const QString caminho =
            arquivos.first().toObject().value(QStringLiteral("caminho")).toString();
        // The key is the first file's path without its extension:
        // 1/2026-12-04/R213_1_20261204_1.pdf is stored under 1/2026-12-04/R213_1_20261204_1, the
        // form nomeFolha returns. An entry pointing outside the folder is dropped, and its sheet
        // is written anew.
        if (caminhoInterno(caminho))
            anteriores.insert(caminho.left(caminho.lastIndexOf(QLatin1Char('.'))), f);
    }

    ResultadoArquivo resultado;
    resultado.folhas = static_cast<int>(embarques.size());
    QJsonArray folhas;
    const QString usuario = usuarioSessao(conexao);
    // Captures by reference, so each call writes the sheets gathered up to that moment.
    const auto gravarManifesto = [&](bool completo) {
        const QJsonObject manifesto{
            {QStringLiteral("periodo"),
             QJsonObject{{QStringLiteral("de"), pedido.de.toString(Qt::ISODate)},
                         {QStringLiteral("ate"), pedido.ate.toString(Qt::ISODate)}}},
            {QStringLiteral("filtros"),
             QJsonObject{{QStringLiteral("empresa"), numeroOuNulo(pedido.empresa)},
                         {QStringLiteral("destino"), numeroOuNulo(pedido.destino)},
                         {QStringLiteral("pedido"), 0}}},
            {QStringLiteral("usuario"), usuario},
            {QStringLiteral("programa"), QStringLiteral("preembarque " PE_VERSAO)},
            {QStringLiteral("gravado_em"),
             QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
            {QStringLiteral("completo"), completo},
            {QStringLiteral("folhas"), folhas},
        };
        const QDir raiz(pedido.pasta);
        // The manifest goes last: if writing the checksum list fails, the manifest has not been
        // replaced yet.
        gravarArquivo(raiz.filePath(nomeSomas), textoSomas(folhas));
        gravarArquivo(raiz.filePath(nomeManifesto), QJsonDocument(manifesto).toJson());
    };

    Logos logos(conexao, avisarLogo);
    int vazias = 0;
    try {
        for (qsizetype k = 0; k < embarques.size(); ++k) {
            // Asked only between sheets, so a stop does not cut one in half.
            if (interromper && interromper()) {
                resultado.interrompido = true;
                break;
            }
            const r213::EmbarqueR213& e = embarques.at(k);
            if (aviso)
                aviso(static_cast<int>(k) + 1, resultado.folhas, e);
            const auto anterior = anteriores.constFind(nomeFolha(e));
            if (anterior != anteriores.constEnd()) {
                // A kept sheet is not read from the database again; later changes to its shipment
                // do not reach the archive while both files still match.
                const QJsonObject mantida = folhaMantida(pedido.pasta, nomeFolha(e), e, *anterior);
                if (!mantida.isEmpty()) {
                    folhas.append(mantida);
                    ++resultado.mantidas;
                    continue;
                }
            }
            const QJsonObject folha =
                gravarFolha(conexao, pedido.pasta, e, logos.de(e.codigoEmpresa));
            // An empty shipment gets no manifest entry, so each later run queries it again.
            if (folha.isEmpty()) {
                ++vazias;
                continue;
            }
            folhas.append(folha);
            ++resultado.gravadas;
        }
    } catch (...) {
        try {
            gravarManifesto(false);
        } catch (const Erro&) {
            // The first failure is the one to report; the earlier manifest stays as it was.
        }
        // The inner handler has ended by now, so this passes on the original failure and not the
        // one from writing the manifest.
        throw;
    }
    // Shipments that print nothing are taken off only here, while the progress notices counted
    // them: 10 shipments with 2 empty were announced as 10 and are returned as 8.
    resultado.folhas -= vazias;
    // Nothing new and the same sheets: the folder stays as it is (read-only media too).
    const bool igual = resultado.gravadas == 0 && !resultado.interrompido &&
                       manifestoAnterior.value(QStringLiteral("completo")).toBool() &&
                       manifestoAnterior.value(QStringLiteral("folhas")).toArray() == folhas;
    // After an interrupted run the manifest says "completo" false, so the next full run rewrites
    // it even if no sheet was missing.
    if (!igual)
        gravarManifesto(!resultado.interrompido);
    return resultado;
}

// Differences are collected and returned together; only an unusable manifest or a listed path
// outside the folder throws.
ResultadoVerificacao verificarArquivo(const QString& pasta) {
    QFile arquivo(QDir(pasta).filePath(nomeManifesto));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("não há %1 legível em %2: %3")
                       .arg(nomeManifesto, pasta, arquivo.errorString()));
    QJsonParseError falha;
    const QJsonDocument documento = QJsonDocument::fromJson(arquivo.readAll(), &falha);
    if (falha.error != QJsonParseError::NoError || !documento.isObject())
        throw Erro(QStringLiteral("%1 não é um manifesto válido: %2")
                       .arg(arquivo.fileName(), falha.errorString()));
    const QJsonArray folhas = documento.object().value(QStringLiteral("folhas")).toArray();

    ResultadoVerificacao resultado;
    resultado.folhas = static_cast<int>(folhas.size());
    const QDir raiz(pasta);
    // The archive's own files are not listed in the manifest; without these names the search below
    // would report them as extra.
    QSet<QString> listados{nomeManifesto, nomeSomas, TravaPasta::nomeArquivo};
    for (const QJsonValue& folha : folhas) {
        for (const QJsonValue& a : arquivosDaFolha(folha.toObject())) {
            const QString caminho = a.toObject().value(QStringLiteral("caminho")).toString();
            if (!caminhoInterno(caminho))
                throw Erro(QStringLiteral("caminho fora da pasta no manifesto: %1").arg(caminho));
            listados.insert(caminho);
            ++resultado.arquivos;
            // The kind of entry is looked at first, so only a regular file is opened for its
            // checksum.
            switch (tipoEntrada(raiz.filePath(caminho))) {
            case TipoEntrada::Ausente:
                resultado.divergencias.append({Divergencia::Faltando, caminho});
                break;
            case TipoEntrada::Link:
                resultado.divergencias.append({Divergencia::Link, caminho});
                break;
            case TipoEntrada::Pasta:
            case TipoEntrada::Especial:
                resultado.divergencias.append({Divergencia::Especial, caminho});
                break;
            case TipoEntrada::Regular:
                if (sha256Regular(raiz.filePath(caminho)) !=
                    a.toObject().value(QStringLiteral("sha256")).toString().toLatin1())
                    resultado.divergencias.append({Divergencia::Alterado, caminho});
                break;
            }
        }
    }
    QFile somas(raiz.filePath(nomeSomas));
    if (!somas.open(QIODevice::ReadOnly))
        resultado.divergencias.append({Divergencia::Faltando, nomeSomas});
    else if (somas.readAll() != textoSomas(folhas))
        resultado.divergencias.append({Divergencia::Alterado, nomeSomas});

    const QDir absoluta(QFileInfo(pasta).absoluteFilePath());
    // Hidden and system entries are included so that dot files, broken links and FIFOs show up as
    // extra too. Linked folders are not entered, and empty folders are not reported.
    QDirIterator todos(absoluta.path(), QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (todos.hasNext()) {
        // Turned into a path relative to the folder, the form in which the manifest lists its
        // files.
        const QString caminho = absoluta.relativeFilePath(todos.next());
        if (!listados.contains(caminho))
            resultado.divergencias.append({Divergencia::ForaDoManifesto, caminho});
    }
    // The directory walk has no fixed order; sorting by path gives the same report for the same
    // folder.
    std::sort(resultado.divergencias.begin(), resultado.divergencias.end(),
              [](const Divergencia& a, const Divergencia& b) { return a.caminho < b.caminho; });
    return resultado;
}

} // namespace pe::arquivo
