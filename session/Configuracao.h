#pragma once
// The module's settings: an INI file, each value overridable by an environment variable. The file
// is $PREEMBARQUE_CONFIG, else $XDG_CONFIG_HOME/preembarque/preembarque.ini
// (~/.config/preembarque/preembarque.ini).
//
//   [papel]   senha    PREEMBARQUE_ROLE_PASSWORD       password of the role NORVA_USER
//   [offline] senha    PREEMBARQUE_OFFLINE_PASSWORD    worker password in offline mode
//   [padrao]  banco    PREEMBARQUE_DEFAULT_DATABASE    session login until DBSyncXE:
//             usuario  PREEMBARQUE_DEFAULT_USER          SERVER NAME, USER NAME
//             senha    PREEMBARQUE_DEFAULT_PASSWORD      and PASSWORD
//
// A value is everything after the first "=" of its line, as written: ";", ",", quotes,
// backslashes and spaces are part of it (a password may hold any of them). Lines that start with
// ";" or "#" are comments. Values are never logged or shown; a missing one gives a message that
// names the setting. A file that other users may read or change is never read, nor a folder or
// an unreadable file: a value it should give is refused with a message that says why.

#include <QString>

namespace pe {

struct Configuracao {
    static QString caminhoArquivo();

    static QString senhaPapel();   // throws pe::Erro when missing
    static QString senhaOffline(); // throws pe::Erro when missing
    static QString bancoPadrao();  // empty when missing
    static QString usuarioPadrao();
    static QString senhaPadrao();

    // The value of `chave` ("grupo/nome"), the environment variable first; empty when missing.
    static QString valor(const QString& chave, const char* variavel);
    // The same; throws pe::Erro naming the setting when it is missing or empty.
    static QString exigir(const QString& chave, const char* variavel);
};

// The value of `chave` ("grupo/nome") in the text of a settings file, by the rule above; empty
// when missing.
QString lerValorIni(const QByteArray& conteudo, const QString& chave);

} // namespace pe
