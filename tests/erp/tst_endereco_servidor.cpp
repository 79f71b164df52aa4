// A PostgreSQL address read as libpq reads a URI: the scheme in any case, the socket folder,
// decoded parameters kept apart from the address, and refusals that never show a password.

#include "base/Erros.h"
#include "erp/EnderecoServidor.h"

#include <QTest>

using pe::erp::EnderecoServidor;
using pe::erp::interpretarServidor;

class TstEnderecoServidor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void uriLida_data();
    void uriLida();
    void uriRecusadaSemSenha_data();
    void uriRecusadaSemSenha();
    void outroEnderecoRecusado_data();
    void outroEnderecoRecusado();
};

using Opcoes = QList<QPair<QString, QString>>;

void TstEnderecoServidor::uriLida_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<Opcoes>("opcoes");
    QTest::newRow("simples") << "postgresql://127.0.0.1:5432/erp"
                             << "127.0.0.1" << 5432 << "erp"
                             << ""
                             << "" << Opcoes{};
    QTest::newRow("esquema em maiúsculas") << "PostgreSQL://u:p%40w@db.example/erp"
                                           << "db.example" << -1 << "erp"
                                           << "u"
                                           << "p@w" << Opcoes{};
    QTest::newRow("postgres://") << "POSTGRES://h/b"
                                 << "h" << -1 << "b"
                                 << ""
                                 << "" << Opcoes{};
    QTest::newRow("pasta do socket") << "postgresql://%2Fvar%2Frun%2Fpostgresql:5433/erp"
                                     << "/var/run/postgresql" << 5433 << "erp"
                                     << ""
                                     << "" << Opcoes{};
    QTest::newRow("ipv6") << "postgresql://[::1]:6000/erp"
                          << "::1" << 6000 << "erp"
                          << ""
                          << "" << Opcoes{};
    // A decoded ";" or space stays inside its value.
    QTest::newRow("parâmetros decodificados")
        << "postgresql://h/erp?application_name=x%20host%3D10.0.0.1&sslmode=disable"
        << "h" << -1 << "erp"
        << ""
        << "" << Opcoes{{"application_name", "x host=10.0.0.1"}, {"sslmode", "disable"}};
    // As in libpq's URIs, a host given as a parameter is the one used.
    QTest::newRow("host como parâmetro") << "postgresql:///erp?host=%2Ftmp"
                                         << "" << -1 << "erp"
                                         << ""
                                         << "" << Opcoes{{"host", "/tmp"}};
}

void TstEnderecoServidor::uriLida() {
    QFETCH(QString, servidor);
    const EnderecoServidor e = interpretarServidor(servidor);
    QCOMPARE(e.tipo, EnderecoServidor::Tipo::Postgres);
    QTEST(e.host, "host");
    QTEST(e.porta, "porta");
    QTEST(e.banco, "banco");
    QTEST(e.usuario, "usuario");
    QTEST(e.senha, "senha");
    QTEST(e.opcoes, "opcoes");
}

void TstEnderecoServidor::uriRecusadaSemSenha_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("uma barra") << "postgresql:/user:segredo@h/erp"
                               << "postgresql:/****@h/erp";
    QTest::newRow("maiúsculas, uma barra") << "PostgreSQL:/user:segredo@h/erp"
                                           << "PostgreSQL:/****@h/erp";
    QTest::newRow("porta inválida") << "postgresql://u:segredo@h:99999/erp"
                                    << "postgresql://****@h:99999/erp";
    QTest::newRow("escape quebrado") << "postgresql://u:segr%zzedo@h/erp"
                                     << "postgresql://****@h/erp";
    QTest::newRow("senha no parâmetro") << "postgresql://h/erp?password=segredo"
                                        << "";
    QTest::newRow("; num valor") << "postgresql://h/erp?application_name=a%3Bdbname%3Dsegredo"
                                 << "";
}

void TstEnderecoServidor::uriRecusadaSemSenha() {
    QFETCH(QString, servidor);
    QFETCH(QString, mostrado);
    QString mensagem;
    try {
        // A value with ";" passes the reading and is refused where the connection is made.
        const EnderecoServidor e = interpretarServidor(servidor);
        pe::erp::criarConexaoQt(e, QStringLiteral("tst_endereco"), {}, {});
    } catch (const pe::Erro& erro) {
        mensagem = erro.mensagem();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_endereco"));
    QVERIFY2(!mensagem.isEmpty(), "accepted");
    QVERIFY2(!mensagem.contains("segredo"), qPrintable(mensagem));
    QVERIFY(!mensagem.contains('\n'));
    if (!mostrado.isEmpty())
        QVERIFY2(mensagem.endsWith(mostrado), qPrintable(mensagem));
}

// Whatever is neither PostgreSQL's nor SQLite's would be an Oracle identifier: refused while
// reading, shown without what may be a login.
void TstEnderecoServidor::outroEnderecoRecusado_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("easy connect") << "//db.example:1521/ERP"
                                  << "//db.example:1521/ERP";
    QTest::newRow("nome do tnsnames") << "ERP"
                                      << "ERP";
    QTest::newRow("usuário e senha") << "scott/segredo@//db:1521/ERP"
                                     << "****@//db:1521/ERP";
    QTest::newRow("@ na senha") << "scott/se@gredo@ERP"
                                << "****@ERP";
    QTest::newRow("parâmetros") << "//db/ERP?password=segredo"
                                << "//db/ERP";
    QTest::newRow("esquema mal escrito") << "postgresq://u:segredo@h/erp"
                                         << "****@h/erp";
    QTest::newRow("arquivo que não existe") << "/nao-existe/erp.sqlite"
                                            << "/nao-existe/erp.sqlite";
}

void TstEnderecoServidor::outroEnderecoRecusado() {
    QFETCH(QString, servidor);
    QFETCH(QString, mostrado);
    QString mensagem;
    try {
        interpretarServidor(servidor);
    } catch (const pe::Erro& erro) {
        mensagem = erro.mensagem();
    }
    QVERIFY2(mensagem.contains("Oracle"), qPrintable(mensagem));
    QVERIFY2(mensagem.contains('"' + mostrado + '"'), qPrintable(mensagem));
    QVERIFY(!mensagem.contains("segredo"));
    QVERIFY(!mensagem.contains('\n'));
}

QTEST_GUILESS_MAIN(TstEnderecoServidor)
#include "tst_endereco_servidor.moc"
