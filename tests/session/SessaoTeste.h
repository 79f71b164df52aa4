/*
 * Construction only stores the role password setting, the login parameters and the global library
 * pointer; the connection opens later, through abrir or a lookup. That setting and pointer are
 * process-wide, so two live instances would overwrite each other's.
 */
#pragma once
// A session data module logged in to a fresh stand-in database, as the module's login does it.

#include "BancoTeste.h"
#include "session/Global_Library.h"

#include <QByteArray>

class SessaoTeste {
public:
    explicit SessaoTeste(pe::Dialeto dialeto) : banco(dialeto) {
        qputenv("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8());
        pe::Conexao& c = global.DBXConnection();
        c.definirParametro("Database", banco.servidor());
        c.definirParametro("User_Name", banco.usuario());
        c.definirParametro("Password", banco.senha());
        pe::definirGlobal_Library(&global);
    }
    ~SessaoTeste() {
        // Runs before the members are destroyed, so the pointer never outlives global.
        pe::definirGlobal_Library(nullptr);
        qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
    }
    SessaoTeste(const SessaoTeste&) = delete;
    SessaoTeste& operator=(const SessaoTeste&) = delete;

    void abrir(const QString& empresaPadrao = {}) {
        pe::Conexao& c = global.DBXConnection();
        // Null, the default, means no company parameter; an empty non-null string is still stored.
        if (empresaPadrao.isNull())
            c.removerParametro("DEFAULT COMPANY");
        else
            c.definirParametro("DEFAULT COMPANY", empresaPadrao);
        c.abrir();
    }

    // Declared before global, so it is destroyed after the library that connects to it.
    pe::teste::BancoTeste banco;
    pe::TGlobal_Library global;
};
