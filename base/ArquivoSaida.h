#pragma once
// An output file written whole or not at all, without the traps of shared folders. A regular
// file (or a new one) is replaced by renaming a finished temporary file over it; a character
// device or a FIFO (/dev/null, a pipe) is written straight into and never replaced; anything
// else is refused. Symbolic links are followed only as the kernel's protected-symlinks rule
// allows, whether or not the kernel enforces it: in a sticky folder that everyone may write, a
// link is followed only when it belongs to the caller or to the folder's owner, and a FIFO or a
// device there is written into only on the same terms.

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace pe {

class GravacaoVerificada;

class ArquivoSaida {
public:
    // Opens `caminho` for writing; throws pe::Erro saying why it cannot.
    explicit ArquivoSaida(const QString& caminho);
    ~ArquivoSaida();
    ArquivoSaida(const ArquivoSaida&) = delete;
    ArquivoSaida& operator=(const ArquivoSaida&) = delete;

    QIODevice& dispositivo();
    // Finishes the file: the temporary file takes the target's place, or the device is flushed.
    // Throws pe::Erro naming the cause (a full disk, ...) when a write failed. Without it a
    // regular target is left as it was.
    void confirmar();

private:
    QString caminho_;
    std::unique_ptr<QSaveFile> salvo_;
    std::unique_ptr<QFile> direto_;
    std::unique_ptr<GravacaoVerificada> gravacao_;
};

} // namespace pe
