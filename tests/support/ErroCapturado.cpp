/*
 * Points descriptor 2 at a temporary file until texto or the destructor restores it.
 */
#include "ErroCapturado.h"

#include <cstdio>

#include <unistd.h>

namespace pe::teste {

ErroCapturado::ErroCapturado() {
    // Text buffered earlier must not land in the file.
    std::fflush(stderr);
    salvo_ = ::dup(STDERR_FILENO);
    if (arquivo_.open())
        ::dup2(arquivo_.handle(), STDERR_FILENO);
}

ErroCapturado::~ErroCapturado() {
    restaurar();
}

QString ErroCapturado::texto() {
    restaurar();
    arquivo_.seek(0);
    return QString::fromUtf8(arquivo_.readAll());
}

void ErroCapturado::restaurar() {
    if (salvo_ >= 0) {
        std::fflush(stderr);
        ::dup2(salvo_, STDERR_FILENO);
        ::close(salvo_);
        // After texto has restored, -1 makes the destructor's call do nothing.
        salvo_ = -1;
    }
}

} // namespace pe::teste
