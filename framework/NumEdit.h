#pragma once
// A single-line edit box for one number: plain fixed-point text while focused, a filtered set of
// typed characters, and a painted display (optionally grouped in thousands) while unfocused.

#include <QLineEdit>

#include <functional>

namespace pe {

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void setValue(double valor);

    int Decimals() const { return FDecimals; }
    void setDecimals(int decimais);

    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void setAlignmentHorizontal(Qt::Alignment alinhamento);

    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool mostrar);

    double MinValue() const { return FMinValue; }
    void setMinValue(double valor) { FMinValue = valor; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double valor) { FMaxValue = valor; }

    // Texts of the value in the two formats (locale separators of the process).
    QString formatoEdicao(double valor) const;
    QString formatoExibicao(double valor) const;

    // Raised when the range check fails; without it the control beeps.
    std::function<void(QObject* sender)> OnOutOfRange;
    // Sees every typed character first; may change it or cancel it (set it to a null QChar).
    std::function<void(QObject* sender, QChar& caractere)> OnKeyPress;
    // Sees every key press before anything else; the key is not consumed.
    std::function<void(QObject* sender, int& tecla, Qt::KeyboardModifiers estado)> OnKeyDown;

Q_SIGNALS:
    void OnEnter();
    void OnExit();
    // Emitted with every beep the control makes, so callers can observe refused input.
    void bipe();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void tratarCaractere(QChar c);
    bool dentroDaFaixa() const;
    QRect areaTexto() const;
    bool cabe(QChar c) const;
    bool textoTodoSelecionado() const;
    void recusar();

    int FDecimals = 2;
    bool FShowSeparator = true;
    double FMinValue = 0;
    double FMaxValue = 0;
    // True between an entry and the matching exit (a window switch is neither).
    bool dentro_ = false;
    bool focoPorClique_ = false;
};

} // namespace pe
