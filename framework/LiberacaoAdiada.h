#pragma once
// Owns a window that is released once the events pending at the moment of release have been
// handled (deleteLater), on every path out of its scope.

#include <QObject>

#include <memory>

namespace pe {

struct LiberacaoAdiada {
    void operator()(QObject* objeto) const { objeto->deleteLater(); }
};

template <typename T> using PonteiroAdiado = std::unique_ptr<T, LiberacaoAdiada>;

} // namespace pe
