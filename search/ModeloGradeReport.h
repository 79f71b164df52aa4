#pragma once
// The eleven fixed columns of the multi-selection grid over the fields of a result: column 0 the
// SEL check box, 1 to 9 the shown fields, 10 the active flag. Each column shows the field bound
// to it, if any. Rows inactive under the active/inactive filter are drawn in red.

#include "search/ConjuntoResultado.h"

#include <array>

namespace pe {

class ModeloGradeReport : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int colunas = 11;
    static constexpr int colunaSelecao = 0;
    static constexpr int colunaAtivo = 10;

    explicit ModeloGradeReport(ConjuntoResultado& dados, QObject* parent = nullptr);

    // Binds grid column `coluna` to field `campo`; a column past the last one is an error.
    void vincular(int coluna, int campo);
    void desvincularTodas();
    int campoDaColuna(int coluna) const { return vinculos_.at(coluna); }
    void definirTitulo(int coluna, const QString& titulo);
    // Whether rows are coloured by the flag column (the active/inactive filter is shown).
    void definirFiltroAtivo(bool ativo);
    bool linhaInativa(int linha) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

private:
    ConjuntoResultado& dados_;
    std::array<int, colunas> vinculos_;
    std::array<QString, colunas> titulos_;
    bool filtroAtivo_ = false;
};

} // namespace pe
