#pragma once
// The process's standard error, caught in a file while the object lives: what libpq, Qt or a
// command writes there, read back by the test.

#include <QString>
#include <QTemporaryFile>

namespace pe::teste {

class ErroCapturado {
public:
    ErroCapturado();
    ~ErroCapturado();
    ErroCapturado(const ErroCapturado&) = delete;
    ErroCapturado& operator=(const ErroCapturado&) = delete;
    // Gives standard error back and returns what was written to it.
    QString texto();

private:
    void restaurar();
    QTemporaryFile arquivo_;
    int salvo_ = -1;
};

} // namespace pe::teste
