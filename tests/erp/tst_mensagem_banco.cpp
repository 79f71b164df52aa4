// The text of a database failure as the user reads it: the server's words first, on one line,
// never empty, without the empty SQLSTATE of a broken connection.

#include "erp/MensagemBanco.h"

#include <QTest>

class TstMensagemBanco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mensagem_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("server's text first") << "QPSQL: Unable to create query"
                                             << "ERROR:  ORA-01722\n(22000)"
                                             << "ERROR: ORA-01722 (22000)";
        QTest::newRow("driver's text without the server's") << "Unable to connect"
                                                            << ""
                                                            << "Unable to connect";
        QTest::newRow("connection broken, no SQLSTATE")
            << ""
            << "server closed the connection unexpectedly\n\tThis probably means the server "
               "terminated abnormally\n()"
            << "server closed the connection unexpectedly This probably means the server "
               "terminated abnormally";
        QTest::newRow("nothing said") << ""
                                      << ""
                                      << "o banco de dados não informou o motivo da falha";
    }
    void mensagem() {
        QFETCH(QString, driver);
        QFETCH(QString, servidor);
        QFETCH(QString, esperada);
        QCOMPARE(pe::mensagemDe(QSqlError(driver, servidor, QSqlError::StatementError)), esperada);
    }
};

QTEST_APPLESS_MAIN(TstMensagemBanco)
#include "tst_mensagem_banco.moc"
