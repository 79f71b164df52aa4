// Hostile search texts and column names, from fixed seeds, against both stand-ins: the typed
// value only ever enters the statement as one string literal and a name only as one quoted
// identifier, whatever they hold; the server never reports a broken statement; a canary table
// that the session could change stays as it was. Also with PostgreSQL's
// standard_conforming_strings turned off for the login, where a backslash would end a literal
// quoted the plain way, and a text of two statements handed to the result set.

#include "AmbientePesquisa.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/ConjuntoResultado.h"
#include "session/Consulta.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QUrl>

using namespace pe;
using namespace pe::teste;

namespace {

const QStringList pedacos = {"'",
                             "''",
                             "\"",
                             ";",
                             "--",
                             "/*",
                             "*/",
                             "\\",
                             "%",
                             "_",
                             " ",
                             "\n",
                             "\t",
                             "?",
                             ":nome",
                             "$1",
                             "$$",
                             "E'",
                             ")",
                             "(",
                             "á",
                             "ß",
                             "Ç",
                             "\x01",
                             " OR 1=1",
                             "a",
                             "Picanha",
                             "ÁVILA",
                             "\\'",
                             "'; DELETE FROM canario; --",
                             "UPDATE canario SET vivo = 0",
                             "\"; DELETE FROM canario; --",
                             "/* Clausula WHERE */",
                             "/* Clausula ORDER BY */",
                             "' UNION SELECT 1, 2 --"};

QString sortear(QRandomGenerator& gerador, int maximo) {
    QString texto;
    const int n = gerador.bounded(maximo + 1);
    for (int i = 0; i < n; ++i)
        texto += pedacos.at(gerador.bounded(static_cast<int>(pedacos.size())));
    return texto;
}

// Reads one quoted token (quote doubled inside) at `pos`; moves `pos` past it.
bool lerCitado(const QString& linha, qsizetype& pos, QChar aspa, QString& conteudo) {
    if (pos >= linha.size() || linha.at(pos) != aspa)
        return false;
    conteudo.clear();
    for (++pos; pos < linha.size(); ++pos) {
        if (linha.at(pos) != aspa) {
            conteudo += linha.at(pos);
            continue;
        }
        if (pos + 1 < linha.size() && linha.at(pos + 1) == aspa) {
            conteudo += aspa;
            ++pos;
            continue;
        }
        ++pos;
        return true;
    }
    return false;
}

bool consumir(const QString& linha, qsizetype& pos, const QString& esperado) {
    if (!linha.mid(pos).startsWith(esperado))
        return false;
    pos += esperado.size();
    return true;
}

// A literal 'text' or, on PostgreSQL, E'text' with its backslashes doubled.
bool lerLiteral(const QString& linha, qsizetype& pos, QString& conteudo) {
    if (!consumir(linha, pos, "E"))
        return lerCitado(linha, pos, '\'', conteudo);
    QString escapado;
    if (!lerCitado(linha, pos, '\'', escapado))
        return false;
    conteudo.clear();
    for (qsizetype i = 0; i < escapado.size(); ++i) {
        if (escapado.at(i) == '\\') {
            if (i + 1 >= escapado.size() || escapado.at(i + 1) != '\\')
                return false;
            ++i;
        }
        conteudo += escapado.at(i);
    }
    return true;
}

// WHERE "name" <operator or LIKE> 'literal', or in upper or lower case without accents
// WHERE Upper(sem_acento("name")) <operator or LIKE> sem_acento('literal') — nothing else on
// the line.
bool whereBemFormado(const QString& linha, const QString& campo, QString& literal) {
    qsizetype pos = 0;
    if (!consumir(linha, pos, "WHERE "))
        return false;
    const bool funcao = consumir(linha, pos, "Upper(") || consumir(linha, pos, "Lower(");
    if (funcao && !consumir(linha, pos, "sem_acento("))
        return false;
    QString nome;
    if (!lerCitado(linha, pos, '"', nome) || nome != campo)
        return false;
    if (funcao && !consumir(linha, pos, "))"))
        return false;
    if (!consumir(linha, pos, " "))
        return false;
    const qsizetype inicioOperador = pos;
    while (pos < linha.size() && linha.at(pos) != '\'' && !linha.mid(pos).startsWith("E'"))
        ++pos;
    static const QStringList operadores = {"LIKE ", "= ", "< ", "<= ", "> ", ">= ", "<> "};
    QString operador = linha.mid(inicioOperador, pos - inicioOperador);
    if (funcao && !operador.endsWith(QLatin1String(" sem_acento(")))
        return false;
    if (funcao)
        operador.chop(QStringLiteral("sem_acento(").size());
    if (!operadores.contains(operador))
        return false;
    return lerLiteral(linha, pos, literal) && linha.mid(pos) == (funcao ? ") " : " ");
}

bool orderByBemFormado(const QString& linha, const QString& campo) {
    qsizetype pos = 0;
    QString nome;
    return consumir(linha, pos, "ORDER BY ") && lerCitado(linha, pos, '"', nome) && nome == campo &&
           pos == linha.size();
}

bool erroDeSintaxe(const QString& mensagem) {
    const QString m = mensagem.toLower();
    return m.contains("syntax") || m.contains("unrecognized token") || m.contains("unterminated") ||
           m.contains("multiple statements") || m.contains("incomplete input");
}

} // namespace

class TstPesquisaFuzz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textosENomes_data() {
        adicionarColunaDialeto();
        QTest::addColumn<quint32>("semente");
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            for (const quint32 semente : {1u, 2u, 3u}) {
                QTest::addRow("%s %u", dialeto == Dialeto::Sqlite ? "sqlite" : "postgres", semente)
                    << dialeto << semente;
            }
        }
    }
    void textosENomes() {
        QFETCH(Dialeto, dialeto);
        QFETCH(quint32, semente);
        PE_EXIGIR_DIALETO(dialeto);
        AmbientePesquisa ambiente(dialeto);
        ambiente.ativar();
        // The canary can be changed by the session: a statement slipped in would show.
        {
            QSqlQuery controle(Global_Library()->DBXConnection().banco());
            QVERIFY2(controle.exec("UPDATE canario SET vivo = 1"),
                     qPrintable(controle.lastError().text()));
        }
        QRandomGenerator gerador(semente);
        TF_PesquisaGlobal7 dialogo(nullptr);
        ErrosCapturados erros;
        int buscasAceitas = 0;
        for (int volta = 0; volta < 40; ++volta) {
            QString campo = sortear(gerador, 3).remove(QChar(0));
            if (campo.trimmed().isEmpty() || campo.toUtf8().size() > 60)
                campo = QStringLiteral("N") + QString::number(volta);
            const QString texto = sortear(gerador, 6);
            const int operador = gerador.bounded(9);
            const char* opcao =
                std::array{"RadioMaiuscula", "RadioMinuscula", "RadioIdentico"}[gerador.bounded(3)];
            const QString sql = "SELECT nome AS " + identificadorSql(campo) +
                                ", codigo AS \"CODIGO\" FROM pesquisa_item";
            QStringList where, orderBy;
            Roteiro roteiro(dialogo, [&] {
                dialogo.findChild<QRadioButton*>(opcao)->setChecked(true);
                dialogo.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
                dialogo.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(operador);
                auto* busca = dialogo.findChild<QLineEdit*>("Word_Search");
                busca->setText(texto);
                busca->setFocus();
                teclar(Qt::Key_F3);
                where = dialogo.SQL();
                auto* grade = dialogo.findChild<QTableView*>("DBGrid1");
                QHeaderView* titulos = grade->horizontalHeader();
                QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                                  QPoint(titulos->sectionViewportPosition(0) + 3, 5));
                orderBy = dialogo.SQL();
            });
            const int errosAntes = static_cast<int>(erros.mensagens.size());
            try {
                dialogo.Open(sql, 2, 1, 3, pgStyle::pgWordSearch, campo);
            } catch (const ErroBanco& e) {
                // An order field with blanks at its ends is trimmed and then names no column;
                // Qt's SQLite driver drops double quotes from the names it reports.
                const bool semAspas = dialeto == Dialeto::Sqlite && campo.contains('"');
                QVERIFY2(campo != aparado(campo) || semAspas, qPrintable(e.mensagem()));
                QVERIFY(!erroDeSintaxe(e.mensagem()));
                continue;
            }
            QVERIFY(roteiro.executou);
            QVERIFY2(where.size() >= 7, qPrintable(where.join('\n')));
            QString literal;
            QVERIFY2(whereBemFormado(where.at(4), campo, literal), qPrintable(where.at(4)));
            QString procurado =
                aparado(opcao == QLatin1String("RadioIdentico")    ? texto
                        : opcao == QLatin1String("RadioMaiuscula") ? maiusculasBanco(texto)
                                                                   : minusculasBanco(texto));
            // PostgreSQL's LIKE patterns carry each backslash doubled (its escape character).
            if (dialeto == Dialeto::Postgres && operador < 3)
                procurado.replace("\\", "\\\\");
            QVERIFY2(literal.contains(procurado), qPrintable(literal));
            QVERIFY2(orderByBemFormado(orderBy.last(), campo), qPrintable(orderBy.last()));
            for (qsizetype i = errosAntes; i < erros.mensagens.size(); ++i)
                QVERIFY2(!erroDeSintaxe(erros.mensagens.at(i)), qPrintable(erros.mensagens.at(i)));
            if (erros.mensagens.size() == errosAntes)
                ++buscasAceitas;
        }
        QCOMPARE(ambiente.linhasCanario(), 1);
        // Most hostile texts are plain searches to the server.
        QVERIFY2(buscasAceitas > 20, qPrintable(QString::number(buscasAceitas)));
    }

    // The result set runs one statement: a second one after a semicolon is refused before any
    // of the text runs, while a semicolon in a literal or a comment is only text. Another query
    // of the session still reading its rows does not get in the way.
    void umComandoSo_data() {
        adicionarColunaDialeto();
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("linhas"); // -1: refused
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s segundo comando", d)
                << dialeto << "SELECT vivo AS \"A\" FROM canario; UPDATE canario SET vivo = 0"
                << -1;
            QTest::addRow("%s segundo comando em outra linha", d)
                << dialeto << "SELECT vivo AS \"A\" FROM canario\n/* x */;\nDELETE FROM canario"
                << -1;
            QTest::addRow("%s ponto e virgula no texto", d)
                << dialeto << "SELECT ';' AS \"A\" FROM canario /* ; */" << 1;
        }
    }
    void umComandoSo() {
        QFETCH(Dialeto, dialeto);
        QFETCH(QString, sql);
        QFETCH(int, linhas);
        PE_EXIGIR_DIALETO(dialeto);
        AmbientePesquisa ambiente(dialeto);
        ambiente.ativar();
        QSqlQuery lendo(Global_Library()->DBXConnection().banco());
        lendo.setForwardOnly(true);
        QVERIFY(lendo.exec("SELECT codigo FROM pesquisa_item ORDER BY codigo") && lendo.next());
        ConjuntoResultado resultado;
        try {
            resultado.abrir(Global_Library()->DBXConnection(), sql);
            QCOMPARE(resultado.linhas(), linhas);
        } catch (const ErroBanco& e) {
            QVERIFY2(linhas == -1, qPrintable(e.mensagem()));
            QVERIFY(!resultado.aberto());
        }
        QCOMPARE(ambiente.linhasCanario(), 1);
    }

    // A PostgreSQL literal reads back as the very text, with standard_conforming_strings on or
    // off: a backslash never escapes the closing quote.
    void literalSobQualquerAjuste_data() {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("valor");
        for (const char* ajuste : {"on", "off"})
            for (const char* valor :
                 {"\\", "\\'", "'\\", "a\\\\b", "\\' OR 1=1 --",
                  "\\'; UPDATE canario SET vivo = 0; --", "D'Ávila\\n", "sem barra"})
                QTest::addRow("%s %s", ajuste, valor) << ajuste << valor;
    }
    void literalSobQualquerAjuste() {
        QFETCH(QString, ajuste);
        QFETCH(QString, valor);
        PE_EXIGIR_DIALETO(Dialeto::Postgres);
        BancoTeste banco(Dialeto::Postgres);
        QSqlQuery q(banco.admin());
        QVERIFY2(q.exec("SET standard_conforming_strings = " + ajuste),
                 qPrintable(q.lastError().text()));
        const QString sql = "SELECT " + literalSql(valor, Dialeto::Postgres);
        QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), valor);
        QVERIFY(!q.next());
    }

    // standard_conforming_strings turned off for the login's database or by the server name's
    // options: the session turns it back on, and texts that would end the literal early find
    // only what they spell, with no second statement run.
    void aspasPadraoDesligadas_data() {
        QTest::addColumn<bool>("pelaUri");
        QTest::addColumn<QString>("texto");
        for (const bool pelaUri : {false, true})
            for (const char* texto :
                 {"\\' OR 1=1 --", "\\'; UPDATE canario SET vivo = 0; --", "x\\' OR \\'1\\'=\\'1"})
                QTest::addRow("%s %s", pelaUri ? "uri" : "banco", texto) << pelaUri << texto;
    }
    void aspasPadraoDesligadas() {
        QFETCH(bool, pelaUri);
        QFETCH(QString, texto);
        PE_EXIGIR_DIALETO(Dialeto::Postgres);
        AmbientePesquisa ambiente(Dialeto::Postgres);
        if (!pelaUri)
            ambiente.banco().executar("ALTER DATABASE " + ambiente.banco().admin().databaseName() +
                                      " SET standard_conforming_strings = off");
        ambiente.ativar();
        Conexao& conexao = Global_Library()->DBXConnection();
        if (pelaUri)
            conexao.definirParametro("Database",
                                     ambiente.banco().servidor() +
                                         "?options=-cstandard_conforming_strings%3Doff");
        conexao.fechar();
        conexao.abrir();
        {
            QSqlQuery ajuste(conexao.banco());
            QVERIFY(ajuste.exec("SHOW standard_conforming_strings") && ajuste.next());
            QCOMPARE(ajuste.value(0).toString(), QString("on"));
        }
        {
            QSqlQuery controle(conexao.banco());
            QVERIFY2(controle.exec("UPDATE canario SET vivo = 1"),
                     qPrintable(controle.lastError().text()));
        }
        TF_PesquisaGlobal7 dialogo(nullptr);
        ErrosCapturados erros;
        int linhas = -1;
        for (const char* operador : {"=", "Contendo"}) {
            Roteiro roteiro(dialogo, [&] {
                dialogo.findChild<QRadioButton*>("RadioIdentico")->setChecked(true);
                auto* operadores = dialogo.findChild<QComboBox*>("ComboBox2");
                operadores->setCurrentIndex(operadores->findText(operador));
                auto* busca = dialogo.findChild<QLineEdit*>("Word_Search");
                busca->setText(texto);
                busca->setFocus();
                teclar(Qt::Key_F3);
                linhas = dialogo.findChild<QTableView*>("DBGrid1")->model()->rowCount();
            });
            const QVariant resultado = dialogo.Open(sqlItens, 1, 2, 4, pgStyle::pgWordSearch, {});
            QVERIFY(roteiro.executou);
            QCOMPARE(resultado, QVariant());
            QCOMPARE(linhas, 0);
        }
        QVERIFY2(erros.mensagens.isEmpty(), qPrintable(erros.mensagens.join('\n')));
        QCOMPARE(ambiente.linhasCanario(), 1);
    }
};

QTEST_MAIN(TstPesquisaFuzz)
#include "tst_pesquisa_fuzz.moc"
