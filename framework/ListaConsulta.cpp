#include "framework/ListaConsulta.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

namespace pe {

namespace {

// The name of an entry without the code the list puts before it.
QString semCodigo(const QString& texto) {
    static const QRegularExpression prefixo(QStringLiteral("^\\(\\s*[^)]*\\)\\s*"));
    return QString(texto).remove(prefixo);
}

QString codigoDe(const QVariant& chave) {
    bool ok = false;
    const double valor = chave.toDouble(&ok);
    return ok ? QString::number(qint64(valor)) : QString();
}

} // namespace

TListaConsulta::TListaConsulta(QWidget* pai) : QComboBox(pai) {}

int TListaConsulta::procurar(const QString& digitado) const {
    if (digitado.isEmpty())
        return -1;
    const auto primeira = [this](auto&& aceita) {
        for (int i = 0; i < count(); ++i)
            if (aceita(i))
                return i;
        return -1;
    };
    int achada = primeira([&](int i) { return codigoDe(itemData(i)) == digitado; });
    if (achada < 0)
        achada = primeira([&](int i) { return codigoDe(itemData(i)).startsWith(digitado); });
    if (achada < 0)
        achada = primeira([&](int i) {
            return semCodigo(itemText(i)).startsWith(digitado, Qt::CaseInsensitive);
        });
    return achada;
}

void TListaConsulta::keyPressEvent(QKeyEvent* evento) {
    const QString texto = evento->text();
    const bool comando = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (comando || texto.isEmpty() || !texto.at(0).isPrint()) {
        QComboBox::keyPressEvent(evento);
        return;
    }
    // Keys typed in quick succession add up, as in any list searched by typing.
    if (!ultimaTecla_.isValid() || ultimaTecla_.elapsed() > QApplication::keyboardInputInterval())
        digitado_.clear();
    ultimaTecla_.start();
    digitado_ += texto;
    const int achada = procurar(digitado_);
    if (achada >= 0 && achada != currentIndex()) {
        setCurrentIndex(achada);
        Q_EMIT activated(achada);
    }
    evento->accept();
}

} // namespace pe
