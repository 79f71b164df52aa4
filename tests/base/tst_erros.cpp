// The one reading of an exception as the text the user is shown, whatever its kind.

#include "base/Erros.h"

#include <QTest>

#include <functional>
#include <new>

Q_DECLARE_METATYPE(std::function<void()>)

class TstErros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textoDoErro_data();
    void textoDoErro();
};

void TstErros::textoDoErro_data() {
    QTest::addColumn<std::function<void()>>("lancar");
    QTest::addColumn<bool>("silencioso");
    QTest::addColumn<QString>("texto");
    QTest::newRow("erro do módulo")
        << std::function<void()>([] { throw pe::Erro(QStringLiteral("Data inválida.")); }) << false
        << "Data inválida.";
    QTest::newRow("erro do banco")
        << std::function<void()>([] { throw pe::ErroBanco(QStringLiteral("ORA-01017: ação")); })
        << false << "ORA-01017: ação";
    QTest::newRow("erro de arquivo") << std::function<void()>([] {
        throw pe::ErroEntradaSaida(QStringLiteral("não foi possível gravar o log x"));
    }) << false << "não foi possível gravar o log x";
    QTest::newRow("exceção da biblioteca")
        << std::function<void()>([] { throw std::bad_alloc(); }) << false
        << QString::fromLocal8Bit(std::bad_alloc().what());
    QTest::newRow("qualquer outra coisa")
        << std::function<void()>([] { throw 42; }) << false << "Erro desconhecido.";
    QTest::newRow("aborto silencioso")
        << std::function<void()>([] { throw pe::AbortoSilencioso(); }) << true << "";
}

void TstErros::textoDoErro() {
    QFETCH(std::function<void()>, lancar);
    QFETCH(bool, silencioso);
    QFETCH(QString, texto);
    std::exception_ptr erro;
    try {
        lancar();
    } catch (...) {
        erro = std::current_exception();
    }
    const std::optional<QString> lido = pe::textoDoErro(erro);
    QCOMPARE(!lido.has_value(), silencioso);
    if (lido)
        QCOMPARE(*lido, texto);
}

QTEST_GUILESS_MAIN(TstErros)
#include "tst_erros.moc"
