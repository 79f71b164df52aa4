#pragma once
// What is written to standard error while the object lives (the module's error messages when
// there is no display), read back with texto().

#include <QByteArray>
#include <QTemporaryFile>

#include <unistd.h>

#include <cstdio>

namespace pe::teste {

class CapturaErro {
public:
    CapturaErro() {
        arquivo_.open();
        std::fflush(stderr);
        original_ = dup(STDERR_FILENO);
        dup2(arquivo_.handle(), STDERR_FILENO);
    }
    ~CapturaErro() { restaurar(); }
    QByteArray texto() {
        restaurar();
        arquivo_.seek(0);
        return arquivo_.readAll();
    }

private:
    void restaurar() {
        if (original_ < 0)
            return;
        std::fflush(stderr);
        dup2(original_, STDERR_FILENO);
        close(original_);
        original_ = -1;
    }
    QTemporaryFile arquivo_;
    int original_ = -1;
};

} // namespace pe::teste
