#include "erp/EnderecoServidor.h"

#include "base/Erros.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace pe::erp {

EnderecoServidor interpretarServidor(const QString& servidor) {
    EnderecoServidor e;
    e.texto = servidor;
    if (servidor.startsWith(QLatin1String("postgresql://")) ||
        servidor.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(servidor);
        e.tipo = EnderecoServidor::Tipo::Postgres;
        e.host = url.host();
        e.porta = url.port(-1);
        e.banco = url.path().mid(1);
        e.usuario = url.userName(QUrl::FullyDecoded);
        e.senha = url.password(QUrl::FullyDecoded);
        QStringList opcoes;
        const auto itens = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        for (const auto& [nome, valor] : itens)
            opcoes << nome + QLatin1Char('=') + valor;
        e.opcoes = opcoes.join(QLatin1Char(';'));
        return e;
    }
    if (servidor.startsWith(QLatin1String("sqlite:"))) {
        e.tipo = EnderecoServidor::Tipo::Sqlite;
        e.caminho = servidor.mid(7);
        return e;
    }
    if (!servidor.isEmpty() && QFileInfo(servidor).isFile()) {
        e.tipo = EnderecoServidor::Tipo::Sqlite;
        e.caminho = servidor;
        return e;
    }
    e.tipo = EnderecoServidor::Tipo::Oracle;
    return e;
}

QSqlDatabase criarConexaoQt(const EnderecoServidor& endereco, const QString& nomeQt,
                            const QString& usuario, const QString& senha) {
    QString driver;
    switch (endereco.tipo) {
    case EnderecoServidor::Tipo::Postgres:
        driver = QStringLiteral("QPSQL");
        break;
    case EnderecoServidor::Tipo::Sqlite:
        driver = QStringLiteral("QSQLITE");
        break;
    case EnderecoServidor::Tipo::Oracle:
        driver = QStringLiteral("QOCI");
        break;
    }
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw Erro(QStringLiteral("O driver de banco de dados %1 não está disponível para o "
                                  "servidor \"%2\".")
                       .arg(driver, endereco.texto));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, nomeQt);
    switch (endereco.tipo) {
    case EnderecoServidor::Tipo::Postgres:
        db.setHostName(endereco.host);
        if (endereco.porta > 0)
            db.setPort(endereco.porta);
        db.setDatabaseName(endereco.banco);
        db.setUserName(usuario.isEmpty() ? endereco.usuario : usuario);
        db.setPassword(senha.isEmpty() ? endereco.senha : senha);
        db.setConnectOptions(endereco.opcoes);
        break;
    case EnderecoServidor::Tipo::Sqlite:
        db.setDatabaseName(endereco.caminho);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        break;
    case EnderecoServidor::Tipo::Oracle:
        db.setDatabaseName(endereco.texto);
        db.setUserName(usuario);
        db.setPassword(senha);
        break;
    }
    return db;
}

} // namespace pe::erp
