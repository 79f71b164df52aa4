/*
 * Inverts the sort arrow in the header's style option just before painting; the sort order itself
 * is untouched.
 */
#include "search/TitulosGrade.h"

#include <QStyleOptionHeader>

namespace pe {

TitulosGrade::TitulosGrade(QWidget* pai) : QHeaderView(Qt::Horizontal, pai) {
    setSectionsClickable(true);
    setHighlightSections(true);
}

void TitulosGrade::initStyleOptionForIndex(QStyleOptionHeader* opcao, int secao) const {
    QHeaderView::initStyleOptionForIndex(opcao, secao);
    // The else matters: two separate tests would swap the arrow back.
    if (opcao->sortIndicator == QStyleOptionHeader::SortDown)
        opcao->sortIndicator = QStyleOptionHeader::SortUp;
    else if (opcao->sortIndicator == QStyleOptionHeader::SortUp)
        opcao->sortIndicator = QStyleOptionHeader::SortDown;
}

} // namespace pe
