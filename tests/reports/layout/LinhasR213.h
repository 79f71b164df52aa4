/*
 * Builds R213 rows in memory, so code that takes such rows can be tested without a database. The
 * helper for master rows and the one for check rows fill in the same columns in the same order on
 * each call; the caller sets just the fields that tell rows apart. The section helper repeats the
 * check row, changing its code. Nothing is shared between calls, as each returns its own value.
 */
#pragma once
// Master and check rows shaped as the R213 queries return them.

#include "reports/DadosR213.h"

#include <QDate>

namespace r213teste {

using pe::r213::Linha;

inline Linha mestre(double produto, const QString& descricao, double pedido,
                    const QString& caixas) {
    Linha l;
    // The grouping value is the product number itself, so rows of one product carry the same group
    // whatever their order: product 5 in orders 1 and 2 gives AGRUPAMENTO 5 twice.
    l.acrescentar(QStringLiteral("AGRUPAMENTO"), produto);
    l.acrescentar(QStringLiteral("ESTABELECIMENTO"), QStringLiteral("FRIGORIFICO TESTE"));
    l.acrescentar(QStringLiteral("LOCALIZACAO"), QStringLiteral("RUA A, 10 - LINS/SP"));
    l.acrescentar(QStringLiteral("SIF"), QStringLiteral("1234"));
    l.acrescentar(QStringLiteral("DATA_EMBARQUE"), QDate(2026, 12, 12));
    l.acrescentar(QStringLiteral("SEQUENCIAL_ROMANEIO"), 77.0);
    l.acrescentar(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido);
    l.acrescentar(QStringLiteral("SEQUENCIAL_PRODUTO"), produto);
    l.acrescentar(QStringLiteral("DESCRICAO_PRODUTO"), descricao);
    l.acrescentar(QStringLiteral("QUANTIDADE_CAIXA_TOTAL"), caixas);
    l.acrescentar(QStringLiteral("USUARIO"), QStringLiteral("OPERADOR"));
    return l;
}

inline Linha registro(double tipo, const QString& titulo, const QString& codigo) {
    Linha l;
    l.acrescentar(QStringLiteral("TIPO_RELATORIO"), tipo);
    l.acrescentar(QStringLiteral("DESCRICAO_TIPO"), titulo);
    l.acrescentar(QStringLiteral("REVISAO_REGISTRO"), QDate(2026, 3, 5));
    l.acrescentar(QStringLiteral("CODIGO_RASTREABILIDADE"), codigo);
    l.acrescentar(QStringLiteral("TOTAL_PRE_HABILITADO"), QStringLiteral("12"));
    l.acrescentar(QStringLiteral("NAO_HABILITADO"), QStringLiteral("-"));
    l.acrescentar(QStringLiteral("HABILITADO"), QStringLiteral("11"));
    // Passed as text, as are the quantities and the weight, while REVISAO_REGISTRO is a real
    // QDate; the "-" columns hold that text, not a null.
    l.acrescentar(QStringLiteral("DATA_PRODUCAO"), QStringLiteral("10/12/2026"));
    l.acrescentar(QStringLiteral("DATA_EMBALAGEM"), QStringLiteral("-"));
    l.acrescentar(QStringLiteral("VOLUMES"), QStringLiteral("3"));
    l.acrescentar(QStringLiteral("PESO_LIQUIDO"), QStringLiteral("1.234,500"));
    l.acrescentar(QStringLiteral("RESULTADO_CONFERENCIA"), QStringLiteral("C"));
    return l;
}

// `quantidade` lines of one section, codes "<prefixo>-1" ...
inline QList<Linha> secao(double tipo, const QString& titulo, const QString& prefixo,
                          int quantidade) {
    QList<Linha> linhas;
    // Counts from 1, so prefix "A" with 3 gives A-1, A-2, A-3; a quantity of 0 gives an empty
    // list.
    for (int i = 1; i <= quantidade; ++i)
        linhas << registro(tipo, titulo, QStringLiteral("%1-%2").arg(prefixo).arg(i));
    return linhas;
}

} // namespace r213teste
