#pragma once
// A fresh stand-in database for the module's exports: the login user may work with companies
// 1, 7 and 12, and the role password reaches the module through its environment setting.

#include "BancoTeste.h"
#include "SessaoTeste.h"

#include <QByteArray>

namespace pe::teste {

class BancoModulo {
public:
    explicit BancoModulo(Dialeto dialeto);

    // A login text with CR LF line ends; `empresa` null leaves out the DEFAULT COMPANY line.
    QByteArray login(const QString& empresa = QStringLiteral("1")) const;
    // The same with another password.
    QByteArray loginComSenha(const QString& senha) const;

    BancoTeste banco;

private:
    VariavelAmbiente senhaPapel_;
};

} // namespace pe::teste
