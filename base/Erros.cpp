#include "base/Erros.h"

namespace pe {

Erro::Erro(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}

ErroBanco::ErroBanco(const QString& mensagem, const QString& codigo)
    : Erro(mensagem), codigo_(codigo) {}

QString Erro::mensagem() const {
    return QString::fromStdString(what());
}

std::optional<QString> textoDoErro(std::exception_ptr erro) noexcept {
    try {
        try {
            std::rethrow_exception(erro);
        } catch (const AbortoSilencioso&) {
            return std::nullopt;
        } catch (const Erro& e) {
            return e.mensagem();
        } catch (const std::exception& e) {
            return QString::fromLocal8Bit(e.what());
        } catch (...) {
            return QStringLiteral("Erro desconhecido.");
        }
    } catch (...) {
        // Building the text itself failed (out of memory).
        return QStringLiteral("Erro desconhecido.");
    }
}

} // namespace pe
