/*
 * Builds login texts from the database it owns; senhaPapel_ takes its value from `banco`, so
 * `banco` must stay declared before it in the class.
 */
#include "BancoModulo.h"

namespace pe::teste {

BancoModulo::BancoModulo(Dialeto dialeto)
    : banco(dialeto), senhaPapel_("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8()) {
    for (double empresa : {1.0, 7.0, 12.0})
        banco.concederEmpresa(empresa);
}

QByteArray BancoModulo::login(const QString& empresa) const {
    return textoLogin(banco, empresa);
}

QByteArray BancoModulo::loginComSenha(const QString& senha) const {
    return textoLogin(banco, QStringLiteral("1"), senha);
}

} // namespace pe::teste
