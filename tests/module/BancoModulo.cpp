#include "BancoModulo.h"

namespace pe::teste {

namespace {

QByteArray montar(const BancoTeste& banco, const QString& senha, const QString& empresa) {
    QString texto = QStringLiteral("SERVER NAME=") + banco.servidor() +
                    QStringLiteral("\r\nUSER NAME=") + banco.usuario() +
                    QStringLiteral("\r\nPASSWORD=") + senha + QStringLiteral("\r\n");
    if (!empresa.isNull())
        texto += QStringLiteral("DEFAULT COMPANY=") + empresa + QStringLiteral("\r\n");
    return texto.toUtf8();
}

} // namespace

BancoModulo::BancoModulo(Dialeto dialeto) : banco(dialeto) {
    for (double empresa : {1.0, 7.0, 12.0})
        banco.concederEmpresa(empresa);
    qputenv("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8());
}

BancoModulo::~BancoModulo() {
    qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
}

QByteArray BancoModulo::login(const QString& empresa) const {
    return montar(banco, banco.senha(), empresa);
}

QByteArray BancoModulo::loginComSenha(const QString& senha) const {
    return montar(banco, senha, QStringLiteral("1"));
}

} // namespace pe::teste
