#include "reports/DadosR213.h"

#include "session/Consulta.h"

#include <QDateTime>
#include <QHash>

namespace pe::r213 {

namespace {

const QString kPrefixo = QStringLiteral("/reports");

enum class Tipo { Numero, Data, Texto };

// The type each column is handed on as; columns not listed keep the driver's value.
const QHash<QString, Tipo>& tiposColunas() {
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

QDate comoData(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QDate) {
        return valor.toDate();
    }
    if (valor.typeId() == QMetaType::QDateTime) {
        return valor.toDateTime().date();
    }
    // SQLite keeps dates as ISO text, possibly with a time part.
    return QDate::fromString(valor.toString().left(10), Qt::ISODate);
}

QVariant converter(Tipo tipo, const QVariant& valor) {
    if (valor.isNull()) {
        return {};
    }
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

Linha lerLinha(const Consulta& consulta) {
    Linha linha;
    const QSqlRecord registro = consulta.registro();
    for (int i = 0; i < registro.count(); ++i) {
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
    while (consulta.proxima()) {
        linhas.append(lerLinha(consulta));
    }
    return linhas;
}

} // namespace

void Linha::acrescentar(const QString& coluna, const QVariant& valor) {
    colunas_.append(coluna);
    valores_.append(valor);
}

QVariant Linha::valor(const QString& coluna) const {
    for (qsizetype i = 0; i < colunas_.size(); ++i) {
        if (colunas_.at(i).compare(coluna, Qt::CaseInsensitive) == 0) {
            return valores_.at(i);
        }
    }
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

DadosR213::DadosR213(Conexao& conexao) : conexao_(&conexao) {}

Conexao& DadosR213::conexao() const {
    if (!conexao_)
        throw Erro(
            QStringLiteral("A sessão do módulo foi encerrada (LibExit): feche esta janela."));
    return *conexao_;
}

const QList<Linha>& DadosR213::abrirMestre(const ParametrosR213& parametros) {
    mestre_.clear();
    Consulta consulta = Consulta::doRecurso(conexao(), kPrefixo, QStringLiteral("Q_Relatorio"));
    consulta.definirNumero(QStringLiteral("codigo_empresa"), parametros.codigoEmpresa);
    consulta.definirData(QStringLiteral("data"), parametros.data);
    consulta.definirNumero(QStringLiteral("id_destino_abate"), parametros.idDestinoAbate);
    consulta.definirNumero(QStringLiteral("sequencial_pedido"), parametros.sequencialPedido);
    mestre_ = lerTudo(consulta);
    return mestre_;
}

bool DadosR213::iniciaGrupo(int indice) const {
    if (indice < 0 || indice >= mestre_.size()) {
        return false;
    }
    return indice == 0 || mestre_.at(indice).valor(QStringLiteral("AGRUPAMENTO")) !=
                              mestre_.at(indice - 1).valor(QStringLiteral("AGRUPAMENTO"));
}

const QList<Linha>& DadosR213::iniciarGrupo(const ParametrosR213& parametros,
                                            const Linha& primeira) {
    registros_.clear();
    const double pedido = primeira.valor(QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
    const double produto = primeira.valor(QStringLiteral("SEQUENCIAL_PRODUTO")).toDouble();
    {
        Consulta insereOP = Consulta::doRecurso(conexao(), kPrefixo, QStringLiteral("Q_InsereOP"));
        insereOP.definirNumero(QStringLiteral("codigo_empresa"), parametros.codigoEmpresa);
        insereOP.definirData(QStringLiteral("data"), parametros.data);
        insereOP.definirNumero(QStringLiteral("id_destino_abate"), parametros.idDestinoAbate);
        insereOP.definirNumero(QStringLiteral("sequencial_pedido"), pedido);
        insereOP.definirNumero(QStringLiteral("sequencial_produto"), produto);
        insereOP.executar();
    }
    {
        Consulta insereLotes =
            Consulta::doRecurso(conexao(), kPrefixo, QStringLiteral("Q_InsereRegistroAbate"));
        insereLotes.executar();
    }
    Consulta registros = Consulta::doRecurso(conexao(), kPrefixo, QStringLiteral("Q_Registros"));
    registros.definirNumero(QStringLiteral("sequencial_produto"), produto);
    registros.definirNumero(QStringLiteral("sequencial_pedido"), pedido);
    registros_ = lerTudo(registros);
    return registros_;
}

QList<LinhaImpressa> DadosR213::executar(const ParametrosR213& parametros) {
    abrirMestre(parametros);
    QList<LinhaImpressa> impressas;
    impressas.reserve(mestre_.size());
    for (int i = 0; i < mestre_.size(); ++i) {
        if (iniciaGrupo(i)) {
            iniciarGrupo(parametros, mestre_.at(i));
        }
        impressas.append({mestre_.at(i), registros_});
    }
    return impressas;
}

} // namespace pe::r213
