#pragma once
// The column titles of a search grid. An ascending sort draws its arrow pointing up, toward the
// smallest value on top, as the ERP's grids show it; Qt's header draws the opposite arrow.

#include <QHeaderView>

namespace pe {

class TitulosGrade : public QHeaderView {
    Q_OBJECT
public:
    // Clickable and highlighting the current column, as a table view's own titles are.
    explicit TitulosGrade(QWidget* pai);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* opcao, int secao) const override;
};

} // namespace pe
