/*
 * Keeps one status line on the terminal by returning to its start and erasing it before each new
 * text. ultima_ holds the bytes on screen, and its being empty means there is no line to erase.
 */
#include "tools/preembarque/Progresso.h"

#include "tools/preembarque/ComandoComum.h"

#include <cstdio>

#include <unistd.h>

namespace pe::ferramenta {

namespace {

// Back to the line's start; "erase to the end of the line" drops what a longer line left.
constexpr char inicioLinha[] = "\r\033[K";

} // namespace

// Decided once here; later calls only read the flag.
Progresso::Progresso(QString comando)
    : comando_(std::move(comando)), ativo_(!silencioso() && ::isatty(STDERR_FILENO) == 1) {}

Progresso::~Progresso() {
    if (!ultima_.isEmpty()) {
        std::fputs(inicioLinha, stderr);
        std::fflush(stderr);
    }
}

void Progresso::avisar(const QString& fase, int feito, int total) {
    if (!ativo_)
        return;
    // The product is made in 64 bits, as 100 times a large count would overflow an int. 1 of 3
    // gives 33, cut down and not rounded; a total of 0 gives 0.
    const int porcento = total > 0 ? static_cast<int>(100LL * feito / total) : 0;
    mostrar(QStringLiteral("%1 %2%").arg(fase).arg(porcento));
}

void Progresso::mostrar(const QString& texto) {
    if (!ativo_)
        return;
    const QByteArray linha = QStringLiteral("%1: %2").arg(comando_, texto).toUtf8();
    if (linha == ultima_)
        return;
    ultima_ = linha;
    std::fputs(inicioLinha, stderr);
    std::fputs(linha.constData(), stderr);
    std::fflush(stderr);
}

void Progresso::concluir(const QString& texto) {
    if (!ativo_)
        return;
    // Emptied so the destructor leaves the final line standing.
    ultima_.clear();
    std::fputs(inicioLinha, stderr);
    std::fputs(qUtf8Printable(QStringLiteral("%1: %2\n").arg(comando_, texto)), stderr);
    std::fflush(stderr);
}

erp::AvisoProgresso Progresso::aviso() {
    // The callback keeps a pointer to this object and must not be called after its destruction.
    return [this](const QString& fase, int feito, int total) { avisar(fase, feito, total); };
}

} // namespace pe::ferramenta
