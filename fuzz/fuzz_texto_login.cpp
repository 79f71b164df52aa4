// libFuzzer target for the login text reader: any byte string must read without a crash or
// undefined behaviour, and no value or name may ever hold a line end.

#include "base/Erros.h"
#include "session/TextoLogin.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    // The host hands over a zero-terminated text; QByteArray adds the terminator.
    const QByteArray texto(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    pe::TextoLogin login;
    try {
        login = pe::lerTextoLogin(texto.constData());
    } catch (const pe::Erro&) {
        // Refused whole (not UTF-8, too long): nothing more to check.
        return 0;
    }
    for (const char* chave : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"}) {
        const QString valor = login.valor(QLatin1String(chave));
        if (valor.contains(u'\r') || valor.contains(u'\n') || valor.contains(QChar(0)))
            std::abort();
        if (valor != login.valor(QString::fromLatin1(chave).toLower()))
            std::abort();
    }
    return 0;
}
