/*
 * Turns a server name into an EnderecoServidor and that into a closed Qt connection.
 * interpretarServidor picks the kind of address: PostgreSQL URIs are cut into their parts by
 * interpretarUri, SQLite paths are taken as they stand, and the rest is refused with an Erro.
 * criarConexaoQt then takes the parsed address, chooses the driver and fills in the login and
 * options, leaving the opening to the caller. The text of a refused address first passes through a
 * step that masks what stands before its last "@".
 */
#include "erp/EnderecoServidor.h"

#include "base/Erros.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace pe::erp {

namespace {

bool comecaCom(const QString& texto, const char* prefixo) {
    return texto.startsWith(QLatin1String(prefixo), Qt::CaseInsensitive);
}

[[noreturn]] void recusar(const QString& servidor, const QString& motivo) {
    // The parameters may name a password too: only the address before them is shown.
    const qsizetype interrogacao = servidor.indexOf(QLatin1Char('?'));
    const QString endereco =
        interrogacao < 0 ? servidor : servidor.left(interrogacao) + QStringLiteral("?...");
    // Both values go in with one arg call, so a "%2F" in the address isn't read as a place marker
    // for the next one.
    throw Erro(QStringLiteral("Endereço de servidor PostgreSQL inválido (%1): %2")
                   .arg(motivo, enderecoSemCredenciais(endereco)));
}

// Undoes percent escapes on the UTF-8 bytes, so "%2Ftmp" becomes "/tmp". The check comes first
// because Qt's decoder doesn't report a bad escape: "%zz" or a "%4" at the end is refused.
QString decodificado(const QString& servidor, QStringView parte) {
    const QByteArray bytes = parte.toUtf8();
    if (bytes.contains('%')) {
        static const QRegularExpression escape(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
        if (escape.match(parte).hasMatch())
            recusar(servidor, QStringLiteral("escape % malformado"));
    }
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// scheme://[user[:password]@][host][:port][/dbname][?key=value&...], as libpq reads it.
EnderecoServidor interpretarUri(const QString& servidor, qsizetype inicio) {
    EnderecoServidor e;
    e.texto = servidor;
    e.tipo = EnderecoServidor::Tipo::Postgres;
    QStringView resto = QStringView(servidor).mid(inicio);
    // The parameters come off first, so a "/", "@" or ":" inside a value can't be taken for part
    // of the address.
    const qsizetype interrogacao = resto.indexOf(QLatin1Char('?'));
    const QStringView consulta = interrogacao < 0 ? QStringView() : resto.mid(interrogacao + 1);
    resto = interrogacao < 0 ? resto : resto.left(interrogacao);
    const qsizetype barra = resto.indexOf(QLatin1Char('/'));
    if (barra >= 0)
        e.banco = decodificado(servidor, resto.mid(barra + 1));
    QStringView autoridade = barra < 0 ? resto : resto.left(barra);
    // The last "@" ends the credentials and the first ":" splits them: "u:x:y@z@host" gives user
    // "u", password "x:y@z" and host "host".
    const qsizetype arroba = autoridade.lastIndexOf(QLatin1Char('@'));
    if (arroba >= 0) {
        const QStringView credenciais = autoridade.left(arroba);
        const qsizetype doisPontos = credenciais.indexOf(QLatin1Char(':'));
        e.usuario = decodificado(
            servidor, credenciais.left(doisPontos < 0 ? credenciais.size() : doisPontos));
        if (doisPontos >= 0)
            e.senha = decodificado(servidor, credenciais.mid(doisPontos + 1));
        autoridade = autoridade.mid(arroba + 1);
    }
    QStringView porta;
    // A bracketed host may hold colons of its own, so its end is the "]": "[::1]:5433" gives host
    // "::1" and port 5433. The host is kept without decoding.
    if (autoridade.startsWith(QLatin1Char('['))) {
        const qsizetype fecha = autoridade.indexOf(QLatin1Char(']'));
        if (fecha < 0)
            recusar(servidor, QStringLiteral("falta \"]\""));
        e.host = autoridade.mid(1, fecha - 1).toString();
        const QStringView depois = autoridade.mid(fecha + 1);
        if (!depois.isEmpty() && !depois.startsWith(QLatin1Char(':')))
            recusar(servidor, QStringLiteral("texto depois de \"]\""));
        porta = depois.mid(1);
    } else {
        const qsizetype doisPontos = autoridade.lastIndexOf(QLatin1Char(':'));
        e.host = decodificado(servidor, doisPontos < 0 ? autoridade : autoridade.left(doisPontos));
        if (doisPontos >= 0)
            porta = autoridade.mid(doisPontos + 1);
    }
    // An address with no port, or with nothing after the ":", keeps porta at -1, which
    // criarConexaoQt leaves unset.
    if (!porta.isEmpty()) {
        bool ok = false;
        e.porta = porta.toInt(&ok);
        if (!ok || e.porta < 1 || e.porta > 65535)
            recusar(servidor, QStringLiteral("porta inválida"));
    }
    for (const QStringView item : consulta.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        // Refuses both a missing "=" and an empty key; "chave=" passes with an empty value, and
        // further "=" signs belong to the value.
        if (igual <= 0)
            recusar(servidor, QStringLiteral("parâmetro sem valor"));
        // The key is decoded before it is compared, so "%75ser" is also refused as "user".
        const QString chave = decodificado(servidor, item.left(igual));
        // The login text carries the user and password; an address never overrides them.
        if (chave == QLatin1String("user") || chave == QLatin1String("password"))
            recusar(servidor, QStringLiteral("%1 vai no login, não no endereço").arg(chave));
        e.opcoes.append({chave, decodificado(servidor, item.mid(igual + 1))});
    }
    return e;
}

// An address that is neither PostgreSQL's nor SQLite's, as a message may show it: an Oracle
// identifier may carry "user/password@" before its last "@", and parameters after a "?".
QString enderecoSemLogin(const QString& servidor) {
    const QString semParametros = servidor.section(QLatin1Char('?'), 0, 0);
    const qsizetype arroba = semParametros.lastIndexOf(QLatin1Char('@'));
    return arroba < 0 ? semParametros : QStringLiteral("****") + semParametros.mid(arroba);
}

} // namespace

QString enderecoSemCredenciais(const QString& servidor) {
    const qsizetype doisPontos = servidor.indexOf(QLatin1String(":/"));
    if (doisPontos < 0)
        return servidor;
    // Skips however many slashes follow, even a single one, a form interpretarServidor refuses but
    // still shows in its message.
    qsizetype inicio = doisPontos + 1;
    while (inicio < servidor.size() && servidor.at(inicio) == QLatin1Char('/'))
        ++inicio;
    const qsizetype arroba = servidor.lastIndexOf(QLatin1Char('@'));
    if (arroba < inicio)
        return servidor;
    return servidor.left(inicio) + QStringLiteral("****") + servidor.mid(arroba);
}

EnderecoServidor interpretarServidor(const QString& servidor) {
    for (const char* esquema : {"postgresql:", "postgres:"}) {
        if (!comecaCom(servidor, esquema))
            continue;
        const qsizetype depois = qsizetype(qstrlen(esquema));
        if (QStringView(servidor).mid(depois, 2) != QLatin1String("//"))
            recusar(servidor, QStringLiteral("esperado %1//").arg(QLatin1String(esquema)));
        return interpretarUri(servidor, depois + 2);
    }
    EnderecoServidor e;
    e.texto = servidor;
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
    // Anything else would be an Oracle connect identifier, and the module has no statements for
    // Oracle: refused here, before any driver is looked for, so that an installed Oracle driver
    // cannot open a session that fails at its first statement.
    throw Erro(QStringLiteral("O servidor \"%1\" não é um endereço PostgreSQL (postgresql://...) "
                              "nem SQLite (sqlite:CAMINHO ou um arquivo que existe): bancos "
                              "Oracle não são atendidos.")
                   .arg(enderecoSemLogin(servidor)));
}

namespace {

// The URI's parameters as libpq's keyword = 'value' pairs, each value quoted, so that no value
// can add a keyword of its own. Qt's driver turns every ";" of its options into a space: a
// value with one is refused rather than changed.
QString opcoesLibpq(const QList<QPair<QString, QString>>& opcoes) {
    // The keyword is written without quotes, so it may hold only lower-case letters and
    // underscores.
    static const QRegularExpression chaveValida(QStringLiteral("^[a-z_]+$"));
    QStringList pares;
    for (const auto& [chave, valor] : opcoes) {
        if (!chaveValida.match(chave).hasMatch())
            throw Erro(QStringLiteral("Parâmetro de conexão inválido: %1").arg(chave));
        if (valor.contains(QLatin1Char(';')))
            throw Erro(QStringLiteral("O valor do parâmetro de conexão %1 não pode conter \";\".")
                           .arg(chave));
        QString citado = valor;
        // Backslashes are doubled before quotes are escaped; the other way round, the backslash
        // added for a quote would be doubled too. The value a'b\c comes out as 'a\'b\\c'.
        citado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        pares << chave + QStringLiteral("='") + citado + QLatin1Char('\'');
    }
    return pares.join(QLatin1Char(' '));
}

} // namespace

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
    }
    // Checked before addDatabase, so a missing driver leaves no new connection registered under
    // nomeQt.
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
        // The login's user name in any case, as the ERP's server takes it; its roles are
        // upper-case.
        db.setUserName(usuario.isEmpty() ? endereco.usuario : usuario.toUpper());
        // User and password fall back separately: a login with a user and no password still takes
        // the address's password.
        db.setPassword(senha.isEmpty() ? endereco.senha : senha);
        db.setConnectOptions(opcoesLibpq(endereco.opcoes));
        break;
    case EnderecoServidor::Tipo::Sqlite:
        db.setDatabaseName(endereco.caminho);
        // A locked database is waited on for up to 10 seconds before the statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        break;
    }
    return db;
}

} // namespace pe::erp
