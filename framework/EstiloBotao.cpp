/*
 * Restyles a button by editing copies of its font and palette, then setting them back.
 */
#include "framework/EstiloBotao.h"

#include <QAbstractButton>

namespace pe {

void estiloBotaoMarinho(QAbstractButton* botao) {
    QFont fonte = botao->font();
    fonte.setBold(true);
    botao->setFont(fonte);
    QPalette paleta = botao->palette();
    // The Disabled group is left out, so its text colour stays unchanged.
    for (const auto grupo : {QPalette::Active, QPalette::Inactive})
        paleta.setColor(grupo, QPalette::ButtonText, QColor(0, 0, 128));
    botao->setPalette(paleta);
}

} // namespace pe
