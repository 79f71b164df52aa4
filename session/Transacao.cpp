#include "session/Transacao.h"

#include "base/Erros.h"
#include "session/ComandoPostgres.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pe {

Transacao::Transacao(Conexao& conexao, Leitura leitura) : conexao_(conexao) {
    const bool postgres = conexao_.dialeto() == Dialeto::Postgres;
    if (!postgres && leitura == Leitura::Comum)
        return;
    comando(!postgres ? QStringLiteral("BEGIN")
            : leitura == Leitura::Consistente
                ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                : QStringLiteral("BEGIN"));
    aberta_ = true;
    if (!postgres || !conexao_.aoIniciarTransacao)
        return;
    try {
        conexao_.aoIniciarTransacao(conexao_);
    } catch (...) {
        desfazer();
        throw;
    }
}

Transacao::~Transacao() {
    desfazer();
}

void Transacao::desfazer() {
    // A connection found lost is closed already: nothing to end, and nothing to reopen.
    if (!aberta_ || !conexao_.aberta())
        return;
    aberta_ = false;
    try {
        comando(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // The failure that ended the unit is the one reported.
    }
}

void Transacao::concluir() {
    if (!aberta_)
        return;
    aberta_ = false;
    comando(QStringLiteral("COMMIT"));
}

void Transacao::comando(const QString& sql) {
    if (conexao_.dialeto() == Dialeto::Postgres) {
        executarNaTransacaoAberta(conexao_, sql);
        return;
    }
    QSqlQuery q(conexao_.banco());
    if (!q.exec(sql)) {
        const QSqlError erro = q.lastError();
        q = QSqlQuery();
        throw ErroBanco(conexao_.mensagemDeFalha(erro), erro.nativeErrorCode());
    }
}

} // namespace pe
