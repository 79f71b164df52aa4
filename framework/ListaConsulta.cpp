#include "framework/ListaConsulta.h"

#include "base/SemAcento.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

namespace pe {

namespace {

const QRegularExpression& prefixoCodigo() {
    static const QRegularExpression prefixo(QStringLiteral("^\\(\\s*([^)]*?)\\s*\\)\\s*"));
    return prefixo;
}

// The name of an entry without the code the list puts before it, and without accents: a
// person types "frigorifico" for "FRIGORÍFICO".
QString nomeParaBusca(const QString& texto) {
    return semAcento(QString(texto).remove(prefixoCodigo()));
}

// The code as the entry shows it ("07" for "( 07) NAME"), empty when it shows none.
QString codigoMostrado(const QString& texto) {
    return prefixoCodigo().match(texto).captured(1);
}

QString codigoDe(const QVariant& chave) {
    bool ok = false;
    const double valor = chave.toDouble(&ok);
    return ok ? QString::number(qint64(valor)) : QString();
}

// The code typed as a whole number ("07" is 7), empty when it is not one.
QString codigoDigitado(const QString& digitado) {
    bool ok = false;
    const qint64 valor = digitado.toLongLong(&ok);
    return ok && !digitado.startsWith(u'+') ? QString::number(valor) : QString();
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
    // The code as shown or as a number: "07", "7" and "007" all name company 7.
    const QString numero = codigoDigitado(digitado);
    int achada = primeira([&](int i) {
        return codigoDe(itemData(i)) == digitado || codigoMostrado(itemText(i)) == digitado ||
               (!numero.isEmpty() && codigoDe(itemData(i)) == numero);
    });
    if (achada < 0)
        achada = primeira([&](int i) {
            return codigoDe(itemData(i)).startsWith(digitado) ||
                   (!codigoMostrado(itemText(i)).isEmpty() &&
                    codigoMostrado(itemText(i)).startsWith(digitado));
        });
    if (achada < 0) {
        const QString nome = semAcento(digitado);
        achada = primeira([&](int i) {
            return nomeParaBusca(itemText(i)).startsWith(nome, Qt::CaseInsensitive);
        });
    }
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
