// A password is masked where it stands as a value, never inside the words of a message.

#include "base/OcultaSenha.h"

#include <QTest>

class TstOcultaSenha : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ocultarSenhas_data();
    void ocultarSenhas();
};

void TstOcultaSenha::ocultarSenhas_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("esperado");
    // Passwords that spell words of the message leave the message whole.
    QTest::newRow("senha é uma palavra")
        << "FATAL: password authentication failed for user \"DEMO\""
        << "authentication"
        << "FATAL: password authentication failed for user \"DEMO\"";
    QTest::newRow("senha de uma letra") << "usuário/senha inválidos; logon negado"
                                        << "a"
                                        << "usuário/senha inválidos; logon negado";
    QTest::newRow("senha dentro de outra palavra") << "Não foi possível gravar demonstração"
                                                   << "demo"
                                                   << "Não foi possível gravar demonstração";
    // Addresses lose their password whatever it is, encoded or not.
    QTest::newRow("endereço") << "Não foi possível conectar a postgresql://DEMO:demo@host/db: x"
                              << ""
                              << "Não foi possível conectar a postgresql://DEMO:****@host/db: x";
    QTest::newRow("endereço codificado") << "postgres://u:a%40b%3Ac@127.0.0.1:5432/erp"
                                         << "a@b:c"
                                         << "postgres://u:****@127.0.0.1:5432/erp";
    QTest::newRow("endereço sem senha") << "postgresql://DEMO@host/db"
                                        << ""
                                        << "postgresql://DEMO@host/db";
    QTest::newRow("dois endereços") << "de postgresql://a:x@h1/b para postgresql://c:y@h2/d"
                                    << ""
                                    << "de postgresql://a:****@h1/b para postgresql://c:****@h2/d";
    // Echoes of a value.
    QTest::newRow("parâmetro password") << "host=h password=segredo dbname=erp"
                                        << ""
                                        << "host=h password=**** dbname=erp";
    QTest::newRow("linha PASSWORD") << "linha inválida: PASSWORD=abc;def"
                                    << ""
                                    << "linha inválida: PASSWORD=****;def";
    QTest::newRow("senha citada") << "valor inválido: \"tr0ca\" (x)"
                                  << "tr0ca"
                                  << "valor inválido: \"****\" (x)";
    QTest::newRow("senha após igual") << "x=tr0ca y"
                                      << "tr0ca"
                                      << "x=**** y";
    QTest::newRow("igual seguido de outra coisa") << "x=tr0cado"
                                                  << "tr0ca"
                                                  << "x=tr0cado";
}

void TstOcultaSenha::ocultarSenhas() {
    QFETCH(QString, texto);
    QFETCH(QString, senha);
    QFETCH(QString, esperado);
    QCOMPARE(pe::ocultarSenhas(texto, senha), esperado);
}

QTEST_GUILESS_MAIN(TstOcultaSenha)
#include "tst_oculta_senha.moc"
