#pragma once
// Reads a login text from a file for the module's tools and the host stand-in. Only a regular
// file is read, and at most limiteArquivoLogin bytes: a device, a FIFO or a folder named by
// mistake is refused at once instead of blocking or filling memory.

#include <QByteArray>
#include <QString>

#include <optional>

namespace pe {

inline constexpr qint64 limiteArquivoLogin = 64 * 1024;

// The file's bytes, or nothing with `erro` set to one line that names the file and the fault.
std::optional<QByteArray> lerArquivoLogin(const QString& caminho, QString& erro);

} // namespace pe
