// Hostile search texts and column names, from fixed seeds, against both stand-ins: the typed
// value only ever enters the statement as one string literal and a name only as one quoted
// identifier, whatever they hold; the server never reports a broken statement; a canary table
// that the session could change stays as it was.

#include "AmbientePesquisa.h"
#include "search/C_PesquisaGlobal7.h"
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

// WHERE [Upper(|Lower(]"name"[)] <operator or LIKE> 'literal' — nothing else on the line.
bool whereBemFormado(const QString& linha, const QString& campo, QString& literal) {
    qsizetype pos = 0;
    if (!consumir(linha, pos, "WHERE "))
        return false;
    const bool funcao = consumir(linha, pos, "Upper(") || consumir(linha, pos, "Lower(");
    QString nome;
    if (!lerCitado(linha, pos, '"', nome) || nome != campo)
        return false;
    if (funcao && !consumir(linha, pos, ")"))
        return false;
    if (!consumir(linha, pos, " "))
        return false;
    const qsizetype inicioOperador = pos;
    while (pos < linha.size() && linha.at(pos) != '\'')
        ++pos;
    static const QStringList operadores = {"LIKE ", "= ", "< ", "<= ", "> ", ">= ", "<> "};
    if (!operadores.contains(linha.mid(inicioOperador, pos - inicioOperador)))
        return false;
    return lerCitado(linha, pos, '\'', literal) && linha.mid(pos) == " ";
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
            QVERIFY(literal.contains(aparado(opcao == QLatin1String("RadioIdentico") ? texto
                                             : opcao == QLatin1String("RadioMaiuscula")
                                                 ? maiusculasBanco(texto)
                                                 : minusculasBanco(texto))));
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
};

QTEST_MAIN(TstPesquisaFuzz)
#include "tst_pesquisa_fuzz.moc"
