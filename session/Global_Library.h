#pragma once
// The session data module: the session connection DBXConnection, the worker connection
// SQLconectionThreads, the session initialisation, SetEmpresa and SaveLog.

#include "session/Conexao.h"

#include <QHash>
#include <QObject>
#include <QSet>

namespace pe {

class TGlobal_Library : public QObject {
    Q_OBJECT
public:
    explicit TGlobal_Library(QObject* parent = nullptr);
    ~TGlobal_Library() override;

    Conexao& DBXConnection();
    // The worker connection and offline mode are for callers of the data module; this module
    // neither opens the one nor sets the other (ConexaoTrabalho.h).
    Conexao& SQLconectionThreads();

    void SetEmpresa(double codigo_empresa);
    void SaveLog(const QString& msg, const QString& Nome);

    bool ePDVOFFLine() const;
    void setEPDVOFFLine(bool valor);

    // Session initialisation, as run after each opening of the session connection.
    void DBXConnectionAfterConnect(Conexao& Sender);
    void SQLconectionThreadsAfterConnect(Conexao& Sender);
    void SQLconectionThreadsBeforeConnect(Conexao& Sender);

private:
    void FormCreate();
    void iniciarUnidade(Conexao& Sender);
    // Per connection that ran the session initialisation: the current company, and whether the
    // role password was refused then (the session runs on without the role until it reopens).
    QHash<const Conexao*, double> empresas_;
    QSet<const Conexao*> semPapel_;
    Conexao* DBXConnection_;
    Conexao* SQLconectionThreads_;
    bool FePDVOFFLine = false;
};

// The module-wide instance (null before load and after LibExit).
TGlobal_Library* Global_Library();
void definirGlobal_Library(TGlobal_Library* instancia);

} // namespace pe
