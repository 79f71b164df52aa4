#pragma once
// The look of the windows' tool buttons: bold navy text.

class QAbstractButton;

namespace pe {

// Bold text, navy while the button is usable; a disabled button greys as every other does.
void estiloBotaoMarinho(QAbstractButton* botao);

} // namespace pe
