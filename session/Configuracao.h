#pragma once
// The module's settings: an INI file read with QSettings, each value overridable by an
// environment variable. The file is $PREEMBARQUE_CONFIG, else
// $XDG_CONFIG_HOME/preembarque/preembarque.ini (~/.config/preembarque/preembarque.ini).
//
//   [papel]   senha    PREEMBARQUE_ROLE_PASSWORD       password of the role NORVA_USER
//   [offline] senha    PREEMBARQUE_OFFLINE_PASSWORD    worker password in offline mode
//   [padrao]  banco    PREEMBARQUE_DEFAULT_DATABASE    session login until DBSyncXE:
//             usuario  PREEMBARQUE_DEFAULT_USER          SERVER NAME, USER NAME
//             senha    PREEMBARQUE_DEFAULT_PASSWORD      and PASSWORD
//
// Values are never logged or shown; a missing one gives a message that names the setting. A
// file that other users may read or change is never read: a value it should give is refused
// with a message that says how to protect the file.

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

} // namespace pe
