// A SQLite stand-in that cannot be read is named for what is wrong with it, in SQLite's own
// words: locked by another connection, damaged, not a database at all, or a database without
// the ERP's tables. Each case starts from a real, working database file.

#include "SessaoTeste.h"

#include "session/Consulta.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

using pe::Dialeto;
using pe::teste::SessaoTeste;

namespace {

QString caminhoDe(const pe::teste::BancoTeste& banco) {
    QString caminho = banco.servidor();
    if (caminho.startsWith(QLatin1String("sqlite:")))
        caminho.remove(0, 7);
    return caminho;
}

// Overwrites `tamanho` bytes at `posicao` of the file, after SQLite has let go of it.
void estragar(const QString& caminho, qint64 posicao, const QByteArray& bytes) {
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::ReadWrite));
    QVERIFY(arquivo.seek(posicao));
    QCOMPARE(arquivo.write(bytes), qint64(bytes.size()));
}

// Holds an exclusive lock on the database file for as long as it lives.
class Bloqueio {
public:
    explicit Bloqueio(const QString& caminho) {
        sqlite3_open(QFile::encodeName(caminho).constData(), &banco_);
        sqlite3_exec(banco_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                     nullptr);
    }
    ~Bloqueio() { sqlite3_close(banco_); }
    Bloqueio(const Bloqueio&) = delete;
    Bloqueio& operator=(const Bloqueio&) = delete;

private:
    sqlite3* banco_ = nullptr;
};

} // namespace

class TstFalhasSqlite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arquivoComDefeito_data();
    void arquivoComDefeito();
};

void TstFalhasSqlite::arquivoComDefeito_data() {
    QTest::addColumn<QString>("defeito");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("bloqueado") << "bloqueado"
                               << "database is locked";
    QTest::newRow("danificado") << "danificado"
                                << "malformed";
    QTest::newRow("nao e banco") << "texto"
                                 << "file is not a database";
    QTest::newRow("sem tabelas do erp") << "vazio"
                                        << "não é um banco de dados do ERP";
}

void TstFalhasSqlite::arquivoComDefeito() {
    QFETCH(QString, defeito);
    QFETCH(QString, esperado);
    SessaoTeste sessao(Dialeto::Sqlite);
    const QString caminho = caminhoDe(sessao.banco);
    // Every change of the fixture is in the main file, none left waiting in a write-ahead log.
    {
        QSqlDatabase admin = sessao.banco.admin();
        QSqlQuery(admin).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        admin.close();
    }
    std::unique_ptr<Bloqueio> bloqueio;
    if (defeito == QLatin1String("bloqueado")) {
        bloqueio = std::make_unique<Bloqueio>(caminho);
    } else if (defeito == QLatin1String("danificado")) {
        // The file header stays; the rest of page 1 (the schema table, 4096-byte pages) is
        // garbage.
        estragar(caminho, 100, QByteArray(3996, '\xA5'));
    } else if (defeito == QLatin1String("texto")) {
        estragar(
            caminho, 0,
            QByteArray("SERVER NAME=isto nao e um banco de dados\r\n").leftJustified(4096, ' '));
    } else if (defeito == QLatin1String("vazio")) {
        QFile::remove(caminho);
        sqlite3* vazio = nullptr;
        sqlite3_open(QFile::encodeName(caminho).constData(), &vazio);
        sqlite3_exec(vazio, "CREATE TABLE outra (x)", nullptr, nullptr, nullptr);
        sqlite3_close(vazio);
    }

    QString mensagem;
    try {
        sessao.abrir(QStringLiteral("1"));
    } catch (const pe::Erro& e) {
        mensagem = e.mensagem();
    }
    QVERIFY2(mensagem.contains(esperado), qPrintable(mensagem));
    QVERIFY2(!mensagem.contains(QStringLiteral("Parameter count")), qPrintable(mensagem));
    QVERIFY(!mensagem.contains(QLatin1Char('\n')));
    QVERIFY(!sessao.global.DBXConnection().aberta());
}

QTEST_GUILESS_MAIN(TstFalhasSqlite)
#include "tst_falhas_sqlite.moc"
