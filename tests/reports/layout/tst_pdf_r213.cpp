// The R213 PDF of a run on a real database (the small plant of FixtureR213.h), through the data
// layer, the layout and the PDF writer.
#include "BancoTeste.h"
#include "FixtureR213.h"
#include "LeituraPdf.h"
#include "SessaoTeste.h"

#include "reports/layout/LayoutR213.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using pe::teste::BancoTeste;

class TstPdfR213 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdfDeUmaExecucao_data() { pe::teste::adicionarDialetos(); }
    void pdfDeUmaExecucao() {
        QFETCH(pe::Dialeto, dialeto);
        PE_EXIGIR_DIALETO(dialeto);
        const BancoTeste banco(dialeto);
        pe::teste::criarFixtureR213(banco);
        pe::teste::SessaoTeste sessao(banco);
        sessao.abrir(QStringLiteral("1"));
        pe::r213::DadosR213 dados(sessao.conexao());
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("r213.pdf"));
        pe::r213::gerarPdfR213(dados, {1, QDate(2026, 12, 12), 10, 0}, arquivo);

        // Picanha (two orders) and acém: one product group each, each on a page of its own.
        QCOMPARE(pe::teste::paginasPdf(arquivo), 2);
        const QString primeira = pe::teste::textoPdf(arquivo, 1);
        const QString segunda = pe::teste::textoPdf(arquivo, 2);
        for (const QString& pagina : {primeira, segunda}) {
            QVERIFY(pagina.contains(QStringLiteral("PROGRAMA DE AUTOCONTROLE DE RASTREABILIDADE")));
            QVERIFY(pagina.contains(QStringLiteral("FRIGORIFICO TESTE")));
            QVERIFY(pagina.contains(QStringLiteral("VELMORET Software")));
            QVERIFY(pagina.contains(QStringLiteral("Registro Analisado")));
        }
        QVERIFY(primeira.contains(QStringLiteral("1001 - PICANHA")));
        QVERIFY(!primeira.contains(QStringLiteral("ACEM")));
        QVERIFY(primeira.contains(QStringLiteral("Página 1 de 2")));
        // The lines staged for the first order print under both orders' master rows.
        QCOMPARE(primeira.count(QStringLiteral("1234-001-101226")), 10);
        QVERIFY(segunda.contains(QStringLiteral("2001 - ACEM")));
        QVERIFY(segunda.contains(QStringLiteral("Página 2 de 2")));
        QVERIFY(!segunda.contains(QStringLiteral("1234-001-101226")));
    }
};

QTEST_MAIN(TstPdfR213)
#include "tst_pdf_r213.moc"
