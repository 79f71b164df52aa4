// The programs' help under a C locale: Qt's own parts of it (usage line, option titles, the help
// option) in Portuguese, like the rest of the program.

#include <QProcess>
#include <QTest>

class TesteAjudaFerramentas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ajudaEmPortugues_data() {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("erp-host") << QStringLiteral(PE_ERP_HOST) << QStringList{"--help"};
        QTest::newRow("pesquisa-demo") << QStringLiteral(PE_PESQUISA_DEMO) << QStringList{"--help"};
        QTest::newRow("preembarque r213")
            << QStringLiteral(PE_PREEMBARQUE) << QStringList{"r213", "--help"};
    }
    void ajudaEmPortugues() {
        QFETCH(QString, programa);
        QFETCH(QStringList, argumentos);
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        processo.setProcessEnvironment(ambiente);
        processo.start(programa, argumentos);
        QVERIFY(processo.waitForFinished(30000));
        const QString ajuda = QString::fromUtf8(processo.readAllStandardOutput());
        QVERIFY2(ajuda.contains(QStringLiteral("Opções:")), qPrintable(ajuda));
        QVERIFY2(ajuda.contains(QLatin1String("Mostra a ajuda")), qPrintable(ajuda));
        for (const char* ingles : {"Usage:", "Options:", "Displays help"})
            QVERIFY2(!ajuda.contains(QLatin1String(ingles)), qPrintable(ajuda));
    }
};

QTEST_GUILESS_MAIN(TesteAjudaFerramentas)
#include "tst_ajuda_ferramentas.moc"
