// Reading the login text: line ends, the first "=", no trimming, case-insensitive names,
// first occurrence wins, the first zero byte ends the text.

#include "module/TextoLogin.h"

#include <QTest>

using pe::lerTextoLogin;

class TstTextoLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valor_data();
    void valor();
    void ponteiroNulo();
};

void TstTextoLogin::valor_data() {
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("esperado");

    const QByteArray crlf = "SERVER NAME=sqlite:erp.sqlite\r\nUSER NAME=norva\r\n"
                            "PASSWORD=segredo\r\nDEFAULT COMPANY=12\r\n";
    QTest::newRow("crlf servidor") << crlf << "SERVER NAME"
                                   << "sqlite:erp.sqlite";
    QTest::newRow("crlf usuario") << crlf << "USER NAME"
                                  << "norva";
    QTest::newRow("crlf empresa") << crlf << "DEFAULT COMPANY"
                                  << "12";
    QTest::newRow("vazio") << QByteArray() << "SERVER NAME"
                           << "";
    QTest::newRow("chave ausente") << crlf << "ROLE"
                                   << "";

    QTest::newRow("lf sozinho") << QByteArray("USER NAME=a\nPASSWORD=b\nDEFAULT COMPANY=3")
                                << "PASSWORD"
                                << "b";
    QTest::newRow("cr sozinho") << QByteArray("USER NAME=a\rPASSWORD=b\rDEFAULT COMPANY=3")
                                << "DEFAULT COMPANY"
                                << "3";
    QTest::newRow("cr cr lf") << QByteArray("USER NAME=a\r\r\nPASSWORD=b") << "USER NAME"
                              << "a";
    QTest::newRow("lf cr") << QByteArray("USER NAME=a\n\rPASSWORD=b") << "PASSWORD"
                           << "b";
    QTest::newRow("ultima linha sem fim") << QByteArray("A=1\r\nPASSWORD=fim") << "PASSWORD"
                                          << "fim";

    QTest::newRow("minusculas") << QByteArray("server name=srv\r\n") << "SERVER NAME"
                                << "srv";
    QTest::newRow("caixa mista") << QByteArray("Default Company=5") << "DEFAULT COMPANY"
                                 << "5";
    QTest::newRow("igual na senha") << QByteArray("PASSWORD=a=b==\r\nUSER NAME=u") << "PASSWORD"
                                    << "a=b==";
    QTest::newRow("valor vazio") << QByteArray("DEFAULT COMPANY=\r\n") << "DEFAULT COMPANY"
                                 << "";
    QTest::newRow("branco antes do igual nao casa")
        << QByteArray("SERVER NAME =srv") << "SERVER NAME"
        << "";
    QTest::newRow("branco antes do igual faz parte do nome")
        << QByteArray("SERVER NAME =srv") << "SERVER NAME "
        << "srv";
    QTest::newRow("valor nao aparado") << QByteArray("USER NAME= joao \r\n") << "USER NAME"
                                       << " joao ";
    QTest::newRow("sublinhado nao e branco") << QByteArray("USER_NAME=x") << "USER NAME"
                                             << "";
    QTest::newRow("primeira vence")
        << QByteArray("user name=primeiro\r\nUSER NAME=segundo") << "USER NAME"
        << "primeiro";
    QTest::newRow("linha sem igual ignorada")
        << QByteArray("PASSWORD\r\nlixo\r\nPASSWORD=certa") << "PASSWORD"
        << "certa";
    QTest::newRow("linha vazia ignorada") << QByteArray("\r\n\r\nUSER NAME=u") << "USER NAME"
                                          << "u";
    QTest::newRow("zero termina o texto") << QByteArray("USER NAME=a\0PASSWORD=b", 22) << "PASSWORD"
                                          << "";
    QTest::newRow("zero termina o valor") << QByteArray("USER NAME=ab\0cd", 15) << "USER NAME"
                                          << "ab";
    QTest::newRow("utf-8") << QByteArray("PASSWORD=a\xc3\xa7\xc3\xa3o") << "PASSWORD"
                           << QString::fromUtf8("a\u00e7\u00e3o");
}

void TstTextoLogin::valor() {
    QFETCH(QByteArray, texto);
    QFETCH(QString, nome);
    QFETCH(QString, esperado);
    // QByteArray keeps a terminating zero after its data, as a C string from the host would.
    QCOMPARE(lerTextoLogin(texto.constData()).valor(nome), esperado);
}

void TstTextoLogin::ponteiroNulo() {
    QCOMPARE(lerTextoLogin(nullptr).valor(QStringLiteral("SERVER NAME")), QString());
}

QTEST_APPLESS_MAIN(TstTextoLogin)
#include "tst_texto_login.moc"
