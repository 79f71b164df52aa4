/*
 * Runs the statements of the report and joins their rows. DadosR213::executar reads the master
 * rows first, collects the distinct pairs of order and product from them, fetches the check rows
 * of all pairs in one statement and then puts each master row together with the rows of its pair.
 * Both reads share one transaction. Result rows, including those of the company and destination
 * lists, pass through lerLinha, which converts values by column name, so later code can rely on
 * their types.
 */
#include "reports/DadosR213.h"

#include "session/Consulta.h"
#include "session/Transacao.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace pe::r213 {

namespace {

const QString kPrefixo = QStringLiteral("/reports");

enum class Tipo { Numero, Data, Texto };

// The type each column is handed on as; columns not listed keep the driver's value.
const QHash<QString, Tipo>& tiposColunas() {
    // The keys have to be in upper case, because lerLinha looks a column up by its upper-case
    // name.
    static const QHash<QString, Tipo> tipos = {
        {QStringLiteral("AGRUPAMENTO"), Tipo::Numero},
        {QStringLiteral("ESTABELECIMENTO"), Tipo::Texto},
        {QStringLiteral("LOCALIZACAO"), Tipo::Texto},
        {QStringLiteral("SIF"), Tipo::Numero},
        {QStringLiteral("DATA_EMBARQUE"), Tipo::Data},
        {QStringLiteral("SEQUENCIAL_ROMANEIO"), Tipo::Numero},
        {QStringLiteral("SEQUENCIAL_PEDIDO"), Tipo::Numero},
        {QStringLiteral("SEQUENCIAL_PRODUTO"), Tipo::Numero},
        {QStringLiteral("DESCRICAO_PRODUTO"), Tipo::Texto},
        {QStringLiteral("QUANTIDADE_CAIXA_TOTAL"), Tipo::Texto},
        {QStringLiteral("USUARIO"), Tipo::Texto},
        {QStringLiteral("TIPO_RELATORIO"), Tipo::Numero},
        {QStringLiteral("DESCRICAO_TIPO"), Tipo::Texto},
        {QStringLiteral("REVISAO_REGISTRO"), Tipo::Data},
        {QStringLiteral("CODIGO_RASTREABILIDADE"), Tipo::Texto},
        {QStringLiteral("DATA_PRODUCAO"), Tipo::Texto},
        {QStringLiteral("DATA_EMBALAGEM"), Tipo::Texto},
        {QStringLiteral("VOLUMES"), Tipo::Texto},
        {QStringLiteral("PESO_LIQUIDO"), Tipo::Texto},
        {QStringLiteral("TOTAL_PRE_HABILITADO"), Tipo::Texto},
        {QStringLiteral("HABILITADO"), Tipo::Texto},
        {QStringLiteral("NAO_HABILITADO"), Tipo::Texto},
        {QStringLiteral("RESULTADO_CONFERENCIA"), Tipo::Texto},
        {QStringLiteral("CODIGO_EMPRESA"), Tipo::Numero},
        {QStringLiteral("RAZAO_SOCIAL"), Tipo::Texto},
        {QStringLiteral("ID_DESTINO_ABATE"), Tipo::Numero},
        {QStringLiteral("DESCRICAO"), Tipo::Texto},
    };
    return tipos;
}

// The first ten characters hold year, month and day, so a time part after them is dropped. Text
// that is not an ISO date gives an invalid QDate, not an error.
QDate comoData(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    // SQLite keeps dates as ISO text, possibly with a time part.
    return QDate::fromString(valor.toString().left(10), Qt::ISODate);
}

QVariant converter(Tipo tipo, const QVariant& valor) {
    if (valor.isNull())
        return {};
    switch (tipo) {
    case Tipo::Numero:
        return valor.toDouble();
    case Tipo::Data:
        return comoData(valor);
    case Tipo::Texto:
        return valor.toString();
    }
    return valor;
}

// A row from column `primeira` on (the columns before it are keys for the caller).
Linha lerLinha(const Consulta& consulta, int primeira = 0) {
    Linha linha;
    const QSqlRecord registro = consulta.registro();
    for (int i = primeira; i < registro.count(); ++i) {
        // PostgreSQL folds unquoted column names to lower case, so the name is raised to upper
        // case before it is looked up and stored.
        const QString coluna = registro.fieldName(i).toUpper();
        const auto tipo = tiposColunas().constFind(coluna);
        const QVariant valor = consulta.valor(i);
        linha.acrescentar(coluna,
                          tipo == tiposColunas().constEnd() ? valor : converter(*tipo, valor));
    }
    return linha;
}

QList<Linha> lerTudo(Consulta& consulta) {
    consulta.executar();
    QList<Linha> linhas;
    while (consulta.proxima())
        linhas.append(lerLinha(consulta));
    return linhas;
}

} // namespace

// Both lists grow together: the value at an index belongs to the column name at the same index.
void Linha::acrescentar(const QString& coluna, const QVariant& valor) {
    colunas_.append(coluna);
    valores_.append(valor);
}

// When a column name occurs twice, the first one wins.
QVariant Linha::valor(const QString& coluna) const {
    for (qsizetype i = 0; i < colunas_.size(); ++i)
        if (colunas_.at(i).compare(coluna, Qt::CaseInsensitive) == 0)
            return valores_.at(i);
    return {};
}

bool Linha::contem(const QString& coluna) const {
    return colunas_.contains(coluna, Qt::CaseInsensitive);
}

QList<Linha> listaEmpresas(Conexao& conexao) {
    Consulta consulta = Consulta::doRecurso(conexao, kPrefixo, QStringLiteral("Q_Empresa"));
    return lerTudo(consulta);
}

QList<Linha> listaDestinos(Conexao& conexao) {
    Consulta consulta = Consulta::doRecurso(conexao, kPrefixo, QStringLiteral("Q_Destino"));
    return lerTudo(consulta);
}

QList<Linha> lerMestre(Conexao& conexao, const ParametrosR213& parametros) {
    Consulta consulta = Consulta::doRecurso(conexao, kPrefixo, QStringLiteral("Q_Relatorio"));
    consulta.definirNumero(QStringLiteral("codigo_empresa"), parametros.codigoEmpresa);
    consulta.definirData(QStringLiteral("data"), parametros.data);
    consulta.definirNumero(QStringLiteral("id_destino_abate"), parametros.idDestinoAbate);
    consulta.definirNumero(QStringLiteral("sequencial_pedido"), parametros.sequencialPedido);
    return lerTudo(consulta);
}

QList<QList<Linha>> lerRegistros(Conexao& conexao, const ParametrosR213& parametros,
                                 const QList<ChaveGrupo>& grupos) {
    // One entry per group from the start, so a group without rows keeps an empty list and the
    // result has the same indexes as `grupos`.
    QList<QList<Linha>> porGrupo(grupos.size());
    if (grupos.isEmpty())
        return porGrupo;
    // The groups travel as one JSON value, so the statement is the same whatever their number.
    QJsonArray lista;
    // The pairs (12, 7) and (12, 9) travel as [[12,7],[12,9]].
    for (const ChaveGrupo& grupo : grupos)
        lista.append(QJsonArray{grupo.pedido, grupo.produto});
    Consulta consulta = Consulta::doRecurso(conexao, kPrefixo, QStringLiteral("Q_Registros"));
    consulta.definirNumero(QStringLiteral("codigo_empresa"), parametros.codigoEmpresa);
    consulta.definirData(QStringLiteral("data"), parametros.data);
    consulta.definirNumero(QStringLiteral("id_destino_abate"), parametros.idDestinoAbate);
    consulta.definirTexto(QStringLiteral("grupos"),
                          QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)));
    consulta.executar();
    // The first two columns name the row's order and product.
    while (consulta.proxima()) {
        const ChaveGrupo chave{consulta.valor(0).toDouble(), consulta.valor(1).toDouble()};
        const Linha linha = lerLinha(consulta, 2);
        // The loop goes on after a match, so a pair listed twice in `grupos` gets the rows in both
        // entries. A row whose pair is not listed is dropped.
        for (qsizetype i = 0; i < grupos.size(); ++i)
            if (grupos.at(i) == chave)
                porGrupo[i].append(linha);
    }
    return porGrupo;
}

namespace {

// A hot standby cancels a read that conflicts with the recovery it replays.
const QString kConflitoRecuperacao = QStringLiteral("40001");

} // namespace

DadosR213::DadosR213(Conexao& conexao) : conexao_(&conexao) {}

// The QPointer turns null when the connection object is destroyed, so each run has to ask here
// again instead of keeping a reference.
Conexao& DadosR213::conexao() const {
    if (!conexao_)
        throw Erro(
            QStringLiteral("A sessão do módulo foi encerrada (LibExit): feche esta janela."));
    return *conexao_;
}

QList<LinhaImpressa> DadosR213::executar(const ParametrosR213& parametros) {
    // Cleared before the read, so that after a failed run mestre() is empty and does not show the
    // rows of an earlier one.
    mestre_.clear();
    try {
        return lerUmaVez(parametros);
    } catch (const ErroBanco& erro) {
        // Only the recovery conflict gets a second attempt. The transaction of the first was
        // already destroyed when the exception left lerUmaVez, so the second starts its own with a
        // new snapshot. If that fails too, its error goes to the caller.
        if (erro.codigo() != kConflitoRecuperacao)
            throw;
    }
    return lerUmaVez(parametros);
}

QList<LinhaImpressa> DadosR213::lerUmaVez(const ParametrosR213& parametros) {
    Conexao& banco = conexao();
    // One snapshot for all it prints; rolled back when the read fails (nothing was written).
    Transacao transacao(banco, Transacao::Leitura::Consistente);
    // SET LOCAL lasts until the end of the current transaction, so it has to come after
    // `transacao` is created, and it leaves the session's own setting alone.
    if (banco.dialeto() == Dialeto::Postgres)
        // The records statement looks dear to the planner, whose JIT compilation then costs
        // seconds for a read of milliseconds.
        executarPostgres(banco, QStringLiteral("SET LOCAL jit = off"));
    const QList<Linha> mestre = lerMestre(banco, parametros);
    // A product shipped in several orders has a master row per order, and each prints the
    // rows of its own order.
    QList<ChaveGrupo> chaves;
    // Holds, for each master row, the index of its pair in `chaves`. Master rows with the pairs
    // (12, 7), (15, 7), (12, 7) give two entries in `chaves` and the indexes 0, 1, 0 here.
    QList<int> chaveDaLinha;
    for (const Linha& linha : mestre) {
        // A null or missing column counts as 0 in the pair.
        const ChaveGrupo chave{linha.valor(QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble(),
                               linha.valor(QStringLiteral("SEQUENCIAL_PRODUTO")).toDouble()};
        qsizetype indice = chaves.indexOf(chave);
        if (indice < 0) {
            indice = chaves.size();
            chaves.append(chave);
        }
        chaveDaLinha.append(static_cast<int>(indice));
    }
    const QList<QList<Linha>> registros = lerRegistros(banco, parametros, chaves);
    // Both reads are complete and their rows are in memory, so the joining below no longer needs
    // the transaction.
    transacao.concluir();

    QList<LinhaImpressa> impressas;
    impressas.reserve(mestre.size());
    for (int i = 0; i < mestre.size(); ++i)
        impressas.append({mestre.at(i), registros.at(chaveDaLinha.at(i))});
    // Set last, so mestre() holds rows only from a run whose two reads both succeeded.
    mestre_ = mestre;
    return impressas;
}

} // namespace pe::r213
