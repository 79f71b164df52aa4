// The search grids' column planning on its own: widths from what titles and values want, and
// the multi-selection grid's binding of fields to its eleven fixed columns.

#include "base/Erros.h"
#include "search/PlanoColunas.h"

#include <QTest>

using namespace pe;

Q_DECLARE_METATYPE(QList<LarguraColuna>)

namespace {

LarguraColuna coluna(int desejada, int minima = 0) {
    return {desejada, minima, false};
}
LarguraColuna fixa(int largura) {
    return {largura, largura, true};
}

QList<int> plano(const std::array<int, PlanoGradeReport::colunas>& campos) {
    return QList<int>(campos.begin(), campos.end());
}
QList<int> visiveis(const std::array<bool, PlanoGradeReport::colunas>& colunas) {
    QList<int> lista;
    for (int c = 0; c < PlanoGradeReport::colunas; ++c)
        if (colunas[c])
            lista.append(c);
    return lista;
}

} // namespace

class TstPlanoColunas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void larguras_data() {
        QTest::addColumn<QList<LarguraColuna>>("colunas");
        QTest::addColumn<int>("disponivel");
        QTest::addColumn<QList<int>>("esperadas");
        // Spare width goes in proportion to what each column wants, to the last pixel.
        QTest::newRow("sobra proporcional")
            << QList{coluna(100), coluna(300)} << 500 << QList{125, 375};
        QTest::newRow("pixels do arredondamento aos primeiros")
            << QList{coluna(10), coluna(10), coluna(10)} << 32 << QList{11, 11, 10};
        QTest::newRow("cabe exatamente")
            << QList{coluna(200), coluna(300)} << 500 << QList{200, 300};
        // A title wider than its values: the title's width is the floor.
        QTest::newRow("titulo mais largo que os valores")
            << QList{coluna(20, 120), coluna(200, 60)} << 400 << QList{150, 250};
        // The tick column keeps its width; the others take the spare.
        QTest::newRow("coluna fixa nao cresce")
            << QList{fixa(41), coluna(50, 50), coluna(150)} << 441 << QList{41, 100, 300};
        QTest::newRow("nenhuma quer largura: partes iguais")
            << QList{coluna(0), coluna(0)} << 101 << QList{51, 50};
        QTest::newRow("so fixas") << QList{fixa(41)} << 300 << QList{41};
        // Too wide for the grid: nothing is squeezed, the grid scrolls.
        QTest::newRow("nao cabe: cada uma como quer")
            << QList{coluna(300, 80), coluna(250, 90)} << 400 << QList{300, 250};
        // One column wanting more than the grid is kept to the grid's width...
        QTest::newRow("uma coluna mais larga que a grade")
            << QList{coluna(60, 60), coluna(2000, 100)} << 500 << QList{60, 500};
        // ...but never below its title.
        QTest::newRow("titulo mais largo que a grade")
            << QList{coluna(900, 700), fixa(41)} << 500 << QList{700, 41};
        // A grid not laid out yet: what the columns want.
        QTest::newRow("sem largura disponivel")
            << QList{coluna(80, 100), coluna(40)} << 0 << QList{100, 40};
        QTest::newRow("nenhuma coluna") << QList<LarguraColuna>{} << 500 << QList<int>{};
    }
    void larguras() {
        QFETCH(QList<LarguraColuna>, colunas);
        QFETCH(int, disponivel);
        QFETCH(QList<int>, esperadas);
        QCOMPARE(planejarLarguras(colunas, disponivel), esperadas);
    }

    void grade_data() {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<bool>("multipla");
        QTest::addColumn<QString>("ativo");
        QTest::addColumn<QList<int>>("camposDasColunas");
        QTest::addColumn<QList<int>>("colunasVisiveis");
        QTest::addColumn<QStringList>("camposBusca");
        // Single selection: field i in column i + 1, the tick column hidden.
        QTest::newRow("simples") << QStringList{"CODIGO", "NOME"} << false << QString()
                                 << QList{-1, 0, 1, -1, -1, -1, -1, -1, -1, -1, -1} << QList{1, 2}
                                 << QStringList{"CODIGO", "NOME"};
        // Multi-selection: SEL in the tick column, taken out of the search fields.
        QTest::newRow("multipla") << QStringList{"SEL", "CODIGO", "NOME"} << true << QString()
                                  << QList{0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1}
                                  << QList{0, 1, 2} << QStringList{"CODIGO", "NOME"};
        // The flag last: bound to column 10, never shown, not a search field.
        QTest::newRow("flag por ultimo")
            << QStringList{"SEL", "CODIGO", "NOME", "ATIVO"} << true << QString("ATIVO")
            << QList{0, 1, 2, 3, -1, -1, -1, -1, -1, -1, 3} << QList{0, 1, 2}
            << QStringList{"CODIGO", "NOME"};
        QTest::newRow("flag por ultimo, simples")
            << QStringList{"CODIGO", "NOME", "ATIVO"} << false << QString("ATIVO")
            << QList{-1, 0, 1, 2, -1, -1, -1, -1, -1, -1, 2} << QList{1, 2}
            << QStringList{"CODIGO", "NOME"};
        // A flag named in lower case filters, but stays a search field and a shown column.
        QTest::newRow("flag em minusculas")
            << QStringList{"CODIGO", "NOME", "ATIVO"} << false << QString("ativo")
            << QList{-1, 0, 1, 2, -1, -1, -1, -1, -1, -1, 2} << QList{1, 2, 3}
            << QStringList{"CODIGO", "NOME", "ATIVO"};
        // SEL after the flag moves up when the flag's entry goes.
        QTest::newRow("sel depois do flag")
            << QStringList{"CODIGO", "ATIVO", "SEL"} << true << QString("ATIVO")
            << QList{0, 1, 2, -1, -1, -1, -1, -1, -1, -1, 1} << QList{0, 1}
            << QStringList{"CODIGO"};
        // Nine shown fields fill columns 1 to 9.
        QStringList nove{"SEL"};
        for (int i = 1; i <= 9; ++i)
            nove << QStringLiteral("C%1").arg(i);
        QTest::newRow("nove campos")
            << nove << true << QString() << QList{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}
            << QList{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << nove.mid(1);
    }
    void grade() {
        QFETCH(QStringList, campos);
        QFETCH(bool, multipla);
        QFETCH(QString, ativo);
        QFETCH(QList<int>, camposDasColunas);
        QFETCH(QList<int>, colunasVisiveis);
        QFETCH(QStringList, camposBusca);
        const PlanoGradeReport p = planejarGradeReport(campos, multipla, ativo);
        QCOMPARE(plano(p.campos), camposDasColunas);
        QCOMPARE(visiveis(p.visiveis), colunasVisiveis);
        QCOMPARE(p.camposBusca, camposBusca);
    }

    // More fields than the grid has columns: an error, as the dialog expects.
    void camposDemais_data() {
        QTest::addColumn<int>("quantos");
        QTest::addColumn<bool>("multipla");
        QTest::newRow("onze, simples") << 11 << false;
        QTest::newRow("doze, multipla") << 12 << true;
    }
    void camposDemais() {
        QFETCH(int, quantos);
        QFETCH(bool, multipla);
        QStringList campos;
        for (int i = 0; i < quantos; ++i)
            campos << QStringLiteral("C%1").arg(i);
        QVERIFY_THROWS_EXCEPTION(Erro, planejarGradeReport(campos, multipla, QString()));
        campos.removeLast();
        planejarGradeReport(campos, multipla, QString());
    }
};

QTEST_MAIN(TstPlanoColunas)
#include "tst_plano_colunas.moc"
