/*
 * Creates a throwaway database and removes it again. The constructor first makes the place for it,
 * a temporary folder or a new server database, then opens the named admin connection, builds the
 * schema and adds the login user. Later statements reach that connection by its name. The
 * destructor goes the other way: the connection closes before the database and its role are
 * dropped.
 */
#include "BancoTeste.h"

#include "base/Erros.h"
#include "erp/EnderecoServidor.h"
#include "erp/criacao/CriacaoBanco.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

namespace pe::teste {

namespace {

// Base 36 yields only digits and lower-case letters, so the suffix can stand in an unquoted SQL
// name.
QString sufixoAleatorio() {
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

QString uriPostgres() {
    return qEnvironmentVariable("PE_TEST_PG_URI");
}

// A short-lived superuser connection to the server's maintenance database.
class ConexaoServidor {
public:
    ConexaoServidor() : nome_(QStringLiteral("pe_teste_servidor_") + sufixoAleatorio()) {
        banco_ = erp::abrirAdmin(uriPostgres(), nome_, false);
    }
    ~ConexaoServidor() {
        banco_.close();
        // Qt warns that a connection is still in use if it is removed while a QSqlDatabase handle
        // to it remains, so the member is cleared first.
        banco_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome_);
    }
    ConexaoServidor(const ConexaoServidor&) = delete;
    ConexaoServidor& operator=(const ConexaoServidor&) = delete;
    void executar(const QString& sql) {
        QSqlQuery q(banco_);
        if (!q.exec(sql))
            throw Erro(q.lastError().text());
    }

private:
    QString nome_;
    QSqlDatabase banco_;
};

} // namespace

bool postgresDisponivel() {
    return !uriPostgres().isEmpty();
}

void adicionarColunaDialeto() {
    QTest::addColumn<pe::Dialeto>("dialeto");
}

void adicionarDialetos() {
    adicionarColunaDialeto();
    QTest::newRow("sqlite") << Dialeto::Sqlite;
    QTest::newRow("postgres") << Dialeto::Postgres;
}

BancoTeste::BancoTeste(Dialeto dialeto)
    : dialeto_(dialeto), senha_(QStringLiteral("Senha=") + sufixoAleatorio()),
      senhaPapel_(QStringLiteral("PAPEL") + sufixoAleatorio().toUpper()),
      nomeAdmin_(QStringLiteral("pe_teste_admin_") + sufixoAleatorio()) {
    const QString sufixo = sufixoAleatorio();
    if (dialeto == Dialeto::Sqlite) {
        pasta_ = std::make_unique<QTemporaryDir>();
        if (!pasta_->isValid())
            throw Erro(QStringLiteral("Não foi possível criar uma pasta temporária."));
        servidor_ = QStringLiteral("sqlite:") + pasta_->filePath(QStringLiteral("erp.sqlite"));
        usuario_ = QStringLiteral("usuario_") + sufixo;
    } else {
        if (!postgresDisponivel())
            throw Erro(QStringLiteral("PE_TEST_PG_URI não está definida."));
        nomeBanco_ = QStringLiteral("pe_teste_") + sufixo;
        usuario_ = QStringLiteral("pe_usuario_") + sufixo;
        {
            // The block closes the maintenance connection as soon as the database exists.
            ConexaoServidor servidor;
            servidor.executar(QStringLiteral("CREATE DATABASE ") + nomeBanco_);
        }
        // Only the path changes; host, login and options stay those of the given URI.
        QUrl url(uriPostgres());
        url.setPath(QLatin1Char('/') + nomeBanco_);
        servidor_ = url.toString();
    }
    QSqlDatabase banco = erp::abrirAdmin(servidor_, nomeAdmin_, true);
    erp::criarEsquema(banco, senhaPapel_);
    erp::criarUsuario(banco, usuario_, senha_);
}

BancoTeste::~BancoTeste() {
    {
        // The false keeps a closed connection from being reopened just to be closed, and the block
        // ends this handle before removeDatabase.
        QSqlDatabase banco = QSqlDatabase::database(nomeAdmin_, false);
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeAdmin_);
    if (dialeto_ != Dialeto::Postgres)
        return;
    try {
        ConexaoServidor servidor;
        // FORCE ends sessions still connected, which would otherwise block the drop.
        servidor.executar(QStringLiteral("DROP DATABASE IF EXISTS ") + nomeBanco_ +
                          QStringLiteral(" WITH (FORCE)"));
        // Roles belong to the whole server and outlive the database. PostgreSQL refuses to drop
        // one that still has privileges there, so the role goes second. Quoted names match
        // exactly: pe_usuario_ab1 is dropped as PE_USUARIO_AB1.
        servidor.executar(QStringLiteral("DROP ROLE IF EXISTS \"") + usuario_.toUpper() +
                          QLatin1Char('"'));
    } catch (const Erro& e) {
        // An exception leaving a destructor would end the program, so a failed drop only warns.
        qWarning("test database not dropped: %s", e.what());
    }
}

QSqlDatabase BancoTeste::admin() const {
    return QSqlDatabase::database(nomeAdmin_);
}

void BancoTeste::executar(const QString& sql) const {
    QSqlQuery q(admin());
    if (!q.exec(sql))
        throw Erro(q.lastError().text() + QStringLiteral(" (em: ") + sql + QLatin1Char(')'));
}

void BancoTeste::concederEmpresa(double codigo) const {
    erp::concederEmpresa(admin(), usuario_, codigo);
}

void BancoTeste::deslocarRelogio(qint64 segundos) const {
    erp::definirDeslocamentoRelogio(admin(), segundos);
}

} // namespace pe::teste
