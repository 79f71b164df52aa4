#pragma once
// The module's errors, below every other layer: the silent abort, an error whose text is meant
// for the user and its database and input/output kinds, and the one reading of any exception
// as the text shown to the user.

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace pe {

// Ends the current user action without any message (the re-entrance guard uses it).
class AbortoSilencioso : public std::exception {
public:
    const char* what() const noexcept override { return "aborto silencioso"; }
};

// An error whose text is meant for the user (database errors, conversion errors, ...).
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& mensagem);
    QString mensagem() const;
};

// A failure the database reported, with its message and, when the server gave one, its
// SQLSTATE ("40001"): a caller may retry what the code says is worth retrying.
class ErroBanco : public Erro {
public:
    explicit ErroBanco(const QString& mensagem, const QString& codigo = {});
    QString codigo() const { return codigo_; }

private:
    QString codigo_;
};

// A failed creation, opening, write or close of a file.
class ErroEntradaSaida : public Erro {
public:
    using Erro::Erro;
};

// The text shown for the exception held by `erro`; nullopt for a silent abort.
std::optional<QString> textoDoErro(std::exception_ptr erro) noexcept;

} // namespace pe
