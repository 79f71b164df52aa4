/*
 * Adapts a result set to a fixed grid by keeping, for each grid column, the index of the field it
 * shows, or -1 for none. Reads go from the view through that binding to dados_, and ticks are
 * written back the same way, so no cell value is kept here. Changes to bindings or to the filter
 * are wrapped in a model reset, and resets and data changes of dados_ are passed on to the views.
 * dados_ is held by reference and must outlive the model.
 */
#include "search/ModeloGradeReport.h"

#include "base/Erros.h"

#include <QColor>

namespace pe {

ModeloGradeReport::ModeloGradeReport(ConjuntoResultado& dados, QObject* parent)
    : QAbstractTableModel(parent), dados_(dados) {
    vinculos_.fill(-1);
    connect(&dados_, &QAbstractItemModel::modelAboutToBeReset, this,
            &ModeloGradeReport::beginResetModel);
    connect(&dados_, &QAbstractItemModel::modelReset, this, &ModeloGradeReport::endResetModel);
    // The changed range is widened to whole rows, because source columns are field numbers rather
    // than grid columns, and a change to the flag field can recolour every cell of its row.
    connect(&dados_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& de, const QModelIndex& ate) {
                Q_EMIT dataChanged(index(de.row(), 0), index(ate.row(), colunas - 1));
            });
}

void ModeloGradeReport::vincular(int coluna, int campo) {
    // Checked by hand because operator[] on std::array does not check its index.
    if (coluna < 0 || coluna >= colunas)
        throw Erro(QStringLiteral("Índice de coluna fora dos limites (%1)").arg(coluna));
    beginResetModel();
    vinculos_[coluna] = campo;
    // Binding overwrites the title with the field's name, so a custom title must be set with
    // definirTitulo after this call.
    titulos_[coluna] = dados_.nomesCampos().value(campo);
    endResetModel();
}

void ModeloGradeReport::desvincularTodas() {
    beginResetModel();
    vinculos_.fill(-1);
    titulos_.fill(QString());
    endResetModel();
}

void ModeloGradeReport::definirTitulo(int coluna, const QString& titulo) {
    // at() throws on a bad column before any signal goes out.
    titulos_.at(coluna) = titulo;
    Q_EMIT headerDataChanged(Qt::Horizontal, coluna, coluna);
}

void ModeloGradeReport::definirFiltroAtivo(bool ativo) {
    beginResetModel();
    filtroAtivo_ = ativo;
    endResetModel();
}

bool ModeloGradeReport::linhaInativa(int linha) const {
    // With the filter on, only the text "1" counts as active: an empty flag, or no field bound to
    // the flag column, makes the row inactive.
    const int campo = vinculos_[colunaAtivo];
    const QString flag = campo < 0 ? QString() : textoDoValor(dados_.valor(linha, campo));
    return filtroAtivo_ && flag != QLatin1String("1");
}

int ModeloGradeReport::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : dados_.linhas();
}

int ModeloGradeReport::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : colunas;
}

QVariant ModeloGradeReport::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid())
        return {};
    const int campo = vinculos_[indice.column()];
    // Colour and alignment are answered before the binding is tested, so unbound cells get them
    // too.
    if (papel == Qt::ForegroundRole)
        return QColor(linhaInativa(indice.row()) ? Qt::red : Qt::black);
    if (papel == Qt::TextAlignmentRole && indice.column() == colunaSelecao)
        return Qt::AlignCenter;
    if (campo < 0)
        return {};
    const QVariant& valor = dados_.valor(indice.row(), campo);
    switch (papel) {
    case Qt::DisplayRole:
        // The tick column shows its box alone.
        if (indice.column() == colunaSelecao)
            return {};
        return textoDoValor(valor);
    case Qt::EditRole:
        return valor;
    case Qt::CheckStateRole:
        if (indice.column() == colunaSelecao)
            return valor.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ModeloGradeReport::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
    const int campo = indice.isValid() ? vinculos_[indice.column()] : -1;
    // Only a tick in a bound selection column can be edited. It is stored as 1 or 0, the form
    // data() reads back, and a partial check becomes 0.
    if (campo < 0 || indice.column() != colunaSelecao || papel != Qt::CheckStateRole)
        return false;
    dados_.definirValor(indice.row(), campo, valor.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

Qt::ItemFlags ModeloGradeReport::flags(const QModelIndex& indice) const {
    Qt::ItemFlags resultado = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (indice.isValid() && indice.column() == colunaSelecao)
        resultado |= Qt::ItemIsUserCheckable;
    return resultado;
}

QVariant ModeloGradeReport::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && secao >= 0 && secao < colunas) {
        if (papel == Qt::DisplayRole)
            return titulos_.at(secao);
        if (papel == Qt::TextAlignmentRole)
            return Qt::AlignCenter;
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

} // namespace pe
