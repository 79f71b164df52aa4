#pragma once
// Progress of long work on standard error: the phase and its percentage on one line that
// rewrites itself. Only a person at a terminal sees it: when standard error is a pipe or a file
// (a script, a log) or --quiet was given, nothing is written.

#include "erp/demo/GeradorDemo.h"

#include <QByteArray>
#include <QString>

namespace pe::ferramenta {

class Progresso {
public:
    // `comando` leads the line ("preembarque db").
    explicit Progresso(QString comando);
    ~Progresso(); // erases the line
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    bool ativo() const { return ativo_; }
    void avisar(const QString& fase, int feito, int total);
    // A line of its own words ("sheet 3 of 84: ...").
    void mostrar(const QString& texto);
    // The last line, kept on the terminal: what the work came to.
    void concluir(const QString& texto);
    // The same as a callback for the demo data generator.
    erp::AvisoProgresso aviso();

private:
    QString comando_;
    bool ativo_ = false;
    QByteArray ultima_; // the line on screen, so an unchanged one is not written again
};

} // namespace pe::ferramenta
